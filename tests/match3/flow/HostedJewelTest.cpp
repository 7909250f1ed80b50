// The hosted jewel game's road through its states and the host's commands.
#include <cstring>

#include "framework/core/ConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "tests/match3/flow/HostedJewelSupport.h"

namespace {

using hostedjewel::Events;
using hostedjewel::HostedJewelFixture;

// Adds nothing to the fixture; it gives the plain tests a suite name of their own. SetUp and
// TearDown run around each test, so no game carries over from one test to the next.
class HostedJewel : public HostedJewelFixture {};

TEST_F(HostedJewel, StartsAndWaitsForTheHostAfterReportingTheBoardGone) {
  // An ASSERT inside StartAndWait returns only from that helper. The wrapper ends the test as
  // well, which matters because Script() and Game() are null when the start failed.
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  EXPECT_EQ(Count(kHostEventBoardGone), 1);
  // back() on an empty vector is undefined, so this has to stop the test before the next two
  // lines.
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events().back().a, 1);
  EXPECT_EQ(Events().back().b, 2);
  EXPECT_EQ(callbacks, static_cast<int>(Events().size()));  // the host's context came back each time
  EXPECT_TRUE(Game()->IsEmbeddedInKXN2Host());
  EXPECT_EQ(Game()->GetGameName(), L"Kestrel Cross III");
}

// StartAndWait has already run the wait's first step, so the count is read after it and the 500 ms
// run from there. 49 frames of 10 ms make 490 ms and must add nothing; two more make 510 ms, past
// the boundary once, and must add exactly one step.
TEST_F(HostedJewel, TheWaitStepsEvery500MsAndCountsItsSteps) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  const int before = Script()->GetIdleTicks();
  for (int i = 0; i < 49; ++i) Frame();  // 490 ms: no step yet
  EXPECT_EQ(Script()->GetIdleTicks(), before);
  for (int i = 0; i < 2; ++i) Frame();
  EXPECT_EQ(Script()->GetIdleTicks(), before + 1);
  EXPECT_EQ(State(), JewelState::kWaitForHost);
}

TEST_F(HostedJewel, AStartRequestInTheWaitStartsTheBoardAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  // The first value is the level and the second the round, as the checks on the logic below show.
  PushUser(kHostUserPlayBoard, 2, 1);
  // A single 10 ms frame is enough: the request does not wait for the next 500 ms step.
  Frame();
  ASSERT_EQ(State(), JewelState::kPlayerState);  // 118 ran and leads on to the set-up
  JewelGameLogic* logic = Script()->GetLogic();
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->GetLevelNumber(), 2);
  EXPECT_EQ(logic->GetRoundNumber(), 1);
  EXPECT_TRUE(Script()->IsAllUnlocked());
  EXPECT_EQ(Script()->GetRequestedLevelNumber(), 2);
}

TEST_F(HostedJewel, AStartRequestBeforeTheWaitIsTakenAtTheFirstStep) {
  // Start() alone, not StartAndWait(): the request has to arrive while the start-up states are
  // still running. It is then held as pending, with its level and round, until the wait's first
  // step uses it up.
  ASSERT_TRUE(Start());
  PushUser(kHostUserPlayBoard, 1, 2);
  Frame();
  EXPECT_TRUE(Script()->IsStartPending());
  EXPECT_EQ(Script()->GetRequestedLevel(), 1);
  EXPECT_EQ(Script()->GetRequestedRound(), 2);
  ASSERT_TRUE(RunUntil(JewelState::kRoundSetUp));
  EXPECT_FALSE(Script()->IsStartPending());
  EXPECT_EQ(Script()->GetLogic()->GetRoundNumber(), 2);
  // Only the start-up's own report: the wait still sends it although a start request is already
  // pending.
  EXPECT_EQ(Count(kHostEventBoardGone), 1);
}

