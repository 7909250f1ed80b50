// Device creation, reset, scenes, clearing and presenting.
#include "platform/d3d8/Direct3DDevice8.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d8/D3D8Formats.h"
#include "platform/d3d8/D3D8WindowManager.h"
#include "platform/d3d8/Direct3D8.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/d3d8/PresentFit.h"

namespace {

// SDL's drivers that show no window: what is presented there is never seen.
bool UnseenVideoDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

HRESULT Direct3DDevice8::CheckParams(D3DPRESENT_PARAMETERS* params) {
  if (!params) return D3DERR_INVALIDCALL;
  if (!D3D8IsBackBufferFormat(params->BackBufferFormat)) return D3DERR_INVALIDCALL;
  if (params->BackBufferCount > 3) return D3DERR_INVALIDCALL;
  if (params->MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
  if (params->EnableAutoDepthStencil && !D3D8IsDepthFormat(params->AutoDepthStencilFormat))
    return D3DERR_INVALIDCALL;
  if (D3D8TestIsBackBufferFormatRefused(params->BackBufferFormat)) return D3DERR_NOTAVAILABLE;
  if (params->Windowed && (params->BackBufferWidth == 0 || params->BackBufferHeight == 0)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (params->BackBufferWidth == 0) params->BackBufferWidth = static_cast<UINT>(std::max(w, 1));
    if (params->BackBufferHeight == 0) params->BackBufferHeight = static_cast<UINT>(std::max(h, 1));
  }
  if (params->BackBufferWidth == 0 || params->BackBufferHeight == 0 ||
      params->BackBufferWidth > maxTextureSize_ || params->BackBufferHeight > maxTextureSize_)
    return D3DERR_INVALIDCALL;
  if (params->BackBufferCount == 0) params->BackBufferCount = 1;
  return D3D_OK;
}

// Full screen covers the monitor in its own mode: the back buffer, of the
// size asked for, is scaled into it by Present (kept in its shape or
// stretched, as the display asks).  Switching the monitor's mode instead
// would cost seconds on a real screen at every start and every switch, and
// leave the desktop in the game's mode if the program died.
void Direct3DDevice8::ApplyPresentParams(const D3DPRESENT_PARAMETERS& params) {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (!params.Windowed) {
    // A desktop set by a test is covered by the window as placed.  Full
    // screen is the window manager's to grant: on a display without one
    // (a bare X server) the request goes unanswered while SDL waits a tenth
    // of a second for the answer, so there the window covers the display
    // itself.
    if (!D3D8TestDesktopSize(nullptr, nullptr) &&
        (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != SDL_WINDOW_FULLSCREEN_DESKTOP) {
      if (!D3D8WindowManagerRuns(window_))
        CoverDisplay();
      else if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        SDL_Log("Direct3DDevice8: full screen %ux%u failed: %s", params.BackBufferWidth, params.BackBufferHeight,
                SDL_GetError());
    }
  } else if ((flags & SDL_WINDOW_FULLSCREEN) || coversDisplay_) {
    // Back in a window, the window takes the back buffer's size again (left
    // alone, it would keep the size it had before full screen, or the
    // screen's).
    if (flags & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window_, 0);
    coversDisplay_ = false;
    SDL_SetWindowSize(window_, static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight));
  }
  // Every interval but "immediate" waits for the display (windowed, the
  // default interval is one); where the driver offers no swap interval, the
  // game's loop paces itself.
  bool vsync = params.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

// Full screen without a window manager: the window itself is placed over its
// display's bounds, kept from moves or resizes it does not need (each of
// those waits for the server to confirm it).
void Direct3DDevice8::CoverDisplay() {
  const int index = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect bounds;
  if (index < 0 || SDL_GetDisplayBounds(index, &bounds) != 0) return;
  coversDisplay_ = true;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  if (w != bounds.w || h != bounds.h) SDL_SetWindowSize(window_, bounds.w, bounds.h);
  if (x != bounds.x || y != bounds.y) SDL_SetWindowPosition(window_, bounds.x, bounds.y);
}

HRESULT Direct3DDevice8::Create(Direct3D8* d3d, UINT adapter, SDL_Window* window, DWORD behaviorFlags,
                                D3DPRESENT_PARAMETERS* params, Direct3DDevice8** device) {
  if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
    SDL_Log("Direct3DDevice8: the window was not made for OpenGL");
    return D3DERR_NOTAVAILABLE;
  }
  auto* dev = new Direct3DDevice8();
  dev->window_ = window;
  dev->windowUnseen_ = UnseenVideoDriver(SDL_GetCurrentVideoDriver());
  dev->adapter_ = adapter;
  dev->maxTextureSize_ = 16384;
  HRESULT hr = dev->CheckParams(params);
  if (FAILED(hr)) {
    delete dev;
    return hr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  dev->context_ = SDL_GL_CreateContext(window);
  if (!dev->context_ || SDL_GL_MakeCurrent(window, dev->context_) != 0 || !dev->gl_.Load()) {
    SDL_Log("Direct3DDevice8: no OpenGL context with framebuffer objects: %s", SDL_GetError());
    delete dev;
    return D3DERR_NOTAVAILABLE;
  }
  GLint maxSize = 0, units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  dev->maxTextureSize_ = static_cast<UINT>(std::max(maxSize, 64));
  dev->stages_ = static_cast<UINT>(std::clamp<GLint>(units, 1, kD3DMaxTextureStages));
  D3D8RememberMaxTextureSize(dev->maxTextureSize_);
  if (params->BackBufferWidth > dev->maxTextureSize_ || params->BackBufferHeight > dev->maxTextureSize_) {
    delete dev;
    return D3DERR_INVALIDCALL;
  }

  dev->shared_ = std::make_shared<DeviceShared>();
  dev->shared_->deviceThread = std::this_thread::get_id();
  dev->params_ = *params;
  const GlFunctions& gl = dev->gl_;
  gl.GenFramebuffers(1, &dev->drawFbo_);
  gl.GenFramebuffers(1, &dev->readFbo_);
  gl.GenFramebuffers(1, &dev->frontFbo_);
  glGenTextures(1, &dev->whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, dev->whiteTexture_);
  const uint32_t white = 0xffffffffu;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  using Kind = Direct3DSurface8::Kind;
  dev->backBuffer_ = Direct3DSurface8::MakeRenderbuffer(dev->shared_, Kind::ColorBuffer, params->BackBufferWidth,
                                                        params->BackBufferHeight, params->BackBufferFormat, false);
  dev->frontBuffer_ = Direct3DSurface8::MakeRenderbuffer(dev->shared_, Kind::ColorBuffer, params->BackBufferWidth,
                                                         params->BackBufferHeight, params->BackBufferFormat, false);
  if (params->EnableAutoDepthStencil)
    dev->autoDepth_ = Direct3DSurface8::MakeRenderbuffer(dev->shared_, Kind::DepthBuffer, params->BackBufferWidth,
                                                         params->BackBufferHeight, params->AutoDepthStencilFormat,
                                                         false);
  d3d->AddRef();
  dev->d3d_ = d3d;
  dev->ApplyPresentParams(*params);
  dev->SetDefaultStates();
  dev->Clear(0, nullptr, D3DCLEAR_TARGET | (dev->autoDepth_ ? D3DCLEAR_ZBUFFER : 0), 0xff000000u, 1.0f, 0);
  (void)behaviorFlags;  // always multithreaded-safe for texture work; FPU state is never touched
  *device = dev;
  return D3D_OK;
}

Direct3DDevice8::~Direct3DDevice8() {
  DropRecording();
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    FlushBatch();
    ReleaseBindings();
    if (renderTarget_) renderTarget_->Release();
    if (depthStencil_) depthStencil_->Release();
    {
      std::lock_guard<std::mutex> lock(shared_->mutex);
      shared_->alive = false;  // the context takes every GL name with it
    }
    pages_.Forget();
    if (backBuffer_) backBuffer_->Release();
    if (frontBuffer_) frontBuffer_->Release();
    if (autoDepth_) autoDepth_->Release();
    if (cursor_) {
      SDL_SetCursor(SDL_GetDefaultCursor());
      SDL_FreeCursor(cursor_);
    }
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
  }
  if (d3d_) d3d_->Release();
}

bool Direct3DDevice8::Enter() {
  if (!shared_->OnDeviceThread()) {
    if (!warnedThread_) SDL_Log("Direct3DDevice8: a drawing call came from a thread that is not the device's");
    warnedThread_ = true;
    return false;
  }
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
  if (shared_->pending.load(std::memory_order_acquire)) ProcessPendingFrees();
  return true;
}

// Deletes the GL names and frees the page slots that released resources
// left behind, after drawing the batch that may still use them.
void Direct3DDevice8::ProcessPendingFrees() {
  FlushBatch();
  std::vector<uint32_t> textures, renderbuffers;
  std::vector<PageSlot> slots;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    textures.swap(shared_->textures);
    renderbuffers.swap(shared_->renderbuffers);
    slots.swap(shared_->pageSlots);
    shared_->pending.store(false, std::memory_order_relaxed);
  }
  if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
  if (!renderbuffers.empty())
    gl_.DeleteRenderbuffers(static_cast<GLsizei>(renderbuffers.size()), renderbuffers.data());
  for (const PageSlot& slot : slots) pages_.Free(slot);
}

void Direct3DDevice8::ReleaseBindings() {
  for (Direct3DTexture8*& t : textures_) {
    if (t) t->Release();
    t = nullptr;
  }
}

void Direct3DDevice8::TestForceDeviceLost(int lostAnswers) {
  cooperative_ = Cooperative::Lost;
  lostAnswers_ = std::max(lostAnswers, 1);
}

HRESULT Direct3DDevice8::TestCooperativeLevel() {
  switch (cooperative_) {
    case Cooperative::Lost:
      if (--lostAnswers_ <= 0) cooperative_ = Cooperative::NotReset;
      return D3DERR_DEVICELOST;
    case Cooperative::NotReset:
      return D3DERR_DEVICENOTRESET;
    default:
      return D3D_OK;
  }
}

HRESULT Direct3DDevice8::Reset(D3DPRESENT_PARAMETERS* params) {
  if (!Enter()) return D3DERR_INVALIDCALL;
  if (cooperative_ == Cooperative::Lost) return D3DERR_DEVICELOST;
  FlushBatch();
  inScene_ = false;
  // The device's own hold on textures and targets does not keep a reset
  // from succeeding; the application's references do.
  ReleaseBindings();
  SetRenderTarget(backBuffer_, nullptr);
  HRESULT hr = CheckParams(params);
  if (SUCCEEDED(hr) && shared_->defaultPoolResources.load() > 0) {
    SDL_Log("Direct3DDevice8::Reset: %d default-pool resources still exist",
            shared_->defaultPoolResources.load());
    hr = D3DERR_INVALIDCALL;
  }
  if (FAILED(hr)) {
    cooperative_ = Cooperative::NotReset;
    return hr;
  }
  params_ = *params;
  frontInBackBuffer_ = false;
  // The back buffer is resized and cleared: its frame list goes, with a
  // check not yet drawn (FrameDamage.h).
  damage_.Forget();
  damagePending_ = partial_ = false;
  frontStaleWhole_ = true;
  scissorApplied_ = false;
  backBuffer_->ResizeRenderbuffer(gl_, params->BackBufferWidth, params->BackBufferHeight, params->BackBufferFormat);
  frontBuffer_->ResizeRenderbuffer(gl_, params->BackBufferWidth, params->BackBufferHeight,
                                   params->BackBufferFormat);
  if (params->EnableAutoDepthStencil) {
    if (autoDepth_)
      autoDepth_->ResizeRenderbuffer(gl_, params->BackBufferWidth, params->BackBufferHeight,
                                     params->AutoDepthStencilFormat);
    else
      autoDepth_ = Direct3DSurface8::MakeRenderbuffer(shared_, Direct3DSurface8::Kind::DepthBuffer,
                                                      params->BackBufferWidth, params->BackBufferHeight,
                                                      params->AutoDepthStencilFormat, false);
  } else if (autoDepth_) {
    autoDepth_->Release();
    autoDepth_ = nullptr;
  }
  ApplyPresentParams(*params);
  SetDefaultStates();
  cooperative_ = Cooperative::Ok;
  Clear(0, nullptr, D3DCLEAR_TARGET | (autoDepth_ ? D3DCLEAR_ZBUFFER : 0), 0xff000000u, 1.0f, 0);
  return D3D_OK;
}

HRESULT Direct3DDevice8::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  D3D8FillCaps(caps, adapter_, maxTextureSize_, stages_);
  return D3D_OK;
}

