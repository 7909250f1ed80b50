// The Direct3D object: adapters, modes, capabilities, device creation.
#include "tests/platform/d3d8/DeviceFixture.h"

namespace {

// Checks what the Direct3D object reports about adapters, modes and capabilities, then which
// devices it creates or refuses, and last the device's cursor. The first two tests make their own
// object; the others use the fixture's d3d_, window_, params_ and device_. A test that needs a
// different device releases the fixture's one first and stores the new one in device_, where the
// fixture's drawing helpers find it.
TEST(Direct3D8Test, CreatesOnlyForItsSdkVersion) {
  EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION - 1), nullptr);
  Direct3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  d3d->Release();
}

TEST(Direct3D8Test, AdapterModesMonitorAndCaps) {
  Direct3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  ASSERT_GE(d3d->GetAdapterCount(), 1u);
  UINT count = d3d->GetAdapterModeCount(0);
  ASSERT_GE(count, 1u);
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(d3d->EnumAdapterModes(0, i, &mode), D3D_OK);
    EXPECT_GT(mode.Width, 0u);
    EXPECT_GT(mode.Height, 0u);
    EXPECT_TRUE(mode.Format == D3DFMT_X8R8G8B8 || mode.Format == D3DFMT_R5G6B5 || mode.Format == D3DFMT_X1R5G5B5);
  }
  D3DDISPLAYMODE mode{};
  // Modes run from 0 to count - 1, so count is the first index past the end; the adapter checks
  // below use the same edge.
  EXPECT_EQ(d3d->EnumAdapterModes(0, count, &mode), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->GetAdapterModeCount(d3d->GetAdapterCount()), 0u);

  void* monitor = d3d->GetAdapterMonitor(0);
  EXPECT_EQ(D3D8MonitorDisplayIndex(monitor), 0);
  EXPECT_EQ(d3d->GetAdapterMonitor(d3d->GetAdapterCount()), nullptr);

  D3DCAPS8 caps{};
  ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  // The limit is GL's own; llvmpipe allows 8192 or more.
  EXPECT_GE(caps.MaxTextureWidth, 2048u);
  EXPECT_EQ(caps.MaxTextureWidth, caps.MaxTextureHeight);
  // With this flag clear, textures need not have power-of-two sides.
  EXPECT_EQ(caps.TextureCaps & D3DPTEXTURECAPS_POW2, 0u);
  // The major version sits in the byte above the minor one, so a plain comparison orders versions.
  EXPECT_GE(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
  EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
  d3d->Release();
}

TEST_F(DeviceTest, DeviceReportsItsBackBufferAndLimits) {
  Direct3DSurface8* back = nullptr;
  ASSERT_EQ(device_->GetRenderTarget(&back), D3D_OK);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(back->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Width, kWidth);
  EXPECT_EQ(desc.Height, kHeight);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
  // Left uninitialised: the null found in pBits below has to be written by the refused lock.
  D3DLOCKED_RECT locked;
  EXPECT_EQ(back->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(locked.pBits, nullptr);
  back->Release();
  Direct3DSurface8* depth = nullptr;
  EXPECT_EQ(device_->GetDepthStencilSurface(&depth), D3DERR_NOTFOUND);  // no automatic depth asked for

  D3DCAPS8 caps{};
  ASSERT_EQ(device_->GetDeviceCaps(&caps), D3D_OK);
  Direct3DTexture8* t = nullptr;
  // One texel over the limit in width alone; the height of 4 is fine.
  EXPECT_EQ(device_->CreateTexture(caps.MaxTextureWidth + 1, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(t, nullptr);
}

TEST_F(DeviceTest, AutomaticDepthBufferIsMadeAndCleared) {
  device_->Release();
  // Nulled before the assertion below can end the test, so device_ never keeps a released pointer.
  device_ = nullptr;
  params_ = Params(D3DFMT_X8R8G8B8, true);
  ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, 0, &params_, &device_), D3D_OK);
  Direct3DSurface8* depth = nullptr;
  ASSERT_EQ(device_->GetDepthStencilSurface(&depth), D3D_OK);
  D3DSURFACE_DESC desc{};
  depth->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_D16);
  EXPECT_EQ(desc.Width, kWidth);
  depth->Release();
  // Clearing depth needs a depth buffer attached, so success here shows that the automatic one is
  // in use. D16 has no stencil bits, hence no stencil flag.
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff102030, 1.0f, 0), D3D_OK);
  EXPECT_TRUE(ColorNear(At(Present(), 3, 3), 0xff102030, 0));
}

