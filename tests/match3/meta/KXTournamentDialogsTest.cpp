// The tournament's dialogs: what the results board shows for each outcome,
// rating change, record, top score and badge, and the connecting message's
// buttons, which act in dialog 150 only and then go on to the script.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "framework/core/ConfigFile.h"
#include "match3/meta/KXResultsDialog.h"
#include "match3/meta/KXTournamentDialog.h"
#include "tests/match3/flow/JewelScriptHudSupport.h"
#include "tests/support/ConfigFolder.h"

namespace {

using Badge = KXResultsDialog::Badge;

// Turns a set of facts into a summary with no dialog on screen. The strings come from a small file
// written for each test, with values of a letter or two, so the exact assembled texts can be
// compared. TearDown drops the loaded strings and restores the working directory, so neither
// carries over to the next test.
class ResultsSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder takes the running test's name, and saved_ receives the directory to go back to.
    // This comes first because the paths below are relative.
    kxtest::EnterConfigFolder("tournamentresults",
                              ::testing::UnitTest::GetInstance()->current_test_info()->name(), saved_);
    std::FILE* f = std::fopen("cfg/strings.cfg", "wb");
    // "ResultsRatingChange==" gives that key the value "=": the first sign separates, the second
    // is the text. The closing parenthesis is a string of its own, so an expected change reads
    // "+30)" with no opening one.
    std::fputs(
        "[text]\nResultsYouWin=WIN\nResultsYouTied=TIE\nResultsYouLose=LOSE\nResultsRating=R\n"
        "ResultsNewRating=NR\nResultsRatingUp=+\nResultsRatingDown=-\nResultsRatingEndParen=)\n"
        "ResultsRatingChange==\nResultsWins=W\nResultsLosses=L\nResultsTies=T\nResultsComma=,\n"
        "ResultsTopScore=Top\nResultsTodaysTopScore=Today\nResultsTournamentNumber=B\nResultsDash=-\n",
        f);
    // Closing writes out the buffered text, which must be on disk before LoadGlobals reads it.
    std::fclose(f);
    ConfigFile::LoadGlobals();
  }
  void TearDown() override {
    ConfigFile::DeleteGlobalConfigs();
    std::filesystem::current_path(saved_);
  }
  // A plain win, 5000 to 4000, with an unchanged rating, no ties and no score of the day. The top
  // score of 6000 stands above both players, so a test changes just the facts it is about.
  static KXResultsDialog::Facts Base() {
    KXResultsDialog::Facts f;
    f.result = 1.0f;
    f.level = 12;
    f.round = 3;
    f.seed = 4711;
    f.oldRating = f.newRating = 1500;
    f.wins = 3;
    f.losses = 2;
    f.score = 5000;
    f.opponentScore = 4000;
    f.referenceScore = 6000;
    f.topName = L"Top";
    f.topLocation = L"Town";
    f.opponentName = L"Bea";
    f.opponentLocation = L"Leeds";
    f.storedBest = 5000;
    return f;
  }
  std::filesystem::path saved_;
};

TEST_F(ResultsSummaryTest, OutcomeRatingAndRecord) {
  KXResultsDialog::Facts f = Base();
  f.newRating = 1530;
  KXResultsDialog::Summary s = KXResultsDialog::Summarise(f);
  EXPECT_TRUE(s.win);
  EXPECT_EQ(s.outcome, L"WIN");
  // The board text joins the label B, level 12, round 3 and an ending 11, which agrees with the
  // last two digits of seed 4711.
  EXPECT_EQ(s.board, L"B12-3-11");
  EXPECT_EQ(s.ratingLabel, L"NR");
  EXPECT_EQ(s.ratingValue, L"1530");
  // 1530 - 1500 = 30, set between the "up" string and the closing string.
  EXPECT_EQ(s.ratingChange, L"+30)");
  EXPECT_EQ(s.record, L"W3,L2");  // no ties: the first five parts only
  f.result = 0.5f;
  f.newRating = 1500;
  f.ties = 4;
  s = KXResultsDialog::Summarise(f);
  EXPECT_TRUE(s.tie);
  EXPECT_EQ(s.outcome, L"TIE");
  // An equal rating goes back to the plain label, and the change is the "=" string alone, without
  // the closing parenthesis.
  EXPECT_EQ(s.ratingLabel, L"R");
  EXPECT_EQ(s.ratingChange, L"=");
  EXPECT_EQ(s.record, L"W3,L2,T4");
  f.result = 0.0f;
  f.newRating = 1485;
  s = KXResultsDialog::Summarise(f);
  EXPECT_EQ(s.outcome, L"LOSE");
  // 1485 - 1500 = -15. The minus is the "down" string, so the number itself is written without a
  // sign; otherwise this would read "--15)".
  EXPECT_EQ(s.ratingChange, L"-15)");
}

