// Render targets, depth surfaces and copies out of the back buffer.
#include "tests/platform/d3d8/DeviceFixture.h"

namespace {

// Draws a texture's top-left quarter red over green into a 32 x 32 render
// target and then the render target into the back buffer: orientation and
// contents survive both steps.
TEST_F(DeviceTest, RenderToTextureThenDrawIt) {
  Direct3DTexture8* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
            D3D_OK);
  Direct3DTexture8* red = MakeSolidTexture(2, 2, 0xffff0000);
  Direct3DSurface8* back = nullptr;
  // Fetched before the target changes, because this surface is the way back to the back buffer.
  // The getter adds a reference, which is released at the end.
  ASSERT_EQ(device_->GetRenderTarget(&back), D3D_OK);
  Direct3DSurface8* level = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);

  ASSERT_EQ(device_->SetRenderTarget(level, nullptr), D3D_OK);
  D3DVIEWPORT8 vp{};
  device_->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 32u);  // the viewport follows the new target
  SetClip(0, 0, 32, 32);
  Clear(D3DCOLOR_XRGB(0, 255, 0));
  device_->BeginScene();
  // Covers texels 0 to 15 both ways, so the other three quarters stay green.
  DrawQuad(red, 0, 0, 16, 16);
  device_->EndScene();

  // The texture has to stop being the render target before it can be drawn from.
  ASSERT_EQ(device_->SetRenderTarget(back, nullptr), D3D_OK);
  SetClip(0, 0, kWidth, kHeight);
  Clear(D3DCOLOR_XRGB(0, 0, 255));
  device_->BeginScene();
  DrawQuad(target, 16, 8, 32, 32);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  // The target is drawn texel for pixel, so its texel (x, y) lands at (x + 16, y + 8). Red fills
  // 16 to 31 across and 8 to 23 down: (31, 23) is its last pixel, (32, 8) and (16, 24) are the
  // first green ones beside and below it, (47, 39) is the last of the quad and (15, 8) is just
  // outside. An upside-down target would put green at (16, 8).
  EXPECT_TRUE(ColorNear(At(pixels, 16, 8), 0xffff0000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 31, 23), 0xffff0000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 32, 8), 0xff00ff00, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 16, 24), 0xff00ff00, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 47, 39), 0xff00ff00, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 15, 8), 0xff0000ff, 0));

  level->Release();
  back->Release();
  red->Release();
  target->Release();
}