TEST_F(DeviceTest, CreationChecksTheWindowAndTheParameters) {
  // Made without SDL_WINDOW_OPENGL, so it cannot carry a GL context; creation must answer "not
  // available" rather than "invalid call".
  SDL_Window* plain = SDL_CreateWindow("plain", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  ASSERT_NE(plain, nullptr);
  D3DPRESENT_PARAMETERS p = Params(D3DFMT_A8R8G8B8);
  p.hDeviceWindow = plain;
  Direct3DDevice8* other = nullptr;
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, plain, 0, &p, &other), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(other, nullptr);
  SDL_DestroyWindow(plain);

  p = Params(D3DFMT_A8);
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, 0, &p, &other), D3DERR_INVALIDCALL);
  p = Params(D3DFMT_A8R8G8B8);
  // With the focus window null as well, no window is left to draw into.
  p.hDeviceWindow = nullptr;
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &other), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, WindowResolverMapsHandlesToWindows) {
  device_->Release();
  device_ = nullptr;
  int handle = 0;
  SDL_Window* window = window_;
  // The resolver refers to the locals `handle` and `window`, so it must not outlive this test.
  D3D8SetWindowResolver([&](void* h) { return h == &handle ? window : nullptr; });
  params_ = Params(D3DFMT_A8R8G8B8);
  params_.hDeviceWindow = &handle;
  // The focus window is null, so the device can find its window only through the resolver.
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params_, &device_), D3D_OK);
  Direct3DDevice8* unknown = nullptr;
  D3DPRESENT_PARAMETERS p = Params(D3DFMT_A8R8G8B8);  // the window itself is now an unknown handle
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &unknown), D3DERR_INVALIDCALL);
  // Reset ahead of the assertion, which could leave the test early with the resolver still set.
  D3D8SetWindowResolver(nullptr);
  ASSERT_NE(device_, nullptr);
  Clear(0xff445566);
  EXPECT_TRUE(ColorNear(At(Present(), 1, 1), 0xff445566, 0));
}

TEST_F(DeviceTest, CursorTakesPowerOfTwoArgbImages) {
  Direct3DSurface8* image = nullptr;
  ASSERT_EQ(device_->CreateImageSurface(32, 32, D3DFMT_A8R8G8B8, &image), D3D_OK);
  EXPECT_EQ(device_->SetCursorProperties(3, 4, image), D3D_OK);
  // Columns run from 0 to 31, so 32 is the first one outside.
  EXPECT_EQ(device_->SetCursorProperties(32, 0, image), D3DERR_INVALIDCALL);  // hot spot outside
  image->Release();
  // 24 is not a power of two; the format is still the accepted one.
  ASSERT_EQ(device_->CreateImageSurface(24, 24, D3DFMT_A8R8G8B8, &image), D3D_OK);
  EXPECT_EQ(device_->SetCursorProperties(0, 0, image), D3DERR_INVALIDCALL);
  image->Release();
  // The size is the accepted one again, so the format alone causes the refusal.
  ASSERT_EQ(device_->CreateImageSurface(32, 32, D3DFMT_X8R8G8B8, &image), D3D_OK);
  EXPECT_EQ(device_->SetCursorProperties(0, 0, image), D3DERR_INVALIDCALL);
  image->Release();
  // ShowCursor returns the previous state: hidden at first, even after an image was set, then
  // shown, then hidden.
  EXPECT_EQ(device_->ShowCursor(TRUE), FALSE);
  EXPECT_EQ(device_->ShowCursor(FALSE), TRUE);
  EXPECT_EQ(device_->ShowCursor(FALSE), FALSE);
}

}  // namespace
