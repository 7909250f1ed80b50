// The Direct3D 8 device over OpenGL 2.1 (fixed function).  The thread that
// creates the device is its drawing thread: every call that touches GL must
// come from it (others answer D3DERR_INVALIDCALL).  Textures and memory
// surfaces may be created, locked and filled on any thread.
//
// Pictures are drawn into an off-screen back buffer (a framebuffer object)
// whose GL rows are the device's rows top to bottom, so textures, render
// targets and read-backs share one orientation; Present copies the back
// buffer to the window, turned right way up.  The presented picture (what
// GetFrontBuffer reads) stays in the back buffer until the back buffer is
// next drawn into: then it moves to the "front" buffer, by exchanging the
// two buffers when the whole back buffer is being cleared, else by a copy.
//
// Draws are batched: consecutive DrawPrimitiveUP calls that use the same GL
// textures and states are gathered into one vertex array and drawn with one
// GL call when something that matters changes (a state, a transform, the
// viewport, the target, a texture's texels), before a clear, a copy or a
// read-back, and at Present.  Small managed textures share texture pages
// (TexturePages), so sprites from different textures still batch.  The
// order of drawing is kept, so the pixels are those of one draw per call.
#pragma once

#include <memory>
#include <functional>
#include <vector>

#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/DeviceShared.h"
#include "platform/d3d8/FrameDamage.h"
#include "platform/d3d8/GlFunctions.h"
#include "platform/d3d8/TexturePages.h"
#include "platform/d3d8/Unknown8.h"

struct SDL_Window;
struct SDL_Cursor;
class Direct3D8;
class Direct3DSurface8;
class Direct3DTexture8;

enum D3DBACKBUFFER_TYPE : uint32_t { D3DBACKBUFFER_TYPE_MONO = 0 };

class Direct3DDevice8 : public Unknown8 {
 public:
  HRESULT TestCooperativeLevel();
  HRESULT Reset(D3DPRESENT_PARAMETERS* params);
  HRESULT GetDeviceCaps(D3DCAPS8* caps);
  HRESULT GetDirect3D(Direct3D8** d3d);

