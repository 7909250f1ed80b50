// A turned and scaled sprite stepping through the frames of its sheet, as
// a spinning jewel or coin does: every new frame's picture is turned from
// that frame's own pixels (frames that differ in one small corner only are
// told apart), and a frame shown again is the kept turn of it: the very
// picture it was the first time, though the sprite freed that one when the
// next frame's picture replaced it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "framework/scene/Cast.h"
#include "framework/scene/CanvasZoomCache.h"
#include "framework/scene/CastMemberImage.h"
#include "tests/framework/support/ImageTestSupport.h"

namespace turnedframes {

using imgtest::Px;

// 22 pixels: a row of 88 bytes ends in words the hash takes one at a time.
constexpr int kFrameW = 22, kFrameH = 24;
constexpr int kCornerSize = 3;  // the only pixels frame 1 changes

std::vector<Uint32> PixelsOf(SDL_Surface* s) {
  std::vector<Uint32> out;
  if (!s) return out;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) out.push_back(Px(s, x, y));
  SDL_UnlockSurface(s);
  return out;
}

class TurnedFrames : public imgtest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    CanvasZoomCache::Main().Clear();
    // Two frames of one picture: a gradient, opaque, and in frame 1 a small
    // block in its bottom right corner of another colour.
    sheet = std::make_unique<ImageResource>(2, 1, kFrameW, kFrameH, nullptr, false);
    SDL_Surface* s = sheet->GetSurface();
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const int fx = x % kFrameW;
        const bool corner = x >= kFrameW && fx >= kFrameW - kCornerSize && y >= kFrameH - kCornerSize;
        Px(s, x, y) = corner ? 0xFF00FF00u : 0xFF000000u | Uint32(fx * 9) << 16 | Uint32(y * 9) << 8 | 0x80u;
      }
  }
  void TearDown() override {
    CanvasZoomCache::Main().Clear();
    SdlFixture::TearDown();
  }
  std::unique_ptr<ImageResource> sheet;  // outlives the sprite
  Cast cast;
};

TEST_F(TurnedFrames, EachFrameIsTurnedFromItsOwnPixelsAndAFrameShownAgainIsItsKeptTurn) {
  CanvasZoomCache& cache = CanvasZoomCache::Main();
  auto* sprite = new CastMemberImage(&cast, 40, 20, 1, sheet.get(), 0, 0);
  sprite->SetRotation(30.0f);
  sprite->SetScale(1.5f, 1.5f);
  ASSERT_NE(sprite->GetScaledSurface(), nullptr);

  // The frames in turn, twice over, each picture made again for its frame.
  std::vector<Uint32> firstTime[2];
  const struct Step {
    int frame;
    bool turned;  // a new turn, not a kept one
  } steps[] = {{0, false}, {1, true}, {0, false}, {1, false}, {0, false}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i << ", frame " << step.frame);
    const uint64_t before = cache.GetTransforms();
    SDL_Surface* previous = sprite->GetScaledSurface();
    const std::vector<Uint32> previousPixels = PixelsOf(previous);
    sprite->SetFrame(step.frame, 0);
    sprite->SetScale(1.5f, 1.5f);  // what the motion step does after a frame change
    SDL_Surface* shown = sprite->GetScaledSurface();
    ASSERT_NE(shown, nullptr);
    const std::vector<Uint32> pixels = PixelsOf(shown);
    EXPECT_EQ(cache.GetTransforms() - before, step.turned ? 1u : 0u);
    // The first frame's turn was made by the first SetScale, before the steps.
    if (i == 0) EXPECT_EQ(pixels, previousPixels);
    if (firstTime[step.frame].empty()) {
      firstTime[step.frame] = pixels;
    } else {
      EXPECT_EQ(pixels, firstTime[step.frame]) << "the kept turn is the first one's picture";
    }
  }
  ASSERT_EQ(firstTime[0].size(), firstTime[1].size());
  EXPECT_NE(firstTime[0], firstTime[1]) << "the corner that tells the frames apart is turned too";
}

}  // namespace turnedframes