TEST_F(ResultsSummaryTest, ARecordOverTwentySixCharactersTakesTheSmallFont) {
  KXResultsDialog::Facts f = Base();
  // Ten digits each: "W" and "L" parts of 11, two commas and "T1" make 11 + 1 + 11 + 1 + 2 = 26,
  // the longest record still in the normal font. Ties of 12 add the 27th character.
  f.wins = 1234567890;
  f.losses = 1234567890;
  f.ties = 1;
  EXPECT_EQ(KXResultsDialog::Summarise(f).record.size(), 26u);
  EXPECT_FALSE(KXResultsDialog::Summarise(f).smallRecord);
  f.ties = 12;
  EXPECT_EQ(KXResultsDialog::Summarise(f).record.size(), 27u);
  EXPECT_TRUE(KXResultsDialog::Summarise(f).smallRecord);
}

TEST_F(ResultsSummaryTest, TopScoreAndItsHolder) {
  KXResultsDialog::Facts f = Base();
  // With no score of the day set, the reference score and its holder are shown.
  KXResultsDialog::Summary s = KXResultsDialog::Summarise(f);
  EXPECT_EQ(s.topLabel, L"Top");
  EXPECT_EQ(s.topScore, 6000);
  EXPECT_EQ(s.holderName, L"Top");
  f.todaysName = L"Day";
  f.todaysLocation = L"City";
  f.todaysTopScore = 9000;
  s = KXResultsDialog::Summarise(f);
  EXPECT_EQ(s.topLabel, L"Today");
  EXPECT_EQ(s.topScore, 9000);
  EXPECT_EQ(s.holderLocation, L"City");
  // An opponent above the server's top score holds it.
  f.opponentScore = 9500;
  s = KXResultsDialog::Summarise(f);
  EXPECT_EQ(s.topScore, 9500);
  EXPECT_EQ(s.holderName, L"Bea");
  EXPECT_EQ(s.holderLocation, L"Leeds");
}

TEST_F(ResultsSummaryTest, OneBadgeAtMost) {
  // The opponent's 4000 stays below the day's 7000, so 7000 is the top score shown in each row.
  // The first row also beats its average of 6000, yet gets the top score badge: the higher honour
  // wins, and equalling the score is enough.
  const struct {
    int score, previousBest, storedBest, reference;
    Badge badge;
  } cases[] = {
      {7000, 0, 7000, 6000, Badge::kTopScore},       // reaches the top score shown
      {5000, 4000, 5000, 6000, Badge::kPersonalBest}, // a new best on a board played before
      {5000, 0, 5000, 6000, Badge::kNone},            // the first play: never a personal best
      {5000, 5500, 5500, 4000, Badge::kBeatAverage},  // beat the average only
      {5000, 5500, 5500, 6000, Badge::kNone},
  };
  for (const auto& c : cases) {
    KXResultsDialog::Facts f = Base();
    f.score = c.score;
    f.previousBest = c.previousBest;
    f.storedBest = c.storedBest;
    f.referenceScore = c.reference;
    f.topName = L"Top";
    f.todaysName = L"Day";
    f.todaysTopScore = 7000;
    EXPECT_EQ(KXResultsDialog::Summarise(f).badge, c.badge) << c.score << " " << c.previousBest;
  }
}

// Adds nothing to the script fixture; it gives these tests a name of their own.
class TournamentDialogButtons : public hudtest::HudFixture {};

TEST_F(TournamentDialogButtons, LeaveAndSendAgainActInTheConnectingMessageOnly) {
  // A state of -1 means the click must leave the next state as it was; a room of -1 means the room
  // is not compared.
  const struct {
    int dialog, button, state, room;
  } cases[] = {
      {150, 148, 176, 7},  // leave: the fade to the tournament room
      {150, 149, 118, -1}, // send again, then the script's answer sets the board up again
      {150, 143, -1, -1},
      {137, 148, -1, -1},
      {137, 149, 188, -1}, // the script's own answer to the error message
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog * 1000 + c.button);
    script.reset();
    Make();
    // Cleared first, so that a 7 found afterwards can only come from the click.
    script->SetPendingRoom(-1);
    const int before = script->GetNextState();
    KXTournamentDialog dialog(nullptr, nullptr, c.dialog, nullptr, script.get());
    dialog.SetScript(script.get());
    ASSERT_NE(dialog.GetListener(), nullptr);
    // Calls the listener directly, as a click would, so the dialog needs no layout or items.
    dialog.GetListener()->DialogButtonClicked(c.dialog, c.button, 0);
    EXPECT_EQ(script->GetNextState(), c.state < 0 ? before : c.state);
    if (c.room >= 0) {
      EXPECT_EQ(script->GetPendingRoom(), c.room);
    }
  }
}

}  // namespace
