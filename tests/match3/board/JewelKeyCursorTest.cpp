// The board's keys: the ring the arrows walk over the cells (past the
// positions without one, stopping at the edge), Return and Space pressing
// the cell under it as a click does, an arrow swapping a picked jewel with
// its neighbour, Escape dropping the pick, the keys left alone while the
// board is out of play, the mouse taking over, and the hosted wand.
#include <gtest/gtest.h>

#include "match3/board/JewelKeyCursor.h"
#include "tests/match3/board/JewelSpriteRig.h"

namespace jeweltest {
namespace {

class KeyCursorTest : public SpriteFixture {
 protected:
  // A key 20 ms after the last (closer presses are swallowed by the
  // cells' repeat guard).
  bool Key(SDLKey key, SDLMod mod = KMOD_NONE) {
    host.clock += 20;
    return board->KeyDown(key, mod, 0, false);
  }
  CastMember* Ring() {
    for (CastMember* m : cast->GetCastMembers())
      if (m->GetName() == L"Key Cursor") return m;
    return nullptr;
  }
  // The cell the shown ring stands round, as (column, row); (-1, -1) when
  // it is not shown.
  std::pair<int, int> RingCell() {
    CastMember* ring = Ring();
    if (!ring || !ring->IsVisible()) return {-1, -1};
    const int x = ring->GetX() + JewelKeyCursor::kRingMargin, y = ring->GetY() + JewelKeyCursor::kRingMargin;
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r)
        if (S(c, r) && S(c, r)->GetX() == x && S(c, r)->GetY() == y) return {c, r};
    return {-2, -2};
  }
};

using Cell = std::pair<int, int>;

// Rows top first: row 2 "234", row 1 "3#2" (no cell in its middle), row 0
// "423".  The first key shows the ring on the cell nearest the middle
// (the middle has none: the first of its neighbours, reading from the top).
TEST_F(KeyCursorTest, TheArrowsWalkTheRingOverTheCellsPastAbsentOnesToTheEdge) {
  Build({"234", "3#2", "423"});
  EXPECT_EQ(RingCell(), Cell(-1, -1));
  EXPECT_TRUE(Key(SDLK_RIGHT));
  EXPECT_EQ(RingCell(), Cell(1, 2)) << "the first key shows the ring and moves nothing";
  struct Step {
    SDLKey key;
    Cell at;
  } steps[] = {
      {SDLK_DOWN, {1, 0}},   // past the absent middle
      {SDLK_DOWN, {1, 0}},   // the bottom edge: it stays
      {SDLK_LEFT, {0, 0}},
      {SDLK_LEFT, {0, 0}},   // the left edge
      {SDLK_UP, {0, 1}},
      {SDLK_RIGHT, {2, 1}},  // past the absent middle
      {SDLK_UP, {2, 2}},
      {SDLK_UP, {2, 2}},     // the top edge
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(Key(s.key));
    EXPECT_EQ(RingCell(), s.at) << s.key;
  }
  EXPECT_TRUE(host.sounds.empty()) << "walking plays nothing and picks nothing";
  EXPECT_EQ(host.markerSpace, nullptr);
}

TEST_F(KeyCursorTest, ReturnPicksAndAnArrowSwapsThePickedJewelWithItsNeighbourAsAClickDoes) {
  Build({"2332"});
  Key(SDLK_RIGHT);  // shown on (1, 0), the first of the two middle cells
  ASSERT_EQ(RingCell(), Cell(1, 0));
  Key(SDLK_LEFT);
  ASSERT_EQ(RingCell(), Cell(0, 0));
  EXPECT_TRUE(Key(SDLK_RETURN));
  EXPECT_EQ(host.markerSpace, S(0, 0));
  EXPECT_EQ(marker->GetMode(), JewelGame::kMarkerMouse);
  EXPECT_EQ(host.Count(L"AU_GEMCLICK"), 1u);
  JewelItem* picked = I(0, 0);
  JewelItem* partner = I(1, 0);
  EXPECT_TRUE(Key(SDLK_RIGHT));
  // The swap a click on the neighbour starts: both jewels fly, the moves
  // wait, the marker parks, the click's sound.
  EXPECT_TRUE(picked->IsMoving());
  EXPECT_TRUE(partner->IsMoving());
  EXPECT_FALSE(board->IsPlayerMoveAllowed());
  EXPECT_EQ(marker->GetMode(), JewelGame::kMarkerParked);
  EXPECT_EQ(host.Count(L"AU_GEMCLICK"), 2u);
  EXPECT_EQ(RingCell(), Cell(1, 0)) << "the ring follows the picked jewel";
}

TEST_F(KeyCursorTest, SpaceAndKeypadEnterPressToo) {
  Build({"2332"});
  Key(SDLK_RIGHT);
  for (SDLKey key : {SDLK_SPACE, SDLK_KP_ENTER}) {
    host.markerSpace = nullptr;
    marker->SetMode(JewelGame::kMarkerParked);
    EXPECT_TRUE(Key(key));
    EXPECT_EQ(host.markerSpace, S(1, 0)) << key;
  }
}

// Return on the neighbour of a pick swaps them, as a click there does; the
// pick here is the mouse's, the ring beside it.
TEST_F(KeyCursorTest, ReturnOnTheNeighbourOfThePickSwapsThem) {
  Build({"2323"});
  Key(SDLK_RIGHT);
  Key(SDLK_RIGHT);
  ASSERT_EQ(RingCell(), Cell(2, 0));
  Click(1, 0);
  ASSERT_EQ(host.markerSpace, S(1, 0));
  JewelItem* picked = I(1, 0);
  JewelItem* partner = I(2, 0);
  EXPECT_TRUE(Key(SDLK_RETURN));
  EXPECT_TRUE(picked->IsMoving());
  EXPECT_TRUE(partner->IsMoving());
  EXPECT_EQ(host.Count(L"AU_GEMCLICK"), 2u);
}

TEST_F(KeyCursorTest, EscapeDropsAPickAndIsLeftAloneWithoutOne) {
  Build({"2332"});
  Key(SDLK_RIGHT);
  EXPECT_FALSE(Key(SDLK_ESCAPE)) << "nothing picked: Escape is not the board's";
  Key(SDLK_RETURN);
  ASSERT_EQ(host.markerSpace, S(1, 0));
  host.sounds.clear();
  EXPECT_TRUE(Key(SDLK_ESCAPE));
  EXPECT_EQ(host.markerSpace, nullptr);
  EXPECT_EQ(marker->GetMode(), JewelGame::kMarkerParked);
  EXPECT_EQ(host.Count(L"AU_GEMCLICK"), 1u) << "the sound of a pick dropped by a click";
  EXPECT_EQ(RingCell(), Cell(1, 0)) << "the ring stays";
}

TEST_F(KeyCursorTest, KeysAreNotTheBoardsWhileItIsOutOfPlay) {
  Build({"2332"});
  struct Case {
    const char* what;
    bool inPlay, dimmed, stopping, stopped;
  } cases[] = {
      {"not in play", false, false, false, false},
      {"paused", true, true, false, false},
      {"stopping", true, false, true, false},
      {"stopped", true, false, false, true},
  };
  for (const Case& c : cases) {
    host.inPlay = true, host.dimmed = false;
    board->SetStopping(false), board->SetStopped(false);
    Key(SDLK_RIGHT);
    ASSERT_NE(RingCell(), Cell(-1, -1)) << c.what;
    host.inPlay = c.inPlay, host.dimmed = c.dimmed;
    board->SetStopping(c.stopping), board->SetStopped(c.stopped);
    board->RefreshKeyCursor();
    EXPECT_EQ(RingCell(), Cell(-1, -1)) << c.what << ": the frame hides the ring";
    EXPECT_FALSE(Key(SDLK_RETURN)) << c.what;
    EXPECT_FALSE(Key(SDLK_LEFT)) << c.what;
    EXPECT_EQ(host.markerSpace, nullptr) << c.what;
  }
  // Keys with Ctrl or Alt and other keys are never the board's.
  host.inPlay = true, host.dimmed = false;
  board->SetStopping(false), board->SetStopped(false);
  EXPECT_FALSE(Key(SDLK_RIGHT, KMOD_LCTRL));
  EXPECT_FALSE(Key(SDLK_RETURN, KMOD_LALT));
  EXPECT_FALSE(Key(SDLK_TAB));
  EXPECT_FALSE(Key(SDLK_a));
}

TEST_F(KeyCursorTest, TheMouseHidesTheRingAndTheNextKeyShowsItWhereItWas) {
  Build({"2332"});
  Key(SDLK_RIGHT);
  Key(SDLK_RIGHT);
  ASSERT_EQ(RingCell(), Cell(2, 0));
  board->MouseMove(10, 10, false);
  EXPECT_EQ(RingCell(), Cell(-1, -1));
  EXPECT_TRUE(Key(SDLK_LEFT));
  EXPECT_EQ(RingCell(), Cell(2, 0)) << "shown again, not moved";
}

// The hosted wand: the press is the host's free gold at the cell's middle,
// and the cell's own click does not run.
TEST_F(KeyCursorTest, TheHostsWandTakesThePressAtTheCellsMiddle) {
  Build({"2332"});
  host.takesKeyFreeGold = true;
  Key(SDLK_RIGHT);
  Key(SDLK_RETURN);
  ASSERT_EQ(host.keyFreeGold.size(), 1u);
  EXPECT_EQ(host.keyFreeGold[0], std::make_pair(S(1, 0)->GetX() + 20, S(1, 0)->GetY() + 20));
  EXPECT_EQ(host.markerSpace, nullptr);
  EXPECT_TRUE(host.sounds.empty());
}

// The ring leaves the cast with the board.
TEST_F(KeyCursorTest, TheRingGoesWithTheBoard) {
  Build({"2332"});
  Key(SDLK_RIGHT);
  ASSERT_NE(Ring(), nullptr);
  board.reset();
  Run(10);
  EXPECT_EQ(Ring(), nullptr);
}

}  // namespace
}  // namespace jeweltest