// Follows one abort through its life: dropped in the wait, kept as pending during a board, used up
// by the round check in kTurnPoll. Events are not cleared here, so the counts cover the whole run
// since the start.
TEST_F(HostedJewel, AbortIsIgnoredInTheWaitAndEndsABoardThroughTheRoundCheck) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  PushUser(kHostUserAbort, 0, 0);
  Frame();
  EXPECT_FALSE(Script()->IsAbortPending());
  EXPECT_FALSE(Script()->IsStartPending());

  PushUser(kHostUserPlayBoard, 1, 1);
  ASSERT_TRUE(RunUntil(JewelState::kPlayerState, 5));  // 118 leads on to the set-up
  PushUser(kHostUserAbort, 0, 0);
  Frame();
  EXPECT_TRUE(Script()->IsAbortPending());
  // The abort also wipes the requested level, so that the request which began this board cannot
  // begin another.
  EXPECT_EQ(Script()->GetRequestedLevel(), -1);
  // Jumps straight to the round check instead of playing a turn; the check is what acts on the
  // pending abort.
  Script()->ChangeState(JewelState::kTurnPoll);
  ASSERT_TRUE(RunUntil(JewelState::kTurnPoll, 5));
  EXPECT_FALSE(Script()->IsAbortPending());
  EXPECT_EQ(Script()->GetNextState(), JewelState::kBoardOutStart);
  // An abort takes the board out without the event that a carried-out leave sends.
  EXPECT_EQ(Count(kHostEventLeaveCarriedOut), 0);
  // The start request the abort left behind starts nothing.
  Script()->ChangeState(JewelState::kBoardOutEnd);
  ASSERT_TRUE(RunUntil(JewelState::kWaitForHost));
  // 120 frames of 10 ms are 1200 ms, so the wait takes at least two more steps, each of which
  // would start a board if a request were left.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(State(), JewelState::kWaitForHost);
  // One from the start-up and one from the board just ended.
  EXPECT_EQ(Count(kHostEventBoardGone), 2);
}

struct LeaveCase {
  // Becomes the end of the test's name, so it must be unique in its suite and hold only letters,
  // digits and underscores.
  const char* name;
  bool completed;  // the board was won
  bool over;       // the board model is finished (no more moves, time up, a lost race)
  // 0 stands for no event. The test uses the value as a condition too, so an event listed here
  // must have a code other than 0.
  int atOnce;      // events sent as the request arrives
  int atCheck;     // events sent by the round check
};

class HostedJewelLeave : public HostedJewelFixture, public ::testing::WithParamInterface<LeaveCase> {};

