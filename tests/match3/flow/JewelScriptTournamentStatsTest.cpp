// The tournament statistics on player files of the test's own: the name
// line with the change-player button after it, the ratings and the trend's
// up and down texts, the counts on their points, the beat-average share,
// the trophy boxes by the profile and locked, the change-player button
// opening the registration, the keys, and the room's buttons ignored while
// either dialog is on the screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/scene/AnimationManager.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptTournamentDialogsSupport.h"

namespace {

using tournamentdialogtest::kChangeOffsetX;
using tournamentdialogtest::kNameY;
using tournamentdialogtest::kReturningPlayer;
using tournamentdialogtest::kStatsW;
using Value = CKX3TournamentPlayerStatsDialog::Value;

// Adds only the opening and text helpers. The tests reach the dialog through the script, as the
// room would, and read the results back from the dialog's own members.
class JewelScriptTournamentStats : public tournamentdialogtest::TournamentDialogFixture {
 protected:
  // Returns whatever Stats() holds after the two frames, which is null if the dialog never came
  // up; callers therefore assert on the pointer before using it.
  CKX3TournamentPlayerStatsDialog* Open(const std::string& lines) {
    MakeScript(lines);
    script->ButtonClicked(JewelScript::kTournamentStatsButtonId, 1);
    Frames(2, 1);  // state 60 shows it
    return Stats();
  }
  static std::wstring TextOf(CKX3TournamentPlayerStatsDialog* d, Value v) { return d->GetValueText(v)->GetText(); }
  // The text is centred on the dialog's width at the height.
  static void ExpectCentred(CKX3TournamentPlayerStatsDialog* d, Value v, int y) {
    // The centring formula would also hold for an empty text, since a width of 0 simply gives
    // kStatsW / 2, so the width is checked first.
    CastMemberTextImage* t = d->GetValueText(v);
    EXPECT_GT(t->GetW(), 0);
    EXPECT_EQ(t->GetX(), (kStatsW - t->GetW()) / 2);
    EXPECT_EQ(t->GetY(), y);
  }
};

TEST_F(JewelScriptTournamentStats, TheNameLineAndTheChangeButtonAreCentredTogether) {
  CKX3TournamentPlayerStatsDialog* d = Open(kReturningPlayer);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsVisible());
  EXPECT_TRUE(d->AllowDragging());
  EXPECT_EQ(Script()->roomOff, 1);
  CastMemberTextImage* line = d->GetNameLine();
  CastMemberButton* change = d->GetChangePlayerButton();
  EXPECT_EQ(line->GetText(), L"Ann, Rome");
  ASSERT_GT(line->GetW(), 0);
  EXPECT_EQ(change->GetW(), 60);
  // Line, gap and button are centred as one block. With made-up sizes, a 100 px line, a 10 px gap
  // and the 60 px button in a 400 px dialog start at (400 - 10 - 100 - 60) / 2 = 115, and the
  // button follows at 115 + 100 + 10 = 225.
  EXPECT_EQ(line->GetX(), (kStatsW - kChangeOffsetX - line->GetW() - change->GetW()) / 2);
  EXPECT_EQ(line->GetY(), kNameY);
  EXPECT_EQ(change->GetX(), line->GetX() + line->GetW() + kChangeOffsetX);
  // Half the height difference is taken off the top, so a button 10 px taller than the line sits 5
  // px above it and both share a middle. The next check makes sure the difference is real, as
  // equal heights would satisfy this one without any shift.
  EXPECT_EQ(change->GetY(), kNameY - (change->GetH() - line->GetH()) / 2);
  EXPECT_NE(change->GetY(), kNameY) << "the button is taller than the line";
}

