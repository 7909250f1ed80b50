// The board screen cleared when a board is left (the hosted game's end of a
// board, a room shown after a board): what the next board finds of it, and
// the gold shimmer that sweeps the next board again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/core/Framework.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/EmbeddedJewelScript.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/FreeGoldButton.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace {

using S = JewelState;

class BoardClear : public roundtest::RoundFixture {
 protected:
  // The board set up and its opening text showing, as after state 135.
  void Opening(int level, int round) {
    ASSERT_NO_FATAL_FAILURE(SetUpToItems(level, round));
    Step(S::kRoundOpening);
    ASSERT_NE(Script()->GetShowingBigText(), 0) << "the opening text shows";
  }
};

// A board left while its "ready" (or, after it, its "go") showed: nothing
// of that text stays current, and the next board's "ready" shows at once.
TEST_F(BoardClear, ALeftBoardsOpeningTextDoesNotHoldTheNextBoardsReady) {
  struct Case {
    const char* name;
    bool go;  // "go" already asked for behind "ready"
  } cases[] = {{"ready", false}, {"ready then go", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Opening(1, 1));
    if (c.go) Script()->ShowBigText(JewelScript::kBigGo);
    Script()->ClearBoardSprites();
    EXPECT_EQ(Script()->GetShowingBigText(), 0);
    EXPECT_EQ(Script()->GetWaitingBigText(), 0) << "no text of the left board waits either";
    EXPECT_EQ(Script()->GetShowingBigTextMember(), nullptr);
    EXPECT_EQ(Script()->GetPausedBigTextState(), -1);
    ASSERT_NO_FATAL_FAILURE(Opening(1, 2));
    EXPECT_EQ(Script()->GetShowingBigText(), JewelScript::kBigReady);
    Script()->ClearBoardSprites();
  }
}

// The board's HUD, free-gold button and marker: gone or hidden and parked.
TEST_F(BoardClear, TheHudGoesTheFreeGoldButtonIsDeletedAndTheMarkerParked) {
  Step(S::kRoundSetUp);  // the logo and the marker
  ASSERT_NO_FATAL_FAILURE(Opening(1, 1));
  Script()->ShowBigText(JewelScript::kBigGo);
  if (!Script()->GetFreeGoldButton()) {
    // This round's HUD shows no button: one as a round with free gold has.
    Script()->SetFreeGoldButton(new FreeGoldButton(Script(), Script()->GetCast(), L"img_btn_special",
                                                   L"img_specialnums", L"img_btn_silver", L"img_silvernums", 114,
                                                   600, 500, FrPoint(20, 8), 78));
  }
  ASSERT_NE(Script()->GetMarker(), nullptr);
  Script()->GetMarker()->SetMode(2);
  Script()->GetMarker()->Move(300, 300, true);
  CastMemberButton* menu = Script()->GetMenuButton();
  ASSERT_NE(menu, nullptr);
  menu->Show();
  CastMemberImage* logo = Script()->GetGameLogo();
  if (logo) logo->Show();

  Script()->ClearBoardSprites();

  EXPECT_EQ(Script()->GetFreeGoldButton(), nullptr);
  EXPECT_EQ(Script()->GetSpecialLabel(), nullptr);
  EXPECT_FALSE(menu->IsVisible());
  if (logo) EXPECT_FALSE(logo->IsVisible());
  EXPECT_EQ(Script()->GetBigTextMember(JewelScript::kBigGo), nullptr) << "\"go\" is deleted";
  if (CastMemberImage* ready = Script()->GetBigTextMember(JewelScript::kBigReady)) EXPECT_FALSE(ready->IsVisible());
  EXPECT_EQ(Script()->GetMarker()->GetMode(), 0);
  EXPECT_EQ(Script()->GetMarker()->GetX(), JewelMarker::kParkedAt);
  EXPECT_EQ(Script()->GetMarkerSpace(), nullptr);
  EXPECT_EQ(Logic()->GetLevelNumber(), 0);
}

// The gold shimmer sweeps the next board: its opening clears the sweep and
// finds the board's sprites there, so a shimmer queued on it runs to its end.
TEST_F(BoardClear, TheShimmerSweepsTheBoardAfterAClearedOne) {
  Game()->SetHighDetail(true);
  for (int round : {1, 2}) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(Opening(1, round));
    EXPECT_FALSE(Script()->AreBoardSpritesAbsent());
    EXPECT_FALSE(Script()->IsShimmerSweeping()) << "the opening clears the sweep";
    Script()->ClearShimmerDone();
    Script()->QueueGoldShimmer(JewelScript::kShimmerSetKind);
    ASSERT_TRUE(Script()->IsShimmerSweeping());
    // One cell a frame: the whole grid, then it stops.
    for (int i = 0; i < JewelScript::kGridColumns * JewelScript::kGridRows + 5 && Script()->IsShimmerSweeping(); ++i)
      Script()->DoScript(0);
    EXPECT_FALSE(Script()->IsShimmerSweeping()) << "the sweep went over the board";
    Script()->ClearShimmerDone();
    Script()->QueueGoldShimmer(JewelScript::kShimmerSetKind);
    Script()->ClearBoardSprites();
    EXPECT_FALSE(Script()->IsShimmerSweeping()) << "a cleared board stops its sweep";
    EXPECT_TRUE(Script()->AreBoardSpritesAbsent());
  }
}

