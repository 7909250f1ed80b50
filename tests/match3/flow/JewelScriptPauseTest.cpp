// The game's pause behind a dim on the engine's clock: a dialog's pause, a
// focus loss on top of it and back, the box closed, the room change that
// postpones a focus loss and drops a dialog's pause, the tournament board
// that never pauses, the menu resources the dim waits for, the deactivated
// window and the title screens' engine pause.
#include "match3/flow/JewelScript.h"

#include "framework/core/ConfigFile.h"
#include "framework/scene/CastMemberImage.h"
#include "tests/match3/flow/JewelScriptPauseSupport.h"

namespace {

using pausetest::kDimAlpha;
using pausetest::kFadeTime;

constexpr int kQuestBoard = 8;
constexpr int kTournamentBoard = 9;
constexpr int kEntryway = 3;

class JewelScriptPause : public pausetest::PauseFixture {
 protected:
  // A dialog's pause on a quest board, dimmed and in place.
  void DialogPauseInPlace() {
    Script()->SetScreenKind(kQuestBoard);
    Script()->PauseWithDim(false, false);
    Run(kFadeTime + 200);
    Script()->OnDimmed();  // the cue handling, at the fade's end
  }
};

TEST_F(JewelScriptPause, ADialogPauseDimsTheBoardOverHalfASecondAndTakesTheInputUntilTheDimIsIn) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  Game()->SetHighDetail(true);
  Script()->SetScreenKind(kQuestBoard);
  Script()->PauseWithDim(false, false);
  EXPECT_TRUE(Script()->IsPaused());
  EXPECT_TRUE(Script()->IsDialogPause());
  EXPECT_FALSE(Script()->IsFocusPause());
  EXPECT_TRUE(Script()->IsDimming());
  EXPECT_FALSE(Input());
  EXPECT_EQ(FadePriority(), 3);
  // The paused text is made on the board screen, hidden: no board shows.
  ASSERT_NE(Script()->GetPausedText(), nullptr);
  EXPECT_FALSE(Script()->GetPausedText()->IsVisible());
  Run(250);
  EXPECT_GT(Alpha(), 128);
  EXPECT_LT(Alpha(), 255);
  Run(300);
  EXPECT_EQ(Alpha(), 128);
  Script()->OnDimmed();
  EXPECT_TRUE(Input()) << "the dialog on top takes clicks";
  EXPECT_FALSE(Script()->IsDimming());
  EXPECT_TRUE(Game()->HasInputFocus()) << "only a focus pause hands on to the engine's blur";
}

TEST_F(JewelScriptPause, AFocusLossOnTopDimsFurtherAndTheReturnGoesBackToTheBoxsDimUntilTheBoxCloses) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  Game()->SetHighDetail(true);
  ASSERT_NO_FATAL_FAILURE(DialogPauseInPlace());
  ASSERT_EQ(Alpha(), 128);

  Script()->PauseWithDim(true, false);
  EXPECT_TRUE(Script()->IsFocusPause());
  EXPECT_TRUE(Script()->IsDialogPause());
  EXPECT_EQ(FadePriority(), -1);
  EXPECT_FALSE(Game()->HasInputFocus()) << "the engine's own focus loss ran";
  Script()->PauseWithDim(true, false);  // a second loss while one holds: nothing
  EXPECT_EQ(FadePriority(), -1);
  // Toward "dimalpha" over half of "fadetime" while the clock runs.
  Game()->Framework::OnInputFocus();
  Run(kFadeTime / 4);
  EXPECT_LT(Alpha(), 128);
  EXPECT_GT(Alpha(), kDimAlpha);

  RegainFocus();
  EXPECT_TRUE(Script()->IsPaused()) << "the box still holds the game";
  EXPECT_TRUE(Script()->IsDialogPause());
  EXPECT_FALSE(Script()->IsFocusPause());
  EXPECT_EQ(FadePriority(), 3);
  // Back to "dimalpha" over a quarter of "fadetime".
  Run(kFadeTime / 4 + 10);
  EXPECT_EQ(Alpha(), kDimAlpha);

  Script()->DialogDetached(nullptr, JewelScript::kRestartDialogId, false);
  EXPECT_FALSE(Script()->IsPaused());
  EXPECT_FALSE(Script()->IsDialogPause());
  EXPECT_TRUE(Input()) << "without paused text the undim ends at once";
  EXPECT_FALSE(Script()->IsUndimming());
  Run(kFadeTime / 2);
  EXPECT_LT(Alpha(), 255);
  Run(kFadeTime / 2 + 10);
  EXPECT_EQ(Alpha(), 255) << "the undim takes \"fadetime\"";
}

TEST_F(JewelScriptPause, AFocusLossDuringARoomChangeOnlyMarksThePendingPauseAndADialogsPauseIsDropped) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  Script()->SetScreenKind(kEntryway);
  Script()->SetPendingRoom(kEntryway);
  Script()->PauseWithDim(true, false);
  EXPECT_TRUE(Script()->IsPendingPause());
  EXPECT_FALSE(Script()->IsPaused());
  Script()->PauseWithDim(false, false);
  EXPECT_FALSE(Script()->IsPaused());
  EXPECT_FALSE(Script()->IsDialogPause());
  EXPECT_TRUE(Script()->IsPendingPause());
  Run(600);
  EXPECT_EQ(Alpha(), 255);
  EXPECT_TRUE(Input());
  // The new room in place carries the focus loss out.
  Script()->SetPendingRoom(-1);
  Script()->PauseWithDim(true, false);
  EXPECT_FALSE(Script()->IsPendingPause());
  EXPECT_TRUE(Script()->IsPaused());
  EXPECT_TRUE(Script()->IsFocusPause());
}