TEST_F(JewelScriptTournamentStats, TheRatingsTheTrendAndTheCountsShowTheProfile) {
  // The trend is rating2 less rating1: 1520 - 1500 reads "Up 20", no change counts as up and reads
  // "Up 0", and 1480 - 1500 reads "Down 20" with the word in place of a minus sign.
  struct Case {
    const char* rating2;
    std::wstring trend;
  } cases[] = {{"1520", L"Up 20"}, {"1500", L"Up 0"}, {"1480", L"Down 20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rating2);
    // gtest runs SetUp once per test, not per case, so each pass ends the running fixture and
    // starts a fresh one with its own player file. The order keeps the pairs balanced: the first
    // TearDown answers gtest's SetUp, and gtest's own TearDown answers the last SetUp here.
    TearDown();
    SetUp();
    // With nextrating=3 the current rating is expected from rating2, the slot before it. Wins,
    // losses and ties add up to 3 + 1 + 1 = 5 played, and 2 beat-averages out of 5 make the 40%
    // checked below.
    CKX3TournamentPlayerStatsDialog* d =
        Open(std::string("playername=Ann\nplayerlocation=Rome\nnextrating=3\nrating1=1500\nrating2=") + c.rating2 +
             "\nhighestrating=1600\nwins=3\nloses=1\nties=1\nbeataverage=2\nexperience=5\n");
    ASSERT_NE(d, nullptr);
    // Widens exactly four characters, so every rating in the cases must have four digits.
    EXPECT_EQ(TextOf(d, Value::kCurrentRating), std::wstring(c.rating2, c.rating2 + 4));
    ExpectCentred(d, Value::kCurrentRating, 100);
    EXPECT_EQ(TextOf(d, Value::kHighestRating), L"1600");
    ExpectCentred(d, Value::kHighestRating, 140);
    EXPECT_EQ(TextOf(d, Value::kRatingTrend), c.trend);
    ExpectCentred(d, Value::kRatingTrend, 180);
    EXPECT_EQ(TextOf(d, Value::kBeatAverage), L"40%");
    ExpectCentred(d, Value::kBeatAverage, 300);
    const struct {
      Value v;
      std::wstring text;
      // The middle of the text, not its left edge: a text 11 px wide at 70 starts at 70 - 11 / 2 =
      // 65, the half rounded down.
      int x;
    } counts[] = {{Value::kPlayed, L"5", 70}, {Value::kWins, L"3", 150}, {Value::kLosses, L"1", 230}, {Value::kTies, L"1", 310}};
    for (const auto& count : counts) {
      CastMemberTextImage* t = d->GetValueText(count.v);
      EXPECT_EQ(t->GetText(), count.text);
      EXPECT_EQ(t->GetX(), count.x - t->GetW() / 2);
      EXPECT_EQ(t->GetY(), 250);
      EXPECT_TRUE(t->IsVisible());
    }
  }
}

TEST_F(JewelScriptTournamentStats, APlayerWithoutGamesShowsNoShareAndNoTrend) {
  // The file holds no ratings and no counts, so the dialog must fall back to 1500 for the highest
  // rating and show 0% although there are no games to divide by.
  CKX3TournamentPlayerStatsDialog* d = Open("playername=Ann\nplayerlocation=Rome\n");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(TextOf(d, Value::kBeatAverage), L"0%");
  EXPECT_EQ(TextOf(d, Value::kPlayed), L"0");
  EXPECT_EQ(TextOf(d, Value::kRatingTrend), L"Up 0");
  EXPECT_EQ(TextOf(d, Value::kHighestRating), L"1500");
}

TEST_F(JewelScriptTournamentStats, TheTrophyBoxesFollowTheProfileAndIgnoreClicks) {
  MakeScript(kReturningPlayer);
  // Holds the numbers of the trophies won, counted from 1. It is filled before the dialog opens
  // because the boxes take their state at the opening.
  Script()->trophies = {1, 3};
  script->OpenStatisticsDialog();
  Frames(2, 1);
  CKX3TournamentPlayerStatsDialog* d = Stats();
  ASSERT_NE(d, nullptr);
  for (int trophy = 1; trophy <= 3; ++trophy) {
    SCOPED_TRACE(trophy);
    CCheckbox* box = d->GetTrophyBox(trophy);
    ASSERT_NE(box, nullptr);
    const bool won = trophy != 2;
    EXPECT_EQ(box->isChecked, won);
    // The frames run against the flag: a checked box shows frame 0 and an unchecked one frame 1.
    EXPECT_EQ(box->GetFrame(), won ? 0 : 1);
    EXPECT_TRUE(box->isReadOnly);
    // The click goes straight to the box's handler, so it is the read-only flag that has to keep
    // the state.
    box->ButtonClicked(CCheckbox::kCheckboxId, 1);
    EXPECT_EQ(box->isChecked, won) << "locked";
  }
  // Closed and opened again, the boxes are read afresh.
  d->OnButton(CKX3TournamentPlayerStatsDialog::kOkButtonId);
  Frames(5, 10);
  Script()->trophies = {2};
  script->OpenStatisticsDialog();
  // The same dialog object comes back, so the new states below can only come from reading the
  // profile at each opening, not from building the boxes anew.
  EXPECT_EQ(Stats(), d);
  EXPECT_FALSE(d->GetTrophyBox(1)->isChecked);
  EXPECT_TRUE(d->GetTrophyBox(2)->isChecked);
}

TEST_F(JewelScriptTournamentStats, TheChangePlayerButtonClosesAndOpensTheRegistration) {
  CKX3TournamentPlayerStatsDialog* d = Open(kReturningPlayer);
  ASSERT_NE(d, nullptr);
  script->ButtonClicked(CKX3TournamentPlayerStatsDialog::kChangePlayerButtonId, 1);
  // No frame has run since the click: the handover of input from one dialog to the other is
  // complete at once, while hiding the old dialog takes the frames further down.
  EXPECT_FALSE(d->GetSecondaryAnim()->MasterInput()) << "closing";
  CKX3TournamentRegistrationDialog* r = Registration();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->GetSecondaryAnim()->MasterInput());
  EXPECT_TRUE(r->AllowDragging());
  EXPECT_EQ(r->GetNameInput()->GetText(), L"Ann");
  Frames(5, 10);
  EXPECT_FALSE(d->IsVisible());
  EXPECT_TRUE(r->IsVisible());
}

