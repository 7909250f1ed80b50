// The board's own tips on the hosted game and the sample game folder: with
// the adventure's "Show tips" on, each tip's balloon stands clear of the
// board's cells and of the adventure's side panel and button row; with it
// off (the host's tips command), no tip shows at all.  The placement itself
// is checked on the three sample boards' cell bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/board/JewelGame.h"
#include "match3/board/JewelSpace.h"
#include "match3/flow/PopupHintPlace.h"
#include "match3/rules/JewelGameLogic.h"
#include "tests/match3/flow/HostedSampleBoardSupport.h"

namespace {

// The adventure's own areas round the hosted board: its side panel and its
// row of buttons along the bottom.
const std::vector<PopupHintArea> kHostAreas = {{0, 0, 150, 524}, {0, 544, 800, 56}};

std::string Text(const PopupHintArea& a) {
  return std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(a.w) + "x" + std::to_string(a.h);
}

bool OnScreen(const PopupHintArea& a) { return a.x >= 0 && a.y >= 0 && a.Right() <= 800 && a.Bottom() <= 600; }

// A balloon where each sample board's hinted cells would put it: it ends
// beside the board, clear of the host's areas, and a balloon already clear
// stays where it is.
TEST(PopupHintPlaceTest, ABalloonOnTheBoardGoesBesideItClearOfTheHostsAreas) {
  const int w = 124, h = 168;
  struct Case {
    const char* board;
    PopupHintArea cells;
    int hintX, hintY;  // the hinted cell's corner
  } cases[] = {
      {"the first board, 6 by 4", {262, 202, 248, 168}, 306, 246},
      {"the first board, its top right cell", {262, 202, 248, 168}, 466, 206},
      {"the versus board, 8 by 6", {354, 82, 328, 248}, 376, 363},
      {"the versus board, its bottom left cell", {354, 82, 328, 248}, 358, 286},
      {"the big board, 13 by 11", {146, 30, 528, 448}, 390, 234},
      {"the big board, its bottom right cell", {146, 30, 528, 448}, 630, 434},
  };
  for (const Case& c : cases) {
    const PopupHintArea wanted{c.hintX - 25, c.hintY - 140, w, h};
    const PopupHintArea at = PlacePopupHint(wanted, c.cells, kHostAreas, 800, 600);
    EXPECT_TRUE(OnScreen(at)) << c.board << ": " << Text(at);
    EXPECT_FALSE(at.Overlaps(c.cells)) << c.board << ": " << Text(at) << " on the cells " << Text(c.cells);
    for (const PopupHintArea& host : kHostAreas)
      EXPECT_FALSE(at.Overlaps(host)) << c.board << ": " << Text(at) << " on the host's " << Text(host);
    EXPECT_EQ(at.w, w);
    EXPECT_EQ(at.h, h);
  }
  const PopupHintArea clear{520, 200, w, h};
  const PopupHintArea kept = PlacePopupHint(clear, {262, 202, 248, 168}, kHostAreas, 800, 600);
  EXPECT_EQ(Text(kept), Text(clear)) << "a clear balloon stays where its point put it";
}

// With no clear spot at all, the one that covers the least.
TEST(PopupHintPlaceTest, AScreenWithoutAClearSpotGetsTheLeastCovered) {
  const PopupHintArea board{0, 0, 800, 560};
  const PopupHintArea at = PlacePopupHint({300, 200, 100, 100}, board, {}, 800, 600);
  EXPECT_EQ(at.y, 500) << "as low as the screen lets it: 60 of its rows on the board";
  EXPECT_TRUE(OnScreen(at));
}

}  // namespace

#ifdef KX_SAMPLE_GAME_DIR

