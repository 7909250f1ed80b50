// The script's frame and input: the gold shimmer's sweep and its periodic
// repeat, the recording of the player's and the opponent's moves, the game
// clock that stands still in a pause, the title's and the celebration's
// clicks, and what the board host now hands on to the script.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "match3/board/JewelGame.h"
#include "match3/opponents/JewelMover.h"
#include "match3/board/JewelSpace.h"
#include "match3/flow/JewelScriptRoundBoardHost.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/JewelGameTournament.h"
#include "tests/match3/flow/JewelScriptHudSupport.h"
#include "tests/match3/flow/JewelScriptTournamentSupport.h"

namespace coretest {

// The HUD fixture's script with the members these tests look at.
class CoreScript : public hudtest::HudScript {
 public:
  using HudScript::HudScript;
  using JewelScript::_artifactAward;
  using JewelScript::_celebrationClicked;
  using JewelScript::_freeGoldMode;
  using JewelScript::_skipSplash;
};

// An opponent that gives its moves by their time, or all with the flag.
class ListMover : public JewelMover {
 public:
  explicit ListMover(std::vector<MoveInfo> moves) : JewelMover(nullptr), moves(std::move(moves)) {}
  // On entry move.time holds the current time, and on success the whole move is replaced by the
  // next one. At time 300 a move for 100 is given and one for 5000 is held back, unless `final` is
  // set. Only the front of the list is looked at, so the moves must be in order of time.
  bool GetNextMove(MoveInfo& move, bool final) override {
    ++asked;
    if (next >= moves.size()) return false;
    if (!final && moves[next].time > move.time) return false;
    move = moves[next++];
    return true;
  }
  std::vector<MoveInfo> moves;
  // Index of the first move not yet given, which is also the number given so far; the tests read
  // it as that count.
  size_t next = 0;
  int asked = 0;
};

MoveInfo Move(int time, int points) {
  MoveInfo m;
  m.time = time;
  m.points = points;
  m.cells.push_back(FrPoint(1, 1));
  return m;
}

class CoreFrame : public hudtest::HudFixture {
 protected:
  // The view is detached before the tournament board is destroyed, so the script keeps no pointer
  // to a board that has gone. The script may be null here, because the quitting test has already
  // dropped it.
  void TearDown() override {
    if (script) script->SetBoardView(nullptr);
    tournament.reset();
    HudFixture::TearDown();
  }
  // The fixture's script replaced by one that shows its members.
  void MakeCore() {
    Make();
    auto next = std::make_unique<CoreScript>(framework.get(), cast.get());
    // Levels and logic are moved, not made again, so pointers to them outlive the first script,
    // which the assignment to `script` destroys.
    next->_levels = std::move(script->_levels);
    next->_logic = std::move(script->_logic);
    // Points to the same object as `script` and owns nothing.
    core = next.get();
    script = std::move(next);
    // The engine's start-up change stays pending: the frames run the game's own work only.
    script->ChangeState(script->GetState(), 0);
  }
  // A full board, its cells gold where `gold`, silver where `silver`
  // (both by column-major index), each cell's sprite at state 0.
  void GoldBoard(const std::vector<int>& gold, const std::vector<int>& silver) {
    Sprites(jeweltest::Board(JewelGame::kRows, std::string(JewelGame::kColumns, '2')));
    // An index runs down a column before it goes on to the next: the column is the index divided
    // by kRows and the row is the remainder. Index kRows is therefore the first cell of the second
    // column.
    for (int i : gold) board->GetSpace(i / JewelGame::kRows, i % JewelGame::kRows)->ResetState(0);
    for (int i : silver) board->GetSpace(i / JewelGame::kRows, i % JewelGame::kRows)->TurnSilver();
    // Done after the cells have been turned, so that any other state seen later comes from the
    // sweep.
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r) board->GetSpace(c, r)->ChangeState(0, 0);
  }
  // Cells whose sprite is at `state`, by column-major index.
  std::vector<int> CellsAt(int state) {
    // Collected in rising index order, so the result compares directly with a sorted list.
    std::vector<int> cells;
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r)
        if (board->GetSpace(c, r)->GetState() == state) cells.push_back(c * JewelGame::kRows + r);
    return cells;
  }
  // A tournament board view over the same sprites' images.
  JewelGameTournament* TournamentBoard() {
    // The fixture owns the tournament board and the script only borrows it, which is why TearDown
    // has to detach it first.
    Sprites(jeweltest::Board(JewelGame::kRows, std::string(JewelGame::kColumns, '2')));
    tournament = std::make_unique<JewelGameTournament>(&host, logic, script->_levels.get(), marker, FrPoint(200, 500));
    script->SetBoardView(tournament.get());
    return tournament.get();
  }
  void Frame(unsigned now) { script->DoScript(now); }

  CoreScript* core = nullptr;
  std::unique_ptr<JewelGameTournament> tournament;
};

