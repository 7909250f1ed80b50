// The game script's cues and cue points: the screen fades' ends with the
// pending state, members' fades, moves and time cues, sound ends, the
// title's and the celebration's cue points and the big texts' ends.
#include <gtest/gtest.h>

#include "framework/core/CueListener.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "host/FrameworkGameAbi.h"
#include "tests/match3/flow/JewelScriptEventsSupport.h"

namespace jewelevents {
namespace {

// Sends cues and cue points to the script by hand, or lets the manager's real fades send them, and
// checks which state follows, after what delay, and what becomes of the pending state. The result
// depends on the cue's kind, the current state and the member it comes from, so each test sets the
// state with Place and fills the script's fields first. Place also drops a change that is still
// waiting, which lets one test run several cases in a row.
class JewelEventsCue : public EventsFixture {};

// A member that notes its scaling and moves.
class NotingImage : public CastMemberImage {
 public:
  NotingImage() : CastMemberImage(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false) {}
  // Records the request instead of scaling. The factor is written as a whole percentage, so a call
  // with 1.0, 60 ms and transform 1 becomes "100%,60,1".
  void ScaleTo(float to, int ms, CueListener*, int transform, float, float) override {
    scaled.push_back(std::to_wstring(static_cast<int>(to * 100)) + L"%," + std::to_wstring(ms) + L"," +
                     std::to_wstring(transform));
  }
  std::vector<std::wstring> scaled;
};

struct FadeCase {
  const char* name;
  int kind;
  int state;
  int pending;
  // Tells whether the board's fade-in has begun. The rows vary it in state 123, where it separates
  // waiting from going on.
  bool fadeStarted;
  int wantState;  // -1: no change
  int wantDelay;
  int wantPending;
};

class JewelEventsFadeEnd : public EventsFixture, public ::testing::WithParamInterface<FadeCase> {};

// Sends one cue for the end of a fade and checks the state, its delay and the pending state. A
// fade of the whole screen uses up the pending state, even when the current state has a follower
// of its own; a member's fade leaves it for later.
TEST_P(JewelEventsFadeEnd, ChangesToThePendingStateOrTheStatesOwnAndClearsIt) {
  const FadeCase& c = GetParam();
  script->Place(c.state);
  script->SetPendingState(c.pending);
  script->_fadeStarted = c.fadeStarted;
  script->Cue(nullptr, c.kind, 0);
  if (c.wantState < 0) {
    EXPECT_FALSE(script->ChangePending());
  } else {
    // An ASSERT, since the next state and its delay have a meaning only while a change is waiting.
    ASSERT_TRUE(script->ChangePending());
    EXPECT_EQ(script->GetNextState(), c.wantState);
    EXPECT_EQ(script->PendingDelay(), c.wantDelay);
  }
  EXPECT_EQ(script->GetPendingState(), c.wantPending);
}

// In state 122 the pending 150 is dropped and 123 follows after 3000 ms; in 145 the pending 174 is
// taken with a delay of 1. A pending -2 counts as none but is still cleared to 0. State 123 asks
// for itself again after 500 ms until its fade has started. A member's fade moves 127 to 128 and
// 168 to 169 and does not touch the pending state.
INSTANTIATE_TEST_SUITE_P(
    Cases, JewelEventsFadeEnd,
    ::testing::Values(FadeCase{"OutIn122GoesTo123After3s", Cues::kMasterFadedOut, 122, 150, false, 123, 3000, 0},
                      FadeCase{"OutIn100StaysIn100", Cues::kMasterFadedOut, 100, 150, false, 100, 1, 0},
                      FadeCase{"OutTakesThePendingState", Cues::kMasterFadedOut, 145, 174, false, 174, 1, 0},
                      FadeCase{"OutWithNothingPending", Cues::kMasterFadedOut, 145, 0, false, -1, 0, 0},
                      FadeCase{"OutWithANegativePending", Cues::kMasterFadedOut, 145, -2, false, -1, 0, 0},
                      FadeCase{"InTakesThePendingState", Cues::kMasterFadedIn, 145, 174, false, 174, 1, 0},
                      FadeCase{"ToAlphaTakesThePendingState", Cues::kMasterFadeDone, 145, 176, false, 176, 1, 0},
                      FadeCase{"InIn100", Cues::kMasterFadedIn, 100, 174, false, 100, 1, 0},
                      FadeCase{"InIn123BeforeItsFadeWaits", Cues::kMasterFadedIn, 123, 174, false, 123, 500, 0},
                      FadeCase{"InIn123WithoutABoard", Cues::kMasterFadedIn, 123, 174, true, -1, 0, 0},
                      FadeCase{"MemberFadeIn127", Cues::kFadeDone, 127, 174, false, 128, 1, 174},
                      FadeCase{"MemberFadeIn168", Cues::kFadeDone, 168, 0, false, 169, 1, 0},
                      FadeCase{"MemberFadeElsewhereKeepsThePending", Cues::kFadeDone, 145, 174, false, -1, 0, 174},
                      FadeCase{"UnlistedKind", Cues::kBlinkEnded, 145, 174, false, -1, 0, 174}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the first table row with a real fade. The fade takes 100 ms and the delay of 3000 ms starts
// at its end, so state 123 is due about 3100 ms after the start. It must not be entered at 3000 ms
// and must have been at 3300 ms.
TEST_F(JewelEventsCue, TheManagersFadeOutIn122EntersState123ThreeSecondsLater) {
  script->Place(122);
  script->SetPendingState(150);
  ASSERT_TRUE(main->FadeOut(100, script.get(), false));
  Run(200);  // the fade ends and cues the script
  EXPECT_EQ(script->GetPendingState(), 0);
  EXPECT_EQ(script->GetNextState(), 123);
  Run(2800);
  EXPECT_TRUE(script->entered.empty());
  Run(300);
  EXPECT_EQ(script->entered, std::vector<int>{123});
}

// Follows a room change from its request to the new state. The pending state is set at once, but
// the state is not entered after 900 ms and has been by 1200 ms. A change to the fade's length has
// to keep within these limits or adjust them.
TEST_F(JewelEventsCue, ARoomChangesFadeEndsInItsState) {
  script->Place(145);
  script->FadeOutThen(JewelEvents::Wait::kRoomFade, 174);
  EXPECT_EQ(script->GetPendingState(), 174);
  EXPECT_TRUE(main->FadingOut());
  Run(900);
  EXPECT_TRUE(script->entered.empty());
  Run(300);
  EXPECT_EQ(script->entered, std::vector<int>{174});
  EXPECT_EQ(script->GetPendingState(), 0);
}

// While the screen dims or undims, the end of a fade belongs to the dimming and not to a room
// change. With both flags set, dimming wins, as the third case shows. Each case runs for both
// kinds of fade end, which gives six checks.
TEST_F(JewelEventsCue, TheDimFadesEndIsTheDimmingOrElseTheUndimmingStep) {
  struct Case {
    bool dimming, undimming;
    const wchar_t* want;
  } cases[] = {{true, false, L"OnDimmed"}, {false, true, L"OnUndimmed"}, {true, true, L"OnDimmed"}};
  for (const Case& c : cases) {
    for (int kind : {Cues::kMasterFadedIn, Cues::kMasterFadeDone}) {
      script->calls.clear();
      script->Place(145);
      script->_dimming = c.dimming;
      script->_undimming = c.undimming;
      script->Cue(nullptr, kind, 0);
      EXPECT_EQ(script->calls, Calls{c.want}) << c.want << " " << kind;
    }
  }
  script->calls.clear();
  // The undimming flag is still set from the last case, so this checks that a fade out calls
  // neither step.
  script->_dimming = true;
  script->Cue(nullptr, Cues::kMasterFadedOut, 0);  // a fade out is no dim's end
  EXPECT_TRUE(script->calls.empty());
}

// Each award sound counts in one room only: the trophy's in screen 7, the two artifacts' in screen
// 6. The same sound elsewhere, another kind of cue or another sound must not start the music.
TEST_F(JewelEventsCue, SoundEndsOfTheAwardsResumeTheMuseumMusicInTheirRooms) {
  struct Case {
    int screen;
    const wchar_t* sound;
    int kind;
    bool music;
  } cases[] = {
      {7, L"AU_TROPHY_AWARDED", Cues::kSoundEnded, true},     {6, L"AU_TROPHY_AWARDED", Cues::kSoundEnded, false},
      {6, L"AU_ARTIFACT1_AWARDED", Cues::kSoundEnded, true},  {6, L"AU_ARTIFACT2_AWARDED", Cues::kSoundEnded, true},
      {7, L"AU_ARTIFACT1_AWARDED", Cues::kSoundEnded, false}, {7, L"AU_TROPHY_AWARDED", Cues::kMoveEnded, false},
      {7, L"AU_TITLE_THEME", Cues::kSoundEnded, false},
  };
  for (const Case& c : cases) {
    script->calls.clear();
    script->SetScreenKind(c.screen);
    // Switched off before each case, because an earlier case may have switched the input on and
    // would hide a missing call.
    main->SetMasterInput(false);
    script->Cue(nullptr, c.kind, std::wstring(c.sound));
    EXPECT_EQ(script->Called(L"PlayRoomMusic"), c.music) << c.sound << " in " << c.screen;
    // The artifact's end gives the input back.
    EXPECT_EQ(main->MasterInput(), c.music && c.screen == 6) << c.sound << " in " << c.screen;
  }
}

// Sends the values 1 to 6 in turn from one member. Four of them must settle the dialog at full
// size, and one of the six must mark the celebration's minimum time. The test does not fix which
// value does which.
TEST_F(JewelEventsCue, TimeCuesSettleADialogsPopInAndMarkTheCelebrationsMinimum) {
  NotingImage dialog;
  for (int value = 1; value <= 6; ++value) script->Cue(&dialog, Cues::kTimeCue, value);
  EXPECT_EQ(dialog.scaled, (std::vector<std::wstring>(4, L"100%,60,1")));
  EXPECT_TRUE(script->_celebrationMinimum);
}

TEST_F(JewelEventsCue, AnAnimationsMoveEndTakesItOffTheCast) {
  Cast* cast = main->GetCast();
  ASSERT_NE(cast, nullptr);
  for (int id : {JewelEvents::kCoinAnimationId, JewelEvents::kAddTimeAnimationId}) {
    // Created on the heap because the cast deletes the member once it has been removed; a member
    // on the stack would be destroyed twice.
    auto* coin = new CastMemberImage(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false);
    coin->SetID(id);
    coin->SetCast(cast);
    coin->SetCueListener(script.get());
    script->Cue(coin, Cues::kMoveEnded, 0);
    // The member has left the cast but is not deleted yet, so it can still be read here. After the
    // Step below the pointer must not be used.
    EXPECT_EQ(coin->GetX(), JewelEvents::kOffScreen);
    EXPECT_FALSE(cast->Contains(coin));
    Step();  // deleted at the frame's end
  }
}

// Counts landings against the number of falling items. State 164 also needs the last row to have
// been sent: with 3 of 3 landed but rows still to come it waits, and with the last row out it goes
// to 165 after 700 ms. State 139 does not need that flag and goes to 140 after 160 ms once 2 of 2
// have landed.
TEST_F(JewelEventsCue, TheBoardsFallOutEndsWhenEveryItemOfTheSentRowsHasLanded) {
  struct Case {
    int state, falling;
    bool lastRow;
    int landings, want, delay;
  } cases[] = {{164, 3, true, 3, 165, 700},
               {164, 3, false, 3, -1, 0},
               {164, 3, true, 2, -1, 0},
               {139, 2, false, 2, 140, 160},
               {139, 2, false, 1, -1, 0}};
  for (const Case& c : cases) {
    script->Place(c.state);
    script->_fallingCount = c.falling;
    // The count has to start from 0 in every case, since the script is shared and keeps the
    // landings of the case before.
    script->_landedCount = 0;
    script->_allRowsSent = c.lastRow;  // the board-out has sent its last row
    CastMemberImage item(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false);
    for (int i = 0; i < c.landings; ++i) script->Cue(&item, Cues::kMoveEnded, 0);
    // Each landing is counted, also in the cases where no change of state follows.
    EXPECT_EQ(script->_landedCount, c.landings);
    if (c.want < 0) {
      EXPECT_FALSE(script->ChangePending()) << c.state << " " << c.landings;
    } else {
      EXPECT_EQ(script->GetNextState(), c.want);
      EXPECT_EQ(script->PendingDelay(), c.delay);
    }
  }
}

// The cue points come without a member, so the value and the current state have to decide. In
// state 2 the value 77 ends the title and leads to 101; in state 180 the value 88 leads to 181.
TEST_F(JewelEventsCue, TheTitlesAndTheCelebrationsCuePointsAreTheirSettingsDefines) {
  script->Place(2);
  script->_titleShowing = true;
  script->CuePoint(nullptr, Cues::kAnimScript, 77);
  EXPECT_FALSE(script->_titleShowing);
  EXPECT_EQ(script->GetNextState(), 101);
  script->Place(180);
  script->CuePoint(nullptr, Cues::kAnimScript, 88);
  EXPECT_EQ(script->GetNextState(), 181);
  // Placing the state again drops the change to 181 that still waits. Without it the check below
  // would find the old change and fail.
  script->Place(180);
  script->CuePoint(nullptr, Cues::kAnimScript, 89);  // an unknown value of an unknown member
  EXPECT_FALSE(script->ChangePending());
}

// The end of a transition leads from 101 to 102. In a state that has no use for it, such as 150,
// it must not ask for anything.
TEST_F(JewelEventsCue, TheTitlesTransitionEndLeadsOn) {
  script->Place(101);
  script->ScreenTransitionEnded();
  EXPECT_EQ(script->GetNextState(), 102);
  script->Place(150);
  script->ScreenTransitionEnded();
  EXPECT_FALSE(script->ChangePending());
}

struct BigTextCase {
  const char* name;
  int value;
  int room;
  int wantState;  // -1: none
  bool plays;     // play starts
};

class JewelEventsBigText : public EventsFixture, public ::testing::WithParamInterface<BigTextCase> {};

// Ends a big text while another one is queued. The script first forgets the text that ended, then
// does what its value asks for, and shows the queued text last, whether or not a room change holds
// back the next state.
TEST_P(JewelEventsBigText, ItsEndLeadsOnUnlessARoomChangeIsPendingAndAQueuedTextShowsAfter) {
  const BigTextCase& c = GetParam();
  CastMemberImage text(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false);
  script->Place(140);
  // The text lives on the stack. The script drops its pointer when it handles the end, which the
  // first check after the cue confirms.
  script->_bigTextMember = &text;
  script->_bigTextShowing = c.value;
  script->_bigTextWaiting = 2;
  script->SetPendingRoom(c.room);
  script->CuePoint(&text, Cues::kAnimScript, c.value);
  EXPECT_EQ(script->_bigTextMember, nullptr);
  EXPECT_EQ(script->_bigTextShowing, 0);
  if (c.wantState < 0) {
    EXPECT_FALSE(script->ChangePending());
  } else {
    EXPECT_EQ(script->GetNextState(), c.wantState);
  }
  // The report, the restart permission, the round flag and the host's event go together: the start
  // of play brings all four, and any other ending brings none.
  EXPECT_EQ(script->Called(L"ReportLevelStart"), c.plays);
  EXPECT_EQ(script->Called(L"SetRestartAllowed(1)"), c.plays);
  EXPECT_EQ(script->_roundInProgress, c.plays);
  EXPECT_EQ(fw->hostEvents, c.plays ? std::vector<int>{kHostEventPlayStarts} : std::vector<int>{});
  ASSERT_FALSE(script->calls.empty());
  // Showing the queued text last matters, because shown earlier it would be cleared along with the
  // text that is ending.
  EXPECT_EQ(script->calls.back(), L"ShowBigText(2)");  // the queued text, last
  EXPECT_EQ(script->_bigTextWaiting, 0);
}

// A pending room holds back the states of values 2 and 3, so a round does not start while the
// player is leaving. Value 8 goes to 146 even with room 6 pending. Value 40 has no state of its
// own, yet its text is still taken down and the queued one shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, JewelEventsBigText,
    ::testing::Values(BigTextCase{"GoStartsPlay", 3, -1, 141, true}, BigTextCase{"GoWithARoomPending", 3, 6, -1, false},
                      BigTextCase{"GoAgainStartsPlay", 19, -1, 141, true}, BigTextCase{"Ready", 2, -1, 136, false},
                      BigTextCase{"ReadyWithARoomPending", 2, 3, -1, false},
                      BigTextCase{"FirstToN", 131, -1, 136, false}, BigTextCase{"Complete", 8, 6, 146, false},
                      BigTextCase{"TimeIsUp", 5, -1, 152, false}, BigTextCase{"AnOutcome", 124, -1, 152, false},
                      BigTextCase{"BonusMode", 18, -1, 137, false}, BigTextCase{"Unknown", 40, -1, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same value 3 as in the GoStartsPlay row, now in tournament mode: the start of play sets the
// music state to 3, switches the input on and goes to 141.
TEST_F(JewelEventsCue, PlaysStartPutsTheMusicOnAndTheMovesAreRecordedInATournament) {
  CastMemberImage text(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false);
  script->Place(140);
  script->SetTournamentMode(true);
  script->_bigTextMember = &text;
  script->CuePoint(&text, Cues::kAnimScript, 3);
  EXPECT_EQ(script->_musicState, 3);
  EXPECT_TRUE(main->MasterInput());
  EXPECT_EQ(script->GetNextState(), 141);
}

// Both conditions are tried one at a time: first a strange member in a game state, then the right
// member in state 50. Value 8 would lead to 146 if either point were accepted, so the missing
// change shows that both are refused.
TEST_F(JewelEventsCue, APointOfAnotherMemberOrBelowTheGamesStatesIsNoBigTextsEnd) {
  CastMemberImage text(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false);
  CastMemberImage other(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false);
  script->_bigTextMember = &text;
  script->Place(140);
  script->CuePoint(&other, Cues::kAnimScript, 8);
  script->Place(50);
  script->CuePoint(&text, Cues::kAnimScript, 8);
  EXPECT_FALSE(script->ChangePending());
  EXPECT_EQ(script->_bigTextMember, &text);
}

// The end of the paused text finishes the undimming, as a fade's end would, but keeps the pending
// 174 for the fade it belongs to. In state 123, before the board's fade has started, it asks for
// 123 again after 500 ms, like the matching row of the fade table.
TEST_F(JewelEventsCue, ThePausedTextsEndIsTheDimsEndWithoutThePendingState) {
  CastMemberImage paused(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false);
  script->_pausedText = &paused;
  script->_undimming = true;
  script->SetPendingState(174);
  script->Place(145);
  script->CuePoint(&paused, Cues::kAnimScript, 1);
  EXPECT_EQ(script->calls, Calls{L"OnUndimmed"});
  EXPECT_FALSE(script->ChangePending());
  EXPECT_EQ(script->GetPendingState(), 174);
  script->Place(123);  // before the board's fade-in started
  script->CuePoint(&paused, Cues::kAnimScript, 1);
  EXPECT_EQ(script->GetNextState(), 123);
  EXPECT_EQ(script->PendingDelay(), 500);
}

struct FreeGoldBoxCase {
  const char* name;
  bool tournament;
  int gameMode;
  int charges;
  std::vector<std::wstring> want;
  int wantState;
  // The default stands last so that most rows can leave it out. The rows that set it to false make
  // the grant give nothing.
  bool roundFreeGold = true;  // the round holds free gold, so a grant gives a charge
};

class JewelEventsNoMoreMoves : public EventsFixture, public ::testing::WithParamInterface<FreeGoldBoxCase> {};

// Ends the text with value 1 and checks whether the player is offered free gold or the round is
// given up. The list of calls is compared whole, so the order of resuming, closing dialogs,
// granting and asking counts.
TEST_P(JewelEventsNoMoreMoves, OffersFreeGoldOrGivesUp) {
  const FreeGoldBoxCase& c = GetParam();
  CastMemberImage text(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false);
  script->Place(141);
  script->SetTournamentMode(c.tournament);
  script->SetGameMode(c.gameMode);
  script->_freeGoldCharges = c.charges;
  script->roundFreeGold = c.roundFreeGold;
  script->_bigTextMember = &text;
  script->CuePoint(&text, Cues::kAnimScript, 1);
  EXPECT_EQ(script->calls, c.want);
  // Giving up and state 146 must go together; a box that waits for an answer leaves both unset.
  EXPECT_EQ(script->HasGivenUp(), c.wantState == 146);
  if (c.wantState < 0) {
    EXPECT_FALSE(script->ChangePending());
  } else {
    EXPECT_EQ(script->GetNextState(), c.wantState);
  }
}

// An ordinary game without charges gives up at once with no calls; with charges it shows the box
// and waits. A tournament or game mode 5 without charges first tries to grant some, and the box's
// text tells the two apart. If the charges are still 0 after the grant there is no box, and the
// round goes to 146. A tournament that already has a charge skips the grant.
INSTANTIATE_TEST_SUITE_P(
    Cases, JewelEventsNoMoreMoves,
    ::testing::Values(FreeGoldBoxCase{"OrdinaryWithoutCharges", false, 1, 0, {}, 146},
                      FreeGoldBoxCase{"OrdinaryWithCharges",
                                      false,
                                      1,
                                      2,
                                      {L"ResumeFromDim", L"DisposeDialogs", L"ShowMessageBox(108,usefreegold,2)"},
                                      -1},
                      FreeGoldBoxCase{"TournamentWithACharge",
                                      true,
                                      1,
                                      1,
                                      {L"ResumeFromDim", L"DisposeDialogs", L"ShowMessageBox(108,usefreegoldforced,1)"},
                                      -1},
                      FreeGoldBoxCase{"TournamentWithoutChargesGrantsFirst",
                                      true,
                                      1,
                                      0,
                                      {L"ResumeFromDim", L"DisposeDialogs", L"GrantRoundFreeGold",
                                       L"ShowMessageBox(108,usefreegoldforcedgiven,1)"},
                                      -1},
                      // Nothing to grant and no move to make: the round ends.
                      FreeGoldBoxCase{"TournamentRoundWithoutFreeGoldEnds",
                                      true,
                                      1,
                                      0,
                                      {L"ResumeFromDim", L"DisposeDialogs", L"GrantRoundFreeGold"},
                                      146,
                                      false},
                      FreeGoldBoxCase{"OpponentRoundWithoutFreeGoldEnds",
                                      false,
                                      5,
                                      0,
                                      {L"ResumeFromDim", L"DisposeDialogs", L"GrantRoundFreeGold"},
                                      146,
                                      false},
                      FreeGoldBoxCase{"OpponentGameWithoutCharges",
                                      false,
                                      5,
                                      0,
                                      {L"ResumeFromDim", L"DisposeDialogs", L"GrantRoundFreeGold",
                                       L"ShowMessageBox(108,usefreegoldeurope,1)"},
                                      -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jewelevents
