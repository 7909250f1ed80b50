// Pixels drawn through the device's fixed-function states, read back.
#include "tests/platform/d3d8/DeviceFixture.h"

namespace {

// Checks the device by drawing small known scenes and comparing chosen pixels of the presented
// picture with colours worked out by hand. The usual path is to make a texture, clear, draw
// between BeginScene and EndScene, call Present and sample points, often on both sides of an edge
// so that a shift of one pixel shows. GoogleTest builds a new fixture, and so a new device, for
// each test, which lets tests change render and stage states without restoring them. Textures made
// here are released at the end of the test, before the fixture releases the device. Some checks
// instead assert that a call is refused with D3DERR_INVALIDCALL.
TEST_F(DeviceTest, ClearFillsTheWholeTargetWithTheColour) {
  Clear(D3DCOLOR_XRGB(10, 200, 30));
  std::vector<uint32_t> pixels = Present();
  // The expected word is the clear colour in hex: 10, 200, 30 is 0a, c8, 1e. The samples include
  // both outer edges, 0 and 63.
  for (UINT y : {0u, 31u, 63u})
    for (UINT x : {0u, 17u, 63u}) EXPECT_TRUE(ColorNear(At(pixels, x, y), 0xff0ac81e, 0)) << x << "," << y;
}

TEST_F(DeviceTest, ClearIsLimitedToTheViewportAndRectangles) {
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  SetClip(8, 8, 16, 16);
  Clear(D3DCOLOR_XRGB(255, 0, 0));
  // Rectangles are clipped to the viewport as well, so the box at 40 would be lost if the viewport
  // still ended at 23.
  SetClip(0, 0, kWidth, kHeight);
  // Right and bottom are exclusive: this covers columns 40 to 43 and rows 40 to 49.
  D3DRECT box{40, 40, 44, 50};
  ASSERT_EQ(device_->Clear(1, &box, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0), D3D_OK);
  std::vector<uint32_t> pixels = Present();
  // The viewport starts at 8 and is 16 wide, so 8 and 23 are its first and last pixels, and 7 and
  // 24 lie just outside.
  EXPECT_TRUE(ColorNear(At(pixels, 8, 8), 0xffff0000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 23, 23), 0xffff0000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 24, 23), 0xff000000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 7, 8), 0xff000000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 43, 49), 0xff00ff00, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 44, 49), 0xff000000, 0));
  // No depth buffer: clearing depth is refused.
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

// A quad into (10, 20, 32, 32) covers exactly pixels 10..41 across and
// 20..51 down, and each texel lands on one pixel.
TEST_F(DeviceTest, QuadCoversExactlyItsPixelsWithTexelsOnPixels) {
  std::vector<uint32_t> texels(32 * 32);
  // Red encodes the column and green the row, at most 31 * 8 = 248, so no two texels are equal and
  // a wrong offset shows up as a wrong colour. Blue stays 0, unlike the blue background.
  for (UINT y = 0; y < 32; ++y)
    for (UINT x = 0; x < 32; ++x) texels[y * 32 + x] = 0xff000000u | (x * 8) << 16 | (y * 8) << 8;
  Direct3DTexture8* t = MakeTexture(32, 32, texels);
  Clear(D3DCOLOR_XRGB(0, 0, 255));
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  DrawQuad(t, 10, 20, 32, 32);
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  std::vector<uint32_t> pixels = Present();
  // These four are the pixels just outside the left, right, top and bottom edges.
  EXPECT_TRUE(ColorNear(At(pixels, 9, 30), 0xff0000ff, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 42, 30), 0xff0000ff, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 20, 19), 0xff0000ff, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 20, 52), 0xff0000ff, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 10, 20), 0xff000000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 41, 51), texels[31 * 32 + 31], 0));
  // Pixel (15, 27) is 5 across and 7 down from the quad's corner, so it must show texel (5, 7),
  // which is 0xff283800.
  EXPECT_TRUE(ColorNear(At(pixels, 15, 27), texels[7 * 32 + 5], 0));
  t->Release();
}

struct BlendCase {
  // Becomes the last part of the test's name, so it must be unique and use only letters, digits
  // and underscores.
  const char* name;
  uint32_t texel;
  D3DCOLOR diffuse;
  uint32_t background;
  uint32_t expected;
};

// GoogleTest finds this by argument type and uses it to show the parameter, which would otherwise
// print as raw bytes.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

// DeviceTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ModulateBlendTest : public DeviceTest, public ::testing::WithParamInterface<BlendCase> {};

