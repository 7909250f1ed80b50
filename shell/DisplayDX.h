// The display over the Direct3D 8 stand-in: the main window, the device, the
// frame, full-screen fitting, resets of lost devices, texture creation and
// drawing.  A member of the application; Init opens window and device.
//
// Threads: the constructor, Init, SetFullScreen, scenes, resets and every
// drawing and state call belong to the main thread.  The Create*Surface
// calls may come from loading threads (the device is multithreaded and the
// default-pool registry has its own lock).
//
// This header names the platform's types only by declaration, so it can be
// included next to either stand-in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/Display.h"
#include "shell/DisplayNotice.h"
#include "shell/FitMode.h"
#include "shell/NativeSurfaceDX.h"

class Direct3D8;
class Direct3DDevice8;
class Direct3DSurface8;
class Direct3DTexture8;
class D3DXFont;
struct D3DCAPS8;
struct HWND__;
typedef HWND__* HWND;

namespace ts {

// The quad of a surface draw: four vertices in triangle-strip order
// (top-left, top-right, bottom-left, bottom-right) covering `destination`,
// texture coordinates of `source` in a texture of textureWidth x
// textureHeight, every vertex of `color` (A, R, G, B from the high byte).
void BuildQuad(TextVertex out[4], const Rect& source, int textureWidth, int textureHeight,
               const Rect& destination, uint32_t color);

class DisplayDX : public Display {
public:
    // The window procedure the window class gets (null: the default one).
    using WindowProc = intptr_t (*)(HWND, unsigned int, uintptr_t, intptr_t);

    // Registers the window class "TovoShell"; makes no window or device.
    explicit DisplayDX(WindowProc windowProc = nullptr);
    ~DisplayDX() override;

    // ---- ts::Display ----
    TextureCaps GetTextureCaps() override { return textureCaps_; }
    uint32_t GetModulationColor() override { return modulationColor_; }
    void GetScreenSize(int* width, int* height) override;
    int GetModeHeight() override { return logicalHeight_; }
    int GetSupportedFormat(int format) override;
    int GetModeWidth() override { return logicalWidth_; }
    void WindowToLogical(Point* out, const Point& point) override;
    int GetBackBufferFormat() override;
    void SetModulationColor(const Color& color) override;
    void SetModulationColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    void SetBlendState(uint8_t r, uint8_t g, uint8_t b, uint8_t unused) override;
    void SetBlendMode(int mode) override;
    void SetWorldTransform(const Matrix4& matrix) override;
    void SetClipRect(const Rect* rect) override;
    void SetCursorImage(int hotSpotX, int hotSpotY, Surface* surface) override;
    bool BeginRenderToTexture(Surface* surface, const Rect* rect) override;
    void EndRenderToTexture() override;
    void AfterReset() override;
    void BeforeReset() override;
    bool BeginScene(const Rect* clip) override;
    bool BeginSceneRect(const Rect* clip) override;
    void EndSceneOnly() override;
    RefPtr<Surface> CreateNativeSurface(int width, int height, int format, int mipLevels, bool managed,
                                        bool renderTarget) override;
    RefPtr<Surface> CreateManagedSurface(int width, int height, int format) override;
    RefPtr<Surface> CreateSurfaceFromImageData(const ImageData& image) override;
    RefPtr<Surface> CreateDynamicSurface(int width, int height, int format) override;
    bool UpdateSurface(const Rect& source, const Point& at, Surface* surface) override;
    void ClearWithColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    bool SetFullScreen(int width, int height, bool fullScreen) override;
    void DrawTriangles(const TextVertex* vertices, int unused, int count, Surface* surface) override;
    void EndScene() override;
    void FillRect(const Rect& rect) override;
    bool Init(int width, int height, bool fullScreen, bool fitToMonitor, bool depthBuffer) override;
    void DrawLineF(const Vector3& from, const Vector3& to) override;
    void DrawLine(const Point& from, const Point& to) override;
    void SetDebugText(const std::wstring& text) override { debugText_ = text; }

