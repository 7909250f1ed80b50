// The abstract display: everything the main program shows is drawn through
// it, and it makes the textures that surfaces hold.  DisplayDX is the one
// implementation.  Drawing and state changes belong to the main thread;
// surface creation may also come from loading threads.
#pragma once

#include <cstdint>
#include <string>

#include "shell/Color.h"
#include "shell/ImageData.h"
#include "shell/Matrix4.h"
#include "shell/Point.h"
#include "shell/Rect.h"
#include "shell/RefPtr.h"
#include "shell/Surface.h"

// One vertex of a triangle batch (text and other textured triangles): the
// 24-byte fixed-function layout position, colour, texture coordinates.
struct TextVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;      // always 0
    uint32_t color = 0;  // a << 24 | r << 16 | g << 8 | b
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(TextVertex) == 24, "the display draws 24-byte vertices");

// The logical picture size (800 x 600), written when the display is
// initialised; the scene framework's default item size.
extern int gScreenWidth;
extern int gScreenHeight;

namespace ts {

// The largest texture the display accepts and whether sides must be powers
// of two.
struct TextureCaps {
    int maxWidth = 0;
    int maxHeight = 0;
    bool powerOfTwo = false;
};

// Blend modes of SetBlendMode; any other value is a blend factor used for
// both source and destination.
constexpr int kBlendOff = 0;
constexpr int kBlendNormal = 1;    // source alpha, inverse source alpha
constexpr int kBlendAdd = 2;       // one, one
constexpr int kBlendAddAlpha = 3;  // source alpha, one

class Display {
public:
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    virtual ~Display() = default;

    virtual TextureCaps GetTextureCaps() = 0;
    // A << 24 | R << 16 | G << 8 | B.
    virtual uint32_t GetModulationColor() = 0;
    // The full-screen mode the aspect search chose; (0, 0) before one was.
    virtual void GetScreenSize(int* width, int* height) = 0;
    virtual int GetModeHeight() = 0;
    // The texture layout to use for a wanted layout; 0 when it cannot be one.
    virtual int GetSupportedFormat(int format) = 0;
    virtual int GetModeWidth() = 0;
    // A window pixel position as a logical position.
    virtual void WindowToLogical(Point* out, const Point& point) = 0;
    // Shell format id of the back buffer.
    virtual int GetBackBufferFormat() = 0;
    virtual void SetModulationColor(const Color& color) = 0;
    virtual void SetModulationColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    // The add colour (0, 0, 0 turns it off); the fourth value is not used.
    virtual void SetBlendState(uint8_t r, uint8_t g, uint8_t b, uint8_t unused) = 0;
    virtual void SetBlendMode(int mode) = 0;
    virtual void SetWorldTransform(const Matrix4& matrix) = 0;
    // Null: the whole logical picture.
    virtual void SetClipRect(const Rect* rect) = 0;
    virtual void SetCursorImage(int hotSpotX, int hotSpotY, Surface* surface) = 0;
    virtual bool BeginRenderToTexture(Surface* surface, const Rect* rect) = 0;
    virtual void EndRenderToTexture() = 0;
    virtual void AfterReset() = 0;
    virtual void BeforeReset() = 0;
    virtual bool BeginScene(const Rect* clip) = 0;
    virtual bool BeginSceneRect(const Rect* clip) = 0;
    virtual void EndSceneOnly() = 0;
    virtual RefPtr<Surface> CreateNativeSurface(int width, int height, int format, int mipLevels, bool managed,
                                                bool renderTarget) = 0;
    virtual RefPtr<Surface> CreateManagedSurface(int width, int height, int format) = 0;
    virtual RefPtr<Surface> CreateSurfaceFromImageData(const ImageData& image) = 0;
    virtual RefPtr<Surface> CreateDynamicSurface(int width, int height, int format) = 0;
    // Copies `source` of the current render target into the surface at `at`.
    virtual bool UpdateSurface(const Rect& source, const Point& at, Surface* surface) = 0;
    virtual void ClearWithColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    virtual bool SetFullScreen(int width, int height, bool fullScreen) = 0;
    // `count` triangles (3 x count vertices) textured with the surface.
    virtual void DrawTriangles(const TextVertex* vertices, int unused, int count, Surface* surface) = 0;
    // Ends the scene and presents it.
    virtual void EndScene() = 0;
    virtual void FillRect(const Rect& rect) = 0;
    virtual bool Init(int width, int height, bool fullScreen, bool fitToMonitor, bool depthBuffer) = 0;
    virtual void DrawLineF(const Vector3& from, const Vector3& to) = 0;
    virtual void DrawLine(const Point& from, const Point& to) = 0;
    virtual void SetDebugText(const std::wstring& text) = 0;
};

// The process-wide display: set by the display's constructor, cleared by its
// destructor.
extern Display* gDisplay;

}  // namespace ts
