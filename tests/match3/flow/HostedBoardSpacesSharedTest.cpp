// The hosted board's spaces on the sample game folder, two boards in one
// run: the spaces of one picture show one kept canvas of its frame while
// they show it unchanged, so a board's entry makes no canvas a space; the
// next board's spaces share again.
#include <gtest/gtest.h>

#include <set>

#include "framework/scene/Image.h"
#include "tests/match3/flow/HostedSampleBoardSupport.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace hostedsample {

TEST_F(HostedSampleBoard, TheSpacesOfOnePictureShareItsCanvasBoardAfterBoard) {
  ASSERT_NO_FATAL_FAILURE(Start());
  static const wchar_t* name = L"Ann";
  PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(name), 0);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const size_t started = Count(kHostEventPlayStarts), gone = Count(kHostEventBoardGone);
    PushUser(kHostUserPlayBoard, 1, round);
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > started; }, 3000)) << trace;
    JewelGame* view = Script()->GetBoardView();
    ASSERT_NE(view, nullptr);
    int spaces = 0, sharing = 0;
    std::set<Canvas*> canvases;
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r) {
        JewelSpace* space = view->GetSpace(c, r);
        Image* image = space ? space->GetImage() : nullptr;
        if (!image || !image->GetCanvas()) continue;
        ++spaces;
        if (!image->SharesFrame()) continue;
        ++sharing;
        canvases.insert(image->GetCanvas());
        EXPECT_FALSE(image->OwnsCanvas()) << c << "," << r;
      }
    EXPECT_EQ(spaces, JewelGame::kColumns * JewelGame::kRows);
    // A space that animated or changed has its own; the rest share a few.
    EXPECT_GT(sharing, spaces * 3 / 4);
    EXPECT_LE(canvases.size(), 6u);
    PushUser(kHostUserAbort, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > gone; }, 3000)) << trace;
  }
}

}  // namespace hostedsample

#endif  // KX_SAMPLE_GAME_DIR