// The sweep moves on one cell a frame, whether or not that cell is gold. Frame 1 visits index 0,
// and index 5 joins the started cells on frame 6.
TEST_F(CoreFrame, TheShimmerSweepVisitsEveryCellOnceOneAFrameAndStartsOnlyTheGoldAndSilverOnes) {
  MakeCore();
  // Without high detail the request below would be turned down.
  framework->highDetail = true;
  const std::vector<int> gold = {0, 10, 11, 70, 142};
  const std::vector<int> silver = {5, 100};
  GoldBoard(gold, silver);
  script->QueueGoldShimmer(JewelScript::kShimmerSetKind);
  ASSERT_TRUE(script->IsShimmerSweeping());
  const int cells = JewelGame::kColumns * JewelGame::kRows;
  for (int frame = 1; frame <= cells; ++frame) {
    Frame(10 * frame);
    // The cells visited so far, in column-major order, are the only ones started.
    std::vector<int> expected;
    // The gold and silver indices merged into one sorted list, the order in which CellsAt reports
    // them.
    for (int i : {0, 5, 10, 11, 70, 100, 142})
      if (i < frame) expected.push_back(i);
    ASSERT_EQ(CellsAt(JewelScript::kShimmerSetKind), expected) << "frame " << frame;
    // The flag drops on the very frame that visits the last cell, not on the one after.
    ASSERT_EQ(script->IsShimmerSweeping(), frame < cells) << "frame " << frame;
  }
  // Once done, the shimmer waits until a cell changes its picture.
  for (int c = 0; c < JewelGame::kColumns; ++c)
    for (int r = 0; r < JewelGame::kRows; ++r) board->GetSpace(c, r)->ChangeState(0, 0);
  // This request is turned down because no cell has had a new picture since the last sweep. The
  // board host's call below reports one, and the same request then starts a full sweep.
  script->QueueGoldShimmer(JewelScript::kShimmerClearKind);
  EXPECT_FALSE(script->IsShimmerSweeping());
  JewelScriptRoundBoardHost boardHost(script.get());
  boardHost.QueueGoldShimmer(false);  // a cell's new picture
  script->QueueGoldShimmer(JewelScript::kShimmerClearKind);
  for (int frame = 1; frame <= cells; ++frame) Frame(2000 + 10 * frame);
  EXPECT_EQ(CellsAt(JewelScript::kShimmerClearKind), (std::vector<int>{0, 5, 10, 11, 70, 100, 142}));
}

TEST_F(CoreFrame, NoShimmerInLowDetailAndNoSweepStepWithoutABoardView) {
  MakeCore();
  GoldBoard({0, 1}, {});
  script->QueueGoldShimmer(JewelScript::kShimmerSetKind);
  EXPECT_FALSE(script->IsShimmerSweeping()) << "low detail";
  framework->highDetail = true;
  script->QueueGoldShimmer(JewelScript::kShimmerSetKind);
  // The sweep is already queued when the board goes. The two frames without a board do not move
  // its position, so the frame at 30 starts cell 0 and not cell 2.
  script->SetBoardView(nullptr);
  Frame(10);
  Frame(20);
  script->SetBoardView(board.get());
  EXPECT_TRUE(CellsAt(JewelScript::kShimmerSetKind).empty()) << "nothing happened without the board view";
  Frame(30);
  EXPECT_EQ(CellsAt(JewelScript::kShimmerSetKind), (std::vector<int>{0})) << "the sweep resumes at the first cell";
}

