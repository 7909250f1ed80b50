// The tournament registration on player files of the test's own: the
// first view of a returning and of a new player, the order of the checks,
// the agreement taken back by typing, the inputs' limits with their key
// clicks, Tab, the error's 4 seconds on the dialog's clock, accepting with
// and without the statistics on the screen, the room's statistics button,
// Escape and the close's deafness, and the room's removal.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/scene/AnimationManager.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptTournamentDialogsSupport.h"

namespace {

using tournamentdialogtest::kErrorY;
using tournamentdialogtest::kRegW;
using tournamentdialogtest::kReturningPlayer;

// Plays the registration dialog from opening to closing against a small player file, and checks
// what ends up on the screen, in the file and in the script's next state. A test writes the stored
// details, opens the dialog, fills the inputs directly or by simulated keys, and then accepts or
// cancels. Accepting runs the checks: a failure shows an error and leaves the dialog open, while
// success stores the details, gives the room back and starts the close. Time moves only when a
// test runs frames or sends a key, so sounds, the error's display and the close all depend on
// those steps.
class JewelScriptTournamentRegistration : public tournamentdialogtest::TournamentDialogFixture {
 protected:
  // This goes through the room's play button, which opens the dialog only when no name is stored.
  // The lines must therefore leave the name out; tests with a stored name call
  // OpenRegistrationDialog themselves.
  CKX3TournamentRegistrationDialog* Open(const std::string& lines) {
    MakeScript(lines);
    script->ButtonClicked(JewelScript::kPlayTournamentButtonId, 1);
    Frames(2, 1);  // state 50 shows it
    return Registration();
  }
  // The box is first set to the opposite value because the click flips it. For on = true it is set
  // to false and the click makes it true, so the result does not depend on the earlier state and
  // still comes from a click.
  void Tick(CKX3TournamentRegistrationDialog* d, bool on) {
    d->GetRulesCheckbox()->isChecked = !on;
    d->GetRulesCheckbox()->ButtonClicked(CCheckbox::kCheckboxId, 1);  // the player's click
  }
};

TEST_F(JewelScriptTournamentRegistration, AReturningPlayerSeesTheStoredDetailsAgreedANewOneTheBaseName) {
  struct Case {
    const char* lines;
    std::wstring name, location;
    bool agreed;
  } cases[] = {
      {"playername=Ann\nplayerlocation=Rome\n", L"Ann", L"Rome", true},
      {"playername=\nplayerlocation=\n", L"Guest", L"", false},
      {"playername=Ann\n", L"Ann", L"", false},
  };
  // The agreement is taken as given only when both details are stored. An empty name is filled
  // with the base name Guest, and a name without a location still leaves the box unticked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // Each case gets a fresh script and player file. The pair is balanced with the SetUp and
    // TearDown that the test framework runs around the whole test, and the first TearDown has to
    // cope with a script that was not made yet.
    TearDown();
    SetUp();
    MakeScript(c.lines);
    // A stored name starts the game at once: the room's button opens the
    // dialog only without one.
    if (c.name == L"Guest") {
      script->ButtonClicked(JewelScript::kPlayTournamentButtonId, 1);
    } else {
      script->OpenRegistrationDialog();
    }
    Frames(2, 1);
    CKX3TournamentRegistrationDialog* d = Registration();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsVisible());
    EXPECT_TRUE(d->AllowDragging());
    EXPECT_EQ(d->GetNameInput()->GetText(), c.name);
    EXPECT_EQ(d->GetLocationInput()->GetText(), c.location);
    EXPECT_EQ(d->GetRulesCheckbox()->isChecked, c.agreed);
    // Frame 0 is the ticked picture and frame 1 the empty one, so the frame runs opposite to the
    // flag.
    EXPECT_EQ(d->GetRulesCheckbox()->GetFrame(), c.agreed ? 0 : 1);
    EXPECT_EQ(d->RulesAgreed(), c.agreed);
    EXPECT_TRUE(d->GetNameInput()->HasFocus());
    EXPECT_FALSE(d->GetErrorText()->IsVisible());
    EXPECT_EQ(Script()->roomOff, 1) << "the room is blocked";
    EXPECT_TRUE(d->GetCancelButton()->GetEnabled());
  }
}

