// A hidden 64 x 64 SDL window with a device on it, the display's usual
// device state, and helpers to fill textures, draw quads and read back the
// presented picture.
#pragma once

#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/d3d8/D3D8.h"

// Gives GoogleTest tests a real device to draw on and a way to look at the result. SetUp builds
// the window, the Direct3D object and the device in that order, then applies the display state, so
// a test begins with alpha test, blending and texture-times-diffuse on and the clip covering the
// full target. A test clears, opens a scene itself, draws quads of this vertex type, closes the
// scene and calls Present, which returns the picture as 64 x 64 ARGB words, row by row from the
// top. At picks one word out of it and ColorNear compares that with the expected colour.
struct QuadVertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};
// DrawPrimitiveUP gets this size as its stride, and the vertex format set in SetDisplayState
// expects 12 bytes of position, 4 of colour and 8 of texture coordinates. Padding or a new field
// would break that match.
static_assert(sizeof(QuadVertex) == 24);

// Shift 0 is blue, 8 green, 16 red and 24 alpha. The result is a signed int so that the difference
// of two channels can go below zero before std::abs.
inline int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xff); }

// Compares the R, G, B channels (and A when withAlpha) within a tolerance.
inline ::testing::AssertionResult ColorNear(uint32_t got, uint32_t want, int tolerance, bool withAlpha = false) {
  // Stopping at 24 visits shifts 0, 8 and 16 only, which leaves alpha out.
  for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8) {
    if (std::abs(Channel(got, shift) - Channel(want, shift)) > tolerance)
    {
      char text[64];
      std::snprintf(text, sizeof text, "got 0x%08x, want 0x%08x", got, want);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

class DeviceTest : public ::testing::Test {
 protected:
  static constexpr UINT kWidth = 64;
  static constexpr UINT kHeight = 64;

  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("d3d8 test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    // Params copies window_ into hDeviceWindow, so the window has to exist by now.
    params_ = Params(D3DFMT_A8R8G8B8);
    ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &params_, &device_),
              D3D_OK);
    SetDisplayState();
  }

  // Releases in the reverse order of creation. The null checks matter because a failed ASSERT in
  // SetUp returns early, and GoogleTest still runs TearDown.
  void TearDown() override {
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  D3DPRESENT_PARAMETERS Params(D3DFORMAT format, bool depth = false) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = kWidth;
    p.BackBufferHeight = kHeight;
    p.BackBufferFormat = format;
    p.BackBufferCount = 2;
    p.SwapEffect = D3DSWAPEFFECT_FLIP;
    p.hDeviceWindow = window_;
    p.Windowed = TRUE;
    // With the default of false the device has no depth buffer, and the format on the next line
    // has no effect.
    p.EnableAutoDepthStencil = depth;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    return p;
  }

  // The state the display sets after creating or resetting the device.
  void SetDisplayState() {
    D3DMATRIX identity = Identity();
    device_->SetTransform(D3DTS_WORLD, &identity);
    // The view matrix in SetClip mirrors y, which reverses the winding of triangles. Without
    // culling, either winding is drawn.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    // With no depth test, later draws cover earlier ones in call order.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // Together with the next two states: alpha 0 is dropped, 1 to 255 pass.
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device_->SetRenderState(D3DRS_ALPHAREF, 1);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    // In Direct3D 8 a vertex format code is passed in place of a shader handle. It must describe
    // QuadVertex field for field.
    device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    SetClip(0, 0, kWidth, kHeight);
  }

  static D3DMATRIX Identity() {
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
  }

  // Viewport = the rectangle; orthographic projection of its size; a view
  // under which render-target pixel coordinates land on the same pixels,
  // half a pixel up and left so texel centres meet pixel centres.
  void SetClip(UINT x, UINT y, UINT w, UINT h) {
    D3DVIEWPORT8 vp{x, y, w, h, 0.0f, 1.0f};
    // A refused viewport returns here, before the matrices change, so viewport and transforms stay
    // a matching pair.
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    D3DMATRIX projection{};
    // Scales a width of w units to the clip range -1 to 1, which is 2 units wide.
    projection.m[0][0] = 2.0f / static_cast<float>(w);
    projection.m[1][1] = 2.0f / static_cast<float>(h);
    projection.m[2][2] = 1.0f;
    projection.m[3][3] = 1.0f;
    D3DMATRIX view = Identity();
    // Target rows count downwards while clip space y points up.
    view.m[1][1] = -1.0f;
    // Vectors are rows, so the translation sits in row 3. For x = 16, w = 32 it is -32.5: a vertex
    // at 16 becomes -16.5, times 2/32 gives -1.03125, and the viewport maps that to 15.5, the left
    // edge of the pixel centred on 16.
    view.m[3][0] = -static_cast<float>(x) - static_cast<float>(w) / 2.0f - 0.5f;
    view.m[3][1] = static_cast<float>(y) + static_cast<float>(h) / 2.0f + 0.5f;
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetTransform(D3DTS_VIEW, &view);
  }

  // A managed texture whose pixels are the given ARGB words (A8R8G8B8 is a
  // little-endian 32-bit word per pixel).
  Direct3DTexture8* MakeTexture(UINT w, UINT h, const std::vector<uint32_t>& argb) {
    Direct3DTexture8* t = nullptr;
    EXPECT_EQ(device_->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
    // The checks here are EXPECTs because ASSERT needs a void function; a failed creation is
    // recorded and the caller gets null. Otherwise the caller owns the texture and must release
    // it.
    if (!t) return nullptr;
    D3DLOCKED_RECT locked;
    EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Copies by row because Pitch may be larger than w * 4, while argb is tightly packed and must
    // hold at least w * h words.
    for (UINT y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &argb[y * w], w * 4);
    t->UnlockRect(0);
    return t;
  }
  Direct3DTexture8* MakeSolidTexture(UINT w, UINT h, uint32_t argb) {
    return MakeTexture(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
  }

  // A quad from texture coordinates (0,0)-(1,1) to the rectangle.
  void DrawQuad(Direct3DTexture8* texture, float x, float y, float w, float h, D3DCOLOR color = 0xffffffffu) {
    // Strip order is top left, top right, bottom left, bottom right, so the two triangles share
    // the diagonal between the middle two.
    QuadVertex quad[4] = {{x, y, 0, color, 0, 0},
                          {x + w, y, 0, color, 1, 0},
                          {x, y + h, 0, color, 0, 1},
                          {x + w, y + h, 0, color, 1, 1}};
    device_->SetTexture(0, texture);
    // Needs an open scene, which the caller begins and ends.
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex)), D3D_OK);
  }

  // With no rectangles the clear fills the current viewport, so the last SetClip limits it.
  void Clear(D3DCOLOR color) { ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK); }

  // Presents and reads the presented picture back.
  std::vector<uint32_t> Present() {
    std::vector<uint32_t> pixels;
    // GetFrontBuffer below reads what has been presented, so this must come first.
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    Direct3DSurface8* image = nullptr;
    EXPECT_EQ(device_->CreateImageSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, &image), D3D_OK);
    // The empty vector returned here makes a later At throw instead of reading outside the data.
    if (!image) return pixels;
    EXPECT_EQ(device_->GetFrontBuffer(image), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(image->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    pixels.resize(kWidth * kHeight);
    for (UINT y = 0; y < kHeight; ++y)
      std::memcpy(&pixels[y * kWidth], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, kWidth * 4);
    image->UnlockRect();
    image->Release();
    return pixels;
  }

  // The range check covers the whole vector, not the row: x = 64 would give the first pixel of the
  // next row.
  static uint32_t At(const std::vector<uint32_t>& pixels, UINT x, UINT y) { return pixels.at(y * kWidth + x); }

  SDL_Window* window_ = nullptr;
  Direct3D8* d3d_ = nullptr;
  Direct3DDevice8* device_ = nullptr;
  D3DPRESENT_PARAMETERS params_{};
};
