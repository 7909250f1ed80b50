// The cell sprites: the click's steps, swaps judged through the model, the
// drag's target, allowed moves, the pad's repeat guard and the sparkle walk.
#include <gtest/gtest.h>

#include "match3/board/MonkeyTrap.h"
#include "tests/match3/board/JewelSpriteRig.h"

namespace jeweltest {
namespace {

using SpaceTest = SpriteFixture;

TEST_F(SpaceTest, ClicksSelectDeselectAndMoveTheSelection) {
  Build({"2334"});
  struct Case {
    int column;
    const wchar_t* sound;
    JewelSpace* markedAfter;
  };
  Click(1, 0);
  EXPECT_EQ(host.markerSpace, S(1, 0));
  EXPECT_EQ(marker->GetMode(), JewelGame::kMarkerMouse);
  EXPECT_EQ(host.Count(L"AU_GEMCLICK"), 1u);
  Click(2, 0);  // the same kind beside it: the selection moves
  EXPECT_EQ(host.markerSpace, S(2, 0));
  EXPECT_EQ(I(1, 0)->IsMoving(), false);
  Click(2, 0);  // again: deselected
  EXPECT_EQ(host.markerSpace, nullptr);
  EXPECT_EQ(marker->GetMode(), JewelGame::kMarkerParked);
  EXPECT_EQ(host.Count(L"AU_GEMCLICK"), 3u);
}

TEST_F(SpaceTest, RivalTurnCursorAsksForTheRivalsHint) {
  Build({"23"});
  board->SetMovesAllowed(false);
  struct Case {
    const wchar_t* rival;
    std::vector<int> hints;
  } cases[] = {{L"lydia", {6}}, {L"talia", {7}}, {L"other", {}}};
  host.cursor = JewelBoardHost::kCursorRivalTurn;
  for (const Case& c : cases) {
    host.hints.clear();
    host.rival = c.rival;
    Click(0, 0);
    EXPECT_EQ(host.hints, c.hints) << c.rival;
  }
  EXPECT_EQ(host.Count(L"AU_NOT_YOUR_TURN"), 3u);
  host.cursor = JewelBoardHost::kCursorNormal;
  Click(0, 0);
  EXPECT_EQ(host.Count(L"AU_NOT_YOUR_TURN"), 3u);
  EXPECT_EQ(host.markerSpace, nullptr);
}

TEST_F(SpaceTest, AMatchingSwapIsCommitted) {
  Build({"4564", "3233"});  // row 1 "4564", row 0 "3233"
  Click(0, 0);
  Click(1, 0);  // 3 <-> 2: row 0 becomes 2 3 3 3
  JewelItem* moved = I(0, 0);
  EXPECT_TRUE(moved->IsMoving());
  EXPECT_FALSE(board->IsPlayerMoveAllowed());
  Run(230);  // the swap lands; the removals have started, none has ended
  EXPECT_EQ(host.Count(L"AU_MATCH"), 1u);
  // The swapped item landed on (1, 0) and, matched, left the grid for its
  // removal animation with the two beside it.
  EXPECT_EQ(moved->GetSpace(), S(1, 0));
  EXPECT_EQ(board->GetItemSprite(1, 0), nullptr);
  EXPECT_EQ(board->GetRemovalsStarted(), 3);
  EXPECT_TRUE(host.resolving);
  EXPECT_EQ(host.ticks, 1);
}

TEST_F(SpaceTest, AMismatchFliesBack) {
  Build({"4564", "3233"});
  Click(0, 1);
  Click(1, 1);  // 4 <-> 5: no match
  Run(230);
  EXPECT_EQ(host.Count(L"AU_MISMATCH"), 1u);
  EXPECT_TRUE(S(1, 1)->IsSwappingBack());
  Run(230);
  EXPECT_FALSE(S(1, 1)->IsSwappingBack());
  EXPECT_TRUE(board->IsPlayerMoveAllowed());
  EXPECT_EQ(I(0, 1)->GetX(), S(0, 1)->GetX());
}

TEST_F(SpaceTest, HintEightReplacesTheMismatchSound) {
  Build({"45"});
  host.hint8 = true;
  Click(0, 0);
  Click(1, 0);
  Run(230);
  EXPECT_EQ(host.Count(L"AU_MISMATCH"), 0u);
  EXPECT_EQ(host.hints, std::vector<int>{8});
}

TEST_F(SpaceTest, UnmatchableItemsFlyBackSlowly) {
  Build({"s4"});  // 28 unmatchable beside a 4
  Click(1, 0);
  Click(0, 0);
  Run(230);
  EXPECT_EQ(host.Count(L"AU_UNMATCHABLE_FLY_BACK"), 1u);
  JewelItem* four = I(1, 0);
  Run(300);
  EXPECT_TRUE(four->IsMoving());  // 500 ms back, not 220
  Run(300);
  EXPECT_FALSE(four->IsMoving());
}

TEST_F(SpaceTest, ATopRowDragOntoItselfDoesNothing) {
  Build({"2", "3", "4", "5", "6", "2", "3", "4", "5", "6", "2"});
  // row 10 is the top row: the target would be row 11, outside the grid
  host.markerSpace = S(0, 10);
  S(0, 10)->OnMouseExit(S(0, 10)->GetX() + 5, S(0, 10)->GetY() + 5);
  EXPECT_TRUE(board->IsPlayerMoveAllowed());
  EXPECT_EQ(S(0, 10)->GetMovingCount() + S(0, 9)->GetMovingCount(), 0);
}

TEST_F(SpaceTest, PadPressesWithinTenMillisecondsAreSwallowed) {
  Build({"234", "345"});
  host.markerSpace = S(0, 0);
  host.clock = 2000;
  EXPECT_TRUE(S(0, 0)->OnJoystickButtonDown(0, 0, JewelGameLogic::kRight));
  EXPECT_EQ(host.markerSpace, S(1, 0));
  host.clock = 2009;  // 9 ms later: swallowed
  EXPECT_TRUE(S(1, 0)->OnJoystickButtonDown(0, 0, JewelGameLogic::kRight));
  EXPECT_EQ(host.markerSpace, S(1, 0));
  host.clock = 2011;
  EXPECT_TRUE(S(1, 0)->OnJoystickButtonDown(0, 0, JewelGameLogic::kUp));
  EXPECT_EQ(host.markerSpace, S(1, 1));
}

int Record(int c, int r, void* context) {
  static_cast<std::vector<std::pair<int, int>>*>(context)->emplace_back(c, r);
  return 0;
}

TEST(SparkleWalkTest, EachDrawStartsWhereTheTableSaysAndWalksTheFirstRingClockwise) {
  // Around (5, 5): the first ring's eight cells from the draw's start cell.
  const std::vector<std::pair<int, int>> ring = {{4, 4}, {4, 5}, {4, 6}, {5, 6}, {6, 6}, {6, 5}, {6, 4}, {5, 4}};
  const std::pair<int, int> starts[8] = {{4, 4}, {5, 4}, {6, 4}, {4, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}};
  for (int draw = 1; draw <= 8; ++draw) {
    std::vector<std::pair<int, int>> seen;
    JewelSpace::SparkleWalk(5, 5, draw, 13, 11, Record, &seen);
    ASSERT_GE(seen.size(), 8u) << draw;
    EXPECT_EQ(seen[0], starts[draw - 1]) << draw;
    std::vector<std::pair<int, int>> first(seen.begin(), seen.begin() + 8);
    std::sort(first.begin(), first.end());
    std::vector<std::pair<int, int>> expect = ring;
    std::sort(expect.begin(), expect.end());
    EXPECT_EQ(first, expect) << draw;
    EXPECT_LE(seen.size(), size_t(13 * 11)) << draw;
  }
}

}  // namespace
}  // namespace jeweltest