TEST_F(JewelScriptTournamentRegistration, TheFirstFailingCheckNamesTheErrorAndNothingIsStored) {
  // The first row fails all three checks and the third fails two, which fixes the order: name,
  // then location, then rules.
  struct Case {
    std::wstring name, location;
    bool ticked;
    std::wstring error;
  } cases[] = {
      {L"", L"", false, L"Name missing"},
      {L"", L"Rome", true, L"Name missing"},
      {L"Ann", L"", false, L"Location missing"},
      {L"Ann", L"Rome", false, L"Agree to the rules"},
  };
  CKX3TournamentRegistrationDialog* d = Open("");
  ASSERT_NE(d, nullptr);
  OpenAudio();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()) + "/" + std::string(c.location.begin(), c.location.end()));
    // The clock has to move between cases, because Played goes by whether the sound's record is
    // still fresh.
    Frames(1, 20);
    // The name must be set even when it is to be empty, since the dialog opens with Guest filled
    // in.
    d->GetNameInput()->SetText(c.name);
    d->GetLocationInput()->SetText(c.location);
    Tick(d, c.ticked);
    script->ButtonClicked(CKX3TournamentRegistrationDialog::kAcceptButtonId, 1);
    CastMemberTextImage* error = d->GetErrorText();
    EXPECT_EQ(error->GetText(), c.error);
    EXPECT_TRUE(error->IsVisible());
    EXPECT_GT(error->GetW(), 0);
    // The text is centred by its own width: one 120 wide would start at (400 - 120) / 2 = 140.
    EXPECT_EQ(error->GetX(), (kRegW - error->GetW()) / 2);
    EXPECT_EQ(error->GetY(), kErrorY);
    EXPECT_TRUE(Played(L"AU_PROBLEM"));
    // Master input serves as the sign of an open dialog, as a close switches it off.
    EXPECT_TRUE(d->GetSecondaryAnim()->MasterInput()) << "the dialog stays open";
  }
  EXPECT_EQ(Stored(L"playername"), L"");
  EXPECT_EQ(Stored(L"playerlocation"), L"");
  EXPECT_NE(script->GetNextState(), JewelState::kStartTournament);
}

