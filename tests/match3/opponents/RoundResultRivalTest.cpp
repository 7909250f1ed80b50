// The result of a versus round whose board is completed: the player wins
// it only when the rival is not ahead in cells.  A rival that completes the
// board with more cells leaves the round lost: no quest progress, no win
// flag, and the host told the other outcome.
#include <gtest/gtest.h>

#include <memory>

#include "match3/board/JewelGame.h"
#include "match3/opponents/VersusAI.h"
#include "match3/flow/JewelStates.h"
#include "host/FrameworkGameAbi.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace {

using roundtest::RoundFixture;
using S = JewelState;
using L = JewelGameLogic;

class RoundResultRival : public RoundFixture {
 protected:
  JewelGame* View() { return Script()->GetBoardView(); }
  // A versus rival with `player` and `rival` cells turned by each side.
  void RivalWithCells(int player, int rival) {
    Script()->SetVersusRival(std::make_unique<VersusAI>(Script()->GetBoardHost(), View()));
    for (int i = 0; i < rival + player; ++i) {
      View()->SetMovePending(i < rival);
      View()->OnSpaceTurned(i % L::kColumns, i / L::kColumns, 2, 0, false);
    }
    View()->SetMovePending(false);
  }
  void TurnAllGold() {
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < L::kRows; ++r)
        if (Logic()->GetSpace(c, r) != L::kNoCell) Logic()->SetSpace(c, r, L::kGold);
  }
};

TEST_F(RoundResultRival, ACompletedVersusBoardIsWonOnlyWhenTheRivalIsNotAhead) {
  struct Case {
    const char* name;
    int player, rival;
    bool won;
  } cases[] = {
      {"the rival ahead completes it", 9, 12, false},
      {"a tie", 10, 10, true},
      {"the player ahead", 12, 9, true},
  };
  for (const Case& k : cases) {
    UsePlayerFile("");
    Script()->SetAllUnlocked(true);
    SetUpToItems(1, 1);
    // Progress is stored as in the stand-alone game (a hosted board opens
    // everything and stores none).
    Script()->SetAllUnlocked(false);
    Script()->SetGameMode(4);
    Script()->SetRivalName(L"lydia");
    RivalWithCells(k.player, k.rival);
    Script()->SetRoundInProgress(true);
    TurnAllGold();
    Step(S::kSettleResolve);  // the board is complete: the outcome shows
    Events().clear();
    Step(S::kRoundEnded);
    EXPECT_EQ(Script()->IsBoardWon(), k.won) << k.name;
    EXPECT_EQ(Count(kHostEventFirstOutcome), k.won ? 1 : 0) << k.name;
    EXPECT_EQ(Count(kHostEventSecondOutcome), k.won ? 0 : 1) << k.name;
    EXPECT_EQ(Script()->GetQuestProgress(1, 1, 1) > 0, k.won) << k.name;
    EXPECT_EQ(next, S::kBoardOutStart) << k.name;
  }
}

}  // namespace
