/*
 * Answers what a program asks before it has a device (adapters, modes, capabilities) from SDL and
 * GL, then passes the chosen window and parameters to Direct3DDevice8::Create. Adapter questions
 * first check the ordinal against SDL's display count; mode questions then go mainly through
 * ListModes, capability questions through ProbeMaxTextureSize and D3D8FillCaps. The window
 * resolver, test settings and remembered texture size are global, so they are shared by the whole
 * process and outlive any one Direct3D8. A resolver has to be set before CreateDevice if window
 * handles are not SDL_Window pointers.
 */
#include "platform/d3d8/Direct3D8.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/GlFunctions.h"

namespace {

std::mutex gResolverMutex;
D3D8WindowResolver gResolver;
std::atomic<uint32_t> gRefusedFormat{D3DFMT_UNKNOWN};
// Zero means not yet known; either ProbeMaxTextureSize or the creation of a device fills it.
std::atomic<UINT> gMaxTextureSize{0};
std::atomic<int> gTestDesktopWidth{0};
std::atomic<int> gTestDesktopHeight{0};

D3DFORMAT FormatOfSdlMode(uint32_t pixelFormat) {
  // The count leaves out unused bits: SDL's RGB565 gives 16 and its XRGB1555 gives 15, while an
  // unknown format gives 0 and falls through to the last line.
  int bits = SDL_BITSPERPIXEL(pixelFormat);
  if (bits == 16) return D3DFMT_R5G6B5;
  if (bits == 15) return D3DFMT_X1R5G5B5;
  return D3DFMT_X8R8G8B8;  // 24 and 32 bits, and drivers that name no format
}

// The modes of one display, each of a real size; a driver that lists none
// (the offscreen driver) has the desktop mode or the display's bounds.
std::vector<D3DDISPLAYMODE> ListModes(int display) {
  std::vector<D3DDISPLAYMODE> modes;
  int testWidth = 0, testHeight = 0;
  if (D3D8TestDesktopSize(&testWidth, &testHeight)) {
    modes.push_back({static_cast<UINT>(testWidth), static_cast<UINT>(testHeight), 60, D3DFMT_X8R8G8B8});
    return modes;
  }
  int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m;
    // Modes that fail or have no size are skipped, so a mode number counts within this list and
    // can differ from SDL's own index.
    if (SDL_GetDisplayMode(display, i, &m) == 0 && m.w > 0 && m.h > 0)
      modes.push_back({static_cast<UINT>(m.w), static_cast<UINT>(m.h), static_cast<UINT>(m.refresh_rate),
                       FormatOfSdlMode(m.format)});
  }
  if (modes.empty()) {
    SDL_DisplayMode m;
    SDL_Rect bounds;
    if (SDL_GetDesktopDisplayMode(display, &m) == 0 && m.w > 0 && m.h > 0) {
      modes.push_back({static_cast<UINT>(m.w), static_cast<UINT>(m.h), static_cast<UINT>(m.refresh_rate),
                       FormatOfSdlMode(m.format)});
    } else if (SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
      // Bounds carry no refresh rate, hence the 0.
      modes.push_back({static_cast<UINT>(bounds.w), static_cast<UINT>(bounds.h), 0, D3DFMT_X8R8G8B8});
    }
  }
  return modes;
}

// The largest texture side, read from GL once; when no device has been made
// yet a hidden window and context are made just to ask.
UINT ProbeMaxTextureSize() {
  UINT known = gMaxTextureSize.load();
  if (known) return known;
  // SDL makes a new context current, so the caller's is noted here and put back below; otherwise a
  // live device's next GL calls would miss its context.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  // Kept when no window or context can be made. It is stored like a real answer, so later calls
  // return it without trying again until a device reports its own limit.
  UINT size = 2048;
  if (window) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context) {
      GLint value = 0;
      glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
      if (value > 0) size = static_cast<UINT>(value);
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
  }
  if (previousContext) SDL_GL_MakeCurrent(previousWindow, previousContext);
  gMaxTextureSize.store(size);
  return size;
}

}  // namespace

void D3D8SetWindowResolver(D3D8WindowResolver resolver) {
  std::lock_guard<std::mutex> lock(gResolverMutex);
  gResolver = std::move(resolver);
}

SDL_Window* D3D8ResolveWindow(void* window) {
  // The lock is held while the resolver runs, so a resolver must not call this function or
  // D3D8SetWindowResolver: the mutex is not recursive and would deadlock.
  std::lock_guard<std::mutex> lock(gResolverMutex);
  if (gResolver) return gResolver(window);
  return static_cast<SDL_Window*>(window);
}

int D3D8MonitorDisplayIndex(void* monitor) {
  // Undoes GetAdapterMonitor: handle 1 gives display 0, and a null handle gives -1, which is no
  // display.
  return static_cast<int>(reinterpret_cast<intptr_t>(monitor)) - 1;
}

void D3D8TestRefuseBackBufferFormat(D3DFORMAT format) { gRefusedFormat.store(format); }

void D3D8TestSetDesktopSize(int width, int height) {
  // Both sides must be positive: 800 x 0 clears the setting just as 0 x 0 does.
  const bool set = width > 0 && height > 0;
  gTestDesktopWidth.store(set ? width : 0);
  gTestDesktopHeight.store(set ? height : 0);
}

