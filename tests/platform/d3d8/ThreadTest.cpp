// Textures made and filled on loading threads, drawn on the device's thread.
#include <atomic>

#include "tests/platform/d3d8/DeviceFixture.h"

namespace {

TEST_F(DeviceTest, TextureFilledOnAnotherThreadDrawsOnTheDeviceThread) {
  Direct3DTexture8* loaded = nullptr;
  std::thread loader([&] {
    Direct3DTexture8* t = nullptr;
    if (device_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t) != D3D_OK) return;
    D3DLOCKED_RECT locked;
    if (t->LockRect(0, &locked, nullptr, 0) == D3D_OK) {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = x < 8 ? 0xff2040c0 : 0xffc04020;
      t->UnlockRect(0);
    }
    loaded = t;
  });
  loader.join();
  ASSERT_NE(loaded, nullptr);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->BeginScene();
  DrawQuad(loaded, 0, 0, kWidth, kHeight);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  EXPECT_TRUE(ColorNear(At(pixels, 5, 30), 0xff2040c0, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 60, 30), 0xffc04020, 0));

  // Released on another thread: its GL texture goes on the next device call.
  device_->SetTexture(0, nullptr);
  std::thread releaser([&] { loaded->Release(); });
  releaser.join();
  Clear(D3DCOLOR_XRGB(1, 2, 3));
  EXPECT_TRUE(ColorNear(At(Present(), 5, 30), 0xff010203, 0));
}

// A loader keeps refilling a texture while the device thread draws it:
// every frame shows one whole fill, never a torn or missing one.
TEST_F(DeviceTest, DrawingWhileAnotherThreadRefillsSeesWholeFills) {
  Direct3DTexture8* t = MakeSolidTexture(8, 8, 0xff000000);
  std::atomic<bool> stop{false};
  std::thread filler([&] {
    for (uint32_t round = 1; !stop.load(); ++round) {
      D3DLOCKED_RECT locked;
      if (t->LockRect(0, &locked, nullptr, 0) != D3D_OK) continue;
      uint32_t color = (round & 1) ? 0xffff0000 : 0xff0000ff;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = color;
      t->UnlockRect(0);
    }
  });
  for (int frame = 0; frame < 20; ++frame) {
    device_->BeginScene();
    DrawQuad(t, 0, 0, kWidth, kHeight);
    device_->EndScene();
    std::vector<uint32_t> pixels = Present();
    uint32_t first = At(pixels, 0, 0);
    EXPECT_TRUE(first == 0xff000000u || first == 0xffff0000u || first == 0xff0000ffu) << std::hex << first;
    EXPECT_EQ(At(pixels, 63, 63), first) << "frame " << frame;
  }
  stop.store(true);
  filler.join();
  t->Release();
}

}  // namespace