// Colour and alpha are texture x diffuse; the result is blended by source
// alpha over what was there.
TEST_P(ModulateBlendTest, ModulatesAndBlends) {
  const BlendCase& c = GetParam();
  Direct3DTexture8* t = MakeSolidTexture(4, 4, c.texel);
  Clear(c.background);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  DrawQuad(t, 0, 0, kWidth, kHeight, c.diffuse);
  device_->EndScene();
  // The tolerance of 2 allows for rounding in the modulate and blend steps. Alpha is not compared.
  EXPECT_TRUE(ColorNear(At(Present(), 32, 32), c.expected, 2));
  t->Release();
}

// In half_texel_alpha, alpha 0x80 is 128/255: red gives 255 * 128/255 = 128 (0x80) and the blue
// behind keeps 255 * 127/255 = 127 (0x7f). In alphas_multiply, 128 * 128/255 is about 64, so white
// over black gives 0x40.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModulateBlendTest,
    ::testing::Values(
        BlendCase{"opaque_white_tint", 0xff804020, 0xffffffff, 0xff0000ff, 0xff804020},
        BlendCase{"colour_tint", 0xffffffff, 0xff408020, 0xff000000, 0xff408020},
        BlendCase{"half_texel_alpha", 0x80ff0000, 0xffffffff, 0xff0000ff, 0xff80007f},
        BlendCase{"half_diffuse_alpha", 0xffffffff, 0x80ffffff, 0xff000000, 0xff808080},
        BlendCase{"alphas_multiply", 0x80ffffff, 0x80ffffff, 0xff000000, 0xff404040}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceTest, AlphaTestDropsAlphaZeroEvenWithoutBlending) {
  // Left half alpha 0, right half alpha 1 (the smallest that passes).
  std::vector<uint32_t> texels(2 * 1);
  texels[0] = 0x00ff0000;
  texels[1] = 0x01ff0000;
  // Stretched over 64 pixels, the first texel fills columns 0 to 31 and the second 32 to 63, so
  // the samples at 10 and 50 fall well inside each half.
  Direct3DTexture8* t = MakeTexture(2, 1, texels);
  // Without blending, a pixel that passes replaces the target at full strength. Green left at x =
  // 10 can then only come from the alpha test, and alpha 1 still gives full red at x = 50.
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  Clear(D3DCOLOR_XRGB(0, 255, 0));
  device_->BeginScene();
  DrawQuad(t, 0, 0, kWidth, kHeight);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  EXPECT_TRUE(ColorNear(At(pixels, 10, 10), 0xff00ff00, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 50, 10), 0xffff0000, 0));
  t->Release();
}

struct AddCase {
  uint32_t texel;
  D3DCOLOR factor;
  // Each colour channel is the sum of texel and factor, capped at 0xff.
  uint32_t expected;
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << std::hex << c.texel << "+" << c.factor; }

class AddColourTest : public DeviceTest, public ::testing::WithParamInterface<AddCase> {};

// Stage 1 adds the texture factor to stage 0's result, saturating.
TEST_P(AddColourTest, StageOneAddsTheTextureFactor) {
  const AddCase& c = GetParam();
  Direct3DTexture8* t = MakeSolidTexture(2, 2, c.texel);
  // D3DTA_CURRENT is the output of stage 0, here the texel times a white diffuse, so the texel
  // itself.
  device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  // Only colour is added; the factor's alpha byte, 0 in the cases below, is not an operand.
  device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // A disabled colour operation ends the chain of stages here.
  device_->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device_->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device_->SetRenderState(D3DRS_TEXTUREFACTOR, c.factor);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->BeginScene();
  DrawQuad(t, 0, 0, kWidth, kHeight);
  device_->EndScene();
  EXPECT_TRUE(ColorNear(At(Present(), 5, 5), c.expected, 1));

  // Disabling stage 1 again draws the plain texel.
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // There is no Clear before this second pass: the quad covers the whole target and the texels are
  // opaque, so nothing drawn earlier can show through.
  device_->BeginScene();
  DrawQuad(t, 0, 0, kWidth, kHeight);
  device_->EndScene();
  EXPECT_TRUE(ColorNear(At(Present(), 5, 5), c.texel, 1));
  t->Release();
}

// First case: 64 + 20, 40 and 60 in hex give 84, a4 and c4. In the second, red is fa + 60 = 15a,
// which saturates to ff, while 10 + 60 = 70 stays below the limit.
INSTANTIATE_TEST_SUITE_P(Cases, AddColourTest,
                         ::testing::Values(AddCase{0xff646464, 0x00204060, 0xff84a4c4},
                                           AddCase{0xfffa1000, 0x00606060, 0xffff7060},
                                           AddCase{0xff000000, 0x00ffffff, 0xffffffff}));

