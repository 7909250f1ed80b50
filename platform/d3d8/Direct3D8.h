// The Direct3D object: adapter 0 is SDL's display 0 (further displays are
// further adapters), its modes are SDL's display modes, and devices draw
// with OpenGL into SDL windows.
#pragma once

#include <functional>

#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/Unknown8.h"

struct SDL_Window;
class Direct3DDevice8;

// Maps the window handle of the present parameters to its SDL window (made
// with SDL_WINDOW_OPENGL).  Without a resolver the handle is the SDL_Window*.
using D3D8WindowResolver = std::function<SDL_Window*(void* window)>;
void D3D8SetWindowResolver(D3D8WindowResolver resolver);
SDL_Window* D3D8ResolveWindow(void* window);

// A monitor handle is the SDL display index plus one.
int D3D8MonitorDisplayIndex(void* monitor);

// Test hook: device creation and reset refuse this back-buffer format
// (D3DFMT_UNKNOWN refuses none), so fallback paths can be exercised.
void D3D8TestRefuseBackBufferFormat(D3DFORMAT format);
bool D3D8TestIsBackBufferFormatRefused(D3DFORMAT format);

// Test hook: the adapter's desktop is this size (its one mode, its current
// mode), as on a smaller screen than the video driver's, and full screen
// keeps the window where the window layer placed it (over that desktop)
// instead of asking the driver for its own desktop.  0 x 0 puts the
// driver's desktop back.
void D3D8TestSetDesktopSize(int width, int height);
// The size set by the hook; false when none is set.
bool D3D8TestDesktopSize(int* width, int* height);

// Remembers the largest texture side a device's GL context reported.
void D3D8RememberMaxTextureSize(UINT size);

// Fills the capabilities every device of the stand-in reports.
void D3D8FillCaps(D3DCAPS8* caps, UINT adapter, UINT maxTextureSize, UINT textureStages);

class Direct3D8 : public Unknown8 {
 public:
  UINT GetAdapterCount();
  void* GetAdapterMonitor(UINT adapter);
  UINT GetAdapterModeCount(UINT adapter);
  HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode);
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode);
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps);
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, void* focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* params, Direct3DDevice8** device);

 private:
  friend Direct3D8* Direct3DCreate8(UINT sdkVersion);
  Direct3D8() = default;
  ~Direct3D8() override;
};

// Null unless sdkVersion is D3D_SDK_VERSION and SDL's video starts.
Direct3D8* Direct3DCreate8(UINT sdkVersion);