HRESULT Direct3DDevice8::GetDirect3D(Direct3D8** d3d) {
  if (!d3d) return D3DERR_INVALIDCALL;
  d3d_->AddRef();
  *d3d = d3d_;
  return D3D_OK;
}

void Direct3DDevice8::BeginFrameCheck(bool record) {
  DropRecording();
  checking_ = true;
  checkInScene_ = false;
  checkSignature_ = 14695981039346656037ull;
  damagePending_ = false;
  damage_.BeginCheck(static_cast<int>(params_.BackBufferWidth), static_cast<int>(params_.BackBufferHeight));
  checkTarget_ = 0;
  CheckTarget(renderTarget_);
  recording_ = record;
  if (record) {
    RecordedStates& r = recordedStates_;
    std::memcpy(r.renderStates, renderStates_, sizeof renderStates_);
    std::memcpy(r.stageStates, stageStates_, sizeof stageStates_);
    for (UINT i = 0; i < kD3DMaxTextureStages; ++i) {
      r.textures[i] = textures_[i];
      if (r.textures[i]) r.textures[i]->AddRef();
    }
    r.world = world_;
    r.view = view_;
    r.projection = projection_;
    r.viewport = viewport_;
    r.vertexShader = vertexShader_;
  }
}

void Direct3DDevice8::Hold(Unknown8* object) {
  if (!object) return;
  object->AddRef();
  recordedHolds_.push_back(object);
}

