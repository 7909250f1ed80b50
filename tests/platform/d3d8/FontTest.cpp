// The D3DX font over SDL2_ttf.
#include "tests/platform/d3d8/DeviceFixture.h"

namespace {

// Measures and draws text with a 16-pixel font made anew for each FontTest on the fixture's
// device. Drawing is judged by the pixels of the presented picture: each drawing test clears to
// black first, so what is not black came from the text. The last test needs no device.
class FontTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_EQ(D3DXCreateFontFromFace(device_, L"Arial", 16, 400, &font_), D3D_OK);
  }
  void TearDown() override {
    // A failed assertion in SetUp still leads here, so font_ may be null. The font goes before the
    // base class tears down.
    if (font_) font_->Release();
    DeviceTest::TearDown();
  }
  D3DXFont* font_ = nullptr;
};

TEST_F(FontTest, MeasuresLinesWithoutDrawing) {
  RECT one{10, 10, 0, 0}, two{10, 10, 0, 0};
  INT h1 = font_->DrawTextW(L"Wide", -1, &one, DT_CALCRECT, 0xffffffff);
  INT h2 = font_->DrawTextW(L"Wide\nWider text", -1, &two, DT_CALCRECT, 0xffffffff);
  EXPECT_GT(h1, 8);
  EXPECT_LE(h1, 20);  // a 16-pixel cell
  EXPECT_EQ(h2, 2 * h1);
  EXPECT_EQ(one.bottom, 10 + h1);
  EXPECT_GT(two.right, one.right);  // the longer line sets the width
  // A count stops the text early.
  RECT part{0, 0, 0, 0};
  EXPECT_EQ(font_->DrawTextW(L"Wide\nWider text", 4, &part, DT_CALCRECT, 0), h1);
}

TEST_F(FontTest, DrawsTextInItsColourAndLeavesTheStatesAlone) {
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  DWORD blendBefore = 0, op1Before = 0;
  // Stage 1 is off by default, so this other value shows whether drawing puts it back.
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  device_->GetRenderState(D3DRS_SRCBLEND, &blendBefore);
  device_->GetTextureStageState(1, D3DTSS_COLOROP, &op1Before);
  RECT r{4, 4, 60, 30};
  device_->BeginScene();
  EXPECT_GT(font_->DrawTextW(L"\x2588\x2588\x2588", -1, &r, DT_NOCLIP, 0xff00ff00), 0);  // full blocks
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  int green = 0, other = 0;
  for (UINT y = 0; y < kHeight; ++y)
    for (UINT x = 0; x < kWidth; ++x) {
      uint32_t p = At(pixels, x, y);
      // Partly covered edges, such as 0xff008000, are neither this green nor red or blue, and
      // count as neither.
      if (p == 0xff00ff00u) {
        ++green;
        EXPECT_GE(x, 4u);
        EXPECT_GE(y, 4u);
      } else if ((p & 0xff00ffu) != 0) {
        ++other;  // anything red or blue
      }
    }
  EXPECT_GT(green, 100);
  EXPECT_EQ(other, 0);
  DWORD blendAfter = 0, op1After = 0;
  device_->GetRenderState(D3DRS_SRCBLEND, &blendAfter);
  device_->GetTextureStageState(1, D3DTSS_COLOROP, &op1After);
  EXPECT_EQ(blendAfter, blendBefore);
  EXPECT_EQ(op1After, op1Before);
}

TEST_F(FontTest, ClipsToItsRectangleUnlessToldNotTo) {
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  RECT r{0, 0, 10, 40};
  device_->BeginScene();
  font_->DrawTextW(L"\x2588\x2588\x2588\x2588", -1, &r, 0, 0xffffffff);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  for (UINT y = 0; y < kHeight; ++y)
    for (UINT x = 10; x < kWidth; ++x) ASSERT_EQ(At(pixels, x, y), 0xff000000u) << x << "," << y;
  bool drawn = false;
  // Column 5 lies inside the 10-pixel rectangle; without this check, drawing nothing would pass.
  for (UINT y = 0; y < 20; ++y) drawn |= At(pixels, 5, y) != 0xff000000u;
  EXPECT_TRUE(drawn);
}

TEST(D3DXFontCreate, RejectsBadArguments) {
  // Starts as a non-null junk value, so the null below must have been written by the refused call.
  D3DXFont* font = reinterpret_cast<D3DXFont*>(1);
  EXPECT_EQ(D3DXCreateFontFromFace(nullptr, L"Arial", 16, 400, &font), D3DERR_INVALIDCALL);
  EXPECT_EQ(font, nullptr);
}

}  // namespace