TEST_F(JewelScriptPause, OnlyTheTournamentsOwnBoardScreenNeverPauses) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  const struct {
    bool tournament;
    int screen;
    bool focus;
    bool pauses;
  } cases[] = {
      {true, kTournamentBoard, false, false},
      {true, kTournamentBoard, true, false},
      {false, kTournamentBoard, false, true},
      {true, kQuestBoard, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tournament " << c.tournament << ", screen " << c.screen << ", focus "
                                    << c.focus);
    Script()->SetTournamentMode(c.tournament);
    Script()->SetScreenKind(c.screen);
    Script()->PauseWithDim(c.focus, false);
    EXPECT_EQ(Script()->IsPaused(), c.pauses);
    Run(600);
    EXPECT_EQ(Alpha(), c.pauses ? 128 : 255);
    // Back to a running game for the next case.
    if (c.pauses) {
      if (c.focus) Game()->Framework::OnInputFocus();
      Script()->OnDimmed();
      Script()->ResumeFromDim(c.focus);
      Run(600);
    }
    ASSERT_FALSE(Script()->IsPaused());
    ASSERT_EQ(Alpha(), 255);
  }
}

TEST_F(JewelScriptPause, ADeactivatedWindowDimsAtOnceWithoutThePausedTextAndComesBackAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  Game()->SetHighDetail(true);
  Script()->SetScreenKind(kQuestBoard);
  Script()->PauseWithDim(true, true);
  EXPECT_TRUE(Script()->IsQuietPause());
  EXPECT_TRUE(Script()->IsFocusPause());
  EXPECT_FALSE(Script()->IsDimming()) << "the dim is in place at once";
  EXPECT_TRUE(Input());
  EXPECT_FALSE(Game()->HasInputFocus());
  ASSERT_NE(Script()->GetPausedText(), nullptr);
  EXPECT_FALSE(Script()->GetPausedText()->IsVisible());
  Game()->Framework::OnInputFocus();  // the clock runs again for the frame
  Frame();
  EXPECT_EQ(Alpha(), 128);
  Script()->ResumeFromDim(true);
  EXPECT_FALSE(Script()->IsPaused());
  EXPECT_FALSE(Script()->IsQuietPause());
  Frame();
  EXPECT_EQ(Alpha(), 255);

  // A plain focus loss in high detail fades.
  Script()->PauseWithDim(true, false);
  EXPECT_TRUE(Script()->IsDimming());
  Frame();
  EXPECT_GT(Alpha(), 128);
}

TEST_F(JewelScriptPause, TheTitleScreensPauseTheEngineInsteadOfDimming) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  for (int screen : {0, 1, 4, 5}) {
    SCOPED_TRACE(screen);
    Script()->SetScreenKind(screen);
    Script()->PauseWithDim(false, false);
    EXPECT_TRUE(Script()->IsPaused());
    EXPECT_TRUE(Main()->PauseMode());
    Script()->ResumeFromDim(false);
    EXPECT_FALSE(Script()->IsPaused());
    EXPECT_FALSE(Main()->PauseMode());
    EXPECT_TRUE(Input());
    EXPECT_EQ(Alpha(), 255);
  }
}

TEST_F(JewelScriptPause, TheGamesOwnDialogsResumeTheGameWhenTheyGoOthersLeaveThePause) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  const struct {
    int dialog;
    bool resumes;
  } cases[] = {{4, true},   {100, true}, {101, true},  {104, true},  {107, true}, {135, true},
               {145, true}, {152, true}, {102, false}, {106, false}, {108, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    ASSERT_NO_FATAL_FAILURE(DialogPauseInPlace());
    Script()->DialogDetached(nullptr, c.dialog, false);
    EXPECT_EQ(Script()->IsPaused(), !c.resumes);
    if (!c.resumes) Script()->ResumeFromDim(false);
    Run(600);
  }
}

TEST_F(JewelScriptPause, WithoutTheDimSettingsAFocusLossOnTopLeavesTheDimAsItIs) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  ASSERT_NO_FATAL_FAILURE(DialogPauseInPlace());
  ConfigFile* menu = nullptr;
  for (int i = 0; i < JewelScript::kSettingsFiles; ++i)
    if (std::wstring(JewelScript::kSettingsFileNames[i]) == L"cfg/menudialog.cfg") menu = Script()->GetSettingsFile(i);
  ASSERT_NE(menu, nullptr);
  menu->DeleteSection(L"background");
  Script()->PauseWithDim(true, false);
  Game()->Framework::OnInputFocus();  // the clock runs: nothing may fade
  Run(400);
  EXPECT_EQ(Alpha(), 128);
}

TEST(JewelScriptPauseBare, NothingDimsBeforeTheMenuResourcesAreLoaded) {
  JewelScript script(nullptr, nullptr);
  ASSERT_FALSE(script.MenuLoaded());
  script.SetScreenKind(kQuestBoard);
  script.PauseWithDim(false, false);
  EXPECT_FALSE(script.IsPaused());
  EXPECT_FALSE(script.IsDimming());
  EXPECT_EQ(script.GetPausedText(), nullptr);
}

}  // namespace