void Direct3DDevice8::DropRecording() {
  recording_ = false;
  recorded_.clear();
  for (Unknown8* object : recordedHolds_) object->Release();
  recordedHolds_.clear();
  for (Direct3DTexture8*& texture : recordedStates_.textures) {
    if (texture) texture->Release();
    texture = nullptr;
  }
}

void Direct3DDevice8::SkipCheckedFrame() {
  damagePending_ = false;
  DropRecording();
}

bool Direct3DDevice8::DrawCheckedFrame() {
  if (checking_ || recorded_.empty()) {
    DropRecording();
    return false;
  }
  // The states the check began with, then its calls again, for real.
  const RecordedStates& r = recordedStates_;
  for (DWORD i = 0; i < kD3DRenderStateCount; ++i) SetRenderState(D3DRENDERSTATETYPE(i), r.renderStates[i]);
  for (DWORD stage = 0; stage < kD3DMaxTextureStages; ++stage) {
    for (DWORD type = 0; type < kD3DStageStateCount; ++type)
      SetTextureStageState(stage, D3DTEXTURESTAGESTATETYPE(type), r.stageStates[stage][type]);
    SetTexture(stage, r.textures[stage]);
  }
  SetTransform(D3DTS_WORLD, &r.world);
  SetTransform(D3DTS_VIEW, &r.view);
  SetTransform(D3DTS_PROJECTION, &r.projection);
  viewport_ = r.viewport;
  projectionDirty_ = true;
  if (r.vertexShader) SetVertexShader(r.vertexShader);
  statesDirty_ = drawKeyDirty_ = true;
  std::vector<std::function<void()>> calls;
  calls.swap(recorded_);
  recording_ = false;
  for (const std::function<void()>& call : calls) call();
  DropRecording();
  return true;
}

