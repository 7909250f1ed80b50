// A checked frame is drawn only where it differs from the frame the back
// buffer holds: over a run of frames in which sprites move, blink, appear
// and go, textures change in part or whole, states and clears change, every
// presented picture must be the picture of drawing each frame whole, to the
// bit, and the front buffer must keep the last presented picture while the
// next frame is drawn.
#include <string>
#include <vector>

#include "tests/platform/d3d8/DeviceFixture.h"

namespace {

constexpr UINT kBoardSide = 32;  // drawn stretched over the whole picture

class PartialRedrawTest : public DeviceTest {
 protected:
  void TearDown() override {
    for (Direct3DTexture8* t : {board_, sprite_, tiled_, turned_})
      if (t) t->Release();
    DeviceTest::TearDown();
  }

  void MakeTextures() {
    for (Direct3DTexture8*& t : {std::ref(board_), std::ref(sprite_), std::ref(tiled_), std::ref(turned_)})
      if (t) t->Release();
    std::vector<uint32_t> board(kBoardSide * kBoardSide);
    for (UINT i = 0; i < board.size(); ++i) board[i] = 0xff000000u | (i * 2654435761u >> 8);
    board_ = MakeTexture(kBoardSide, kBoardSide, board);
    sprite_ = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xc0f08020u));
    tiled_ = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xff2080f0u));
    turned_ = MakeTexture(8, 8, std::vector<uint32_t>(64, 0xff60a060u));
  }

  // Writes a block of texels through a lock of just that block.
  static void Write(Direct3DTexture8* t, LONG x, LONG y, LONG w, LONG h, uint32_t argb) {
    RECT r{x, y, x + w, y + h};
    D3DLOCKED_RECT locked;
    ASSERT_EQ(t->LockRect(0, &locked, &r, 0), D3D_OK);
    for (LONG row = 0; row < h; ++row)
      for (LONG col = 0; col < w; ++col)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch + col * 4, &argb, 4);
    t->UnlockRect(0);
  }

  // What changes between frames, before the frame is drawn (the game's update).
  void Update(int f) {
    if (f % 3 == 1) Write(board_, (f * 5) % 28, (f * 7) % 28, 2, 3, 0xff000000u | (0x10203u * f));
    if (f == 9) Write(board_, 0, 0, kBoardSide, kBoardSide, 0xff406080u);
    if (f == 11) Write(tiled_, 1, 1, 1, 1, 0xffffffffu);
    if (f == 13) Write(turned_, 2, 5, 1, 1, 0xffff0000u);
  }

  // The frame itself: the same calls in its check and when drawn.
  void Frame(int f, float shift = 0.0f) {
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    Clear(0xff102030u);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    DrawQuad(board_, 0, 0, kWidth, kHeight);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    // Moves.
    DrawQuad(sprite_, 4.0f + static_cast<float>((f * 3) % 40) + shift, 10, 8, 8);
    // Blinks: its colour changes every other frame.
    DrawQuad(sprite_, 40, 40, 10, 10, (f % 2) ? 0xffffffffu : 0x80ffffffu);
    // Is there in some frames only.
    if (f % 4 == 2) DrawQuad(sprite_, 20, 48, 6, 6);
    // Another blend from frame 5 on.
    if (f >= 5) device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    DrawQuad(sprite_, 50, 4, 6, 6);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Repeats its texture: a texel changed shows in each repeat.
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    QuadVertex tiles[4] = {{2, 30, 0, 0xffffffffu, 0, 0},
                           {18, 30, 0, 0xffffffffu, 4, 0},
                           {2, 38, 0, 0xffffffffu, 0, 2},
                           {18, 38, 0, 0xffffffffu, 4, 2}};
    device_->SetTexture(0, tiled_);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, tiles, sizeof(QuadVertex)), D3D_OK);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    // Turned a quarter: its texels land turned.
    QuadVertex turned[4] = {{30, 20, 0, 0xffffffffu, 0, 1},
                            {30, 36, 0, 0xffffffffu, 0, 0},
                            {46, 20, 0, 0xffffffffu, 1, 1},
                            {46, 36, 0, 0xffffffffu, 1, 0}};
    device_->SetTexture(0, turned_);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, turned, sizeof(QuadVertex)), D3D_OK);
    // A cleared box that moves in the last frames.
    if (f >= 14) {
      D3DRECT box{static_cast<LONG>(f), 56, static_cast<LONG>(f) + 4, 60};
      ASSERT_EQ(device_->Clear(1, &box, D3DCLEAR_TARGET, 0xffe0e0e0u, 1.0f, 0), D3D_OK);
    }
    ASSERT_EQ(device_->EndScene(), D3D_OK);
  }

  void Check(int f, float shift = 0.0f) {
    device_->BeginFrameCheck();
    Frame(f, shift);
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    device_->EndFrameCheck();
  }

  // The picture the front buffer holds now.
  std::vector<uint32_t> Front() {
    std::vector<uint32_t> pixels(kWidth * kHeight);
    Direct3DSurface8* image = nullptr;
    EXPECT_EQ(device_->CreateImageSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, &image), D3D_OK);
    if (!image) return {};
    EXPECT_EQ(device_->GetFrontBuffer(image), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(image->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < kHeight; ++y)
      std::memcpy(&pixels[y * kWidth], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, kWidth * 4);
    image->UnlockRect();
    image->Release();
    return pixels;
  }

  static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
  }

  // Each frame drawn after its check; whole: every frame drawn whole.
  std::vector<std::vector<uint32_t>> Run(int frames, bool whole) {
    device_->TestDrawWhole(whole);
    MakeTextures();
    std::vector<std::vector<uint32_t>> pictures;
    for (int f = 0; f < frames; ++f) {
      Update(f);
      Check(f);
      Frame(f);
      pictures.push_back(Present());
    }
    return pictures;
  }

  static constexpr int kFrames = 18;
  Direct3DTexture8* board_ = nullptr;
  Direct3DTexture8* sprite_ = nullptr;
  Direct3DTexture8* tiled_ = nullptr;
  Direct3DTexture8* turned_ = nullptr;
};