// SetRenderTarget refuses a colour surface that is no render target and a depth surface smaller
// than the colour target. A null first argument keeps the current colour target and changes only
// the depth surface.
TEST_F(DeviceTest, RenderTargetsAndDepthSurfacesAreChecked) {
  Direct3DTexture8* plain = MakeSolidTexture(8, 8, 0);
  Direct3DSurface8* level = nullptr;
  plain->GetSurfaceLevel(0, &level);
  EXPECT_EQ(device_->SetRenderTarget(level, nullptr), D3DERR_INVALIDCALL);  // not a render target
  level->Release();
  plain->Release();

  Direct3DSurface8* smallDepth = nullptr;
  ASSERT_EQ(device_->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, &smallDepth), D3D_OK);
  EXPECT_EQ(device_->SetRenderTarget(nullptr, smallDepth), D3DERR_INVALIDCALL);  // smaller than the target
  Direct3DSurface8* depth = nullptr;
  ASSERT_EQ(device_->CreateDepthStencilSurface(kWidth, kHeight, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
  EXPECT_EQ(device_->SetRenderTarget(nullptr, depth), D3D_OK);
  Direct3DSurface8* got = nullptr;
  ASSERT_EQ(device_->GetDepthStencilSurface(&got), D3D_OK);
  // The same object comes back, with a reference of its own that needs its own release.
  EXPECT_EQ(got, depth);
  got->Release();
  // A depth clear needs a depth surface bound, so this also shows that the new one is in use.
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
  // Unbinds the depth surface, so that the release below gives up the last reference to it.
  EXPECT_EQ(device_->SetRenderTarget(nullptr, nullptr), D3D_OK);
  depth->Release();
  smallDepth->Release();
}

// Depth testing with a created depth surface: the nearer quad wins
// whatever the drawing order.
TEST_F(DeviceTest, DepthSurfaceKeepsTheNearerQuad) {
  Direct3DSurface8* depth = nullptr;
  ASSERT_EQ(device_->CreateDepthStencilSurface(kWidth, kHeight, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
  ASSERT_EQ(device_->SetRenderTarget(nullptr, depth), D3D_OK);
  SetClip(0, 0, kWidth, kHeight);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  Direct3DTexture8* white = MakeSolidTexture(2, 2, 0xffffffff);
  // Depth is cleared to 1.0, the farthest value, so the first quad passes the test wherever it
  // lies.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0), D3D_OK);
  // Draws a 64 x 64 quad at depth z as a strip: top left, top right, bottom left, bottom right.
  // The texture is white, so the vertex colour shows unchanged.
  auto quadAt = [&](float z, D3DCOLOR c) {
    QuadVertex q[4] = {{0, 0, z, c, 0, 0}, {64, 0, z, c, 1, 0}, {0, 64, z, c, 0, 1}, {64, 64, z, c, 1, 1}};
    device_->SetTexture(0, white);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(QuadVertex));
  };
  device_->BeginScene();
  // 0.25 is not above the cleared 1.0, so red is drawn and its depth stored. The green quad's 0.75
  // then fails against 0.25. With no depth test the green, drawn later, would cover the red.
  quadAt(0.25f, 0xffff0000);
  quadAt(0.75f, 0xff00ff00);  // behind: hidden
  device_->EndScene();
  EXPECT_TRUE(ColorNear(At(Present(), 32, 32), 0xffff0000, 0));
  device_->SetRenderTarget(nullptr, nullptr);
  depth->Release();
  white->Release();
}

// CopyRects out of the back buffer, into a managed texture and into a render target. A coloured 4
// x 4 box on black marks where the pixels came from, so both the source offset and the destination
// point show in the result.
TEST_F(DeviceTest, CopyRectsFromTheBackBufferIntoTextures) {
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  D3DRECT box{4, 6, 8, 10};
  device_->Clear(1, &box, D3DCLEAR_TARGET, D3DCOLOR_XRGB(250, 100, 50), 1.0f, 0);
  Direct3DSurface8* back = nullptr;
  device_->GetRenderTarget(&back);

  // Into a managed texture's memory copy, at a point.
  Direct3DTexture8* managed = MakeSolidTexture(8, 8, 0x11111111);
  Direct3DSurface8* level = nullptr;
  managed->GetSurfaceLevel(0, &level);
  RECT source{4, 6, 8, 10};
  POINT at{1, 2};
  ASSERT_EQ(device_->CopyRects(back, &source, 1, level, &at), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(managed->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Pitch is in bytes, so it is divided by 4 to step rows of 32-bit texels.
  auto texel = [&](int x, int y) { return static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x]; };
  // The 4 x 4 box lands at (1, 2) and covers columns 1 to 4 and rows 2 to 5. The first two checks
  // are its opposite corners, the next two are texels just outside, which keep their old value.
  // The colour 250, 100, 50 is fa, 64, 32 in hex.
  EXPECT_EQ(texel(1, 2), 0xfffa6432u);
  EXPECT_EQ(texel(4, 5), 0xfffa6432u);
  EXPECT_EQ(texel(5, 5), 0x11111111u);
  EXPECT_EQ(texel(0, 2), 0x11111111u);
  managed->UnlockRect(0);

  // Into a render-target texture, then drawn.
  Direct3DTexture8* target = nullptr;
  device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target);
  Direct3DSurface8* targetLevel = nullptr;
  target->GetSurfaceLevel(0, &targetLevel);
  RECT corner{0, 0, 16, 16};
  POINT origin{0, 0};
  // The whole 16 x 16 corner is copied to the origin, so the box keeps its place at (4, 6) in the
  // target.
  ASSERT_EQ(device_->CopyRects(back, &corner, 1, targetLevel, &origin), D3D_OK);
  Clear(D3DCOLOR_XRGB(0, 0, 255));
  device_->BeginScene();
  DrawQuad(target, 32, 32, 16, 16);
  DrawQuad(managed, 0, 40, 8, 8);
  device_->EndScene();
  std::vector<uint32_t> pixels = Present();
  // With the target drawn at (32, 32), pixel (36, 38) is texel (4, 6), the first of the box, and
  // (35, 37) is texel (3, 5), still black. The managed texture is drawn at (0, 40), so (1, 42) is
  // its texel (1, 2).
  EXPECT_TRUE(ColorNear(At(pixels, 36, 38), 0xfffa6432, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 35, 37), 0xff000000, 0));
  EXPECT_TRUE(ColorNear(At(pixels, 1, 42), 0xfffa6432, 0));  // the copy uploaded too

  // Rectangles outside either surface are refused.
  RECT tooBig{60, 60, 70, 70};
  EXPECT_EQ(device_->CopyRects(back, &tooBig, 1, level, &origin), D3DERR_INVALIDCALL);
  POINT far{6, 6};
  // The source is valid this time, but 4 texels from column 6 end at 10, past the 8 x 8 level.
  EXPECT_EQ(device_->CopyRects(back, &source, 1, level, &far), D3DERR_INVALIDCALL);

  targetLevel->Release();
  target->Release();
  level->Release();
  managed->Release();
  back->Release();
}

// Nothing shows an offscreen window: a present leaves it alone, unless a
// picture of it is asked for, and the front buffer still holds each frame.
TEST_F(DeviceTest, AnOffscreenWindowIsLeftAloneWhileTheFrontBufferKeepsEachFrame) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL gives null when no video driver is running, so that is tested before the comparison.
  if (!driver || std::strcmp(driver, "offscreen") != 0) GTEST_SKIP() << "runs on the offscreen video driver";
  Clear(D3DCOLOR_XRGB(200, 0, 0));
  EXPECT_TRUE(ColorNear(At(Present(), 5, 5), 0xffc80000, 0));
  EXPECT_EQ(device_->TestWindowPresents(), 0);

  Clear(D3DCOLOR_XRGB(0, 200, 0));
  // The request serves one present only: the count goes to 1 here and is still 1 after the next
  // frame.
  device_->TestCaptureNextPresent();
  EXPECT_TRUE(ColorNear(At(Present(), 5, 5), 0xff00c800, 0));
  EXPECT_EQ(device_->TestWindowPresents(), 1);
  int width = 0, height = 0;
  const std::vector<uint32_t>& window = device_->TestWindowPicture(&width, &height);
  // The window's picture is measured by its own width and height and not by the back buffer's. It
  // must also hold something before its middle element is read.
  ASSERT_EQ(window.size(), size_t(width) * size_t(height));
  ASSERT_FALSE(window.empty());
  EXPECT_TRUE(ColorNear(window[window.size() / 2], 0xff00c800, 0));

  Clear(D3DCOLOR_XRGB(0, 0, 200));
  EXPECT_TRUE(ColorNear(At(Present(), 5, 5), 0xff0000c8, 0));
  EXPECT_EQ(device_->TestWindowPresents(), 1);
}

}  // namespace