// Sends the leave during a board, then forces the round check, and looks at the events after each
// step. Won board: one answer at once, nothing pending, nothing at the check. Board not won,
// whether over or not: silence at first, the leave stays pending, and the check carries it out.
TEST_P(HostedJewelLeave, IsAnsweredAtOnceWhenCompleteElseCarriedOutAtTheRoundCheck) {
  const LeaveCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  PushUser(kHostUserPlayBoard, 1, 1);
  ASSERT_TRUE(RunUntil(JewelState::kPlayerState, 5));  // 118 leads on to the set-up
  Script()->SetBoardWon(c.completed);
  Script()->GetLogic()->SetRoundOver(c.over);
  // Drops the start-up's events, so that the size below counts only what the leave request caused.
  Events().clear();
  PushUser(kHostUserLeaveOnTimeout, 0, 0);
  Frame();
  ASSERT_EQ(Events().size(), c.atOnce ? 1u : 0u);
  if (c.atOnce) {
    EXPECT_EQ(Events()[0].event, c.atOnce);
  }
  EXPECT_EQ(Script()->IsLeavePending(), !c.completed);
  // Separates the two moments: an answer sent at once must not be counted again at the check.
  Events().clear();
  Script()->ChangeState(JewelState::kTurnPoll);
  ASSERT_TRUE(RunUntil(JewelState::kTurnPoll, 5));
  EXPECT_EQ(Count(kHostEventLeaveCarriedOut), c.atCheck ? 1 : 0);
  // -1 means that no change of state is asked for: after a win the leave was already answered, so
  // the check leaves the board where it is.
  EXPECT_EQ(Script()->GetNextState(), c.atCheck ? JewelState::kBoardOutStart : -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostedJewelLeave,
                         ::testing::Values(LeaveCase{"BeforeCompletion", false, false, 0, kHostEventLeaveCarriedOut},
                                           LeaveCase{"AfterCompletion", true, true, kHostEventLeaveAnswered, 0},
                                           // Over without a win: the leave is kept for the round check.
                                           LeaveCase{"AfterNoMoreMoves", false, true, 0, kHostEventLeaveCarriedOut}),
                         [](const auto& info) { return std::string(info.param.name); });

// A request that comes once the board's play is over is for no board: the
// next board the host starts plays to its own end.
struct LateRequestCase {
  // Used as the test's name, so the same limits on its characters hold as for the other case
  // tables.
  const char* name;
  int code;
  bool inLeaveBoard;  // arrives between the board's leave and the wait, else after the round's end
};

class HostedJewelLateRequest : public HostedJewelFixture, public ::testing::WithParamInterface<LateRequestCase> {};

// Ends one board, sends an abort or a leave too late for it, then starts a second board and runs
// its round check. A request that stayed pending would show there as a board taken out or a leave
// event.
TEST_P(HostedJewelLateRequest, DoesNotReachTheNextBoard) {
  const LateRequestCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  PushUser(kHostUserPlayBoard, 1, 1);
  ASSERT_TRUE(RunUntil(JewelState::kPlayerState, 5));
  Script()->GetLogic()->SetRoundOver(false);  // the board is lost: a leave is not answered at once
  Script()->ChangeState(JewelState::kRoundEnded);
  ASSERT_TRUE(RunUntil(JewelState::kRoundEnded, 5));
  // Removes the start-up's board-gone report and the outcome just sent, so the count of 1 further
  // down is this board's alone.
  Events().clear();
  if (c.inLeaveBoard) {
    Script()->ChangeState(JewelState::kLeaveBoard);
    // RunUntil would run one more frame after reaching the state. This loop stops as soon as
    // kLeaveBoard is reached, so the request arrives while the board is leaving.
    for (int i = 0; i < 5 && State() != JewelState::kLeaveBoard; ++i) Frame();
    ASSERT_EQ(State(), JewelState::kLeaveBoard);
  }
  PushUser(c.code, 0, 0);
  Frame();
  EXPECT_FALSE(Script()->IsAbortPending());
  EXPECT_FALSE(Script()->IsLeavePending());
  // After the round's end the test jumps to the end of the board-out itself; from kLeaveBoard the
  // game reaches the wait without help.
  if (!c.inLeaveBoard) Script()->ChangeState(JewelState::kBoardOutEnd);
  ASSERT_TRUE(RunUntil(JewelState::kWaitForHost));
  EXPECT_EQ(Count(kHostEventBoardGone), 1);

  PushUser(kHostUserPlayBoard, 1, 2);
  ASSERT_TRUE(RunUntil(JewelState::kPlayerState, 5));
  Script()->ChangeState(JewelState::kTurnPoll);
  ASSERT_TRUE(RunUntil(JewelState::kTurnPoll, 5));
  // Any other next state will do, since the test is only about the late request not ending this
  // board.
  EXPECT_NE(Script()->GetNextState(), JewelState::kBoardOutStart) << "the next board was taken out";
  EXPECT_EQ(Count(kHostEventLeaveCarriedOut), 0);
  EXPECT_EQ(Count(kHostEventLeaveAnswered), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostedJewelLateRequest,
    ::testing::Values(LateRequestCase{"AbortAfterTheRoundsEnd", kHostUserAbort, false},
                      LateRequestCase{"LeaveAfterTheRoundsEnd", kHostUserLeaveOnTimeout, false},
                      LateRequestCase{"AbortWhileTheBoardLeaves", kHostUserAbort, true},
                      LateRequestCase{"LeaveWhileTheBoardLeaves", kHostUserLeaveOnTimeout, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The second and third cases differ only in `over` and expect the same event: a finished board
// without a win counts as not completed.
struct OutcomeCase {
  const char* name;
  bool completed;  // the board was won
  bool over;       // the board model is finished
  int event;
};

class HostedJewelOutcome : public HostedJewelFixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(HostedJewelOutcome, TheRoundsEndReportsTheQuestAndSkipsToTheResults) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  PushUser(kHostUserPlayBoard, 1, 1);
  ASSERT_TRUE(RunUntil(JewelState::kPlayerState, 5));  // 118 leads on to the set-up
  Script()->SetBoardWon(GetParam().completed);
  Script()->GetLogic()->SetRoundOver(GetParam().over);
  // The size check below needs an empty list: the round's end must send its outcome and nothing
  // else.
  Events().clear();
  Script()->ChangeState(JewelState::kRoundEnded);
  ASSERT_TRUE(RunUntil(JewelState::kRoundEnded, 5));
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].event, GetParam().event);
  EXPECT_EQ(Script()->GetNextState(), JewelState::kBoardOutStart);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostedJewelOutcome,
                         ::testing::Values(OutcomeCase{"Completed", true, true, kHostEventFirstOutcome},
                                           OutcomeCase{"NotCompleted", false, false, kHostEventSecondOutcome},
                                           OutcomeCase{"OverWithoutAWin", false, true, kHostEventSecondOutcome}),
                         [](const auto& info) { return std::string(info.param.name); });

// Even without a board the host gets a reply, exactly one, so it can tell that the gold was not
// used.
TEST_F(HostedJewel, FreeGoldWithNoBoardAnswersNotApplied) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  Events().clear();
  PushUser(kHostUserFreeGoldClick, 100, 100);
  Frame();
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].event, kHostEventFreeGoldNotApplied);
}