uint64_t Direct3DDevice8::EndFrameCheck() {
  checking_ = false;
  checkInScene_ = false;
  pendingPartial_ = damage_.EndCheck(&pendingBoxes_);
  damagePending_ = true;
  if (redrawForced_) {
    // The last frame strayed from its check: this one differs, and is drawn.
    redrawForced_ = false;
    CheckMix(++redraws_);
  }
  return checkSignature_;
}

void Direct3DDevice8::CheckMix(const void* bytes, size_t size) {
  checkSignature_ = MixHash(checkSignature_, bytes, size);
}

HRESULT Direct3DDevice8::BeginScene() {
  if (checking_) {
    Record([this] { BeginScene(); });
    if (checkInScene_) return D3DERR_INVALIDCALL;
    checkInScene_ = true;
    CheckMix(uint8_t(1));
    return D3D_OK;
  }
  if (!Enter() || inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  StartDrawnFrame();
  return D3D_OK;
}

HRESULT Direct3DDevice8::EndScene() {
  if (checking_) {
    Record([this] { EndScene(); });
    if (!checkInScene_) return D3DERR_INVALIDCALL;
    checkInScene_ = false;
    CheckMix(uint8_t(2));
    return D3D_OK;
  }
  if (!Enter() || !inScene_) return D3DERR_INVALIDCALL;
  FlushBatch();
  inScene_ = false;
  return D3D_OK;
}

HRESULT Direct3DDevice8::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                               DWORD stencil) {
  // A clear before the frame's scene begins begins the drawn frame too.
  if (!checking_) StartDrawnFrame();
  NoteClear(count, rects, flags, color, z, stencil);
  if (checking_) {
    if (recording_) {
      std::vector<D3DRECT> kept;
      if (rects) kept.assign(rects, rects + count);
      Record([this, count, kept = std::move(kept), hadRects = rects != nullptr, flags, color, z, stencil] {
        Clear(count, hadRects ? kept.data() : nullptr, flags, color, z, stencil);
      });
    }
    CheckMix(uint8_t(3));
    CheckMix(count);
    CheckMix(flags);
    CheckMix(color);
    CheckMix(z);
    CheckMix(stencil);
    if (rects && count <= kMaxCheckedRects) CheckMix(rects, sizeof(D3DRECT) * count);
    return D3D_OK;
  }
  if (!Enter()) return D3DERR_INVALIDCALL;
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthStencil_) return D3DERR_INVALIDCALL;
  if (count > 0 && !rects) return D3DERR_INVALIDCALL;
  if (cooperative_ != Cooperative::Ok) return D3D_OK;
  FlushBatch();
  bool wholeTarget = count == 0 && viewport_.X == 0 && viewport_.Y == 0 &&
                     viewport_.Width == renderTarget_->Width() && viewport_.Height == renderTarget_->Height();
  BindTargets(wholeTarget && (flags & D3DCLEAR_TARGET));
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
  if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
  if (!mask) return D3D_OK;
  glClearColor(((color >> 16) & 0xff) / 255.0f, ((color >> 8) & 0xff) / 255.0f, (color & 0xff) / 255.0f,
               (color >> 24) / 255.0f);
  glClearDepth(std::clamp(z, 0.0f, 1.0f));
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  // Clearing is limited to the viewport and, when given, to each rectangle.
  LONG vx1 = static_cast<LONG>(viewport_.X), vy1 = static_cast<LONG>(viewport_.Y);
  LONG vx2 = vx1 + static_cast<LONG>(viewport_.Width), vy2 = vy1 + static_cast<LONG>(viewport_.Height);
  if (partial_) {
    // A frame drawn in part clears only its part.
    const DamageBox part = PartialBox(TargetSerial(renderTarget_));
    vx1 = std::max<LONG>(vx1, part.x1);
    vy1 = std::max<LONG>(vy1, part.y1);
    vx2 = std::min<LONG>(vx2, part.x2);
    vy2 = std::min<LONG>(vy2, part.y2);
  }
  auto clearBox = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
    x1 = std::max(x1, vx1);
    y1 = std::max(y1, vy1);
    x2 = std::min(x2, vx2);
    y2 = std::min(y2, vy2);
    if (x1 >= x2 || y1 >= y2) return;
    glScissor(x1, y1, x2 - x1, y2 - y1);
    glClear(mask);
  };
  if (count == 0) {
    clearBox(vx1, vy1, vx2, vy2);
  } else {
    for (DWORD i = 0; i < count; ++i) clearBox(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
  }
  glDisable(GL_SCISSOR_TEST);
  scissorApplied_ = false;
  glDepthMask(renderStates_[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  (void)stencil;
  return D3D_OK;
}

HRESULT Direct3DDevice8::Present(const RECT*, const RECT*, void*, const void*) {
  if (checking_) {
    Record([this] { Present(nullptr, nullptr, nullptr, nullptr); });
    // The window's size decides the picture shown too.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    CheckMix(uint8_t(4));
    CheckMix(dw);
    CheckMix(dh);
    CheckMix(presentKeepsAspect_);
    return D3D_OK;
  }
  if (!Enter() || inScene_) return D3DERR_INVALIDCALL;
  if (cooperative_ != Cooperative::Ok) {
    // Nothing is presented: the back buffer's list goes (FrameDamage.h).
    damage_.Forget();
    partial_ = false;
    return D3DERR_DEVICELOST;
  }
  FlushBatch();
  EndDrawnFrame();
  GLint w = static_cast<GLint>(params_.BackBufferWidth), h = static_cast<GLint>(params_.BackBufferHeight);
  // The back buffer holds the presented picture from now on (see the
  // header); it goes to the window turned right way up and stretched.
  frontInBackBuffer_ = true;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  const PresentRect to = D3D8PresentRect(w, h, dw, dh, presentKeepsAspect_);
  if (windowUnseen_ && !captureWindow_) {
    // Nothing shows an offscreen window: the picture stays in the back
    // buffer, where the front-buffer reads find it, and its drawing is
    // sent off so the work of frames never piles up.
    glFlush();
    targetsDirty_ = true;
    return D3D_OK;
  }
  ++windowPresents_;
  AttachForRead(backBuffer_);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  if (to.width != dw || to.height != dh) {
    // The bars beside a picture kept in its shape are black.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // GL's rows run upward: the top of the rectangle is dh - y.
  gl_.BlitFramebuffer(0, 0, w, h, to.x, dh - to.y, to.x + to.width, dh - to.y - to.height, GL_COLOR_BUFFER_BIT,
                      (to.width == w && to.height == h) ? GL_NEAREST : GL_LINEAR);
  if (captureWindow_) {
    captureWindow_ = false;
    windowPicture_.assign(static_cast<size_t>(std::max(dw, 0)) * static_cast<size_t>(std::max(dh, 0)), 0u);
    windowPictureWidth_ = dw;
    windowPictureHeight_ = dh;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, dw, dh, GL_BGRA, GL_UNSIGNED_BYTE, windowPicture_.data());
  }
  SDL_GL_SwapWindow(window_);
  targetsDirty_ = true;
  return D3D_OK;
}