TEST_F(JewelScriptTournamentStats, ReturnEscapeAndKeypadEnterCloseAndTheCloseIsDeaf) {
  for (int key : {SDLK_RETURN, SDLK_ESCAPE, SDLK_KP_ENTER}) {
    SCOPED_TRACE(key);
    TearDown();
    SetUp();
    CKX3TournamentPlayerStatsDialog* d = Open(kReturningPlayer);
    ASSERT_NE(d, nullptr);
    OpenAudio();
    Key(d, key, 0, false);
    EXPECT_TRUE(Played(L"AU_SELECT"));
    EXPECT_FALSE(d->GetSecondaryAnim()->MasterInput());
    // The room is switched back on when the closing starts, before any frame has run.
    EXPECT_EQ(Script()->roomOn, 1);
    // Calls the handler directly while the dialog is still closing. The same button opens the
    // registration when the dialog is open, so the handler itself must refuse it now.
    d->OnButton(CKX3TournamentPlayerStatsDialog::kChangePlayerButtonId);
    EXPECT_EQ(Registration(), nullptr) << "a late click does nothing";
    Frames(5, 10);
    EXPECT_FALSE(d->IsVisible());
  }
}

TEST_F(JewelScriptTournamentStats, TheRoomsButtonsAreIgnoredWhileEitherDialogIsShown) {
  MakeScript(kReturningPlayer);
  script->OpenRegistrationDialog();
  Frames(2, 1);
  ASSERT_TRUE(Registration()->IsVisible());
  EXPECT_TRUE(script->IsRoomDialogShown());
  script->ButtonClicked(JewelScript::kTournamentStatsButtonId, 1);
  EXPECT_EQ(Stats(), nullptr) << "the statistics button does nothing";
  Registration()->OnButton(CKX3TournamentRegistrationDialog::kCancelButtonId);
  Frames(5, 10);
  EXPECT_FALSE(script->IsRoomDialogShown());

  script->ButtonClicked(JewelScript::kTournamentStatsButtonId, 1);
  Frames(2, 1);
  ASSERT_NE(Stats(), nullptr);
  EXPECT_TRUE(script->IsRoomDialogShown());
  // Taken as a base because the earlier opening has already counted; only a further opening would
  // raise it.
  const int roomOff = Script()->roomOff;
  script->ButtonClicked(JewelScript::kPlayTournamentButtonId, 1);
  EXPECT_NE(script->GetNextState(), JewelState::kStartTournament) << "the play button does nothing";
  script->ButtonClicked(JewelScript::kTournamentStatsButtonId, 1);
  EXPECT_EQ(Script()->roomOff, roomOff) << "not opened again";
  Stats()->Close();
  Frames(5, 10);
  EXPECT_FALSE(script->IsRoomDialogShown());
}

// Both tournament dialogs open centred on the pointer, but a pointer near
// an edge slides them back wholly inside the 16 px frame around the
// 800 x 600 screen.
TEST_F(JewelScriptTournamentStats, BothDialogsStayInsideTheScreensFrameWhenThePointerIsNearAnEdge) {
  struct Case {
    // The middle of the screen, then the four corners. For a made-up width of 300, x stays within
    // 16 and 800 - 16 - 300 = 484, so a pointer at 795 would give 645 and is held at 484.
    int mouseX, mouseY;
  } cases[] = {{400, 300}, {10, 10}, {795, 595}, {20, 560}, {780, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mouseX << "," << c.mouseY);
    for (bool stats : {true, false}) {
      SCOPED_TRACE(stats ? "statistics" : "registration");
      TearDown();
      SetUp();
      MakeScript(stats ? kReturningPlayer : "playername=\n");
      // The pointer must be placed before the opening, which takes its position from it.
      host->GetMainAnimationManager()->MouseWarped(c.mouseX, c.mouseY);
      if (stats) {
        script->ButtonClicked(JewelScript::kTournamentStatsButtonId, 1);
      } else {
        script->OpenRegistrationDialog();
      }
      Frames(2, 1);
      CastMember* d = stats ? static_cast<CastMember*>(Stats()) : static_cast<CastMember*>(Registration());
      ASSERT_NE(d, nullptr);
      const int w = stats ? tournamentdialogtest::kStatsW : tournamentdialogtest::kRegW;
      const int h = stats ? tournamentdialogtest::kStatsH : tournamentdialogtest::kRegH;
      // The expected position is worked out from these sizes, so a wrong size stops here.
      // std::clamp also needs its lower bound not above the upper, which limits a dialog to 768 x
      // 568.
      ASSERT_EQ(d->GetW(), w);
      ASSERT_EQ(d->GetH(), h);
      EXPECT_EQ(d->GetX(), std::clamp(c.mouseX - w / 2, 16, 800 - 16 - w));
      EXPECT_EQ(d->GetY(), std::clamp(c.mouseY - h / 2, 16, 600 - 16 - h));
    }
  }
}

}  // namespace
