// The game script's clicks, dialog answers and menu choices: the room
// buttons and the dialogs over them, the free-gold button, leaving a round
// for the map or the tournament room, restarting, quitting, the
// confirmations' sections and the room menus' nine choices.
#include <algorithm>

#include <gtest/gtest.h>

#include <memory>

#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "host/FrameworkGameAbi.h"
#include "tests/match3/rules/JewelBoardText.h"
#include "tests/match3/flow/JewelScriptEventsSupport.h"

namespace jewelevents {
namespace {

// Calls the script's click, dialog and menu handlers directly and checks what each leaves behind:
// the recorded calls in order, the requested next state, the pending room, and the state waiting
// for a fade. Tests whose result depends on the number of moves first hand the script a real board
// logic built by the rig. The parameterised fixtures derive from this one, and each table row
// pairs one input with its expected results. In those tables -1 means no state change or no room,
// and 0 means no state is waiting for a fade.
class JewelEventsClick : public EventsFixture {
 protected:
  // The test framework calls this before it destroys the fixture's members, so `rig` still exists
  // while the logic is released. Members of a derived class are destroyed before those of its
  // base, so a logic left in the script could outlive the rig.
  void TearDown() override {
    if (script) script->_logic.reset();  // before the rig that made it
    EventsFixture::TearDown();
  }
  // A board logic that has counted `moves` moves, with a score.
  void UseLogicWithMoves(int moves, int score = 500) {
    // A failed ASSERT here returns from this helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    rig.Start(1);
    rig.Board({"2............."});
    // Move c swaps columns c and c + 1 of row 0, so four moves use the pairs 0-1, 1-2, 2-3 and
    // 3-4. The row has 14 columns, which leaves room for at most 13 such moves.
    for (int c = 0; c < moves; ++c) ASSERT_EQ(rig.logic->TrySwap(c, 0, c + 1, 0), 0);
    ASSERT_EQ(rig.logic->GetSwapCount(), moves);
    // The score is set after the swaps, so the tests start from exactly this value whatever the
    // swaps did to it.
    rig.logic->SetScore(score);
    // The logic now belongs to the script, and `rig.logic` must not be used after this line. Later
    // checks go through `script->_logic`.
    script->_logic = std::move(rig.logic);
  }
  jeweltest::BoardRig rig;
};

// The cursor's kind decides the direction of the press: with the arrow the script asks for mode 2,
// with the wand for mode 1. In both directions the click is also passed on to the contest, after
// the mode call.
TEST_F(JewelEventsClick, TheFreeGoldButtonTakesTheWandOutOrPutsItBack) {
  TestCursor* cursor = UseCursor(JewelEvents::Cursor::kArrow);
  script->ButtonClicked(JewelEvents::Button::kFreeGold, 1);
  EXPECT_EQ(script->calls, (Calls{L"SetFreeGoldMode(2)", L"Contest(114)"}));
  ASSERT_FALSE(cursor->loops.empty());
  EXPECT_EQ(cursor->loops.back(), L"32,-1");
  EXPECT_TRUE(fw->hostEvents.empty());

  // The host events need no clearing, because they were just checked to be empty. Both events
  // expected below therefore come from the second press.
  script->calls.clear();
  cursor->loops.clear();
  cursor->kind = JewelEvents::Cursor::kWand;
  script->ButtonClicked(JewelEvents::Button::kFreeGold, 1);
  EXPECT_EQ(script->calls, (Calls{L"SetFreeGoldMode(1)", L"Contest(114)"}));
  EXPECT_EQ(fw->hostEvents, (std::vector<int>{kHostEventFreeGoldNotApplied, kHostEventFreeGoldNotApplied}))
      << "this press, then the unspent wand it puts away";
  // This counts one particular loop instead of expecting an empty list, so the script may start
  // other cursor loops when the wand goes away.
  EXPECT_EQ(std::count(cursor->loops.begin(), cursor->loops.end(), L"32,-1"), 0) << "the wand's loop is not started";

  // A wand that is not out (its gold was spent): the button's own answer.
  fw->hostEvents.clear();
  // The cursor is set back to the wand by hand while the script holds that no free gold is out.
  // The ASSERT below guards this premise: with the gold still out, putting it away would add a
  // second event, as in the press before.
  cursor->kind = JewelEvents::Cursor::kWand;
  ASSERT_FALSE(script->IsFreeGoldOut());
  script->ButtonClicked(JewelEvents::Button::kFreeGold, 1);
  EXPECT_EQ(fw->hostEvents, std::vector<int>{kHostEventFreeGoldNotApplied});
}

TEST_F(JewelEventsClick, WhileTheStatisticsDialogShowsOnlyTheDialogsOwnIdsAreTaken) {
  script->roomDialogShown = true;
  script->SetScreenKind(JewelEvents::Screen::kTournamentRoom);
  // Most of these ids do something when no dialog shows, as the button table below proves for 116,
  // 104 and 101. No call, state or room may result here, so the dialog test has to come before the
  // ordinary handling of ids.
  for (int id : {116, 104, 107, 101, 102, 115, 100, 114}) script->ButtonClicked(id, 1);
  EXPECT_TRUE(script->calls.empty());
  EXPECT_FALSE(script->ChangePending());
  EXPECT_EQ(script->GetPendingRoom(), -1);
  // The ids of the dialogs are handed on unchanged and in click order, because the whole list of
  // calls is compared.
  for (int id : {601, 603, 701, 801, 901, 902, 1001, 1002, 1101, 1201}) script->ButtonClicked(id, 1);
  EXPECT_EQ(script->calls, (Calls{L"RoomDialog(601)", L"RoomDialog(603)", L"RoomDialog(701)", L"RoomDialog(801)",
                                  L"RoomDialog(901)", L"RoomDialog(902)", L"RoomDialog(1001)", L"RoomDialog(1002)",
                                  L"RoomDialog(1101)", L"RoomDialog(1201)"}));
}

struct ClickCase {
  const char* name;
  int id;
  // The complete list of calls in order, so an extra call fails the case as much as a missing one.
  Calls want;
  int wantState;  // -1: none
  // The state to enter after a fade, or 0. A value other than 0 also requires the fade to be
  // running.
  int wantPendingState;
  int wantRoom;
};

class JewelEventsButtons : public JewelEventsClick, public ::testing::WithParamInterface<ClickCase> {};

// Each row is one click from the same start, with the direct state change, the fade's state and
// the room checked separately. A click can set a room without a fade, as the entry door does while
// it opens.
TEST_P(JewelEventsButtons, EachButtonDoesItsPart) {
  const ClickCase& c = GetParam();
  script->Place(113);
  // A name must be set for the PlayTournament row. Without one the same click opens the
  // registration dialog and asks for no state.
  script->SetTournamentPlayerName(L"Ada", false);
  script->ButtonClicked(c.id, 1);
  EXPECT_EQ(script->calls, c.want);
  if (c.wantState < 0) {
    EXPECT_FALSE(script->ChangePending());
  } else {
    EXPECT_EQ(script->GetNextState(), c.wantState);
  }
  EXPECT_EQ(script->GetPendingState(), c.wantPendingState);
  EXPECT_EQ(script->GetPendingRoom(), c.wantRoom);
  // The fade must run exactly when a state waits for it. A waiting state without a fade would have
  // nothing to bring it about.
  EXPECT_EQ(main->FadingOut(), c.wantPendingState != 0);
}

// The entry door sets room 3 but no fade state, since the door has to open first; the return to
// the map sets room 6 and starts its fade at once. The menu button changes the free-gold mode
// before it opens the dialog and still tells the contest. The last row uses an id that no other
// row has, to show that an unmatched click goes to the contest.
INSTANTIATE_TEST_SUITE_P(
    Cases, JewelEventsButtons,
    ::testing::Values(
        ClickCase{"Statistics", 116, {L"OpenStatisticsDialog"}, -1, 0, -1},
        ClickCase{"InfoKiosk", 104, {L"LoadBrochureImages(3)", L"MuseumInput(0)"}, -1, 0, -1},
        ClickCase{"Credits", 105, {L"LoadBrochureImages(4)", L"MuseumInput(0)"}, -1, 0, -1},
        ClickCase{"BasicPlay", 106, {L"LoadBrochureImages(1)", L"MuseumInput(0)"}, -1, 0, -1},
        ClickCase{"TournamentInfo", 107, {L"LoadBrochureImages(2)", L"MuseumInput(0)"}, -1, 0, -1},
        ClickCase{"EntryDoorOpensTheDoor", 101, {L"BlockWinBanner(1)", L"MuseumInput(0)", L"OpenDoor"}, -1, 0, 3},
        ClickCase{"ReturnToTheMapFades", 102, {L"RoomInput(0)"}, -1, 113, 6},
        ClickCase{"PlayTournament", 115, {}, 111, 0, -1},
        ClickCase{"Menu", 100, {L"SetFreeGoldMode(1)", L"ShowRoomMenuDialog", L"Contest(100)"}, -1, 0, -1},
        ClickCase{"AJewel", 121, {L"ShowJewelPage(121)"}, -1, 0, -1},
        ClickCase{"AnArtifact", 159, {L"ShowArtifactPage(159)"}, -1, 0, -1},
        ClickCase{"ATrophy", 118, {L"ShowTrophyPage(118)"}, -1, 0, -1},
        ClickCase{"NewspaperClose", 161, {}, 182, 0, -1},
        ClickCase{"AnyOtherGoesToTheContest", 4242, {L"Contest(4242)"}, -1, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The same button is pressed twice and the player's name alone differs between the presses. The
// first must leave no state change behind, or the game would move on under the registration
// dialog.
TEST_F(JewelEventsClick, TheTournamentBoardAsksAnUnregisteredPlayerToRegisterFirst) {
  script->ButtonClicked(JewelEvents::Button::kPlayTournament, 1);
  EXPECT_EQ(script->calls, Calls{L"OpenRegistrationDialog"});
  EXPECT_FALSE(script->ChangePending());
  script->SetTournamentPlayerName(L"Ada", false);
  script->ButtonClicked(JewelEvents::Button::kPlayTournament, 1);
  EXPECT_EQ(script->GetNextState(), 111);
  EXPECT_EQ(script->PendingDelay(), 50);
}

// This is the counterpart of the EntryDoorOpensTheDoor row. There the fade state stays 0 while the
// door opens; here state 172 is waiting at once and the screen kind is already 3, before the fade
// has ended.
TEST_F(JewelEventsClick, WithoutADoorTheEntryDoorsClickFadesAtOnce) {
  script->hasDoor = false;
  script->ButtonClicked(JewelEvents::Button::kEntryDoor, 1);
  EXPECT_EQ(script->GetPendingState(), 172);
  EXPECT_TRUE(main->FadingOut());
  EXPECT_EQ(script->GetScreenKind(), 3);
}

struct LeaveCase {
  const char* name;
  int dialog;
  int button;
  bool awardWaiting;
  int wantRoom;
  int wantState;         // a state asked for at once, or -1
  int wantPendingState;  // the fade's state, or 0
  // With -1 the checks on the report, the save and the music are skipped; the test does not prove
  // that they stay undone.
  int wantOutcome;       // the level end reported, or -1
};

class JewelEventsLeave : public JewelEventsClick, public ::testing::WithParamInterface<LeaveCase> {};

// Answers a confirmation dialog in the middle of a round and checks the way out. The round's end,
// the saving and the music are checked for the rows that report an outcome, the contest's notice
// for every row.
TEST_P(JewelEventsLeave, LeavingARoundGoesToTheMapOrTheTournamentRoom) {
  const LeaveCase& c = GetParam();
  // The award lives on the stack and is lent to the script's slot, so the script must not keep the
  // pointer past the end of this test.
  CastMemberImage award(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false);
  if (c.awardWaiting) {
    // A jewel awarded in play waits on screen (the round end's bookkeeping).
    script->_jewelSprite[JewelScript::kSlotA] = &award;
    script->_jewelShown[JewelScript::kSlotA] = 3;
  }
  script->Place(141);
  script->SetRoundInProgress(true);
  // A value other than 0, so that the 0 expected further down shows a real reset.
  script->_musicState = 3;
  script->DialogButtonClicked(c.dialog, c.button, 0);
  // The slot is emptied before the checks, because `award` is destroyed when this function returns
  // and TearDown still works with the script afterwards.
  script->_jewelSprite[JewelScript::kSlotA] = nullptr;
  script->_jewelShown[JewelScript::kSlotA] = 0;
  EXPECT_EQ(script->GetPendingRoom(), c.wantRoom);
  EXPECT_EQ(script->GetPendingState(), c.wantPendingState);
  EXPECT_EQ(main->FadingOut(), c.wantPendingState != 0);
  if (c.wantState < 0) {
    EXPECT_FALSE(script->ChangePending());
  } else {
    EXPECT_EQ(script->GetNextState(), c.wantState);
  }
  if (c.wantOutcome >= 0) {
    EXPECT_TRUE(script->Called(L"ReportLevelEnd(" + std::to_wstring(c.wantOutcome) + L")"));
    EXPECT_TRUE(script->Called(L"WriteSavedGameInfo"));
    EXPECT_TRUE(script->Called(L"ResumeFromDim"));
    EXPECT_FALSE(script->_roundInProgress);
    EXPECT_EQ(script->_musicState, 0);
  }
  // The contest hears of the answer last, also when the player cancelled and nothing else
  // happened.
  EXPECT_EQ(script->calls.back(), L"ContestDialog(" + std::to_wstring(c.dialog) + L")");
}

// A waiting award changes the way to the map: state 170 is asked for directly and no fade starts,
// where the plain case fades to 174. The way to the tournament room is 176 with or without an
// award. Declining another try reports outcome 0, while leaving through dialogs 100 and 101
// reports 2.
INSTANTIATE_TEST_SUITE_P(Cases, JewelEventsLeave,
                         ::testing::Values(LeaveCase{"ToTheMap", 100, 1, false, 6, -1, 174, 2},
                                           LeaveCase{"ToTheMapShowsAWaitingAward", 100, 1, true, 6, 170, 0, 2},
                                           LeaveCase{"ToTheTournamentRoom", 101, 1, false, 7, -1, 176, 2},
                                           LeaveCase{"ToTheTournamentRoomNeverForAnAward", 101, 1, true, 7, -1, 176, 2},
                                           LeaveCase{"TryAgainDeclined", 103, 2, false, 6, -1, 174, 0},
                                           LeaveCase{"TryAgainTaken", 103, 1, false, -1, 163, 0, -1},
                                           LeaveCase{"ReturnToTheMapCancelled", 100, 2, false, -1, -1, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Four moves is the highest count that still restarts from nothing. The score of 500 and the two
// charges are set beforehand so that their return to 0 can be seen, and the game is not saved.
TEST_F(JewelEventsClick, RestartAfterFourMovesStartsFromNothing) {
  ASSERT_NO_FATAL_FAILURE(UseLogicWithMoves(4));
  script->_freeGoldCharges = 2;
  script->DialogButtonClicked(JewelEvents::Dialog::kRestart, 1, 0);
  // The level end is reported first, before any other recorded call of the restart.
  EXPECT_EQ(script->calls.front(), L"ReportLevelEnd(4)");
  EXPECT_EQ(script->_logic->GetScore(), 0);
  EXPECT_EQ(script->_freeGoldCharges, 0);
  EXPECT_FALSE(script->Called(L"WriteSavedGameInfo"));
  EXPECT_TRUE(script->IsBoardRestart());
  EXPECT_TRUE(script->IsLeaving());
  EXPECT_TRUE(script->Called(L"SetRestartAllowed(0)"));
}

// One move more than the test above turns the result round: score and charges stay and the game is
// saved. The board restart and the leaving flag are the same on both sides of the limit.
TEST_F(JewelEventsClick, RestartAfterFiveMovesKeepsTheScoreAndSavesTheGame) {
  ASSERT_NO_FATAL_FAILURE(UseLogicWithMoves(5));
  script->_freeGoldCharges = 2;
  script->SetGameMode(4);
  script->DialogButtonClicked(JewelEvents::Dialog::kRestart, 1, 0);
  EXPECT_EQ(script->_logic->GetScore(), 500);
  EXPECT_EQ(script->_freeGoldCharges, 2);
  EXPECT_TRUE(script->Called(L"WriteSavedGameInfo"));
  EXPECT_TRUE(script->Called(L"SendOffRivalReactions"));
  EXPECT_TRUE(script->IsBoardRestart());
  EXPECT_TRUE(script->IsLeaving());
}

// Two moves are below the limit of five, yet the score stays at 500, so tournament mode is decided
// before the count of moves. The game goes on to state 163 and does not mark a board restart.
TEST_F(JewelEventsClick, ARestartedTournamentGameEndsThroughTheResults) {
  ASSERT_NO_FATAL_FAILURE(UseLogicWithMoves(2));
  script->SetTournamentMode(true);
  // Free-gold items the board counted for the bonus: the restarted game
  // gives them to no later award.
  script->AddPendingFreeGoldCharge();
  // Two charges are pending at this point, so the 0 expected below shows that the whole count is
  // dropped and not just one charge.
  script->AddPendingFreeGoldCharge();
  script->DialogButtonClicked(JewelEvents::Dialog::kRestart, 1, 0);
  EXPECT_EQ(script->GetPendingFreeGoldAward(), 0);
  EXPECT_EQ(script->GetNextState(), 163);
  EXPECT_EQ(script->PendingDelay(), 600);
  EXPECT_FALSE(script->IsBoardRestart());
  EXPECT_EQ(script->_logic->GetScore(), 500);
  EXPECT_FALSE(script->Called(L"UpdateTournamentRating"));  // no board played
}

struct SectionCase {
  bool tournament;
  int moves;
  int choice;
  // The first call as a whole: the dialog's id, the section of its text and the last argument.
  const wchar_t* want;
};

class JewelEventsSections : public JewelEventsClick, public ::testing::WithParamInterface<SectionCase> {};

// Picks a menu choice during a round and checks which text the confirmation reads. In a tournament
// the section depends on the number of moves; in an ordinary game these rows expect one text
// whatever the count.
TEST_P(JewelEventsSections, ConfirmationsReadTheFreeSectionsBelowFiveMoves) {
  const SectionCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(UseLogicWithMoves(c.moves));
  script->SetTournamentMode(c.tournament);
  // The screen has to fit the mode, because the tournament flag alone does not select the
  // tournament texts, as the test after this one shows.
  script->SetScreenKind(c.tournament ? JewelScript::kScreenTournamentBoard : JewelScript::kScreenQuestBoard);
  script->SetRoundInProgress(true);
  script->DialogButtonClicked(JewelEvents::Dialog::kMenu, c.choice, 0);
  ASSERT_FALSE(script->calls.empty());
  EXPECT_EQ(script->calls.front(), c.want);
}

// The tournament flag stays on after a tournament round given up; the
// museum's rooms still ask the plain quit question.
TEST_F(JewelEventsClick, QuitInTheRoomsAfterATournamentRoundAsksThePlainQuestion) {
  // With no moves made, a tournament board would ask with the free-tournament text. Getting the
  // plain text here therefore shows that the room outweighs both the flag and the count.
  ASSERT_NO_FATAL_FAILURE(UseLogicWithMoves(0));
  script->SetTournamentMode(true);
  for (int room : {JewelEvents::Screen::kEntryway, JewelEvents::Screen::kOutside}) {
    script->calls.clear();
    script->SetScreenKind(room);
    script->DialogButtonClicked(JewelEvents::Dialog::kMenu, JewelEvents::Choice::kQuit, 0);
    ASSERT_FALSE(script->calls.empty()) << room;
    EXPECT_EQ(script->calls.front(), L"ShowMessageBox(107,quitconfirmation,2)") << room;
  }
}

// Rows with 4 and 5 moves stand on either side of the limit. For example, a tournament restart
// reads restart-free-tournament at 4 and restart-tournament at 5. The dialog ids are those whose
// answers the tests above give: 100 and 101 for leaving, 104 for restarting and 107 for quitting.
INSTANTIATE_TEST_SUITE_P(
    Cases, JewelEventsSections,
    ::testing::Values(SectionCase{true, 0, 5, L"ShowMessageBox(104,restart-free-tournament,2)"},
                      SectionCase{true, 4, 5, L"ShowMessageBox(104,restart-free-tournament,2)"},
                      SectionCase{true, 5, 5, L"ShowMessageBox(104,restart-tournament,2)"},
                      SectionCase{false, 4, 5, L"ShowMessageBox(104,restart,2)"},
                      SectionCase{true, 4, 6, L"ShowMessageBox(107,quitconfirmation-free-tournament,2)"},
                      SectionCase{true, 5, 6, L"ShowMessageBox(107,quitconfirmation-tournament,2)"},
                      SectionCase{false, 0, 6, L"ShowMessageBox(107,quitconfirmation,2)"},
                      SectionCase{true, 4, 4, L"ShowMessageBox(101,return-free-tournament,2)"},
                      SectionCase{true, 5, 4, L"ShowMessageBox(101,return-tournament,2)"},
                      SectionCase{false, 5, 3, L"ShowMessageBox(100,return-map,2)"}));

struct ChoiceCase {
  const char* name;
  int choice;
  int screen;
  Calls want;
  int wantRoom;
  int wantPendingState;
  // Each case starts from 3, so 3 means the music was left alone and 0 that it was faded.
  int wantMusicState;
};

class JewelEventsMenu : public JewelEventsClick, public ::testing::WithParamInterface<ChoiceCase> {};

// Confirms a choice with no round in progress, so there is no level end to report and no question
// to ask first. The second argument is false because the call does not come from the door.
TEST_P(JewelEventsMenu, EachChoiceOutsideARound) {
  const ChoiceCase& c = GetParam();
  script->SetScreenKind(c.screen);
  script->_musicState = 3;
  script->ConfirmMenuChoice(c.choice, false);
  EXPECT_EQ(script->calls, c.want);
  EXPECT_EQ(script->GetPendingRoom(), c.wantRoom);
  EXPECT_EQ(script->GetPendingState(), c.wantPendingState);
  EXPECT_EQ(main->FadingOut(), c.wantPendingState != 0);
  EXPECT_EQ(script->_musicState, c.wantMusicState);
}

// The way taken depends on the screen the player leaves. The entryway is reached by a fade at once
// from the map, but from outside it waits for the door, so room 3 is set with fade state 0. Going
// to the map from the entryway signs the player in first and sets no room yet. Choices 0 and 10
// lie just outside the nine valid ones and must do nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, JewelEventsMenu,
    ::testing::Values(
        ChoiceCase{
            "OutsideFromTheEntryway", 1, 3, {L"BlockWinBanner(0)", L"MuseumInput(0)", L"ResumeFromDim"}, 2, 172, 3},
        ChoiceCase{"EntrywayFromOutsideWaitsForTheDoor",
                   2,
                   2,
                   {L"BlockWinBanner(1)", L"MuseumInput(0)", L"ResumeFromDim", L"OpenDoor(callback)"},
                   3,
                   0,
                   3},
        ChoiceCase{"EntrywayFromTheMap", 2, 6, {L"BlockWinBanner(1)", L"ResumeFromDim"}, 3, 173, 3},
        ChoiceCase{
            "MapFromTheEntrywaySignsIn", 3, 3, {L"ResumeFromDim", L"ShowPlayAsDialog", L"Contest(15)"}, -1, 0, 3},
        ChoiceCase{"MapFromTheTournamentRoom", 3, 7, {L"RoomInput(0)", L"ResumeFromDim"}, 6, 174, 3},
        ChoiceCase{"TournamentRoomFromTheMapKeepsTheMusic", 4, 6, {L"ResumeFromDim"}, 7, 176, 3},
        ChoiceCase{"TournamentRoomFromOutsideFadesTheMusic", 4, 2, {L"ResumeFromDim"}, 7, 176, 0},
        ChoiceCase{"Options", 7, 6, {L"DisposeDialogs", L"PauseWithDim", L"ShowOptions"}, -1, 0, 3},
        ChoiceCase{"LocationCard", 8, 6, {L"ShowMapLocationCard"}, -1, 0, 3},
        ChoiceCase{"Back", 9, 6, {L"ResumeFromDim"}, -1, 0, 3}, ChoiceCase{"NoChoice", 0, 6, {}, -1, 0, 3},
        ChoiceCase{"PastTheLast", 10, 6, {}, -1, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The same choice is confirmed twice. The first call, with false, waits for the door; the second,
// with true, stands for the door's own call and starts the fade. Without that flag the second call
// would wait for the door again.
TEST_F(JewelEventsClick, TheDoorsCallBackFadesToTheEntryway) {
  script->SetScreenKind(JewelEvents::Screen::kOutside);
  script->ConfirmMenuChoice(JewelEvents::Choice::kEntryway, false);
  EXPECT_EQ(script->GetPendingState(), 0);
  script->ConfirmMenuChoice(JewelEvents::Choice::kEntryway, true);
  EXPECT_EQ(script->GetPendingState(), 172);
  EXPECT_TRUE(main->FadingOut());
  EXPECT_EQ(script->GetScreenKind(), 3);
}

TEST_F(JewelEventsClick, AConfirmedQuitStartsTheQuitSequenceAndRefusesOtherChanges) {
  script->Place(141);
  // Button 2 declines: play resumes and the contest is told, but no quit begins.
  script->DialogButtonClicked(JewelEvents::Dialog::kQuit, 2, 0);
  EXPECT_EQ(script->calls, (Calls{L"ResumeFromDim", L"ContestDialog(107)"}));
  EXPECT_FALSE(script->IsQuitting());
  script->SetScreenKind(JewelEvents::Screen::kEntryway);
  script->DialogButtonClicked(JewelEvents::Dialog::kQuit, 1, 0);
  EXPECT_TRUE(script->IsQuitting());
  EXPECT_TRUE(script->Called(L"MuseumInput(0)"));
  EXPECT_EQ(script->GetNextState(), AppScript::State::kQuitRequested);
  // A change asked for after the quit must not replace it; otherwise a late cue could send the
  // game on to another state.
  script->ChangeState(150);
  EXPECT_EQ(script->GetNextState(), AppScript::State::kQuitRequested);
}

// Covers both answers to the free-gold offer. Taking it sets the mode to 1 before 2, gives the
// input back and returns to state 141; refusing it marks the round as given up and leads to 146.
TEST_F(JewelEventsClick, TheFreeGoldOfferTakenResumesPlayWithTheWand) {
  TestCursor* cursor = UseCursor(JewelEvents::Cursor::kArrow);
  script->SetTournamentMode(true);
  // The input is switched off first, so that finding it on below proves the answer restored it.
  main->SetMasterInput(false);
  script->DialogButtonClicked(JewelEvents::Dialog::kFreeGold, 1, 0);
  EXPECT_FALSE(script->Called(L"ResumeFromDim"));  // a tournament has no dim
  EXPECT_LT(script->IndexOf(L"SetFreeGoldMode(1)"), script->IndexOf(L"SetFreeGoldMode(2)"));
  ASSERT_FALSE(cursor->loops.empty());
  EXPECT_EQ(cursor->loops.back(), L"32,-1");
  EXPECT_TRUE(main->MasterInput());
  EXPECT_EQ(script->GetNextState(), 141);

  script->calls.clear();
  script->SetTournamentMode(false);
  script->DialogButtonClicked(JewelEvents::Dialog::kFreeGold, 2, 0);
  EXPECT_EQ(script->calls.front(), L"ResumeFromDim");
  EXPECT_TRUE(script->HasGivenUp());
  EXPECT_EQ(script->GetNextState(), 146);
}

// A time-out of another dialog must leave the open hint alone. The hint's own time-out takes the
// path of an answer: the contest gets dialog 106, the hint's number is cleared and state 141
// follows.
TEST_F(JewelEventsClick, APopupHintThatTimesOutIsAnsweredAsClosed) {
  script->_openPopupHint = 10;
  script->Place(150);
  script->DialogTimesUp(JewelEvents::Dialog::kQuit);  // only the hint's time-out counts
  EXPECT_FALSE(script->ChangePending());
  EXPECT_EQ(script->GetOpenPopupHint(), 10);
  script->DialogTimesUp(JewelEvents::Dialog::kPopupHint);
  EXPECT_EQ(script->GetNextState(), 141);
  EXPECT_EQ(script->GetOpenPopupHint(), 0);
  EXPECT_EQ(script->calls, Calls{L"ContestDialog(106)"});
}

// Three kinds of dialog notice reach the contest, each with its own id. For the button click the
// tournament message is handled before the contest hears of the dialog.
TEST_F(JewelEventsClick, TheContestHearsItsDialogsValuesAndDetachments) {
  script->DialogItemSet(155, 3, 1, true);
  script->DialogDetached(156);
  script->DialogButtonClicked(150, 149, 0);
  EXPECT_EQ(script->calls,
            (Calls{L"ContestValue(155)", L"ContestClosed(156)", L"TournamentMessage(149)", L"ContestDialog(150)"}));
}

}  // namespace
}  // namespace jewelevents
