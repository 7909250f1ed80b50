// Draws the device gathers into batches and small textures it keeps in
// shared texture pages: whatever ends a batch, the pixels are those of one
// draw per call, in the order of the calls.
#include <functional>

#include "platform/d3d8/TexturePages.h"
#include "tests/platform/d3d8/DeviceFixture.h"

namespace {

class BatchTest : public DeviceTest {
 protected:
  // A dynamic default-pool texture: never kept in a page.
  Direct3DTexture8* MakeOwnTexture(UINT w, UINT h, const std::vector<uint32_t>& argb) {
    Direct3DTexture8* t = nullptr;
    EXPECT_EQ(device_->CreateTexture(w, h, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t), D3D_OK);
    if (!t) return nullptr;
    Fill(t, argb);
    return t;
  }
  static void Fill(Direct3DTexture8* t, const std::vector<uint32_t>& argb) {
    D3DSURFACE_DESC desc{};
    t->GetLevelDesc(0, &desc);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < desc.Height; ++y)
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &argb[y * desc.Width], desc.Width * 4);
    t->UnlockRect(0);
  }
  void Filter(DWORD filter) {
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
  }
};

// Several small textures drawn one after another share a page and are
// drawn with one GL call, each quad still showing its own texture.
TEST_F(BatchTest, SpritesFromDifferentSmallTexturesShareOneDrawCall) {
  const uint32_t colours[3] = {0xffff0000, 0xff00ff00, 0xff0000ff};
  Direct3DTexture8* t[3];
  for (int i = 0; i < 3; ++i) t[i] = MakeSolidTexture(8, 8, colours[i]);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  uint64_t before = device_->TestGlDrawCalls();
  device_->BeginScene();
  for (int i = 0; i < 3; ++i) DrawQuad(t[i], static_cast<float>(i * 16), 0, 16, 16);
  device_->EndScene();
  EXPECT_EQ(device_->TestGlDrawCalls() - before, 1u);
  EXPECT_EQ(device_->TestTexturePages(), 1u);
  std::vector<uint32_t> pixels = Present();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(ColorNear(At(pixels, i * 16, 0), colours[i], 0)) << i;
    EXPECT_TRUE(ColorNear(At(pixels, i * 16 + 15, 15), colours[i], 0)) << i;
  }
  EXPECT_TRUE(ColorNear(At(pixels, 48, 0), 0xff000000, 0));
  for (Direct3DTexture8* x : t) x->Release();
}

// Once every page is full, further small textures draw from textures of
// their own, with the same pixels.
TEST_F(BatchTest, TexturesBeyondTheLastPageDrawFromTheirOwnTexture) {
  const UINT side = TexturePages::kMaxTextureSide;
  const UINT perPage = (TexturePages::kPageSide / (side + 2)) * (TexturePages::kPageSide / (side + 2));
  std::vector<Direct3DTexture8*> textures;
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->BeginScene();
  for (UINT i = 0; i < perPage * TexturePages::kMaxPages + 1; ++i) {
    textures.push_back(MakeSolidTexture(side, side, 0xff000000u | (i * 0x010203u)));
    DrawQuad(textures.back(), 0, 0, 8, 8);
  }
  device_->EndScene();
  EXPECT_EQ(device_->TestTexturePages(), TexturePages::kMaxPages);
  uint32_t last = 0xff000000u | (static_cast<uint32_t>(textures.size() - 1) * 0x010203u);
  EXPECT_TRUE(ColorNear(At(Present(), 4, 4), last, 0));
  for (Direct3DTexture8* t : textures) t->Release();
}

