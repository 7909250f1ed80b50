// The board helpers of the HUD that act on the board view: the bonus
// mode's conversion of rationed gold and the versus rival's swap.
#include <gtest/gtest.h>

#include <string>

#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "tests/match3/flow/JewelScriptHudSupport.h"

namespace {

class HudHelpers : public hudtest::HudFixture {};

// 'k' is kind 20 (rationed gold), 'j' kind 19 (free gold).
TEST_F(HudHelpers, BonusModeTurnsEveryRationedGoldIntoFreeGoldInTheModelAndOnTheBoard) {
  Make();
  Sprites({"2k2", "kj2"});
  script->ConvertBonusModeItems();
  int freeGold = 0;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) {
      SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
      JewelItem* item = board->GetItemSprite(c, r);
      ASSERT_NE(item, nullptr);
      EXPECT_NE(item->GetKind(), 20);
      EXPECT_NE(logic->GetItem(c, r), 20);
      EXPECT_EQ(item->GetKind(), logic->GetItem(c, r));
      freeGold += item->GetKind() == 19 ? 1 : 0;
    }
  EXPECT_EQ(freeGold, 3) << "two converted, one free gold already";
}

TEST_F(HudHelpers, WithoutABoardBonusModeChangesNoItem) {
  Make();
  jeweltest::SetBoard(*logic, {"k"});
  script->ConvertBonusModeItems();
  EXPECT_EQ(logic->GetItem(0, 0), 20);
}

TEST_F(HudHelpers, TheRivalsSwapSendsBothItemsThroughTheBoard) {
  Make();
  Sprites({"12"});
  ASSERT_TRUE(script->ExecuteRivalMove(0, 0, 1, 0));
  // Both are on their way to the other's space; the second judges the swap.
  EXPECT_EQ(board->GetSpace(1, 0)->GetMovingCount(), 2);
  EXPECT_FALSE(board->IsPlayerMoveAllowed());
  EXPECT_EQ(marker->GetX(), JewelMarker::kParkedAt) << "the marker goes out of sight";
}

// The rival marked its move as pending when it chose it; its swap keeps the
// mark while the items fly, so the cells that the swap turns count for the
// rival and not for the player.
TEST_F(HudHelpers, TheRivalsSwapKeepsItsMoveMarkedAsTheRivals) {
  Make();
  Sprites({"12"});
  board->SetMovePending(true);
  ASSERT_TRUE(script->ExecuteRivalMove(0, 0, 1, 0));
  ASSERT_EQ(board->GetSpace(1, 0)->GetMovingCount(), 2);
  EXPECT_TRUE(board->IsMovePending());
}

TEST_F(HudHelpers, TheRivalsSwapOfTwoEmptySpacesMovesNothingAndAllowsMovesAgain) {
  Make();
  Sprites({"..1"});
  board->SetMovesAllowed(false);
  EXPECT_TRUE(script->ExecuteRivalMove(0, 0, 1, 0));
  EXPECT_EQ(board->GetSpace(1, 0)->GetMovingCount(), 0);
  EXPECT_TRUE(board->IsPlayerMoveAllowed());
}

TEST_F(HudHelpers, TheRivalsSwapIsRefusedWhileThePlayersMarkerIsOnAThirdSpace) {
  Make();
  Sprites({"123"});
  script->SetMarkerSpace(board->GetSpace(2, 0));
  ASSERT_EQ(marker->GetSpace(), board->GetSpace(2, 0));
  EXPECT_FALSE(script->ExecuteRivalMove(0, 0, 1, 0));
  EXPECT_EQ(board->GetSpace(1, 0)->GetMovingCount(), 0);
  EXPECT_EQ(marker->GetSpace(), board->GetSpace(2, 0));
  // On one of the two spaces it does not hold the swap back.
  script->SetMarkerSpace(board->GetSpace(1, 0));
  EXPECT_TRUE(script->ExecuteRivalMove(0, 0, 1, 0));
  // Without a board or off the board: refused.
  EXPECT_FALSE(script->ExecuteRivalMove(-1, 0, 0, 0));
  script->SetBoardView(nullptr);
  EXPECT_FALSE(script->ExecuteRivalMove(0, 0, 1, 0));
}

}  // namespace