namespace hostedsample {

class HostedBoardTips : public HostedSampleBoard {
 protected:
  // The board's cells' bounds on the screen.
  PopupHintArea Cells() {
    JewelGame* view = Script()->GetBoardView();
    JewelGameLogic* logic = Script()->GetLogic();
    int left = 800, top = 600, right = 0, bottom = 0;
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r) {
        JewelSpace* s = view->GetSpace(c, r);
        if (!s || logic->GetItem(c, r) == JewelGameLogic::kNoCell) continue;
        left = std::min(left, s->GetX()), top = std::min(top, s->GetY());
        right = std::max(right, s->GetX() + s->GetW()), bottom = std::max(bottom, s->GetY() + s->GetH());
      }
    return {left, top, right - left, bottom - top};
  }
  // One swap that makes a run, dragged, and the board's settling after it
  // (the first settling brings the tip on matches).
  void OneMove() {
    int c1, r1, c2, r2;
    JewelGame* view = Script()->GetBoardView();
    ASSERT_TRUE(RunUntil([&] { return State() == JewelState::kTurnPoll && view->IsPlayerMoveAllowed(); }, 500, 20))
        << trace;
    RunUntil([] { return false; }, 10, 40);
    ASSERT_TRUE(FindSwap(c1, r1, c2, r2));
    Drag(c1, r1, c2, r2);
    if (State() == JewelState::kTurnPoll && view->IsPlayerMoveAllowed()) {
      // Nothing taken: a click off the board first, as a player's.
      PushMouse(SDL_MOUSEBUTTONDOWN, 40, 560);
      PushMouse(SDL_MOUSEBUTTONUP, 40, 560);
      RunUntil([] { return false; }, 20, 40);
      Drag(c1, r1, c2, r2);
    }
    ASSERT_FALSE(State() == JewelState::kTurnPoll && view->IsPlayerMoveAllowed()) << "no swap taken: " << trace;
    RunUntil([] { return false; }, 300, 20);
  }
};

TEST_F(HostedBoardTips, WithTipsOnEachTipStandsClearOfTheBoardAndTheHostsAreas) {
  ASSERT_NO_FATAL_FAILURE(StartAndPlay(1, 1));
  // The idle move tip, then the tip of the first match.
  RunUntil([&] { return !hintsClosed.empty(); }, 1200, 20);
  ASSERT_NO_FATAL_FAILURE(OneMove());
  ASSERT_GE(hintAreas.size(), 2u) << "the tutorial board's tips showed; states " << trace;
  const PopupHintArea cells = Cells();
  for (const HintArea& seen : hintAreas) {
    const PopupHintArea at{seen.x, seen.y, seen.w, seen.h};
    EXPECT_GT(at.w, 0) << seen.hint;
    EXPECT_TRUE(OnScreen(at)) << "tip " << seen.hint << " at " << Text(at);
    EXPECT_FALSE(at.Overlaps(cells)) << "tip " << seen.hint << " at " << Text(at) << " covers cells " << Text(cells);
    for (const PopupHintArea& host : kHostAreas)
      EXPECT_FALSE(at.Overlaps(host)) << "tip " << seen.hint << " at " << Text(at) << " on the host's " << Text(host);
  }
}

TEST_F(HostedBoardTips, WithTipsOffNoTipShows) {
  ASSERT_NO_FATAL_FAILURE(Start());
  PushUser(kHostUserShowTips, 0, 0);
  PushUser(kHostUserPlayBoard, 1, 1);
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > 0; }, 3000)) << "states: " << trace;
  bool opened = false;
  RunUntil([&] { return (opened = opened || Script()->GetOpenPopupHint() != 0); }, 1200, 20);
  ASSERT_NO_FATAL_FAILURE(OneMove());
  RunUntil([&] { return (opened = opened || Script()->GetOpenPopupHint() != 0); }, 200, 20);
  EXPECT_FALSE(opened) << "a tip showed: " << trace;
  EXPECT_TRUE(hintsClosed.empty()) << trace;
}

}  // namespace hostedsample

#endif  // KX_SAMPLE_GAME_DIR