TEST_F(PartialRedrawTest, EveryFrameDrawnInPartIsThePictureOfDrawingItWhole) {
  const std::vector<std::vector<uint32_t>> whole = Run(kFrames, true);
  device_->TestDrawWhole(false);
  MakeTextures();
  long long drawnArea = 0;
  int partialFrames = 0;
  std::vector<uint32_t> presented;
  for (int f = 0; f < kFrames; ++f) {
    Update(f);
    Check(f);
    Frame(f);
    std::vector<uint32_t> picture = Present();
    EXPECT_EQ(Differing(picture, whole[f]), 0) << "frame " << f;
    const DamageBox box = device_->TestLastDrawnBox();
    if (box.Area() < static_cast<long long>(kWidth) * kHeight) ++partialFrames;
    drawnArea += box.Area();
    presented = picture;
  }
  // The run does draw in part: the first frame, the one whose board is
  // written whole and those whose changes spread over most of the picture
  // are drawn whole, the others in part.
  EXPECT_GE(partialFrames, 12);
  EXPECT_LT(drawnArea, static_cast<long long>(kWidth) * kHeight * kFrames * 3 / 4);
}

TEST_F(PartialRedrawTest, ChangedTexelsAreDrawnWhereTheyLandAndNoWider) {
  MakeTextures();
  for (int f = 0; f < 2; ++f) {
    Check(0);
    Frame(0);
    Present();
  }
  // One texel of the board, drawn twice its size with filtering: the two
  // pixels it covers, their filtered neighbours and a margin.
  Write(board_, 10, 3, 1, 1, 0xffffffffu);
  Check(0);
  Frame(0);
  Present();
  const DamageBox box = device_->TestLastDrawnBox();
  EXPECT_LE(box.x1, 19);
  EXPECT_LE(box.y1, 5);
  EXPECT_GE(box.x2, 23);
  EXPECT_GE(box.y2, 9);
  EXPECT_LE(box.Area(), 16 * 16) << box.x1 << "," << box.y1 << " " << box.x2 << "," << box.y2;
  // Nothing changed: nothing is drawn, and the picture stays.
  Check(0);
  Frame(0);
  Present();
  EXPECT_TRUE(device_->TestLastDrawnBox().Empty());
}

// The frame of a picture scaled to the screen: drawn into a target texture
// of its own size, then that texture stretched over the back buffer.
class ScaledPartialRedrawTest : public PartialRedrawTest {
 protected:
  static constexpr UINT kPictureWidth = 48, kPictureHeight = 36;

  void SetUp() override {
    PartialRedrawTest::SetUp();
    ASSERT_EQ(device_->CreateTexture(kPictureWidth, kPictureHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &picture_),
              D3D_OK);
    ASSERT_EQ(picture_->GetSurfaceLevel(0, &pictureLevel_), D3D_OK);
    ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back_), D3D_OK);
  }
  void TearDown() override {
    for (Unknown8* u : {static_cast<Unknown8*>(back_), static_cast<Unknown8*>(pictureLevel_),
                        static_cast<Unknown8*>(picture_)})
      if (u) u->Release();
    PartialRedrawTest::TearDown();
  }

  void ScaledFrame(int f) {
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    Clear(0xff000000u);
    ASSERT_EQ(device_->SetRenderTarget(pictureLevel_, nullptr), D3D_OK);
    SetClip(0, 0, kPictureWidth, kPictureHeight);
    Clear(0xff203040u);
    DrawQuad(board_, 0, 0, kPictureWidth, kPictureHeight);
    DrawQuad(sprite_, 4.0f + static_cast<float>(f % 5), 6, 6, 6);
    if (f % 3 == 0) DrawQuad(sprite_, 30, 24, 4, 4, 0xff8080ffu);
    ASSERT_EQ(device_->SetRenderTarget(back_, nullptr), D3D_OK);
    SetClip(0, 0, kWidth, kHeight);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    DrawQuad(picture_, 0, 8, kWidth, 48);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
  }

  std::vector<std::vector<uint32_t>> ScaledRun(int frames, bool whole, std::vector<DamageBox>* boxes) {
    device_->TestDrawWhole(whole);
    MakeTextures();
    std::vector<std::vector<uint32_t>> pictures;
    for (int f = 0; f < frames; ++f) {
      if (f % 4 == 2) Write(board_, f % 30, (f * 3) % 30, 1, 2, 0xff000000u | (0x30405u * f));
      device_->BeginFrameCheck();
      ScaledFrame(f);
      device_->Present(nullptr, nullptr, nullptr, nullptr);
      device_->EndFrameCheck();
      ScaledFrame(f);
      pictures.push_back(Present());
      if (boxes) boxes->push_back(device_->TestLastDrawnBox());
    }
    return pictures;
  }

  Direct3DTexture8* picture_ = nullptr;
  Direct3DSurface8* pictureLevel_ = nullptr;
  Direct3DSurface8* back_ = nullptr;
};

