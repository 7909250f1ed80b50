// The zoom cache's scale steps: a jewel of the board's 40 pixels scaled at
// its own pace meets the pictures of its neighbours within a tenth, each
// step moves its edge by at most a pixel, and whole and half scales stay
// exact; small pictures keep steps of an eighth; a turn rounded to nothing
// is one look from either side.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "framework/scene/CanvasZoomCache.h"

namespace {

TEST(ZoomCacheSteps, AScaleRoundsToAStepThatMovesNoEdgeByMoreThanAPixel) {
  struct Case {
    int w, h;
    float steps;  // a unit of scale cut into
  } cases[] = {{40, 40, 10}, {8, 8, 8}, {32, 20, 8}, {64, 48, 16}, {300, 100, 76}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const float size = float(std::max(c.w, c.h));
    for (float zoom = 0.3f; zoom < 2.5f; zoom += 0.0137f) {
      const float stepped = CanvasZoomCache::StepScale(zoom, c.w, c.h);
      EXPECT_FLOAT_EQ(stepped * c.steps, std::nearbyint(stepped * c.steps)) << zoom;
      EXPECT_LE(std::fabs(stepped - zoom) * size / 2.0f, 1.0f + 1e-4f) << "the edge moves by a pixel at most: " << zoom;
    }
    for (float exact : {0.5f, 1.0f, 1.5f, 2.0f}) EXPECT_EQ(CanvasZoomCache::StepScale(exact, c.w, c.h), exact);
  }
}

TEST(ZoomCacheSteps, TwoJewelsScaledWithinATenthOfEachOtherShareOnePicture) {
  // 1.46 and 1.54 were a sixteenth's steps apart (1.4375 and 1.5625).
  EXPECT_EQ(CanvasZoomCache::StepScale(1.46f, 40, 40), CanvasZoomCache::StepScale(1.54f, 40, 40));
  EXPECT_NE(CanvasZoomCache::StepScale(1.44f, 40, 40), CanvasZoomCache::StepScale(1.56f, 40, 40));
}

TEST(ZoomCacheSteps, ATurnRoundedToNothingFromEitherSideIsOneLook) {
  // A jewel starting to turn either way rounds to no turn at all: one
  // picture, whichever side it comes from (-0 and 0 were two keys).
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  for (float angle : {-0.3f, -0.0f, 0.0f, 0.4f}) {
    SCOPED_TRACE(angle);
    EXPECT_EQ(CanvasZoomCache::StepAngle(angle, 40, 40, 1.2f, 1.2f), 0.0f);
    EXPECT_FALSE(std::signbit(CanvasZoomCache::StepAngle(angle, 40, 40, 1.2f, 1.2f)));
  }
  SDL_Surface* jewel = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 40, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  ASSERT_NE(jewel, nullptr);
  SDL_Rect block{5, 5, 30, 30};
  SDL_FillRect(jewel, &block, 0xFF3080C0u);
  CanvasZoomCache cache;
  for (float angle : {0.3f, -0.3f, 0.0f, -0.2f}) SDL_FreeSurface(cache.Zoom(jewel, angle, 1.2f, 1.2f, true));
  EXPECT_EQ(cache.GetTransforms(), 1u);
  EXPECT_EQ(cache.GetHits(), 3u);
  SDL_FreeSurface(jewel);
}

}  // namespace