TEST_F(HostedJewel, BoardOutBetweenBoardsAndCompleteDoNoHarm) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  Events().clear();
  // Both requests are queued before one frame. The single event below is the answer to the second;
  // the board-out passes without an event or a change of state.
  PushUser(kHostUserBoardOut, 0, 0);
  PushUser(kHostUserComplete, 0, 0);
  Frame();
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].event, kHostEventBoardComplete);
  EXPECT_EQ(State(), JewelState::kWaitForHost);
}

TEST_F(HostedJewel, ThePlayerNameIsCopiedAndARefusedOneOpensNoOtherPlayersProfile) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  // The event carries only the pointer, so the frame runs before the lambda returns, while the
  // caller's text is still alive.
  const auto select = [this](const wchar_t* name) {
    PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(name), 0);
    Frame();
  };
  {
    wchar_t name[] = L"Ada";
    PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(name), 0);
    Frame();
    // Overwrites the three letters and keeps the terminator. Had the game kept the pointer, the
    // checks below would read "xxx" instead of "Ada".
    std::wmemset(name, L'x', 3);  // the host's text is its own again
  }
  EXPECT_EQ(Game()->GetPlayerName(), L"Ada");
  EXPECT_EQ(Game()->GetPlayerFileName(), L"Ada.cfg");
  ASSERT_NE(Script()->GetPlayerFile(), nullptr);
  EXPECT_EQ(Script()->GetPlayerFile()->GetFileName(), L"Ada.cfg");

  // No name at all: the host said nothing, the player stays.
  select(nullptr);
  EXPECT_EQ(Game()->GetPlayerFileName(), L"Ada.cfg");

  // One character past the limit: `taken` below holds a name of 212 characters that must be
  // accepted, so the two lengths pin the boundary from both sides.
  const std::wstring tooLong(213, L'n');  // no room for its longest file name
  // Besides the overlong name these cover parent folders, both kinds of path separator and control
  // characters, the tab and 0x85.
  const std::wstring refused[] = {L"", L"..", L"../elsewhere", L"a/b", L"a\\b", L"tab\there", L"c1\x85", tooLong};
  for (const std::wstring& name : refused) {
    // Opens a valid profile before each refused name. Without it the null left by the previous
    // round of the loop would satisfy the checks, and a refusal that kept the old file open would
    // go unnoticed.
    select(L"Ada");
    ASSERT_NE(Script()->GetPlayerFile(), nullptr);
    select(name.c_str());
    EXPECT_EQ(Script()->GetPlayerFile(), nullptr) << Debug::WS2S(name);
    EXPECT_EQ(Game()->GetPlayerName(), L"") << Debug::WS2S(name);
    EXPECT_EQ(Game()->GetPlayerFileName(), L"") << Debug::WS2S(name);
    // The next round's set-up opens no file for this player either.
    EXPECT_FALSE(Script()->ReopenPlayerFile()) << Debug::WS2S(name);
    EXPECT_EQ(Script()->GetPlayerFile(), nullptr) << Debug::WS2S(name);
  }

  // The names the main program keeps saves under are this game's too: each
  // plays on its own profile, the next round's set-up reopens that one.
  const std::wstring taken[] = {L"Ann:Lee", L"O'Neil", L"Zo\u00eb", std::wstring(212, L'n')};
  for (const std::wstring& name : taken) {
    select(name.c_str());
    EXPECT_EQ(Game()->GetPlayerFileName(), name + L".cfg");
    // Closes the loop with the refused names: here the reopening must succeed and give the file of
    // the same player.
    EXPECT_TRUE(Script()->ReopenPlayerFile()) << Debug::WS2S(name);
    ASSERT_NE(Script()->GetPlayerFile(), nullptr) << Debug::WS2S(name);
    EXPECT_EQ(Script()->GetPlayerFile()->GetFileName(), name + L".cfg");
  }
}