TEST_F(DeviceTest, ViewportClipsDrawingWhileCoordinatesStayWindowPixels) {
  Direct3DTexture8* t = MakeSolidTexture(2, 2, 0xffffffff);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  // Set after the Clear, so the black background covers the whole target. The viewport spans
  // columns 16 to 47 and rows 8 to 31.
  SetClip(16, 8, 32, 24);
  device_->BeginScene();
  DrawQuad(t, 0, 0, kWidth, kHeight);       // clipped to the viewport
  DrawQuad(t, 20, 10, 2, 2, 0xffff0000);  // lands on window pixels 20..21, 10..11
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  EXPECT_TRUE(ColorNear(At(pixels, 16, 8), 0xffffffff, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 47, 31), 0xffffffff, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 15, 8), 0xff000000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 48, 20), 0xff000000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 30, 32), 0xff000000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 20, 10), 0xffff0000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 21, 11), 0xffff0000, 0));
  // Just past the small red quad's corner, where the white one is still visible.
  EXPECT_TRUE(ColorNear(At(pixels, 22, 12), 0xffffffff, 0));
  // A viewport reaching past the render target is refused.
  D3DVIEWPORT8 outside{40, 0, 32, 16, 0.0f, 1.0f};
  // 40 + 32 = 72 goes beyond the 64 pixel width.
  EXPECT_EQ(device_->SetViewport(&outside), D3DERR_INVALIDCALL);
  t->Release();
}

// Lines and filled shapes drawn from the diffuse colour alone, with no
// texture bound, the way the display draws lines and filled rectangles.
TEST_F(DeviceTest, DiffuseOnlyLinesAndTriangleLists) {
  // Selecting the diffuse argument alone for colour and alpha takes the texture out of the result,
  // so none needs to be bound.
  device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device_->SetTexture(0, nullptr);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  // Half-pixel y: the line runs through the centres of row 5.
  QuadVertex line[2] = {{4, 5.5f, 0, 0xff00ff00, 0, 0}, {30, 5.5f, 0, 0xff00ff00, 0, 0}};
  // Two triangles as a list: the square (40, 40)-(50, 50).
  QuadVertex tris[6] = {{40, 40, 0, 0xffff00ff, 0, 0}, {50, 40, 0, 0xffff00ff, 0, 0},
                        {40, 50, 0, 0xffff00ff, 0, 0}, {50, 40, 0, 0xffff00ff, 0, 0},
                        {50, 50, 0, 0xffff00ff, 0, 0}, {40, 50, 0, 0xffff00ff, 0, 0}};
  device_->BeginScene();
  // The count is in primitives, not vertices: one line reads 2 vertices, and the two listed
  // triangles below read 6.
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(QuadVertex)), D3D_OK);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, tris, sizeof(QuadVertex)), D3D_OK);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  // Sampled in the middle of the line, which runs from x = 4 to 30; its end pixels are not
  // checked.
  EXPECT_TRUE(ColorNear(At(pixels, 15, 5), 0xff00ff00, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 15, 6), 0xff000000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 40, 40), 0xffff00ff, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 49, 49), 0xffff00ff, 0));
  // The square's right edge is exclusive, so column 49 is filled and column 50 is not.
  EXPECT_TRUE(ColorNear(At(pixels, 50, 45), 0xff000000, 0));
}

TEST_F(DeviceTest, DrawingNeedsASceneAVertexFormatAndAValidStride) {
  Direct3DTexture8* t = MakeSolidTexture(2, 2, 0xffffffff);
  QuadVertex quad[4] = {};
  device_->SetTexture(0, t);
  // Refused because no scene is open yet. The arguments are otherwise the ones DrawQuad uses.
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex)), D3DERR_INVALIDCALL);
  device_->BeginScene();
  // Inside the scene one argument is wrong at a time: a stride of 16 below the 24 bytes of the
  // vertex format, then null vertices, then a count of zero.
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 16), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, nullptr, 24), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, quad, 24), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);  // scenes do not nest
  // A vertex format without a position is not accepted.
  EXPECT_EQ(device_->SetVertexShader(D3DFVF_DIFFUSE), D3DERR_INVALIDCALL);
  device_->EndScene();
  // The scene was closed by the call above, so there is none left to end.
  EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
  // Drawing calls from another thread are refused.
  HRESULT fromThread = D3D_OK;
  // The same clear succeeds on the thread that created the device, so only the calling thread
  // differs. The join must come before fromThread is read.
  std::thread other([&] { fromThread = device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0); });
  other.join();
  EXPECT_EQ(fromThread, D3DERR_INVALIDCALL);
  t->Release();
}

}  // namespace