struct LockCase {
  const char* name;
  DWORD address;  // clamp: the texture sits in a page; wrap: its own GL texture
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockBetweenDrawsTest : public BatchTest, public ::testing::WithParamInterface<LockCase> {};

// A texture drawn, then locked and changed, then drawn again in the same
// scene: the first quad keeps the old texels, the second shows the new.
TEST_P(LockBetweenDrawsTest, FirstDrawKeepsTheOldTexels) {
  device_->SetTextureStageState(0, D3DTSS_ADDRESSU, GetParam().address);
  device_->SetTextureStageState(0, D3DTSS_ADDRESSV, GetParam().address);
  Direct3DTexture8* t = MakeSolidTexture(4, 4, 0xffff0000);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->BeginScene();
  DrawQuad(t, 0, 0, 16, 16);
  Fill(t, std::vector<uint32_t>(16, 0xff00ff00));
  DrawQuad(t, 32, 0, 16, 16);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  EXPECT_TRUE(ColorNear(At(pixels, 8, 8), 0xffff0000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 40, 8), 0xff00ff00, 0));
  t->Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, LockBetweenDrawsTest,
                         ::testing::Values(LockCase{"paged", D3DTADDRESS_CLAMP},
                                           LockCase{"own_texture", D3DTADDRESS_WRAP}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StateCase {
  const char* name;
  std::function<void(Direct3DDevice8*)> change;
  uint32_t secondQuad;  // over a black background; the first quad is 0xff808080 blended at half alpha
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class StateBetweenQuadsTest : public BatchTest, public ::testing::WithParamInterface<StateCase> {};

// Two quads of one texture with a state change between them: the change
// applies to the second quad only.
TEST_P(StateBetweenQuadsTest, ChangeAppliesFromTheSecondQuadOn) {
  Direct3DTexture8* t = MakeSolidTexture(4, 4, 0x80ffffff);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->BeginScene();
  DrawQuad(t, 0, 0, 16, 16);
  GetParam().change(device_);
  DrawQuad(t, 32, 0, 16, 16);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  EXPECT_TRUE(ColorNear(At(pixels, 8, 8), 0xff808080, 1));
  EXPECT_TRUE(ColorNear(At(pixels, 40, 8), GetParam().secondQuad, 1));
  t->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateBetweenQuadsTest,
    ::testing::Values(
        StateCase{"blending_off", [](Direct3DDevice8* d) { d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE); },
                  0xffffffff},
        StateCase{"additive_blend",
                  [](Direct3DDevice8* d) {
                    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
                    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
                  },
                  0xffffffff},
        StateCase{"colour_from_texture_factor",
                  [](Direct3DDevice8* d) {
                    d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xff00ff00);
                    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
                    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
                  },
                  0xff008000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchTest, WorldTransformBetweenQuadsMovesOnlyTheSecond) {
  Direct3DTexture8* t = MakeSolidTexture(4, 4, 0xffff0000);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->BeginScene();
  DrawQuad(t, 0, 0, 16, 16);
  D3DMATRIX world = Identity();
  world.m[3][1] = 32.0f;
  device_->SetTransform(D3DTS_WORLD, &world);
  DrawQuad(t, 32, 0, 16, 16);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  EXPECT_TRUE(ColorNear(At(pixels, 8, 8), 0xffff0000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 40, 8), 0xff000000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 40, 40), 0xffff0000, 0));
  t->Release();
}

// A frame that draws into the back buffer, renders into a texture in the
// middle, and goes on drawing into the back buffer, the same small texture
// on both targets.
TEST_F(BatchTest, RenderToTextureInTheMiddleOfAFrame) {
  Direct3DTexture8* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
            D3D_OK);
  Direct3DTexture8* red = MakeSolidTexture(4, 4, 0xffff0000);
  Direct3DTexture8* green = MakeSolidTexture(4, 4, 0xff00ff00);
  Direct3DSurface8* back = nullptr;
  ASSERT_EQ(device_->GetRenderTarget(&back), D3D_OK);
  Direct3DSurface8* level = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);

  Clear(D3DCOLOR_XRGB(0, 0, 255));
  device_->BeginScene();
  DrawQuad(red, 0, 0, 8, 8);  // waits in the batch while the target changes
  ASSERT_EQ(device_->SetRenderTarget(level, nullptr), D3D_OK);
  SetClip(0, 0, 16, 16);
  Clear(D3DCOLOR_XRGB(255, 255, 255));
  DrawQuad(green, 0, 0, 8, 16);
  ASSERT_EQ(device_->SetRenderTarget(back, nullptr), D3D_OK);
  SetClip(0, 0, kWidth, kHeight);
  DrawQuad(target, 32, 32, 16, 16);
  DrawQuad(red, 8, 0, 8, 8);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  EXPECT_TRUE(ColorNear(At(pixels, 0, 0), 0xffff0000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 15, 7), 0xffff0000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 16, 0), 0xff0000ff, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 32, 32), 0xff00ff00, 0));   // the target's left half
  EXPECT_TRUE(ColorNear(At(pixels, 47, 47), 0xffffffff, 0));   // its cleared right half
  EXPECT_TRUE(ColorNear(At(pixels, 31, 32), 0xff0000ff, 0));
  level->Release();
  back->Release();
  red->Release();
  green->Release();
  target->Release();
}