TEST_F(JewelScriptTournamentRegistration, TypingOrBackspaceAfterAgreeingTakesTheAgreementBack) {
  // Letters, Backspace and Delete take the agreement back; the left arrow and the hyphen do not,
  // although the hyphen does change the name.
  struct Case {
    bool inLocation;
    int key;
    wchar_t ch;
    bool alnum;
    bool unticks;
  } cases[] = {
      {false, 'x', L'x', true, true},
      {true, 'q', L'q', true, true},
      {false, SDLK_BACKSPACE, 8, false, true},
      {true, SDLK_DELETE, 127, false, true},
      {false, SDLK_LEFT, 0, false, false},
      {false, '-', L'-', false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TearDown();
    SetUp();
    CKX3TournamentRegistrationDialog* d = Open("");
    ASSERT_NE(d, nullptr);
    d->GetNameInput()->SetText(L"Ann");
    d->GetLocationInput()->SetText(L"Rome");
    Tick(d, true);  // agreed by the player's own click
    // The name input has the focus when the dialog opens, so one Tab is needed to reach the
    // location.
    if (c.inLocation) Key(d, SDLK_TAB, 9, false);
    Key(d, c.key, c.ch, c.alnum);
    EXPECT_EQ(d->GetRulesCheckbox()->isChecked, !c.unticks);
    EXPECT_EQ(d->GetRulesCheckbox()->GetFrame(), c.unticks ? 1 : 0);
    // Accepting shows that the check uses the changed agreement and not just the box's picture:
    // both details are filled in, so only the rules can fail.
    script->ButtonClicked(CKX3TournamentRegistrationDialog::kAcceptButtonId, 1);
    if (c.unticks) {
      EXPECT_EQ(d->GetErrorText()->GetText(), L"Agree to the rules");
      EXPECT_EQ(Stored(L"playername"), L"");
    } else {
      // Arrows move the caret; "-" types in front of the name.
      EXPECT_EQ(Stored(L"playername"), c.key == '-' ? L"-Ann" : L"Ann");
    }
  }
}

TEST_F(JewelScriptTournamentRegistration, TheInputsRefuseTheEleventhAndFifteenthCharacterWithTheClickStillPlayed) {
  CKX3TournamentRegistrationDialog* d = Open("");
  ASSERT_NE(d, nullptr);
  OpenAudio();
  // The prefilled Guest has to go first, or its five letters would count towards the limit of ten.
  d->GetNameInput()->SetText(L"");
  Type(d, L"abcdefghij");
  EXPECT_EQ(d->GetNameInput()->GetText(), L"abcdefghij");
  Type(d, L"k");
  EXPECT_EQ(d->GetNameInput()->GetText(), L"abcdefghij") << "the 11th is refused";
  EXPECT_TRUE(Played(L"AU_KEYCLICK"));
  Key(d, '!', L'!', false);
  EXPECT_FALSE(Played(L"AU_KEYCLICK")) << "not an allowed key";

  // Tab hands the focus to the other input, and the second Tab at the end of the test brings it
  // back to the name.
  Key(d, SDLK_TAB, 9, false);
  EXPECT_TRUE(Played(L"AU_SELECT"));
  EXPECT_TRUE(d->GetLocationInput()->HasFocus());
  EXPECT_FALSE(d->GetNameInput()->HasFocus());
  // These are 13 characters, so the s that follows is the 14th and last accepted, and the x is the
  // one refused.
  Type(d, L"Rome_on-Tiber");
  Type(d, L"s");
  EXPECT_EQ(d->GetLocationInput()->GetText(), L"Rome_on-Tibers");
  Type(d, L"x");
  EXPECT_EQ(d->GetLocationInput()->GetText(), L"Rome_on-Tibers") << "the 15th is refused";
  EXPECT_TRUE(Played(L"AU_KEYCLICK"));
  // Deleting must still work in a full input: the text goes from 14 characters back to 13.
  Key(d, SDLK_BACKSPACE, 8, false);
  EXPECT_TRUE(Played(L"AU_KEYCLICK"));
  EXPECT_EQ(d->GetLocationInput()->GetText(), L"Rome_on-Tiber");
  EXPECT_EQ(d->GetNameInput()->GetText(), L"abcdefghij");
  Key(d, SDLK_TAB, 9, false);
  EXPECT_TRUE(d->GetNameInput()->HasFocus());
}

TEST_F(JewelScriptTournamentRegistration, TheErrorGoesAfterFourSecondsOfTheDialogsClock) {
  CKX3TournamentRegistrationDialog* d = Open("");
  ASSERT_NE(d, nullptr);
  d->GetNameInput()->SetText(L"");
  // Return acts as Accept, and the empty name makes the first check fail, which brings up the
  // error.
  Key(d, SDLK_RETURN, 13, false);
  ASSERT_TRUE(d->GetErrorText()->IsVisible());
  // 39 frames of 100 ms make 3900 ms, just short of the limit. The three after them bring the
  // total to 4200 ms, just past it.
  Frames(39, 100);  // 3.9 s
  EXPECT_TRUE(d->GetErrorText()->IsVisible());
  Frames(3, 100);
  EXPECT_FALSE(d->GetErrorText()->IsVisible());
  EXPECT_TRUE(d->IsVisible()) << "the dialog stays";
  EXPECT_TRUE(d->GetSecondaryAnim()->MasterInput());
}

TEST_F(JewelScriptTournamentRegistration, AcceptingStoresTheDetailsAndStartsTheTournamentAfter500Ms) {
  CKX3TournamentRegistrationDialog* d = Open("");
  ASSERT_NE(d, nullptr);
  d->GetNameInput()->SetText(L"Ann");
  // The first attempt is meant to fail, so that there is an error text for the successful one to
  // clear.
  d->GetLocationInput()->SetText(L"");
  Tick(d, true);
  Key(d, SDLK_KP_ENTER, 13, false);
  ASSERT_EQ(d->GetErrorText()->GetText(), L"Location missing");
  d->GetLocationInput()->SetText(L"Rome");
  Tick(d, true);
  Key(d, SDLK_KP_ENTER, 13, false);
  EXPECT_EQ(Stored(L"playername"), L"Ann");
  EXPECT_EQ(Stored(L"playerlocation"), L"Rome");
  EXPECT_EQ(script->GetNextState(), JewelState::kStartTournament);
  // The start is only pending at this point: the next state is set, with the delay still to run.
  EXPECT_EQ(Script()->PendingDelay(), CKX3TournamentRegistrationDialog::kStartDelayMs);
  EXPECT_FALSE(d->GetSecondaryAnim()->MasterInput()) << "closing";
  EXPECT_EQ(Script()->roomOn, 1) << "the room is given back";
  EXPECT_NE(d->GetErrorText()->GetText(), L"Location missing") << "emptied";
  // A late click while it closes does nothing.
  d->GetNameInput()->SetText(L"Bob");
  script->ButtonClicked(CKX3TournamentRegistrationDialog::kAcceptButtonId, 1);
  EXPECT_EQ(Stored(L"playername"), L"Ann");
  // Five frames of 10 ms are enough for the close to hide the dialog. It is hidden and not
  // destroyed, which is why the same pointer is expected on reopening.
  Frames(5, 10);
  EXPECT_FALSE(d->IsVisible());
  // The next request opens the same dialog again.
  script->OpenRegistrationDialog();
  EXPECT_EQ(Registration(), d);
  // Reopening reads the player file again, so the unsaved Bob gives way to Ann. Both details are
  // stored by now, hence the agreement is already given.
  EXPECT_EQ(d->GetNameInput()->GetText(), L"Ann");
  EXPECT_TRUE(d->RulesAgreed());
}

TEST_F(JewelScriptTournamentRegistration, AcceptingWithTheStatisticsShownRefreshesThemAndStartsNothing) {
  MakeScript(kReturningPlayer);
  script->OpenStatisticsDialog();
  Frames(2, 1);
  ASSERT_NE(Stats(), nullptr);
  ASSERT_TRUE(Stats()->IsVisible());
  // A name is stored here, so the play button would not open the dialog and it is requested
  // directly.
  script->OpenRegistrationDialog();
  Frames(2, 1);
  CKX3TournamentRegistrationDialog* d = Registration();
  ASSERT_NE(d, nullptr);
  // The state is noted before accepting, as the point is that it does not change while the
  // statistics are shown.
  const int stateBefore = script->GetNextState();
  d->GetNameInput()->SetText(L"Zed");
  d->GetLocationInput()->SetText(L"Oslo");
  Tick(d, true);
  d->OnButton(CKX3TournamentRegistrationDialog::kAcceptButtonId);
  EXPECT_EQ(Stored(L"playername"), L"Zed");
  // The line joins the new name and location, so the open statistics must have been filled anew
  // after the store; before, the record held Ann and Rome.
  EXPECT_EQ(Stats()->GetNameLine()->GetText(), L"Zed, Oslo");
  EXPECT_EQ(script->GetNextState(), stateBefore);
  EXPECT_NE(script->GetNextState(), JewelState::kStartTournament);
}

TEST_F(JewelScriptTournamentRegistration, TheRoomsStatisticsButtonShowsOnlyAfterTournamentGames) {
  for (int experience : {0, 2}) {
    SCOPED_TRACE(experience);
    TearDown();
    SetUp();
    // Only the experience is written. With no name stored, the play button below opens the dialog
    // instead of starting a game.
    MakeScript("experience=" + std::to_string(experience) + "\n");
    script->BuildTournamentRoom();
    CastMemberButton* stats = script->GetTournamentButton(2);
    ASSERT_NE(stats, nullptr);
    // The button is shown by hand so that accepting has something to decide: with experience 0 it
    // must be hidden, with 2 it must stay.
    stats->Show(true);
    ASSERT_TRUE(stats->IsVisible());
    script->ButtonClicked(JewelScript::kPlayTournamentButtonId, 1);
    Frames(2, 1);
    CKX3TournamentRegistrationDialog* d = Registration();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(script->GetTournamentButton(1)->GetEnabled()) << "the room is blocked";
    d->GetNameInput()->SetText(L"Ann");
    d->GetLocationInput()->SetText(L"Rome");
    Tick(d, true);
    d->OnButton(CKX3TournamentRegistrationDialog::kAcceptButtonId);
    EXPECT_EQ(stats->IsVisible(), experience > 0);
    // Accepting has to undo the block checked above, whatever the experience is.
    EXPECT_TRUE(script->GetTournamentButton(1)->GetEnabled());
  }
}

TEST_F(JewelScriptTournamentRegistration, EscapeCancelsAndAKeyDuringTheCloseDoesNothing) {
  CKX3TournamentRegistrationDialog* d = Open("");
  ASSERT_NE(d, nullptr);
  // Escape gives the room back as soon as the close begins, before the dialog is hidden, and it
  // does so once.
  Key(d, SDLK_ESCAPE, 27, false);
  EXPECT_FALSE(d->GetSecondaryAnim()->MasterInput());
  EXPECT_EQ(Script()->roomOn, 1);
  // The details are complete and agreed, so Return would store them if the closing dialog still
  // listened. The empty stored name proves that it does not.
  d->GetNameInput()->SetText(L"Ann");
  d->GetLocationInput()->SetText(L"Rome");
  Tick(d, true);
  Key(d, SDLK_RETURN, 13, false);
  EXPECT_EQ(Stored(L"playername"), L"");
  EXPECT_TRUE(d->GetRulesCheckbox()->isChecked) << "the closing dialog hears no keys";
  Frames(5, 10);
  EXPECT_FALSE(d->IsVisible());
  EXPECT_FALSE(script->IsRoomDialogShown());
}

TEST_F(JewelScriptTournamentRegistration, TheRoomsRemovalTakesTheDialogsDownEvenWhileTheyClose) {
  MakeScript(kReturningPlayer);
  script->OpenStatisticsDialog();
  script->OpenRegistrationDialog();
  Frames(2, 1);
  // Cancelling and running a single frame leaves the registration in the middle of its close,
  // while the statistics are still open; the removal must handle both.
  Registration()->OnButton(CKX3TournamentRegistrationDialog::kCancelButtonId);
  Frames(1, 1);  // the close has begun
  script->DeleteTournamentRoomObjects();
  // The script forgets both dialogs at once, although the casts need some frames to release them.
  // From then on button IDs find no dialog and PassToRoomDialog returns false.
  EXPECT_EQ(Registration(), nullptr);
  EXPECT_EQ(Stats(), nullptr);
  EXPECT_FALSE(script->PassToRoomDialog(CKX3TournamentRegistrationDialog::kAcceptButtonId));
  EXPECT_FALSE(script->PassToRoomDialog(CKX3TournamentPlayerStatsDialog::kOkButtonId));
  Frames(5, 10);  // the casts let them go
  // A new request makes a new dialog.
  script->OpenRegistrationDialog();
  Frames(2, 1);
  ASSERT_NE(Registration(), nullptr);
  EXPECT_TRUE(Registration()->MembersBuilt());
  // Quitting must clear the dialog as the room's removal does. The fixture's TearDown calls
  // PrepareToQuit again, so it has to bear a second call.
  script->PrepareToQuit();
  EXPECT_EQ(Registration(), nullptr);
  Frames(3, 10);
}

}  // namespace