TEST_F(HostedJewel, UpgradeLevelAndVolumesReachTheGame) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  PushUser(kHostUserUpgradeLevel, 7, 0);
  PushUser(kHostUserVolumes, 40, 90);
  Frame();
  EXPECT_EQ(Script()->GetUpgradeLevel(), 7);
  // The setter returns the volume that was in force before, and the test reads it that way. Each
  // call also sets the volume to 0, so a second read would no longer give 40 or 90.
  EXPECT_EQ(Game()->SetVolumeSounds(0), 40);
  EXPECT_EQ(Game()->SetVolumeMusic(0), 90);
}

// A quit in the queue: the call that takes it delivers nothing behind it;
// the next call delivers what was queued behind it; no call runs a frame
// after it.
TEST_F(HostedJewel, TheEventsBehindAQuitAreDeliveredByTheNextCallWithoutAFrame) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  AnimationManager* main = Game()->GetMainAnimationManager();
  ASSERT_NE(main, nullptr);
  // Built by hand because PushUser only makes user events.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  FrameworkGame_SDL_PushEvent(&quit);
  PushUser(kHostUserUpgradeLevel, 7, 0);
  // Taken before the quit is delivered. The three calls that follow take the quit, deliver the
  // upgrade level and find nothing more; the count must stay the same across all of them.
  const int frames = main->GetFrameCount();
  Frame();
  EXPECT_EQ(Script()->GetUpgradeLevel(), 0) << "the event behind the quit waits";
  Frame();
  EXPECT_EQ(Script()->GetUpgradeLevel(), 7) << "and the next call delivers it";
  Frame();
  EXPECT_EQ(main->GetFrameCount(), frames) << "no frame after the quit";
}

