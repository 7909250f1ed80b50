// The turn of a versus board after the player's swap: only a swap that
// matched hands the turn to the rival; one that flies back, or moves an
// item into an empty cell without a match, leaves it with the player.
#include <gtest/gtest.h>

#include "tests/match3/board/JewelSpriteRig.h"

namespace jeweltest {
namespace {

using TurnSwitchTest = SpriteFixture;

TEST_F(TurnSwitchTest, OnlyAMatchingSwapPassesTheTurnToTheRival) {
  struct Case {
    const char* name;
    Board items;
    int marked, clicked;  // columns of row 0
    bool fliesBack, rivalsTurn;
  } cases[] = {
      {"no match: the items fly back", {"2354"}, 0, 1, true, false},
      {"into an empty cell without a match", {"23.5"}, 1, 2, false, false},
      {"a match of three", {"2232"}, 3, 2, false, true},
  };
  for (const Case& c : cases) {
    Build(c.items);
    board->SetVersusMode(true);
    ASSERT_FALSE(board->IsOpponentsTurn()) << c.name;
    board->SetMovesAllowed(true);
    const int reactions = host.reactions;
    Click(c.marked, 0);
    ASSERT_EQ(host.markerSpace, S(c.marked, 0)) << c.name;
    Click(c.clicked, 0);
    ASSERT_TRUE(S(c.clicked, 0)->GetMovingCount() > 0) << c.name;  // the swap is under way
    Run(300);  // arrives and is judged; a refused one flies home
    EXPECT_EQ(board->IsOpponentsTurn(), c.rivalsTurn) << c.name;
    EXPECT_EQ(host.reactions - reactions, c.rivalsTurn ? 1 : 0) << c.name;
    if (c.fliesBack) {
      Run(300);
      // The board opens for the player again, not for the rival.
      EXPECT_TRUE(board->IsPlayerMoveAllowed()) << c.name;
      EXPECT_FALSE(board->IsOpponentMoveAllowed()) << c.name;
    }
    host.resolving = false;
    board->SetVersusMode(false);
    board->SwitchTurn();  // clears the turn outside versus mode
  }
}

}  // namespace
}  // namespace jeweltest