// The second shimmer comes 4000 ms after the first and the later ones 7000 ms apart: 0, 4000,
// 11000, 18000 and 25000.
TEST_F(CoreFrame, ThePeriodicShimmerComesAtTheFirstCheckThen4000MsLaterThenEvery7000Ms) {
  MakeCore();
  framework->highDetail = true;
  GoldBoard({3}, {});
  script->SetPeriodicShimmer(true);
  std::vector<unsigned> starts;
  bool sweeping = false;
  for (unsigned t = 0; t <= 26000; t += 10) {
    // The fixture's clock and the frame's time are given the same value, so both agree on when a
    // shimmer is due.
    script->clock = t;
    Frame(t);
    // Only the step from idle to sweeping counts, because one sweep lasts many frames.
    if (script->IsShimmerSweeping() && !sweeping) starts.push_back(t);
    sweeping = script->IsShimmerSweeping();
  }
  EXPECT_EQ(starts, (std::vector<unsigned>{0, 4000, 11000, 18000, 25000}));
  script->SetPeriodicShimmer(false);
  // Runs past 32000, when the next shimmer would have been due. `sweeping` carries over from the
  // first loop, so a sweep still under way at the switch is not taken for a new one.
  for (unsigned t = 26010; t <= 40000; t += 10) {
    script->clock = t;
    Frame(t);
    ASSERT_FALSE(script->IsShimmerSweeping() && !sweeping) << "a shimmer at " << t << " after it was switched off";
    sweeping = script->IsShimmerSweeping();
  }
}

// A script that ends while a tournament board it has played on is still up
// (the game quits) keeps the game's local rating; one that has not moved, or
// plays no tournament, changes no rating.
TEST_F(CoreFrame, QuittingDuringAPlayedTournamentBoardKeepsTheLocalRating) {
  // The rating changes only when both flags are set; either one alone leaves it.
  const struct {
    bool tournament, moved;
    int rating;  // -1: no update
  } cases[] = {{true, true, 1540}, {true, false, -1}, {false, true, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tournament) + std::to_string(c.moved));
    MakeCore();
    tournamenttest::Host th;
    tournamenttest::FixedMover opponent(1000);
    th.opponent = &opponent;
    th.score = 6000;  // the player leads
    JewelGameTournament* view = TournamentBoard();
    view->SetTournamentHost(&th);
    view->LoadPlayerRecord();
    script->SetTournamentMode(c.tournament);
    if (c.moved) script->MarkTournamentPlayed();
    ForgetSprites();  // the plain board view; the tournament one stays up
    // Destroying the script is the act under test: the rating is updated while it goes, so the
    // tournament board must still exist at this point.
    script.reset();
    // It pointed to the script that has just been destroyed.
    core = nullptr;
    EXPECT_EQ(th.updatedRating, c.rating);
    // Dropped inside the loop because the board was given `th`, which ends with this round.
    tournament.reset();
  }
}

// Round time counts from the start of recording at 1000, so the frame at 1500 gives 500 and the
// move at 3000 is stored with 2000.
TEST_F(CoreFrame, AScoringPlayerMoveIsRecordedWithTheRoundTimeAndClearedAZeroPointOneKept) {
  MakeCore();
  JewelGameTournament* view = TournamentBoard();
  script->SetTournamentMode(true);
  script->StartRecordingMoves(1000);
  // A reference to the script's own pending move, so the test can fill it and later see it
  // cleared.
  MoveInfo& move = script->GetPlayerMove();
  move.cells.push_back(FrPoint(2, 3));  // cells turned, no points yet
  Frame(1500);
  EXPECT_EQ(move.cells.size(), 1u) << "a move without points stays";
  EXPECT_TRUE(view->GetPlayerRecord().moves.empty());
  EXPECT_EQ(script->GetRoundTime(), 500u);
  move.points = 120;
  Frame(3000);
  ASSERT_EQ(view->GetPlayerRecord().moves.size(), 1u);
  EXPECT_EQ(view->GetPlayerRecord().moves[0].time, 2000);
  EXPECT_EQ(view->GetPlayerRecord().moves[0].points, 120);
  EXPECT_EQ(view->GetPlayerRecord().moves[0].cells.size(), 1u);
  EXPECT_EQ(move.points, 0);
  EXPECT_TRUE(move.cells.empty());
  EXPECT_TRUE(script->GetStoreData());
  // A gap of more than 30 s between two recorded moves: the game's moves are not stored.
  move.points = 10;
  // The round time is 32000, exactly 30000 after the move at 2000, which is still within the
  // limit.
  Frame(33000);
  EXPECT_TRUE(script->GetStoreData()) << "exactly 30 s";
  move.points = 10;
  // The round time is 62001, a gap of 30001, so the game is no longer stored. The move itself is
  // still recorded, which makes three.
  Frame(63001);
  EXPECT_FALSE(script->GetStoreData());
  EXPECT_EQ(view->GetPlayerRecord().moves.size(), 3u);
}