TEST_F(HostedJewel, StatesAboveTheGamesRunOnlyTheContestCheckAndTheMapRoomNotEvenThat) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  const int before = Script()->GetContestPromptChecks();
  // One frame of 500 ms makes exactly one waiting step due, hence one more contest check.
  Frame(500);  // one waiting step
  EXPECT_EQ(Script()->GetContestPromptChecks(), before + 1);
  Script()->ChangeState(JewelState::kMapRoom);
  // At most six frames of 10 ms, too short for another waiting step, so a higher count could only
  // come from the map room.
  ASSERT_TRUE(RunUntil(JewelState::kMapRoom, 5));
  EXPECT_EQ(Script()->GetContestPromptChecks(), before + 1);
  EXPECT_EQ(Script()->GetNextState(), JewelState::kLeaveBoard);
  EXPECT_EQ(Script()->GetGameMode(), 1);
  EXPECT_FALSE(Script()->IsTournamentMode());
}

// Covers the export before a start, with a game, and after a shutdown. With a game it accepts null
// for both arguments, which replaces the callback that StartAndWait had set.
TEST_F(HostedJewel, TheSeventhExportAnswersFalseWithoutAGame) {
  EXPECT_FALSE(FrameworkGame_SetSendHostEventCallback(&callbacks, &hostedjewel::NoteEvent));
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  EXPECT_TRUE(FrameworkGame_SetSendHostEventCallback(nullptr, nullptr));
  // TearDown shuts down once more after this, so FrameworkGame_Shutdown is also called here with
  // no game left.
  FrameworkGame_Shutdown();
  EXPECT_FALSE(FrameworkGame_SetSendHostEventCallback(&callbacks, &hostedjewel::NoteEvent));
}

TEST_F(HostedJewel, TheSavedGameRecordHoldsLossesTheBlacklistMarkAndTheHints) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  // Four different bytes make the byte order visible: the record begins 4, 3, 2, 1, lowest byte
  // first.
  Script()->GetLogic()->SetConsecutiveLosses(0x01020304);
  Script()->SetBlacklisted(true);
  Script()->SetHintShown(1, true);
  Script()->SetHintShown(15, true);
  Script()->SetHintShown(0, true);  // hint 0 is not in the record
  const auto record = Game()->BuildRichRecord();
  // Byte 4 is the blacklist mark and hint n lies at byte 5 + n: hint 1 at byte 6, hint 15 at byte
  // 20. Byte 5 stays 0 although hint 0 was set.
  const uint8_t expected[24] = {4, 3, 2, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(record.data(), expected, sizeof expected), 0);
}

TEST_F(HostedJewel, ConstructionReadsTheGameSettings) {
  // Must be written before the start, since the settings are read while the game is being built.
  WriteFile("cfg/animations/freegoldsparkle.cfg", "[state1]\nimg=x\n");
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  EXPECT_FALSE(Script()->AreHintsOn());  // "showhints" 0 in the fixture
  EXPECT_TRUE(Script()->ArePointsOn());
  EXPECT_TRUE(Script()->GetSettingsFile(0)->HasContent());
  EXPECT_FALSE(Script()->GetSettingsFile(1)->HasContent());  // a missing file: empty settings
}

}  // namespace

namespace {

// Shuts down with a player file open and a round marked as in progress, then starts a second game
// in the same process. The second start relies on the game choice made in SetUp outlasting the
// shutdown, as nothing here makes it again.
TEST_F(HostedJewelFixture, ShutsDownWithAPlayerFileAndARoundOpenAndStartsAgain) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  wchar_t name[] = L"Ada";
  PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(name), 0);
  PushUser(kHostUserPlayBoard, 1, 1);
  // One frame delivers both requests, the name first, so the board starts with the player's file
  // already open.
  Frame();
  ASSERT_NE(Script()->GetPlayerFile(), nullptr);
  Script()->SetRoundInProgress(true);
  EXPECT_TRUE(FrameworkGame_Shutdown());
  EXPECT_EQ(FrameworkGame_Current(), nullptr);
  // Forgets the first game's events, so the single board-gone report counted below belongs to the
  // second start.
  hostedjewel::Events().clear();
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  EXPECT_EQ(Count(kHostEventBoardGone), 1);
}

}  // namespace