struct FrontCase {
  const char* name;
  bool clear;           // the next frame starts with a clear
  bool wholeViewport;   // of the whole back buffer
};

void PrintTo(const FrontCase& c, std::ostream* os) { *os << c.name; }

class FrontBufferTest : public BatchTest, public ::testing::WithParamInterface<FrontCase> {
 protected:
  std::vector<uint32_t> Front() {
    std::vector<uint32_t> argb(kWidth * kHeight);
    Direct3DSurface8* image = nullptr;
    EXPECT_EQ(device_->CreateImageSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, &image), D3D_OK);
    if (!image) return argb;
    EXPECT_EQ(device_->GetFrontBuffer(image), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(image->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < kHeight; ++y)
      std::memcpy(&argb[y * kWidth], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, kWidth * 4);
    image->UnlockRect();
    image->Release();
    return argb;
  }
};

// GetFrontBuffer after Present reads the presented frame, not the next
// frame's draws still waiting in a batch or already in the back buffer,
// however the next frame starts; the back buffer keeps what it held.
TEST_P(FrontBufferTest, FrontBufferAfterPresentIsThePresentedFrame) {
  const FrontCase& c = GetParam();
  Direct3DTexture8* red = MakeSolidTexture(4, 4, 0xffff0000);
  Direct3DTexture8* green = MakeSolidTexture(4, 4, 0xff00ff00);
  Clear(D3DCOLOR_XRGB(0, 0, 255));
  device_->BeginScene();
  DrawQuad(red, 0, 0, 32, 32);
  device_->EndScene();
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  auto isFirstFrame = [&](const std::vector<uint32_t>& front) {
    EXPECT_TRUE(ColorNear(At(front, 0, 0), 0xffff0000, 0));
    EXPECT_TRUE(ColorNear(At(front, 40, 40), 0xff0000ff, 0));
    EXPECT_TRUE(ColorNear(At(front, 60, 4), 0xff0000ff, 0));
  };
  isFirstFrame(Front());

  if (c.clear) {
    if (!c.wholeViewport) SetClip(32, 0, 32, 32);
    Clear(D3DCOLOR_XRGB(255, 255, 255));
    SetClip(0, 0, kWidth, kHeight);
  }
  device_->BeginScene();
  DrawQuad(green, 40, 40, 8, 8);  // waiting in the batch
  isFirstFrame(Front());
  device_->EndScene();  // now in the back buffer
  isFirstFrame(Front());

  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  std::vector<uint32_t> second = Front();
  EXPECT_TRUE(ColorNear(At(second, 40, 40), 0xff00ff00, 0));
  EXPECT_TRUE(ColorNear(At(second, 0, 0), c.clear && c.wholeViewport ? 0xffffffff : 0xffff0000, 0));
  EXPECT_TRUE(ColorNear(At(second, 60, 4), c.clear ? 0xffffffff : 0xff0000ff, 0));
  EXPECT_TRUE(ColorNear(At(second, 60, 60), c.clear && c.wholeViewport ? 0xffffffff : 0xff0000ff, 0));
  red->Release();
  green->Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, FrontBufferTest,
                         ::testing::Values(FrontCase{"drawn_over", false, false},
                                           FrontCase{"part_cleared", true, false},
                                           FrontCase{"wholly_cleared", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A texture whose draw is still waiting is released, and a new texture of
// its size (which may take its page slot) is drawn: the first quad keeps
// the released texture's texels.
TEST_F(BatchTest, ReleasedTextureStillDrawsItsWaitingQuad) {
  Direct3DTexture8* red = MakeSolidTexture(4, 4, 0xffff0000);
  Direct3DTexture8* keep = MakeSolidTexture(4, 4, 0xff0000ff);  // keeps the page from emptying
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->BeginScene();
  DrawQuad(keep, 48, 48, 8, 8);
  DrawQuad(red, 0, 0, 16, 16);
  device_->SetTexture(0, nullptr);
  red->Release();
  Direct3DTexture8* green = MakeSolidTexture(4, 4, 0xff00ff00);
  DrawQuad(green, 32, 0, 16, 16);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  EXPECT_TRUE(ColorNear(At(pixels, 8, 8), 0xffff0000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 40, 8), 0xff00ff00, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 50, 50), 0xff0000ff, 0));
  green->Release();
  keep->Release();
}

// Linear filtering at the edge of a texture in a page reads the texture's
// own edge texels, never its neighbour's: the stretched quad equals the
// same texels drawn from a texture of their own.
TEST_F(BatchTest, PackedTextureFilteredAtItsEdgeShowsNoBleed) {
  std::vector<uint32_t> gradient(4 * 4);
  for (UINT y = 0; y < 4; ++y)
    for (UINT x = 0; x < 4; ++x) gradient[y * 4 + x] = 0xff000000u | (x * 80) << 16 | (y * 80) << 8 | 0x40;
  // Neighbours on every side of the packed texture's slot.
  Direct3DTexture8* before = MakeSolidTexture(4, 4, 0xffffffff);
  Direct3DTexture8* packed = MakeTexture(4, 4, gradient);
  Direct3DTexture8* after = MakeSolidTexture(4, 4, 0xffffffff);
  Direct3DTexture8* own = MakeOwnTexture(4, 4, gradient);
  Filter(D3DTEXF_LINEAR);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->BeginScene();
  DrawQuad(before, 0, 48, 1, 1);
  DrawQuad(packed, 0, 0, 30, 30);
  DrawQuad(after, 2, 48, 1, 1);
  DrawQuad(own, 32, 0, 30, 30);
  device_->EndScene();
  EXPECT_EQ(device_->TestTexturePages(), 1u);
  std::vector<uint32_t> pixels = Present();
  int differing = 0;
  for (UINT y = 0; y < 30; ++y)
    for (UINT x = 0; x < 30; ++x)
      if (At(pixels, x, y) != At(pixels, 32 + x, y)) ++differing;
  EXPECT_EQ(differing, 0);
  // The corners are the corner texels (clamped), with no white mixed in.
  EXPECT_TRUE(ColorNear(At(pixels, 0, 0), gradient[0], 0));
  EXPECT_TRUE(ColorNear(At(pixels, 29, 29), gradient[15], 0));
  EXPECT_TRUE(ColorNear(At(pixels, 29, 0), gradient[3], 0));
  for (Direct3DTexture8* t : {before, packed, after, own}) t->Release();
}

// Clamped coordinates beyond 0..1 repeat the edge texels as far as they
// reach, as the texture's own clamped GL texture does.
TEST_F(BatchTest, ClampedCoordinatesBeyondTheTextureMatchItsOwnTexture) {
  std::vector<uint32_t> gradient(4 * 4);
  for (UINT i = 0; i < 16; ++i) gradient[i] = 0xff000000u | (i * 16) << 16 | (255 - i * 16);
  Direct3DTexture8* neighbour = MakeSolidTexture(4, 4, 0xffffffff);
  Direct3DTexture8* packed = MakeTexture(4, 4, gradient);
  Direct3DTexture8* own = MakeOwnTexture(4, 4, gradient);
  Filter(D3DTEXF_LINEAR);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  auto quad = [&](Direct3DTexture8* t, float x) {
    QuadVertex q[4] = {{x, 0, 0, 0xffffffff, -1.5f, -1.5f}, {x + 30, 0, 0, 0xffffffff, 2.5f, -1.5f},
                       {x, 30, 0, 0xffffffff, -1.5f, 2.5f}, {x + 30, 30, 0, 0xffffffff, 2.5f, 2.5f}};
    device_->SetTexture(0, t);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(QuadVertex)), D3D_OK);
  };
  device_->BeginScene();
  DrawQuad(neighbour, 0, 48, 1, 1);
  quad(packed, 0);
  quad(own, 32);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  int differing = 0;
  for (UINT y = 0; y < 30; ++y)
    for (UINT x = 0; x < 30; ++x)
      if (At(pixels, x, y) != At(pixels, 32 + x, y)) ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(ColorNear(At(pixels, 0, 0), gradient[0], 0));
  for (Direct3DTexture8* t : {neighbour, packed, own}) t->Release();
}