    // ---- DisplayDX's own ----
    HWND GetWindowHandle() const { return window_; }
    bool IsFullScreen() const { return fullScreen_; }
    void ResetModulationColor();
    // Turns the statistics overlay on (with a new random text colour) or off.
    void SetDebugOverlay(bool on);
    bool CreateWindowAndDevice(int width, int height, bool fullScreen, bool fitToMonitor, bool depthBuffer);
    void SetByteFlag(bool flag) { byteFlag_ = flag; }

    // Draws a texture as one quad in the modulation colour (the surfaces'
    // Draw comes here).
    void DrawTextureQuad(Direct3DTexture8* texture, int textureWidth, int textureHeight, const Rect* source,
                         const Rect& destination);
    // Default-pool registry; the caller holds the link's mutex.
    void RegisterDefaultPool(DefaultPoolRes* resource);
    void UnregisterDefaultPool(DefaultPoolRes* resource);

    // The frame check: the loop draws the frame once between these two calls,
    // where the device only notes what it is asked to draw, and then draws it
    // for real only when EndFrameCheck says the picture changed since the
    // last frame drawn (or a repaint is due).  BeginFrameCheck is false when
    // there is no device to check with: the frame is then simply drawn.
    // With record set the device keeps the checked calls, and a changed
    // frame is drawn from them by DrawCheckedFrame, without drawing it again.
    bool BeginFrameCheck(bool record = false);
    bool EndFrameCheck();
    bool DrawCheckedFrame();
    bool InFrameCheck() const;
    // The next check answers "changed" (a reset device, a new window size).
    void RedrawNextFrame() { redrawDue_ = true; }
    // Even an unchanged picture is drawn again this often, so that a window
    // uncovered by another shows it again soon.  A window in the background
    // is drawn only when its picture changed or it was uncovered
    // (RedrawNextFrame): nobody is looking at it.
    static constexpr uint32_t kRepaintMs = 500;
    void SetRepaintMs(uint32_t ms) { repaintMs_ = ms; }
    void SetInBackground(bool background) { inBackground_ = background; }
    // A game paused because its window lost the focus holds its picture:
    // in the background the window is drawn again only when it is
    // uncovered, however its pause screen moves.
    void SetHeldInBackground(bool held) { heldInBackground_ = held; }
    bool IsHeldInBackground() const { return heldInBackground_; }
    // True while nothing is to be drawn at all: the picture is held, the
    // window is in the background and no redraw is due.  The loop then
    // skips even the frame check.
    bool HoldsPicture() const { return heldInBackground_ && inBackground_ && !redrawDue_; }
    int GetFramesDrawn() const { return framesDrawn_; }
    int GetFramesUnchanged() const { return framesUnchanged_; }

    // A notice drawn over the picture for a while (DisplayNotice), without
    // stopping the loop: information boxes owned by the main window come
    // here instead of a system box.
    void ShowNotice(const std::wstring& text);
    const DisplayNotice& GetNotice() const { return notice_; }

    // For inspection (tests, the overlay).
    Direct3DDevice8* GetDevice() const { return device_; }
    size_t GetDefaultPoolCount();
    bool IsScaling() const { return scaling_; }
    bool HasOffscreenTarget() const { return offscreenTexture_ != nullptr; }
    bool HasCursorImage() const { return cursorSurface_ != nullptr; }
    uint32_t GetAddColor() const { return addColor_; }
    int GetTriangleCount() const { return triangles_; }
    const Matrix4& GetFitTransform() const { return fitTransform_; }
    // How the window shows the frame now: sizes, fit and scaling.
    WindowFit CurrentWindowFit() const;
    bool IsDebugOverlayOn() const { return overlay_; }
    const float* GetOverlayColor() const { return overlayColor_; }
    const std::wstring& GetDebugText() const { return debugText_; }