// A move is recorded only while recording is on and the game is a tournament or an opponent game.
// A pause stops the recording in an opponent game but not in a tournament.
TEST_F(CoreFrame, NothingIsRecordedOutsideTournamentAndOpponentGamesOrWhileNotRecording) {
  MakeCore();
  JewelGameTournament* view = TournamentBoard();
  struct Case {
    bool tournament;
    int mode;
    bool recording;
    bool paused;
    bool recorded;
  };
  for (const Case& k : {Case{false, 1, true, false, false}, Case{true, 1, false, false, false},
                        Case{false, JewelScript::kOpponentGameMode, true, true, false},
                        Case{true, 1, true, true, true}, Case{false, JewelScript::kOpponentGameMode, true, false, true}}) {
    // The cases share one board, so the record is emptied for each.
    view->GetPlayerRecord().moves.clear();
    script->SetTournamentMode(k.tournament);
    script->SetGameMode(k.mode);
    script->SetPaused(k.paused);
    if (k.recording) script->StartRecordingMoves(0); else script->StopRecordingMoves();
    script->GetPlayerMove().points = 5;
    Frame(100);
    EXPECT_EQ(view->GetPlayerRecord().moves.size(), k.recorded ? 1u : 0u)
        << k.tournament << " " << k.mode << " " << k.recording << " " << k.paused;
    // A move that was not recorded stays pending in the script and would otherwise be recorded by
    // the next case.
    script->GetPlayerMove().Clear();
  }
}

// At 300 the moves for 100, 200 and 250 are due, but only the first is played, for 10 points. The
// two frames after the pause add 20 and 40 to make 70, and catching up adds 80 and 160 to make
// 310.
TEST_F(CoreFrame, OpponentMovesComeOneAFrameWhenDueNotInAPauseAndAllAtOnceOnCatchUp) {
  MakeCore();
  JewelGameTournament* view = TournamentBoard();
  script->SetGameMode(JewelScript::kOpponentGameMode);
  auto mover = std::make_unique<ListMover>(
      std::vector<MoveInfo>{Move(100, 10), Move(200, 20), Move(250, 40), Move(5000, 80), Move(9000, 160)});
  // Taken before the move because the script owns the mover from then on. DeleteBoard destroys it,
  // so the pointer is not used after that.
  ListMover* opponent = mover.get();
  script->SetOpponent(std::move(mover));
  script->StartRecordingMoves(0);
  Frame(50);
  EXPECT_EQ(opponent->next, 0u) << "nothing due";
  Frame(300);
  EXPECT_EQ(opponent->next, 1u) << "three due, one a frame";
  EXPECT_EQ(view->GetOpponentScore(), 10);
  script->SetPaused(true);
  Frame(310);
  Frame(320);
  EXPECT_EQ(opponent->next, 1u) << "paused";
  script->SetPaused(false);
  Frame(330);
  Frame(340);
  EXPECT_EQ(opponent->next, 3u);
  EXPECT_EQ(view->GetOpponentScore(), 70);
  script->SetCatchUp(true);
  Frame(350);
  EXPECT_EQ(opponent->next, 5u) << "the rest whatever their time";
  EXPECT_EQ(view->GetOpponentScore(), 310);
  // Catching up is a single request: the flag clears itself once the remaining moves have been
  // played.
  EXPECT_FALSE(script->IsCatchingUp());
  script->DeleteBoard();
  EXPECT_EQ(script->GetOpponent(), nullptr) << "the opponent goes with the board";
}

// The 2500 ms between the frames at 1500 and 4000 fall in the pause and do not count. The frame at
// 4100 adds only the 100 ms since the last paused frame, giving 600.
TEST_F(CoreFrame, TheGameClockStandsStillInAPause) {
  MakeCore();
  // The qualified calls run JewelScript's own clock, whatever a test subclass overrides.
  JewelScript& base = *script;
  Frame(1000);
  const unsigned start = base.JewelScript::GetGameClock();
  Frame(1500);
  EXPECT_EQ(base.JewelScript::GetGameClock() - start, 500u);
  script->SetPaused(true);
  Frame(4000);
  EXPECT_EQ(base.JewelScript::GetGameClock() - start, 500u);
  script->SetPaused(false);
  Frame(4100);
  EXPECT_EQ(base.JewelScript::GetGameClock() - start, 600u);
}

