// How a board ends and what it leaves to the next one, boards played one
// after another in one game: a board whose time ran out, one that ran out of
// moves and one whose race the rival won are each followed by a board that
// starts unfinished and plays (its swaps settle, and running out of moves
// there stops it with "no more moves").  After "no more moves" the
// free-gold button takes no click while the board stands finished.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "match3/board/JewelGame.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/FreeGoldButton.h"
#include "match3/opponents/VersusAI.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace boardends {

using roundtest::RoundFixture;
using S = JewelState;
using L = JewelGameLogic;

using roundtest::CountedRival;

class BoardEnds : public RoundFixture {
 protected:
  JewelGame* View() { return Script()->GetBoardView(); }
  int LastText() {
    const auto& texts = Script()->GetRoundBigTexts();
    return texts.empty() ? -1 : texts.back();
  }
  // Items of five kinds that no swap can line up three of.
  void NoMovesBoard() {
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < 3; ++r) Logic()->SetItem(c, r, 2 + (c + 2 * r) % 5);
  }
  // Level 1's first board set up and its play started, as the round's
  // opening does at "go".
  void PlayNextBoard() {
    Script()->SetGameMode(1);
    SetUpToItems(1, 1);
    ASSERT_NE(View(), nullptr);
    Script()->StartPlay();
  }
  // The board in play plays: a settle with moves left hands the turn to
  // the player, and a board left without moves stops at "no more moves".
  void ExpectTheBoardPlays() {
    EXPECT_FALSE(Logic()->IsRoundOver()) << "the board starts unfinished";
    Step(S::kSettleResolve);
    EXPECT_EQ(next, S::kTurnPoll) << "the deal's board has moves";
    EXPECT_TRUE(View()->IsPlayerMoveAllowed());
    NoMovesBoard();
    Step(S::kSettleResolve);
    EXPECT_EQ(LastText(), JewelScript::kBigNoMoreMoves) << "running out of moves is seen on this board";
    EXPECT_TRUE(Logic()->IsRoundOver());
    EXPECT_FALSE(View()->IsPlayerMoveAllowed());
  }
};

TEST_F(BoardEnds, TheBoardAfterOneThatRanOutOfTimeOrMovesOrLostItsRacePlays) {
  // A board whose time runs out: the board's timed stop finishes it.
  ASSERT_NO_FATAL_FAILURE(PlayNextBoard());
  View()->StopPlay(0);
  ASSERT_TRUE(Logic()->IsRoundOver());
  {
    SCOPED_TRACE("the board after the one that ran out of time");
    ASSERT_NO_FATAL_FAILURE(PlayNextBoard());
    ExpectTheBoardPlays();  // and it ends out of moves
  }
  {
    SCOPED_TRACE("the board after the one that ran out of moves");
    ASSERT_NO_FATAL_FAILURE(PlayNextBoard());
    EXPECT_FALSE(Logic()->IsRoundOver());
    // A versus round whose rival takes more than half the cells.
    Script()->SetGameMode(4);
    Script()->SetRivalName(L"lydia");
    auto rival = std::make_unique<CountedRival>(View());
    rival->player = 5;
    rival->rival = 20;
    Script()->SetVersusRival(std::move(rival));
    Step(S::kTurnPoll);
    ASSERT_TRUE(View()->IsStopped()) << "the rival won the race";
    ASSERT_TRUE(Logic()->IsRoundOver());
    Script()->SetVersusRival(nullptr);
  }
  {
    SCOPED_TRACE("the board after the lost race");
    ASSERT_NO_FATAL_FAILURE(PlayNextBoard());
    ExpectTheBoardPlays();
  }
}

// "No more moves" takes the free-gold button away with the board's moves:
// it shows its disabled face and takes no click until the player answers
// the free-gold offer, and the next board's play gives it back.
TEST_F(BoardEnds, AfterNoMoreMovesTheFreeGoldButtonTakesNoClickWhileTheBoardStandsFinished) {
  ASSERT_NO_FATAL_FAILURE(PlayNextBoard());
  if (!Script()->GetFreeGoldButton()) {
    Script()->SetFreeGoldButton(new FreeGoldButton(Script(), Script()->GetCast(), L"img_btn_special",
                                                   L"img_specialnums", L"img_btn_silver", L"img_silvernums", 114,
                                                   600, 500, FrPoint(20, 8), 78));
  }
  FreeGoldButton* button = Script()->GetFreeGoldButton();
  ASSERT_NE(button, nullptr);
  Script()->SetFreeGoldCharges(3);
  Script()->UpdateFreeGoldButton(false);
  ASSERT_TRUE(Script()->IsFreeGoldButtonUsable()) << "play makes the button usable";
  ASSERT_TRUE(button->GetEnabled());

  NoMovesBoard();
  Step(S::kSettleResolve);
  ASSERT_EQ(LastText(), JewelScript::kBigNoMoreMoves);
  EXPECT_FALSE(Script()->IsFreeGoldButtonUsable());
  EXPECT_FALSE(button->GetEnabled()) << "the button is off while the board is finished";
  // Charges awarded meanwhile (the last match's) do not turn it on again.
  Script()->UpdateFreeGoldButton(false);
  EXPECT_FALSE(button->GetEnabled());

  ASSERT_NO_FATAL_FAILURE(PlayNextBoard());
  EXPECT_TRUE(Script()->IsFreeGoldButtonUsable()) << "the next board's play gives it back";
  button = Script()->GetFreeGoldButton();  // the next board's HUD has its own
  ASSERT_NE(button, nullptr);
  Script()->SetFreeGoldCharges(3);
  Script()->UpdateFreeGoldButton(false);
  EXPECT_TRUE(button->GetEnabled());
}

}  // namespace boardends