struct WindingCase {
  const char* name;
  D3DPRIMITIVETYPE type;
  DWORD cull;
  bool visible;
};

void PrintTo(const WindingCase& c, std::ostream* os) { *os << c.name; }

class WindingTest : public BatchTest, public ::testing::WithParamInterface<WindingCase> {};

// A clockwise quad drawn as a strip or a fan keeps the facing of both its
// triangles when it joins a batch.
TEST_P(WindingTest, BothTrianglesKeepTheirFacing) {
  const WindingCase& c = GetParam();
  Direct3DTexture8* t = MakeSolidTexture(4, 4, 0xffff0000);
  device_->SetRenderState(D3DRS_CULLMODE, c.cull);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  QuadVertex strip[4] = {{8, 8, 0, 0xffffffff, 0, 0}, {40, 8, 0, 0xffffffff, 1, 0},
                         {8, 40, 0, 0xffffffff, 0, 1}, {40, 40, 0, 0xffffffff, 1, 1}};
  QuadVertex fan[4] = {{8, 8, 0, 0xffffffff, 0, 0}, {40, 8, 0, 0xffffffff, 1, 0},
                       {40, 40, 0, 0xffffffff, 1, 1}, {8, 40, 0, 0xffffffff, 0, 1}};
  device_->BeginScene();
  device_->SetTexture(0, t);
  EXPECT_EQ(device_->DrawPrimitiveUP(c.type, 2, c.type == D3DPT_TRIANGLEFAN ? fan : strip, sizeof(QuadVertex)),
            D3D_OK);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  uint32_t want = c.visible ? 0xffff0000 : 0xff000000;
  EXPECT_TRUE(ColorNear(At(pixels, 12, 12), want, 0));  // first triangle
  EXPECT_TRUE(ColorNear(At(pixels, 36, 36), want, 0));  // second triangle
  t->Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, WindingTest,
                         ::testing::Values(WindingCase{"strip_kept", D3DPT_TRIANGLESTRIP, D3DCULL_CCW, true},
                                           WindingCase{"strip_culled", D3DPT_TRIANGLESTRIP, D3DCULL_CW, false},
                                           WindingCase{"fan_kept", D3DPT_TRIANGLEFAN, D3DCULL_CCW, true},
                                           WindingCase{"fan_culled", D3DPT_TRIANGLEFAN, D3DCULL_CW, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