// The click handler acts in two steps. On a title screen it sets the skip flag even before there
// is a title, but the state moves on only when the title is visible.
TEST_F(CoreFrame, ATitleClickSkipsTheTitleAndSlidesOnButOnlyWhileTheTitleShows) {
  MakeCore();
  InputCatcher* catcher = script->GetScriptInputCatcher();
  script->SetScreenKind(JewelScript::kScreenTitle);
  catcher->MouseDown(10, 10, 1, false);
  EXPECT_TRUE(core->_skipSplash);
  EXPECT_NE(script->GetState(), JewelState::kTitleSlide) << "no title yet";
  // The flag stays set once raised, so it is cleared before the next click is judged.
  core->_skipSplash = false;
  // The pictures must be in the registry before ShowTitle can use them.
  Sheet("img_title_logo", 1, 1, 1, 40, 20);
  Sheet("img_title_logo_shine", 2, 1, 1, 40, 20);
  Registry();
  script->ShowTitle();
  script->GetTitleLogo()->Show();
  script->GetTitleShine()->Show();
  ASSERT_TRUE(script->GetTitleLogo()->IsVisible());
  // The logo is still up here, so only the kind of screen can make the click count for nothing.
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  catcher->MouseDown(10, 10, 1, false);
  EXPECT_FALSE(core->_skipSplash) << "not on a title screen";
  EXPECT_TRUE(script->GetTitleLogo()->IsVisible());
  script->SetScreenKind(JewelScript::kScreenTitle);
  catcher->MouseDown(10, 10, 1, false);
  EXPECT_TRUE(core->_skipSplash);
  EXPECT_FALSE(script->GetTitleLogo()->IsVisible());
  EXPECT_FALSE(script->GetTitleShine()->IsVisible());
  EXPECT_EQ(script->GetState(), JewelState::kTitleSlide);
}

// Four kinds of input meet three situations. Only screen 4 in its waiting state counts; another
// screen in that state, or that screen in another state, does not.
TEST_F(CoreFrame, DuringTheCelebrationAClickAKeyOrAPadButtonCountsOnlyInItsWaitingState) {
  MakeCore();
  InputCatcher* catcher = script->GetScriptInputCatcher();
  enum Input { kClick, kKey, kScriptKey, kPad };
  struct Case {
    int screen, state;
    bool counts;
  };
  for (Input input : {kClick, kKey, kScriptKey, kPad}) {
    for (const Case& k : {Case{4, JewelState::kCelebrationWait, true}, Case{5, JewelState::kCelebrationWait, false},
                          Case{4, JewelState::kCelebrate, false}}) {
      core->_celebrationClicked = false;
      script->SetScreenKind(k.screen);
      script->SetState(k.state);
      bool consumed = false;
      switch (input) {
        case kClick: catcher->MouseDown(5, 5, 1, false); break;
        // A key can arrive through the catcher or directly at the script. Both ways must set the
        // flag and still report the key as not consumed, so that others can handle it.
        case kKey: consumed = catcher->KeyDown(SDLK_SPACE, KMOD_NONE, ' ', true); break;
        case kScriptKey: consumed = script->KeyDown(SDLK_SPACE, KMOD_NONE, ' ', true); break;
        case kPad: catcher->JoystickButtonDown(0, 1, 1, false); break;
      }
      EXPECT_EQ(core->_celebrationClicked, k.counts) << input << " " << k.screen << " " << k.state;
      EXPECT_FALSE(consumed) << "a key is never consumed";
    }
  }
}

