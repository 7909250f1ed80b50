// Draws whose fragments all have alpha 1 leave out the alpha test and
// blending when those cannot change a pixel: each case draws the same frame
// with the states left out and with every state kept, and the two pictures
// must be equal to the bit.
#include <string>
#include <vector>

#include "tests/platform/d3d8/DeviceFixture.h"

namespace {

constexpr unsigned kBoth = Direct3DDevice8::kSkipsAlphaTest | Direct3DDevice8::kSkipsBlend;
constexpr unsigned kTest = Direct3DDevice8::kSkipsAlphaTest;
constexpr unsigned kBlend = Direct3DDevice8::kSkipsBlend;

struct OpaqueCase {
  const char* name;
  D3DFORMAT format;        // of the drawn texture; D3DFMT_UNKNOWN: no texture
  uint32_t texelAlpha;     // the top byte of every other texel (the X byte of X8R8G8B8)
  D3DCOLOR cornerColor;    // the first vertex's colour (the others are opaque white)
  DWORD alphaFunc, alphaRef;
  DWORD srcBlend, destBlend;
  DWORD alphaArg1;         // stage 0's first alpha argument (the second is the diffuse colour)
  bool addColor;           // stage 1 on, as the display's add colour sets it
  unsigned expectedSkips;
  bool shows = true;       // false: the alpha test refuses the whole quad
};

class OpaqueDrawTest : public DeviceTest {
 protected:
  // A 4 x 4 texture of four colours; every other texel's top byte is `alpha`,
  // the rest are 0xff.
  Direct3DTexture8* MakeChecker(D3DFORMAT format, uint32_t alpha) {
    Direct3DTexture8* t = nullptr;
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, format, D3DPOOL_MANAGED, &t), D3D_OK);
    if (!t) return nullptr;
    D3DLOCKED_RECT locked;
    EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const uint32_t colours[4] = {0xd02010u, 0x20c040u, 0x3050e0u, 0xf0e020u};
    const uint16_t colours565[4] = {0xd102u, 0x2608u, 0x329cu, 0xf704u};
    for (UINT y = 0; y < 4; ++y) {
      uint8_t* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
      for (UINT x = 0; x < 4; ++x) {
        if (format == D3DFMT_R5G6B5) {
          std::memcpy(row + x * 2, &colours565[(x + y) % 4], 2);
        } else {
          const uint32_t texel = colours[(x + y) % 4] | (((x + y) % 2) ? alpha << 24 : 0xff000000u);
          std::memcpy(row + x * 4, &texel, 4);
        }
      }
    }
    t->UnlockRect(0);
    return t;
  }

  // A background that blending would show through, then the case's quad,
  // stretched so that filtering mixes its texels.
  std::vector<uint32_t> DrawCase(const OpaqueCase& c, bool keepAll, unsigned* skips) {
    device_->TestKeepAllStates(keepAll);
    SetDisplayState();
    Direct3DTexture8* under = MakeSolidTexture(8, 8, 0x80ff00ffu);
    Direct3DTexture8* drawn = c.format == D3DFMT_UNKNOWN ? nullptr : MakeChecker(c.format, c.texelAlpha);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    Clear(0xff204060u);
    DrawQuad(under, 0, 0, 40, 64);
    device_->SetRenderState(D3DRS_ALPHAFUNC, c.alphaFunc);
    device_->SetRenderState(D3DRS_ALPHAREF, c.alphaRef);
    device_->SetRenderState(D3DRS_SRCBLEND, c.srcBlend);
    device_->SetRenderState(D3DRS_DESTBLEND, c.destBlend);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg1);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    if (c.addColor) {
      device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
      device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
      device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
      device_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
      device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0x00302010u);
    }
    QuadVertex quad[4] = {{8, 4, 0, c.cornerColor, 0, 0},
                          {56, 4, 0, 0xffffffffu, 1, 0},
                          {8, 60, 0, 0xffffffffu, 0, 1},
                          {56, 60, 0, 0xffffffffu, 1, 1}};
    device_->SetTexture(0, drawn);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex)), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    std::vector<uint32_t> picture = Present();
    *skips = device_->TestLastDrawSkips();
    device_->SetTexture(0, nullptr);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    if (drawn) drawn->Release();
    under->Release();
    return picture;
  }
};

