// The zoom cache's scale steps: a jewel of the board's 40 pixels scaled at
// its own pace meets the pictures of its neighbours within a tenth, each
// step moves its edge by at most a pixel, and whole and half scales stay
// exact; small pictures keep steps of an eighth.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