TEST_F(ScaledPartialRedrawTest, APictureDrawnInPartIntoItsTargetIsScaledInPartToo) {
  const std::vector<std::vector<uint32_t>> whole = ScaledRun(12, true, nullptr);
  std::vector<DamageBox> boxes;
  const std::vector<std::vector<uint32_t>> partial = ScaledRun(12, false, &boxes);
  const long long screen = static_cast<long long>(kWidth) * kHeight;
  for (int f = 0; f < 12; ++f) {
    EXPECT_EQ(Differing(partial[f], whole[f]), 0) << "frame " << f;
    // Past the first frame each is drawn in part; where only the small
    // sprite moved, in a small part.
    if (f > 0) EXPECT_LT(boxes[f].Area(), screen) << "frame " << f;
    if (f % 3 == 2) EXPECT_LT(boxes[f].Area() * 4, screen) << "frame " << f;
  }
}

TEST_F(PartialRedrawTest, TheFrontBufferKeepsThePresentedPictureWhileAFrameIsDrawnInPart) {
  MakeTextures();
  std::vector<uint32_t> presented;
  for (int f = 0; f < kFrames; ++f) {
    Update(f);
    Check(f);
    Frame(f);
    if (!presented.empty()) EXPECT_EQ(Differing(Front(), presented), 0) << "frame " << f;
    presented = Present();
  }
}

TEST_F(PartialRedrawTest, AFrameThatStraysFromItsCheckIsFollowedByOneDrawnWhole) {
  const std::vector<std::vector<uint32_t>> whole = Run(6, true);
  device_->TestDrawWhole(false);
  MakeTextures();
  for (int f = 0; f < 4; ++f) {
    Update(f);
    Check(f);
    Frame(f);
    Present();
  }
  // Frame 4 is checked with its sprite where frame 4 has it and drawn with
  // it elsewhere; frame 5 must come out right all the same.
  Update(4);
  Check(4);
  Frame(4, 9.0f);
  Present();
  Update(5);
  device_->BeginFrameCheck();
  Frame(5);
  device_->Present(nullptr, nullptr, nullptr, nullptr);
  const uint64_t after = device_->EndFrameCheck();
  Frame(5);
  const std::vector<uint32_t> picture = Present();
  EXPECT_EQ(device_->TestLastDrawnBox(), (DamageBox{0, 0, int(kWidth), int(kHeight)}));
  EXPECT_EQ(Differing(picture, whole[5]), 0);
  // The check after a stray frame differs from a check of the same calls.
  device_->BeginFrameCheck();
  Frame(5);
  device_->Present(nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(after, device_->EndFrameCheck());
}

TEST_F(PartialRedrawTest, FramesDrawnWithoutACheckOrIntoAnotherTargetAreDrawnWhole) {
  MakeTextures();
  const DamageBox wholeBox{0, 0, int(kWidth), int(kHeight)};
  for (int f = 0; f < 3; ++f) {
    Update(f);
    Check(f);
    Frame(f);
    Present();
  }
  EXPECT_NE(device_->TestLastDrawnBox(), wholeBox);
  // No check: drawn whole, and the next checked frame too (nothing listed).
  Frame(3);
  Present();
  EXPECT_EQ(device_->TestLastDrawnBox(), wholeBox);
  Check(4);
  Frame(4);
  Present();
  EXPECT_EQ(device_->TestLastDrawnBox(), wholeBox);
  Check(5);
  Frame(5);
  Present();
  EXPECT_NE(device_->TestLastDrawnBox(), wholeBox);
  // A frame that copies from the back buffer is drawn whole.
  Direct3DTexture8* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                   &target),
            D3D_OK);
  Direct3DSurface8* level = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);
  Direct3DSurface8* back = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  auto copying = [&] {
    Frame(6);
    device_->CopyRects(back, nullptr, 0, level, nullptr);
  };
  device_->BeginFrameCheck();
  copying();
  device_->Present(nullptr, nullptr, nullptr, nullptr);
  device_->EndFrameCheck();
  copying();
  Present();
  EXPECT_EQ(device_->TestLastDrawnBox(), wholeBox);
  back->Release();
  level->Release();
  target->Release();
}

}  // namespace