bool D3D8TestDesktopSize(int* width, int* height) {
  const int w = gTestDesktopWidth.load(), h = gTestDesktopHeight.load();
  if (w <= 0 || h <= 0) return false;
  // Either pointer may be null, which lets callers ask only whether a size is set.
  if (width) *width = w;
  if (height) *height = h;
  return true;
}
bool D3D8TestIsBackBufferFormatRefused(D3DFORMAT format) {
  return format != D3DFMT_UNKNOWN && gRefusedFormat.load() == format;
}

void D3D8RememberMaxTextureSize(UINT size) { gMaxTextureSize.store(size); }

// Starts from a zeroed structure, so a capability not named here reads as absent.
void D3D8FillCaps(D3DCAPS8* caps, UINT adapter, UINT maxTextureSize, UINT textureStages) {
  *caps = D3DCAPS8{};
  caps->DeviceType = D3DDEVTYPE_HAL;
  caps->AdapterOrdinal = adapter;
  caps->PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  caps->CursorCaps = D3DCURSORCAPS_COLOR;
  caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps->TextureCaps = D3DPTEXTURECAPS_ALPHA;  // any size, not only powers of two
  caps->MaxTextureWidth = maxTextureSize;
  caps->MaxTextureHeight = maxTextureSize;
  caps->MaxTextureBlendStages = textureStages;
  caps->MaxSimultaneousTextures = textureStages;
  caps->MaxPrimitiveCount = 0xFFFFF;
  caps->MaxVertexIndex = 0xFFFFF;
  caps->MaxStreams = 1;
  caps->MaxStreamStride = 255;
  caps->VertexShaderVersion = D3DVS_VERSION(1, 1);
}

Direct3D8* Direct3DCreate8(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SDL_Log("Direct3DCreate8: SDL video failed: %s", SDL_GetError());
    return nullptr;
  }
  return new Direct3D8();
}

// Balances the SDL_InitSubSystem in Direct3DCreate8; SDL counts these calls, so video stays up
// while another user still holds it.
Direct3D8::~Direct3D8() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

UINT Direct3D8::GetAdapterCount() {
  int n = SDL_GetNumVideoDisplays();
  // SDL reports failure as a negative number; as 0 adapters it makes every ordinal check fail.
  return n > 0 ? static_cast<UINT>(n) : 0;
}

void* Direct3D8::GetAdapterMonitor(UINT adapter) {
  if (adapter >= GetAdapterCount()) return nullptr;
  // The added one keeps adapter 0's handle from being null, which stands for a bad ordinal.
  return reinterpret_cast<void*>(static_cast<intptr_t>(adapter) + 1);
}

UINT Direct3D8::GetAdapterModeCount(UINT adapter) {
  if (adapter >= GetAdapterCount()) return 0;
  return static_cast<UINT>(ListModes(static_cast<int>(adapter)).size());
}

HRESULT Direct3D8::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) {
  if (!displayMode || adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
  // The list is built afresh on each call, so the index is checked against the modes of this
  // moment, not those GetAdapterModeCount saw.
  std::vector<D3DDISPLAYMODE> modes = ListModes(static_cast<int>(adapter));
  if (mode >= modes.size()) return D3DERR_INVALIDCALL;
  *displayMode = modes[mode];
  return D3D_OK;
}

HRESULT Direct3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) {
  if (!displayMode || adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
  SDL_DisplayMode m;
  if (!D3D8TestDesktopSize(nullptr, nullptr) && SDL_GetCurrentDisplayMode(static_cast<int>(adapter), &m) == 0 &&
      m.w > 0 && m.h > 0) {
    *displayMode = {static_cast<UINT>(m.w), static_cast<UINT>(m.h), static_cast<UINT>(m.refresh_rate),
                    FormatOfSdlMode(m.format)};
    return D3D_OK;
  }
  // Reached with a test desktop, whose single mode is the answer, or when SDL has no usable
  // current mode.
  std::vector<D3DDISPLAYMODE> modes = ListModes(static_cast<int>(adapter));
  if (modes.empty()) return D3DERR_NOTAVAILABLE;
  *displayMode = modes.front();
  return D3D_OK;
}

HRESULT Direct3D8::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
  if (!caps || adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  D3D8FillCaps(caps, adapter, ProbeMaxTextureSize(), kD3DMaxTextureStages);
  return D3D_OK;
}

HRESULT Direct3D8::CreateDevice(UINT adapter, D3DDEVTYPE type, void* focusWindow, DWORD behaviorFlags,
                                D3DPRESENT_PARAMETERS* params, Direct3DDevice8** device) {
  // The result is nulled before the other checks, so a caller that passes a valid pointer finds
  // null after any later failure.
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  if (!params || adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  // The device window wins over the focus window, and a resolver is never called with a null
  // handle.
  void* handle = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
  SDL_Window* window = handle ? D3D8ResolveWindow(handle) : nullptr;
  if (!window) return D3DERR_INVALIDCALL;
  // Create may write to params (a back buffer count of 0 becomes 1, a windowed size of 0 the
  // window's size). The device takes a reference on this object, so SDL video outlasts the
  // caller's own release.
  return Direct3DDevice8::Create(this, adapter, window, behaviorFlags, params, device);
}
