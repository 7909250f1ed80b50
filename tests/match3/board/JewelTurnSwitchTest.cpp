// The turn of a versus board after the player's swap: only a swap that
// matched hands the turn to the rival; one that flies back, or moves an
// item into an empty cell without a match, leaves it with the player.
#include <gtest/gtest.h>

#include "match3/opponents/VersusAI.h"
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

// A versus board with its rival: the board's reports of turned cells and
// free-gold matches reach the rival as the script forwards them.
class RivalTurnTest : public SpriteFixture {
 protected:
  void Versus(const Board& items) {
    Build(items);
    rig.logic->SetListener(board.get());
    host.gameMode = JewelBoardHost::kGameModeVersus;
    host.versusRival = true;
    host.resolving = false;
    host.cursor = JewelBoardHost::kCursorNormal;
    board->SetVersusMode(true);
  }
  void Listen(VersusAI& rival) {
    host.rivalSpaceTurned = [&rival](int col, int row, int item, int points, bool hold) {
      rival.OnSpaceTurned(col, row, item, points, hold);
    };
    host.rivalFreeGoldHook = [&rival] { rival.OnSpecialResolved(); };
  }
  // The rival's turn: it thinks, picks its move and swaps as the script has
  // it swap (the second cell judges); the items land and are judged.
  void RivalTurn(VersusAI& rival) {
    if (!board->IsOpponentsTurn()) board->SwitchTurn();
    board->SetMovesAllowed(true);
    ASSERT_TRUE(board->IsOpponentMoveAllowed());
    ASSERT_FALSE(rival.ChooseMove());  // the first call starts the thinking time
    host.clock += 2500;
    ASSERT_TRUE(rival.ChooseMove());
    const FrPoint a = rival.GetFirstCell(), b = rival.GetSecondCell();
    board->SetMovesAllowed(false);
    host.SetMarkerSpace(S(a.x, a.y));
    S(b.x, b.y)->StartRivalSwap(S(a.x, a.y));
    ASSERT_GT(S(b.x, b.y)->GetMovingCount(), 0);
    Run(300);
  }
  void TearDown() override {
    host.rivalSpaceTurned = nullptr;
    host.rivalFreeGoldHook = nullptr;
    SpriteFixture::TearDown();
  }
};

// A rival's turn and then the player's, on one versus board: the gold the
// rival's own swap turns is the rival's, and what the player's next action
// turns (a swap by click or drag, or the wand on an item) is the player's.
TEST_F(RivalTurnTest, TheRivalsSwapCountsForTheRivalAndThePlayersNextMoveForThePlayer) {
  struct Case {
    const char* name;
    bool wand, drag;
    int playerCells;
  } cases[] = {
      {"a swap by click", false, false, 3},
      {"a swap by drag", false, true, 3},
      {"the wand on an item", true, false, 1},
  };
  for (const Case& c : cases) {
    Versus({"2232"});
    VersusAI rival(&host, board.get());
    Listen(rival);
    RivalTurn(rival);  // three gold cells
    EXPECT_EQ(rival.GetRivalGoldCount(), 3) << c.name;
    EXPECT_EQ(rival.GetPlayerGoldCount(), 0) << c.name;
    ASSERT_FALSE(board->IsOpponentsTurn()) << c.name;  // the match gave the turn back
    Run(1500);

    // The player's turn on a fresh row.
    Build({"5565"});
    rig.logic->SetListener(board.get());
    host.resolving = false;
    board->SetMovesAllowed(true);
    ASSERT_TRUE(board->IsPlayerMoveAllowed()) << c.name;
    if (c.wand) {
      host.cursor = JewelBoardHost::kCursorWand;
      Click(0, 0);
    } else if (c.drag) {
      Click(3, 0);  // pressed: the marked space
      S(3, 0)->OnMouseExit(S(2, 0)->GetX() + 5, S(2, 0)->GetY() + 5);
      Run(300);
    } else {
      Click(3, 0);
      Click(2, 0);
      Run(300);
    }
    EXPECT_EQ(rival.GetPlayerGoldCount(), c.playerCells) << c.name;
    EXPECT_EQ(rival.GetRivalGoldCount(), 3) << c.name;
    Run(1500);
    host.rivalSpaceTurned = nullptr;
    host.rivalFreeGoldHook = nullptr;
    board->SetVersusMode(false);
    board->SwitchTurn();
    board->SetMovePending(false);
  }
}

// Free gold matched by the rival's own swap earns the rival a charge; the
// same match made by the player earns it none.
TEST_F(RivalTurnTest, OnlyTheRivalsOwnFreeGoldMatchEarnsItACharge) {
  Versus({"jj2j"});
  VersusAI rival(&host, board.get());
  Listen(rival);
  RivalTurn(rival);
  EXPECT_EQ(host.rivalFreeGold, 1) << "the board reported the free-gold match";
  EXPECT_EQ(rival.GetCharges(), 1);
  Run(1500);

  Build({"jj2j"});
  rig.logic->SetListener(board.get());
  host.resolving = false;
  board->SetMovesAllowed(true);
  ASSERT_TRUE(board->IsPlayerMoveAllowed());
  Click(3, 0);
  Click(2, 0);
  Run(300);
  EXPECT_EQ(host.rivalFreeGold, 2);
  EXPECT_EQ(rival.GetCharges(), 1);
  Run(1500);
}

// The points of the rival's own matches are the rival's: the coins the
// board reports for them are none (it still reports after each score
// change), while the player's next swap reports its points in full.
TEST_F(RivalTurnTest, TheRivalsMatchesReportNoCoinsAndThePlayersReportTheirPoints) {
  auto coinsSince = [this](size_t from, int& reports) {
    int total = 0;
    reports = 0;
    for (size_t i = from; i < host.events.size(); ++i)
      if (host.events[i] == kHostEventCoins) {
        total += host.eventPoints[i].first;
        ++reports;
      }
    return total;
  };
  Versus({"2232"});
  VersusAI rival(&host, board.get());
  Listen(rival);
  const int scoreBefore = rig.logic->GetScore();
  size_t from = host.events.size();
  RivalTurn(rival);
  Run(1500);
  int reports = 0;
  EXPECT_EQ(coinsSince(from, reports), 0) << "the rival's match paid the player";
  EXPECT_GT(reports, 0) << "the board reports after every score change";
  ASSERT_GT(rig.logic->GetScore(), scoreBefore) << "the rival's match scored on the board";

  Build({"5565"});
  rig.logic->SetListener(board.get());
  host.resolving = false;
  board->SetMovesAllowed(true);
  ASSERT_TRUE(board->IsPlayerMoveAllowed());
  const int playerScoreBefore = rig.logic->GetScore();
  from = host.events.size();
  Click(3, 0);
  Click(2, 0);
  Run(1800);
  EXPECT_GT(rig.logic->GetScore(), playerScoreBefore);
  EXPECT_EQ(coinsSince(from, reports), rig.logic->GetScore() - playerScoreBefore) << "the player's own match";
  board->SetVersusMode(false);
  board->SwitchTurn();
  board->SetMovePending(false);
}

}  // namespace
}  // namespace jeweltest