  HRESULT BeginScene();
  HRESULT EndScene();
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
  // The whole back buffer is shown; the rectangles and region are ignored.
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, void* destWindow, const void* dirtyRegion);

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value);
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
  HRESULT SetViewport(const D3DVIEWPORT8* viewport);
  HRESULT GetViewport(D3DVIEWPORT8* viewport);
  HRESULT SetTexture(DWORD stage, Direct3DTexture8* texture);
  HRESULT GetTexture(DWORD stage, Direct3DTexture8** texture);
  // Fixed function only: the handle is a vertex format made of D3DFVF_XYZ
  // and optionally D3DFVF_DIFFUSE and D3DFVF_TEX1.
  HRESULT SetVertexShader(DWORD handle);
  HRESULT GetVertexShader(DWORD* handle);
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride);

  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        Direct3DTexture8** texture);
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                    Direct3DSurface8** surface);
  HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format, Direct3DSurface8** surface);
  HRESULT SetRenderTarget(Direct3DSurface8* renderTarget, Direct3DSurface8* depthStencil);
  HRESULT GetRenderTarget(Direct3DSurface8** renderTarget);
  HRESULT GetDepthStencilSurface(Direct3DSurface8** depthStencil);
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, Direct3DSurface8** backBuffer);
  // Copies rectangles (null: the whole source to (0, 0)) between surfaces:
  // from the back buffer or a render target into textures, render targets
  // or memory surfaces, and between memory surfaces.
  HRESULT CopyRects(Direct3DSurface8* source, const RECT* sourceRects, UINT count, Direct3DSurface8* dest,
                    const POINT* destPoints);
  // The picture last presented, into an A8R8G8B8 memory surface at least
  // the back buffer's size.
  HRESULT GetFrontBuffer(Direct3DSurface8* dest);

  // The cursor image: a 32-bit ARGB surface whose sides are powers of two.
  HRESULT SetCursorProperties(UINT hotSpotX, UINT hotSpotY, Direct3DSurface8* image);
  void SetCursorPosition(int x, int y, DWORD flags);
  BOOL ShowCursor(BOOL show);

  // Test hooks: how many GL draw calls the device has made, and how many
  // texture pages it holds.
  uint64_t TestGlDrawCalls() const { return glDrawCalls_; }
  size_t TestTexturePages() const { return pages_.PageCount(); }
  // Test hook: which of the alpha test and blending the last GL draw left
  // out because its fragments were all opaque (kSkipsAlphaTest, kSkipsBlend).
  unsigned TestLastDrawSkips() const { return lastDrawSkips_; }
  static constexpr unsigned kSkipsAlphaTest = 1;
  static constexpr unsigned kSkipsBlend = 2;
  // Test hook: every draw keeps its alpha test and blending, opaque or not
  // (the pixels must not change either way).
  void TestKeepAllStates(bool keep) { keepAllStates_ = keep; }

  // Test hook: TestCooperativeLevel answers D3DERR_DEVICELOST the given
  // number of times, then D3DERR_DEVICENOTRESET until Reset succeeds.
  void TestForceDeviceLost(int lostAnswers = 1);

  // How Present fits the back buffer into a window of another size: kept in
  // its shape (centred, black bars) or stretched over the whole window.
  void SetPresentKeepsAspect(bool keep) { presentKeepsAspect_ = keep; }
  bool PresentKeepsAspect() const { return presentKeepsAspect_; }

  // Test hook: the next Present also reads back the window's picture (rows
  // from the bottom, BGRA words) just before it is shown.
  void TestCaptureNextPresent() { captureWindow_ = true; }
  // Test hook: the presents that reached the window.
  int TestWindowPresents() const { return windowPresents_; }
  const std::vector<uint32_t>& TestWindowPicture(int* width, int* height) const {
    if (width) *width = windowPictureWidth_;
    if (height) *height = windowPictureHeight_;
    return windowPicture_;
  }

  // A frame check: between BeginFrameCheck and EndFrameCheck the drawing
  // calls (states, transforms, viewports, textures and their texels, targets,
  // clears, copies, vertices, presents) touch nothing and only feed a
  // signature, which EndFrameCheck returns.  Two frames with the same
  // signature draw the same picture.
  // With record set, the checked calls are also kept, so that the frame can
  // be drawn from them (DrawCheckedFrame) without being asked for again.
  void BeginFrameCheck(bool record = false);
  uint64_t EndFrameCheck();
  bool InFrameCheck() const { return checking_; }
  // The checked frame will not be drawn (its picture is the one shown).
  void SkipCheckedFrame();
  // Draws a recorded checked frame: the states are those the check began
  // with, then its calls run again for real, in their order.  False when no
  // frame was recorded.
  bool DrawCheckedFrame();
  // A checked frame drawn next is drawn only where it differs from the
  // frame the back buffer holds: its draws and clears are kept inside that
  // box, the rest of the back buffer stays, and the whole of it is
  // presented.  The rules are FrameDamage.h's.
  // Test hooks: every frame drawn whole; the box the last frame drew
  // (the whole back buffer when drawn whole).
  void TestDrawWhole(bool whole) { drawWhole_ = whole; }
  DamageBox TestLastDrawnBox() const { return lastDrawnBox_; }

  // ---- used by the stand-in ----
  static HRESULT Create(Direct3D8* d3d, UINT adapter, SDL_Window* window, DWORD behaviorFlags,
                        D3DPRESENT_PARAMETERS* params, Direct3DDevice8** device);
  const std::shared_ptr<DeviceShared>& Shared() const { return shared_; }

 private:
  Direct3DDevice8() = default;
  ~Direct3DDevice8() override;

  enum class Cooperative { Ok, Lost, NotReset };

  // Checks the thread, makes the context current and deletes GL names that
  // released resources left behind.  False off the device's thread.
  bool Enter();
  HRESULT CheckParams(D3DPRESENT_PARAMETERS* params);
  void ApplyPresentParams(const D3DPRESENT_PARAMETERS& params);
  void CoverDisplay();
  void SetDefaultStates();
  void ReleaseBindings();
  // Attaches the render target and depth surface to the drawing
  // framebuffer; wholeClear when the whole target is about to be cleared.
  void BindTargets(bool wholeClear = false);
  void ApplyDirtyState();
  void ApplyStages();
  struct StageBinding {
    GLuint name = 0;
    GlSampling wanted;
    GlSampling* applied = nullptr;       // the GL texture's cache; null for the white texture
    Direct3DTexture8* texture = nullptr;  // held while the batch waits (own GL textures)
    bool operator==(const StageBinding& o) const { return name == o.name && wanted == o.wanted; }
  };
  struct PageMap {
    bool used = false;
    float scaleU = 1, scaleV = 1, offsetU = 0, offsetV = 0;
  };
  // Works out each enabled stage's GL texture and sampling for a draw with
  // these vertices (making and uploading GL textures as needed).
  UINT ResolveStages(const uint8_t* vertices, UINT count, UINT stride, UINT uvOffset, StageBinding* out,
                     PageMap* map);
  // What a draw whose fragments all have alpha 1 may leave out: the alpha
  // test when it passes alpha 1, blending when it then gives the source.
  // Either way the pixels are the same, and the software rasterizer fills
  // an opaque picture much faster without them.
  unsigned OpaqueSkips(UINT enabled, const StageBinding* stages, const uint8_t* vertices, UINT count,
                       UINT stride, bool hasDiffuse) const;
  // Draws the waiting batch, if any, and empties it.
  void FlushBatch();
  static void FlushBatchHook(void* device);
  void ProcessPendingFrees();
  void ApplyProjection();
  bool AttachForRead(Direct3DSurface8* surface);
  bool ReadGlPixels(Direct3DSurface8* surface, const RECT& rect, std::vector<uint32_t>& argb);
  HRESULT CopyOneRect(Direct3DSurface8* source, const RECT& rect, Direct3DSurface8* dest, POINT at);

  Direct3D8* d3d_ = nullptr;
  UINT adapter_ = 0;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  GlFunctions gl_;
  std::shared_ptr<DeviceShared> shared_;
  D3DPRESENT_PARAMETERS params_{};
  UINT maxTextureSize_ = 0;
  UINT stages_ = 1;

  Direct3DSurface8* backBuffer_ = nullptr;   // owned
  Direct3DSurface8* frontBuffer_ = nullptr;  // owned
  Direct3DSurface8* autoDepth_ = nullptr;    // owned; null without automatic depth
  Direct3DSurface8* renderTarget_ = nullptr;  // one reference
  Direct3DSurface8* depthStencil_ = nullptr;  // one reference or null
  GLuint drawFbo_ = 0, readFbo_ = 0, frontFbo_ = 0, whiteTexture_ = 0;

  DWORD renderStates_[kD3DRenderStateCount] = {};
  DWORD stageStates_[kD3DMaxTextureStages][kD3DStageStateCount] = {};
  Direct3DTexture8* textures_[kD3DMaxTextureStages] = {};  // one reference each
  D3DMATRIX world_{}, view_{}, projection_{};
  D3DVIEWPORT8 viewport_{};
  DWORD vertexShader_ = 0;
  bool statesDirty_ = true;
  bool projectionDirty_ = true;
  bool targetsDirty_ = true;

  bool inScene_ = false;
  static constexpr UINT kMaxCheckedRects = 4096;  // larger rectangle lists are left out of a signature
  bool checking_ = false;        // a frame check runs
  // The recorded check: its calls, the objects they hold a reference to,
  // and the states the check began with.
  bool recording_ = false;
  std::vector<std::function<void()>> recorded_;
  std::vector<Unknown8*> recordedHolds_;
  struct RecordedStates {
    DWORD renderStates[kD3DRenderStateCount] = {};
    DWORD stageStates[kD3DMaxTextureStages][kD3DStageStateCount] = {};
    Direct3DTexture8* textures[kD3DMaxTextureStages] = {};  // one reference each
    D3DMATRIX world{}, view{}, projection{};
    D3DVIEWPORT8 viewport{};
    DWORD vertexShader = 0;
  };
  RecordedStates recordedStates_;
  template <typename F>
  void Record(F&& call) {
    if (recording_) recorded_.emplace_back(std::forward<F>(call));
  }
  void Hold(Unknown8* object);
  void DropRecording();
  bool checkInScene_ = false;    // the checked frame's scene is open
  uint64_t checkSignature_ = 0;  // FNV-1a over the checked calls
  void CheckMix(const void* bytes, size_t size);
  template <typename T>
  void CheckMix(const T& value) {
    CheckMix(&value, sizeof(T));
  }
  // Drawing only what changed.
  FrameDamage damage_;
  bool damagePending_ = false;  // a check ended; its frame may be drawn next
  bool pendingPartial_ = false;
  std::vector<FrameDamage::TargetBox> pendingBoxes_;
  bool partial_ = false;        // the frame being drawn is kept inside partialBoxes_
  std::vector<FrameDamage::TargetBox> partialBoxes_;
  bool scissorApplied_ = false;  // GL's scissor holds appliedScissor_
  DamageBox appliedScissor_;
  uint64_t checkTarget_ = 0;     // the target of the checked calls (TargetSerial)
  uint64_t boundTarget_ = 0;     // the target bound in GL (TargetSerial)
  bool frontStaleWhole_ = true;  // the front buffer differs from the presented picture...
  DamageBox frontStale_;         // ...or only inside this box
  bool redrawForced_ = false;    // a frame strayed from its check
  uint64_t redraws_ = 0;
  bool drawWhole_ = false;
  DamageBox lastDrawnBox_;
  bool drawKeyDirty_ = true;
  uint64_t drawStateKey_ = 0;
  DamageBox WholeBackBuffer() const;
  uint64_t DrawStateKey();
  void NoteDraw(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride);
  void NoteClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
  // The part of the back buffer a draw can write, and where the texels that
  // changed since `since` land in it.
  // Row vectors: clip = position x world x view x projection.
  void ClipTransform(double m[4][4]) const;
  // Where a vertex's position lands in the target; false behind the eye or
  // not a number.
  bool ScreenOf(const double m[4][4], const uint8_t* vertex, double* x, double* y) const;
  DamageBox DrawBox(D3DPRIMITIVETYPE type, const uint8_t* vertices, UINT count, UINT stride) const;
  bool DrawTexelMap(const uint8_t* vertices, UINT count, UINT stride, TexelMap* map) const;
  // A target's number in the lists: 0 for the back buffer, else its
  // texture's serial; whether a frame's draws into it can be followed.
  uint64_t TargetSerial(Direct3DSurface8* target) const;
  bool FollowableTarget(Direct3DSurface8* target) const;
  void CheckTarget(Direct3DSurface8* target);
  DamageBox PartialBox(uint64_t target) const;
  // Real drawing: a frame begins without its check, or the back buffer
  // changes outside a listed frame.
  void StartDrawnFrame();
  void ApplyPartialScissor();
  void DropScissor();
  void CopyFrontStale();
  void EndDrawnFrame();
  bool presentKeepsAspect_ = false;
  bool windowUnseen_ = false;  // an offscreen video driver: Present leaves the window alone
  bool coversDisplay_ = false;  // full screen placed by the device itself: no window manager runs
  bool captureWindow_ = false;
  int windowPresents_ = 0;
  std::vector<uint32_t> windowPicture_;
  int windowPictureWidth_ = 0;
  int windowPictureHeight_ = 0;
  bool frontInBackBuffer_ = false;  // the presented picture has not moved to frontBuffer_ yet
  Cooperative cooperative_ = Cooperative::Ok;
  int lostAnswers_ = 0;

  SDL_Cursor* cursor_ = nullptr;
  bool cursorShown_ = false;
  int cursorX_ = 0, cursorY_ = 0;
  bool warnedThread_ = false;

  struct GlVertex {
    float x, y, z;
    uint8_t rgba[4];
    float u, v;
  };
  // The waiting batch: vertices in GL's layout, the GL primitive, and the
  // textures of the stages up to the first disabled one.
  std::vector<GlVertex> batch_;
  GLenum batchMode_ = GL_TRIANGLES;
  UINT batchStages_ = 0;
  unsigned batchSkips_ = 0;  // OpaqueSkips of the batch's draws
  unsigned lastDrawSkips_ = 0;
  bool keepAllStates_ = false;
  StageBinding batchStagesBound_[kD3DMaxTextureStages];
  TexturePages pages_;
  uint64_t glDrawCalls_ = 0;
};