    // Whether a window of the logical client size fits the work area (true
    // when the screen is unknown); where it does not, leaving full screen is
    // refused.
    bool WindowFitsScreen() const;

private:
    struct PresentParams;

    bool CreateTheWindow();
    void PlaceWindowOnMonitor();
    // The adapter's monitor and its work area; false when unknown.
    bool AdapterScreen(Rect* monitor, Rect* work) const;
    // The full-screen window: the whole monitor (the back buffer is shown
    // in it with its shape kept), else the back buffer's size at (0, 0).
    Rect FullScreenWindowRect() const;
    // Full screen, and a picture fitted to the monitor, keep their shape.
    bool PresentKeepsAspect() const { return fitToMonitor_ || fullScreen_; }
    void ApplyWindowStyle();
    void FillPresentParams(PresentParams& out, bool thirtyTwoBits);
    bool CreateDevice(PresentParams& params);
    bool ResetDevice(PresentParams& params);
    bool Reset();
    bool RunAspectSearch();
    // The drawing states every frame starts from; `presentBlack` shows the
    // cleared back buffer at once (after a reset: the window keeps no
    // picture of its own over one).
    void RestoreDeviceState(bool presentBlack);
    void ReleaseOffscreen();
    bool StartDeviceScene();
    uint32_t ClearFlags() const;
    void ComputeTransform();
    void DrawOverlay();
    // The notice's band and lines, drawn into the logical picture.
    void DrawNotice();
    // Draws untextured primitives in the modulation colour with stage 0
    // taking diffuse only (lines and filled rectangles).
    void DrawUntextured(uint32_t primitiveType, int primitiveCount, const TextVertex* vertices);

    int triangles_ = 0;
    bool fullScreen_ = false;
    bool fitToMonitor_ = false;
    bool byteFlag_ = true;
    RefPtr<Surface> cursorSurface_;
    Direct3DSurface8* cursorLevel_ = nullptr;  // level 0 of the cursor texture, one reference
    int cursorX_ = 0;
    int cursorY_ = 0;
    int modeWidth_ = 0;
    int modeHeight_ = 0;
    int logicalWidth_ = 0;
    int logicalHeight_ = 0;
    int windowLeft_ = 0;
    int windowTop_ = 0;
    Direct3DDevice8* device_ = nullptr;
    Direct3D8* d3d_ = nullptr;
    HWND window_ = nullptr;
    D3DXFont* font_ = nullptr;
    std::unique_ptr<D3DCAPS8> caps_;
    TextureCaps textureCaps_{512, 512, true};
    uint32_t modulationColor_ = 0xFFFFFFFFu;
    uint32_t addColor_ = 0;
    uint32_t depthFormat_ = 0;       // 0, or D3DFMT_D16
    uint32_t backBufferFormat_ = 0;  // Direct3D format
    std::vector<DefaultPoolRes*> defaultPool_;
    Direct3DSurface8* savedTarget_ = nullptr;
    Direct3DSurface8* savedDepth_ = nullptr;
    Direct3DTexture8* offscreenTexture_ = nullptr;
    Direct3DSurface8* offscreenDepth_ = nullptr;
    bool scaling_ = false;
    Matrix4 fitTransform_;
    Direct3DSurface8* rttSavedTarget_ = nullptr;
    Direct3DSurface8* rttSavedDepth_ = nullptr;
    std::shared_ptr<DisplayLink> link_;
    DisplayNotice notice_;
    std::wstring debugText_;
    bool overlay_ = false;
    bool redrawDue_ = true;
    uint64_t lastSignature_ = 0;
    uint32_t lastDrawnMs_ = 0;
    uint32_t repaintMs_ = kRepaintMs;
    bool inBackground_ = false;
    bool heldInBackground_ = false;
    int framesDrawn_ = 0;
    int framesUnchanged_ = 0;
    float overlayColor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    WindowProc windowProc_ = nullptr;
    bool classRegistered_ = false;
};

}  // namespace ts