// Sparkles are counted as new cast members. The wand adds one at 1000 and one at 1040. The 12 owed
// then come as 5 at 1045, 5 at 1050 and the last 2 at 1055, which makes 14 in all.
TEST_F(CoreFrame, TheWandTrailsASparkleEvery40MsAndAnAwardsBurstComesFiveAt5MsSteps) {
  MakeCore();
  const size_t members = cast->MemberCount();
  unsigned t = 1000;
  auto frameAt = [&](unsigned ms) {
    t = ms;
    script->clock = t;
    Frame(t);
  };
  frameAt(1000);
  EXPECT_EQ(cast->MemberCount(), members) << "no wand, nothing owed";
  core->_freeGoldMode = JewelScript::kCursorWand;
  frameAt(1000);
  EXPECT_EQ(cast->MemberCount(), members + 1);
  frameAt(1039);
  EXPECT_EQ(cast->MemberCount(), members + 1) << "not yet 40 ms";
  frameAt(1040);
  EXPECT_EQ(cast->MemberCount(), members + 2);
  // The wand is put away first, so that the members counted from here on come from the burst
  // alone.
  core->_freeGoldMode = JewelScript::kCursorArrow;
  script->OweSparkles(12, 300, 200);
  frameAt(1044);
  EXPECT_EQ(cast->MemberCount(), members + 2) << "not yet 5 ms";
  frameAt(1045);
  EXPECT_EQ(cast->MemberCount(), members + 7);
  EXPECT_EQ(script->GetSparklesOwed(), 7);
  frameAt(1050);
  frameAt(1055);
  EXPECT_EQ(cast->MemberCount(), members + 14) << "never more than owed";
  EXPECT_EQ(script->GetSparklesOwed(), 0);
  frameAt(2000);
  EXPECT_EQ(cast->MemberCount(), members + 14) << "all spent";
}

// The board knows only its host interface, so each request made through it has to show up in the
// script's own state.
TEST_F(CoreFrame, TheBoardHostHandsTheBoardsRequestsToTheScript) {
  MakeCore();
  GoldBoard({}, {});
  JewelScriptRoundBoardHost boardHost(script.get());
  EXPECT_EQ(boardHost.GetMarker(), marker);
  boardHost.EmitSparkles(30, 400, 300);
  EXPECT_EQ(script->GetSparklesOwed(), 30);
  boardHost.SetCurrentMusic(0);
  EXPECT_EQ(script->GetMusicState(), 0);
  boardHost.SetCurrentMusic(6);
  EXPECT_EQ(script->GetMusicState(), 6);
  boardHost.SetRestartAllowed(true);
  EXPECT_TRUE(script->IsRestartAllowed());
  boardHost.SetRestartAllowed(false);
  EXPECT_FALSE(script->IsRestartAllowed());
  // Compared with the count before the call, so the test does not depend on the starting value.
  const int pending = script->GetPendingFreeGoldAward();
  boardHost.AddPendingFreeGoldCharge();
  EXPECT_EQ(script->GetPendingFreeGoldAward(), pending + 1);
}

// The count starts from the round's maximum at the first swap after a board begins: 3 gives 2, 1,
// 0 and then stays at 0.
TEST_F(CoreFrame, EachSwapLowersTheRoundsRemainingSwapsToZeroAndNoFurther) {
  MakeCore();
  const RoundRecord* round = logic->GetRoundRecord();
  ASSERT_NE(round, nullptr);
  // The record is read-only to callers, so the test casts that away to set a small limit, and does
  // so before the first swap takes its count from it.
  const_cast<RoundRecord*>(round)->maxSwaps = 3;
  JewelScriptRoundBoardHost boardHost(script.get());
  std::vector<int> left;
  for (int i = 0; i < 5; ++i) {
    boardHost.TickTimerWarning();
    left.push_back(script->GetSwapsLeft());
  }
  EXPECT_EQ(left, (std::vector<int>{2, 1, 0, 0, 0}));
  // Deleting the board forgets the running count, so the next swap starts again from 3 and leaves
  // 2.
  script->DeleteBoard();
  boardHost.TickTimerWarning();
  EXPECT_EQ(script->GetSwapsLeft(), 2) << "the next board starts from its own count";
}

// The base names the player's saved-game records: players alike up to a
// dot ("game" and "game.cfg") keep records of their own.
TEST_F(CoreFrame, ThePlayersBaseNameIsTheFileNameWithoutItsEnding) {
  MakeCore();
  struct Case {
    const wchar_t* file;
    const wchar_t* base;
  };
  // Only the last dot and what follows it are cut, so "Ann.b.plr" keeps its inner dot. A name
  // without a dot, or an empty one, comes back unchanged.
  for (const Case& k : {Case{L"Ann.cfg", L"Ann"}, Case{L"Ann.b.plr", L"Ann.b"}, Case{L"game.cfg.cfg", L"game.cfg"},
                       Case{L"Mr. Ann.plr", L"Mr. Ann"}, Case{L"Ann", L"Ann"}, Case{L"", L""}}) {
    framework->SetPlayerFileName(k.file);
    EXPECT_EQ(script->GetPlayerBaseName(), k.base);
  }
}

}  // namespace coretest
