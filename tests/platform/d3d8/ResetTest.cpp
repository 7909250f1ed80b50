// The forced lost device, Reset and its conditions.
#include "tests/platform/d3d8/DeviceFixture.h"

namespace {

// Takes the device from working, through lost and ready for a reset, back to working. The count
// given to TestForceDeviceLost is the number of TestCooperativeLevel calls that still answer
// D3DERR_DEVICELOST. With 2, the first and second calls do, the Present and Reset between them use
// up none of the count, and the third call answers D3DERR_DEVICENOTRESET.
TEST_F(DeviceTest, ForcedLossAnswersLostThenNotResetUntilReset) {
  ASSERT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  device_->TestForceDeviceLost(2);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->Reset(&params_), D3DERR_DEVICELOST);  // too early: still lost
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Asking again changes nothing: only a successful Reset ends this state.
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

  // A default-pool texture still held keeps the reset from succeeding.
  Direct3DTexture8* held = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &held), D3D_OK);
  Direct3DTexture8* managed = MakeSolidTexture(4, 4, 0xff00ff00);  // managed textures survive
  // A refused reset leaves the device waiting for one, so the same call can be repeated once the
  // texture is gone.
  EXPECT_EQ(device_->Reset(&params_), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  held->Release();

  ASSERT_EQ(device_->Reset(&params_), D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  // Reset brings every state back to its default.
  DWORD lighting = 0;
  // Both variables start at the opposite of the expected default, so a getter that writes nothing
  // fails the test.
  device_->GetRenderState(D3DRS_LIGHTING, &lighting);
  EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
  DWORD shader = 1;
  device_->GetVertexShader(&shader);
  EXPECT_EQ(shader, 0u);

  // The reset dropped the fixture's display states too, so they are set again before drawing.
  SetDisplayState();
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->BeginScene();
  // Nobody refills the texture after the reset: the green has to come from what it held before.
  DrawQuad(managed, 0, 0, kWidth, kHeight);
  device_->EndScene();
  EXPECT_TRUE(ColorNear(At(Present(), 10, 10), 0xff00ff00, 0));
  managed->Release();
}

// References held by the device's own bindings do not count against a reset, unlike the held
// texture in the test above. The reset has to let go of the render target and of texture stage 1
// by itself.
TEST_F(DeviceTest, BoundTexturesAndTargetsDoNotBlockAReset) {
  Direct3DTexture8* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
            D3D_OK);
  Direct3DSurface8* level = nullptr;
  target->GetSurfaceLevel(0, &level);
  device_->SetRenderTarget(level, nullptr);
  device_->SetTexture(1, target);
  level->Release();
  target->Release();  // only the device holds it now
  EXPECT_EQ(device_->Reset(&params_), D3D_OK);
  Direct3DSurface8* current = nullptr;
  device_->GetRenderTarget(&current);
  D3DSURFACE_DESC desc{};
  current->GetDesc(&desc);
  // The lost target was 8 wide, so the width tells the two surfaces apart.
  EXPECT_EQ(desc.Width, kWidth);  // back on the back buffer
  current->Release();
}

TEST_F(DeviceTest, ResetChangesTheBackBufferAndHonoursARefusedFormat) {
  D3D8TestRefuseBackBufferFormat(D3DFMT_A8R8G8B8);
  D3DPRESENT_PARAMETERS p32 = Params(D3DFMT_A8R8G8B8);
  EXPECT_EQ(device_->Reset(&p32), D3DERR_NOTAVAILABLE);
  // The device was never lost here, yet a failed reset leaves it unusable until another one
  // succeeds.
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  D3DPRESENT_PARAMETERS p16 = Params(D3DFMT_R5G6B5);
  p16.BackBufferWidth = 32;
  p16.BackBufferHeight = 16;
  EXPECT_EQ(device_->Reset(&p16), D3D_OK);
  // The refusal is set by a free function and not on device_, so it is lifted here before it can
  // reach other tests.
  D3D8TestRefuseBackBufferFormat(D3DFMT_UNKNOWN);

  Direct3DSurface8* back = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
  EXPECT_EQ(desc.Width, 32u);
  EXPECT_EQ(desc.Height, 16u);
  back->Release();
  // The viewport has to follow the new back buffer's size without being set.
  D3DVIEWPORT8 vp{};
  device_->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 32u);
  EXPECT_EQ(vp.Height, 16u);

  // A 16-bit back buffer still draws (colours to 5/6 bits).
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 128, 0), 1.0f, 0), D3D_OK);
  // GetFrontBuffer reads what was presented, so the cleared picture has to be presented first.
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  Direct3DSurface8* image = nullptr;
  device_->CreateImageSurface(32, 16, D3DFMT_A8R8G8B8, &image);
  ASSERT_EQ(device_->GetFrontBuffer(image), D3D_OK);
  D3DLOCKED_RECT locked;
  image->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  // Green 128 becomes 32 of 63 in six bits and comes back as about 130, which the tolerance of 4
  // allows. Pixel 5 lies in the first row, so the pitch is not needed.
  EXPECT_TRUE(ColorNear(static_cast<uint32_t*>(locked.pBits)[5], 0xffff8000, 4));
  image->UnlockRect();
  image->Release();
}

}  // namespace
