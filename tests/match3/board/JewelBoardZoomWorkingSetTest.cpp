// The high-detail board's match animation and the zoom cache: a frame drawn
// again at the same time makes no new picture, and a second board that
// plays the same animation (the same seed, the same frames) finds every
// picture it asks for kept from the first, so the cache holds a whole
// board's working set.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CanvasZoomCache.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"
#include "tests/match3/board/AnimatedBoard.h"
#include "tests/match3/board/RecordingBoardHost.h"
#include "tests/match3/levels/JewelTestRound.h"

namespace {

uint32_t gNow = 1000;
uint32_t BoardTicks() { return gNow; }

using Board = jeweltest::AnimatedBoard;

constexpr int kFrames = 16;

class BoardZoomWorkingSet : public testing::Test {
 protected:
  void SetUp() override {
    Debug::SetClock(BoardTicks);
    CanvasZoomCache::Main().Clear();
  }
  void TearDown() override {
    CanvasZoomCache::Main().Clear();
    Debug::SetClock(nullptr);
  }
  static void Frame(Board& b) {
    b.manager->DoIt();
    b.manager->Render();
  }
  // The transforms a board's match animation makes over kFrames frames of
  // 10 ms, each frame drawn twice: the second drawing at the same time
  // makes none.
  static uint64_t Play() {
    CanvasZoomCache& cache = CanvasZoomCache::Main();
    auto board = std::make_unique<Board>(true);
    board->StartAll();
    const uint64_t made0 = cache.GetTransforms();
    for (int f = 0; f < kFrames; ++f) {
      SCOPED_TRACE(testing::Message() << "frame " << f);
      gNow += 10;
      Frame(*board);
      const uint64_t made = cache.GetTransforms();
      Frame(*board);
      EXPECT_EQ(cache.GetTransforms(), made) << "the same frame drawn again made a picture";
    }
    const uint64_t made = cache.GetTransforms() - made0;
    board.reset();
    return made;
  }
};

TEST_F(BoardZoomWorkingSet, AFrameDrawnAgainAndASecondBoardAlikeMakeNoNewPicture) {
  const uint64_t first = Play();
  EXPECT_GT(first, 100u) << "the jewels turn and grow";
  EXPECT_LE(CanvasZoomCache::Main().GetEntryCount(), CanvasZoomCache::kMaxEntries);
  const uint64_t hits = CanvasZoomCache::Main().GetHits();
  EXPECT_EQ(Play(), 0u) << "the second board's pictures were all kept from the first";
  EXPECT_GT(CanvasZoomCache::Main().GetHits(), hits);
}

}  // namespace