TEST_F(OpaqueDrawTest, StatesLeftOutOnlyWhereThePictureStaysTheSame) {
  const DWORD tex = D3DTA_TEXTURE, blendA = D3DBLEND_SRCALPHA, blendB = D3DBLEND_INVSRCALPHA;
  const OpaqueCase cases[] = {
      // The hosted board's picture: no alpha in the texture (its X bytes 0),
      // opaque white vertices, the display's states.
      {"no alpha in the texture", D3DFMT_X8R8G8B8, 0x00, 0xffffffffu, D3DCMP_GREATEREQUAL, 1, blendA, blendB, tex,
       false, kBoth},
      {"no texture, opaque vertices", D3DFMT_UNKNOWN, 0, 0xffffffffu, D3DCMP_GREATEREQUAL, 1, blendA, blendB, tex,
       false, kBoth},
      {"both source alpha", D3DFMT_R5G6B5, 0, 0xffffffffu, D3DCMP_ALWAYS, 0, D3DBLEND_BOTHSRCALPHA, 0, tex, false,
       kBoth},
      // Alpha the blend or the test would use.
      {"transparent and half texels", D3DFMT_A8R8G8B8, 0x00, 0xffffffffu, D3DCMP_GREATEREQUAL, 1, blendA, blendB,
       tex, false, 0},
      {"half texels", D3DFMT_A8R8G8B8, 0x80, 0xffffffffu, D3DCMP_GREATEREQUAL, 1, blendA, blendB, tex, false, 0},
      {"an alpha texture all opaque", D3DFMT_A8R8G8B8, 0xff, 0xffffffffu, D3DCMP_GREATEREQUAL, 1, blendA, blendB,
       tex, false, 0},
      {"a half-transparent corner", D3DFMT_X8R8G8B8, 0x00, 0x80ffffffu, D3DCMP_GREATEREQUAL, 1, blendA, blendB, tex,
       false, 0},
      {"a corner just short of opaque", D3DFMT_X8R8G8B8, 0x00, 0xfeffffffu, D3DCMP_GREATEREQUAL, 1, blendA, blendB,
       tex, false, 0},
      {"the texture's alpha complemented", D3DFMT_X8R8G8B8, 0x00, 0xffffffffu, D3DCMP_GREATEREQUAL, 1, blendA,
       blendB, tex | D3DTA_COMPLEMENT, false, 0, false},
      {"the factor's alpha", D3DFMT_X8R8G8B8, 0x00, 0xffffffffu, D3DCMP_GREATEREQUAL, 1, blendA, blendB,
       D3DTA_TFACTOR, false, 0},
      {"a second stage", D3DFMT_X8R8G8B8, 0x00, 0xffffffffu, D3DCMP_GREATEREQUAL, 1, blendA, blendB, tex, true, 0},
      // A test that alpha 1 fails, or a blend that adds: only the other goes.
      {"a test that alpha 1 fails", D3DFMT_X8R8G8B8, 0x00, 0xffffffffu, D3DCMP_GREATER, 255, blendA, blendB, tex,
       false, kBlend, false},
      {"a test that fails all", D3DFMT_X8R8G8B8, 0x00, 0xffffffffu, D3DCMP_LESS, 1, blendA, blendB, tex, false,
       kBlend, false},
      {"an adding blend", D3DFMT_X8R8G8B8, 0x00, 0xffffffffu, D3DCMP_GREATEREQUAL, 1, D3DBLEND_ONE, D3DBLEND_ONE,
       tex, false, kTest},
  };
  for (const OpaqueCase& c : cases) {
    unsigned kept = 99, skipped = 99;
    const std::vector<uint32_t> reference = DrawCase(c, true, &kept);
    const std::vector<uint32_t> picture = DrawCase(c, false, &skipped);
    EXPECT_EQ(kept, 0u) << c.name;
    EXPECT_EQ(skipped, c.expectedSkips) << c.name;
    ASSERT_EQ(picture.size(), reference.size()) << c.name;
    int differing = 0;
    for (size_t i = 0; i < picture.size(); ++i) differing += picture[i] != reference[i];
    EXPECT_EQ(differing, 0) << c.name;
    // The quad shows over the background unless its test refuses it.
    EXPECT_EQ(At(picture, 48, 32) != At(picture, 60, 2), c.shows) << c.name;
  }
}

// An opaque quad and a half-transparent one from the same texture never
// share a draw: the second keeps its blending.
TEST_F(OpaqueDrawTest, AnOpaqueQuadAndATranslucentOneAreDrawnApart) {
  Direct3DTexture8* t = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (UINT y = 0; y < 8; ++y)
    for (UINT x = 0; x < 8; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = 0x00ffffffu;
  t->UnlockRect(0);
  std::vector<uint32_t> pictures[2];
  for (int keepAll = 0; keepAll < 2; ++keepAll) {
    device_->TestKeepAllStates(keepAll != 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    Clear(0xff000000u);
    DrawQuad(t, 0, 0, 32, 64);                 // opaque white
    DrawQuad(t, 16, 0, 48, 64, 0x80ffffffu);  // half over it and half over black
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    pictures[keepAll] = Present();
  }
  t->Release();
  EXPECT_TRUE(ColorNear(At(pictures[0], 48, 32), 0xff808080u, 1)) << "the translucent quad blends over black";
  EXPECT_EQ(pictures[0], pictures[1]);
}

}  // namespace
