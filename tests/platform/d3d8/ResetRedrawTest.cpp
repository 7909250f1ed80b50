// What a reset and a lost device forget of the partial redraw
// (FrameDamage.h): the back buffer a reset leaves holds no listed frame, so
// the first checked frame after it, of a scene that did not change, is
// drawn whole and shows the whole scene, not the cleared back buffer; so
// it is after a reset that comes between a frame drawn and its present.
#include <vector>

#include "tests/platform/d3d8/DeviceFixture.h"

namespace {

class ResetRedrawTest : public DeviceTest {
 protected:
  void TearDown() override {
    if (back_) back_->Release();
    if (sprite_) sprite_->Release();
    DeviceTest::TearDown();
  }
  void MakeTextures() {
    std::vector<uint32_t> texels(16 * 16);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    back_ = MakeTexture(16, 16, texels);
    sprite_ = MakeSolidTexture(4, 4, 0xfff08020u);
  }
  // The scene: a picture over the whole back buffer, a sprite at `x`.
  void Frame(float x) {
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    Clear(0xff102030u);
    DrawQuad(back_, 0, 0, kWidth, kHeight);
    DrawQuad(sprite_, x, 20, 8, 8);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
  }
  // The frame checked, then drawn and presented: the presented picture.
  std::vector<uint32_t> Checked(float x) {
    device_->BeginFrameCheck();
    Frame(x);
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    device_->EndFrameCheck();
    Frame(x);
    return Present();
  }
  static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  }
  const DamageBox kWhole{0, 0, int(kWidth), int(kHeight)};
  Direct3DTexture8* back_ = nullptr;
  Direct3DTexture8* sprite_ = nullptr;
};

TEST_F(ResetRedrawTest, TheFirstCheckedFrameAfterAResetOrALostDeviceIsDrawnWhole) {
  struct Case {
    const char* what;
    bool lost;       // the device is lost first, then reset
    bool unpresented;  // a checked frame is drawn but not presented before the reset
  };
  for (const Case& k : {Case{"a reset", false, false}, Case{"a lost device and its reset", true, false},
                        Case{"a reset before the drawn frame's present", false, true}}) {
    SCOPED_TRACE(k.what);
    MakeTextures();
    // The scene drawn whole, then in part while its sprite moves.
    device_->TestDrawWhole(true);
    const std::vector<uint32_t> whole = Checked(12);
    device_->TestDrawWhole(false);
    Checked(10);
    const std::vector<uint32_t> inPart = Checked(12);
    ASSERT_NE(device_->TestLastDrawnBox(), kWhole) << "the moving sprite is drawn in part";
    ASSERT_EQ(Differing(inPart, whole), 0);

    if (k.unpresented) {
      device_->BeginFrameCheck();
      Frame(10);
      device_->Present(nullptr, nullptr, nullptr, nullptr);
      device_->EndFrameCheck();
      Frame(10);  // drawn in part, and the window changes before its present
    }
    if (k.lost) {
      device_->TestForceDeviceLost(1);
      EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
      EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
      EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    }
    // The default pool goes before a reset; the managed textures stay.
    ASSERT_EQ(device_->Reset(&params_), D3D_OK);
    SetDisplayState();
    // The same scene, unchanged: drawn whole over the cleared back buffer.
    const std::vector<uint32_t> after = Checked(12);
    EXPECT_EQ(device_->TestLastDrawnBox(), kWhole);
    EXPECT_EQ(Differing(after, whole), 0) << "the frame after the reset shows the whole scene";
    // And the frames after it are drawn in part again.
    Checked(14);
    EXPECT_NE(device_->TestLastDrawnBox(), kWhole);
    back_->Release();
    sprite_->Release();
    back_ = sprite_ = nullptr;
  }
}

}  // namespace