// The board-out's falling rows each start the shimmer again, over a
// shimmer that already ran on the board.
TEST_F(BoardClear, TheBoardOutShimmersAfterAShimmerInPlay) {
  Game()->SetHighDetail(true);
  ASSERT_NO_FATAL_FAILURE(Opening(1, 1));
  Script()->ClearShimmerDone();
  Script()->QueueGoldShimmer(JewelScript::kShimmerSetKind);
  for (int i = 0; i < JewelScript::kGridColumns * JewelScript::kGridRows + 5 && Script()->IsShimmerSweeping(); ++i)
    Script()->DoScript(0);
  ASSERT_FALSE(Script()->IsShimmerSweeping());
  ASSERT_TRUE(Script()->IsShimmerDone()) << "the shimmer in play ran";
  Step(S::kBoardOutStart);
  Step(S::kBoardOut);  // no ice, no monkeys: the first row falls
  EXPECT_TRUE(Script()->IsShimmerSweeping()) << "the board-out's shimmer runs";
}

// A finished board, won or lost, leaves with its menu button disabled.
TEST_F(BoardClear, AFinishedBoardDisablesItsMenuButton) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won);
    ASSERT_NO_FATAL_FAILURE(Opening(1, 1));
    CastMemberButton* menu = Script()->GetMenuButton();
    ASSERT_NE(menu, nullptr);
    menu->SetEnabled(true);
    Script()->SetBoardWon(won);
    Step(S::kLeaveFinishedBoard);
    EXPECT_FALSE(menu->GetEnabled());
  }
}

// A completed board and the bonus count's start park the marker: no space
// stays selected (nor hums) behind it.
TEST_F(BoardClear, TheBoardsEndLeavesNoSpaceSelected) {
  Step(S::kRoundSetUp);  // the marker
  for (int state : {S::kSettleResolve, S::kBonusStart}) {
    SCOPED_TRACE(state);
    ASSERT_NO_FATAL_FAILURE(Opening(1, 1));
    JewelSpace* space = Script()->GetBoardView()->GetSpace(0, 0);
    ASSERT_NE(space, nullptr);
    Script()->SetMarkerSpace(space);
    ASSERT_EQ(Script()->GetMarkerSpace(), space);
    if (state == S::kSettleResolve) {
      // Every cell turned: the settle completes the board.
      for (int c = 0; c < JewelGameLogic::kColumns; ++c)
        for (int r = 0; r < JewelGameLogic::kRows; ++r)
          if (Logic()->GetSpace(c, r) == JewelGameLogic::kPlain) Logic()->SetSpace(c, r, JewelGameLogic::kGold);
      ASSERT_EQ(Logic()->CountSpacesLeft(), 0);
    }
    Step(state);
    EXPECT_EQ(Script()->GetMarkerSpace(), nullptr);
    EXPECT_EQ(Script()->GetMarker()->GetX(), JewelMarker::kParkedAt);
  }
}

// Level 1's first board with a goal lock at its bottom-left cell.
class BoardDealtAgain : public roundtest::RoundFixture {
 protected:
  void SetUp() override {
    hostedjewel::HostedJewelFixture::SetUp();
    std::string levels = roundtest::LevelDescription(tournamentRounds);
    const std::string row = "r1row0=3333333333333";
    levels.replace(levels.find(row), row.size(), "r1row0=6333333333333\nr1imgkey_board=img_cells");
    WriteFile("cfg/jewel.cfg", levels);
    // The board's picture and its cell sheet (13 cells by 3 rows).
    Picture("back.bmp", 540, 140);
    Picture("cells.bmp", 13 * 40, 3 * 40);
    WriteFile("cfg/images.cfg", "[images]\nimg_back_1=back.bmp,1,1\nimg_cells=cells.bmp,13,3\n");
    ASSERT_NO_FATAL_FAILURE(StartAndWait());
    Script()->SetAllUnlocked(true);
  }
  int BoardInSounds() const {
    const auto& sounds = Script()->GetRoundSounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::wstring(L"AU_BOARD_IN")));
  }
};

// A board lost and dealt again (the host's next board after a time-out, the
// try-again of the stand-alone game): the board-out's end deletes the
// board's picture member, so the new deal builds its picture again, with
// its overlays on the new board's cells and its opening sound.
TEST_F(BoardDealtAgain, GetsItsPictureOverlaysAndSoundOnEveryDeal) {
  for (int deal = 1; deal <= 2; ++deal) {
    SCOPED_TRACE(deal);
    ASSERT_NO_FATAL_FAILURE(SetUpToItems(1, 1));
    ASSERT_EQ(Logic()->GetSpace(0, 0), JewelGameLogic::kGoalLock);
    JewelGame* board = Script()->GetBoardView();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->GetSpace(0, 0), nullptr);
    EXPECT_NE(board->GetSpace(0, 0)->GetGoalLockOverlay(), nullptr) << "the lock's overlay on this deal's cell";
    EXPECT_EQ(BoardInSounds(), deal) << "the board comes in with its sound";
    EXPECT_NE(Script()->GetBoardImageMember(), nullptr);
    Step(S::kBoardOutEnd);
    EXPECT_EQ(Script()->GetBoardImageMember(), nullptr) << "the board-out's end deletes the picture member";
  }
}

}  // namespace
