// A round's play as a player meets it, step after step on the hosted
// script: the landing sound of every settle and board, a swap still
// resolving while the turn poll runs, the idle effects' round in play, the
// avatars at a race's outcome, the marker after the game's own wand, a
// drag held when no move is left, the logs of a long run and a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/CueListener.h"
#include "framework/core/Framework.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "match3/flow/JewelStates.h"
#include "match3/flow/RecentLog.h"
#include "match3/opponents/KX3Avatar.h"
#include "match3/opponents/VersusAI.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace playsequence {

using roundtest::RoundFixture;
using S = JewelState;
using L = JewelGameLogic;

using roundtest::CountedRival;

// A member that notes how often its drag or tracking was let go.
class HeldMember : public CastMemberImage {
 public:
  explicit HeldMember(Cast* cast) : CastMemberImage(cast, std::wstring(L"no_such_image"), 0, 0, 5, false) {}
  void CancelDragging() override { ++cancelled; }
  void CancelTracking() override { ++cancelled; }
  int cancelled = 0;
};

class PlaySequence : public RoundFixture {
 protected:
  JewelGame* View() { return Script()->GetBoardView(); }
  int SoundCount(const wchar_t* name) {
    const auto& s = Script()->GetRoundSounds();
    return static_cast<int>(std::count(s.begin(), s.end(), std::wstring(name)));
  }
  // One settle pass: `items` items lifted above their spaces fall, and
  // each reports its landing to the script.
  void SettlePass(int items) {
    // Every item in place (the set-up's own falls are not run here) ...
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < L::kRows; ++r)
        if (JewelItem* item = View()->GetItemSprite(c, r)) {
          JewelSpace* space = View()->GetSpace(c, r);
          if (space) item->Move(space->GetX(), space->GetY(), false);
        }
    // ... but the lifted ones.
    std::vector<JewelItem*> lifted;
    for (int c = 0; c < items; ++c) {
      JewelItem* item = View()->GetItemSprite(c, 1);
      ASSERT_NE(item, nullptr);
      JewelSpace* space = View()->GetSpace(c, 1);
      item->Move(space->GetX(), space->GetY() - 40, false);
      lifted.push_back(item);
    }
    Step(S::kSettleFind);
    Step(S::kSettleFall);
    ASSERT_EQ(Script()->GetFallingCount(), items);
    Script()->SetState(S::kSettleFall);  // the landings arrive while the falls run
    for (JewelItem* item : lifted) Script()->Cue(item, Cues::kMoveEnded, 0);
  }
  // A versus round whose rival holds `rival` cells and the player `player`.
  CountedRival* Versus(const std::wstring& name, int player, int rival) {
    Script()->SetGameMode(4);
    Script()->SetRivalName(name);
    auto made = std::make_unique<CountedRival>(View());
    CountedRival* counted = made.get();
    counted->player = player;
    counted->rival = rival;
    Script()->SetVersusRival(std::move(made));
    return counted;
  }
  CastMemberImage* Member(int priority) {
    return new CastMemberImage(Script()->GetGameCast(), std::wstring(L"no_such_image"), 0, 0, priority, false);
  }
  // Both avatars with their faces (a face's state is the reaction it plays).
  void MakeAvatars(const std::wstring& rivalName) {
    for (int side = 0; side < 2; ++side) {
      JewelScript::VersusSide& s = Script()->GetVersusSide(side);
      s.eyes = Member(79);
      s.face = Member(78);
      s.avatar = new KX3Avatar(Script()->GetGameCast(), L"no_such_image", 1, side == 0 ? rivalName : L"Osgood",
                               nullptr, s.eyes, s.face);
    }
  }
  int Face(int side) { return Script()->GetVersusSide(side).face->GetState(); }
  void TearDown() override {
    if (Script()) Script()->RemoveVersusMembers();
    RoundFixture::TearDown();
  }
};

// Every pass of the settle plays the landing sound once, at its first
// landing, on the first board and on the next one.
TEST_F(PlaySequence, EverySettlePassOfEveryBoardLandsWithItsSound) {
  for (int board = 1; board <= 2; ++board) {
    SCOPED_TRACE(board);
    SetUpToItems(1, 1);
    const int before = SoundCount(L"AU_GEMLAND");
    ASSERT_NO_FATAL_FAILURE(SettlePass(3));
    EXPECT_EQ(SoundCount(L"AU_GEMLAND"), before + 1);
    ASSERT_NO_FATAL_FAILURE(SettlePass(2));
    EXPECT_EQ(SoundCount(L"AU_GEMLAND"), before + 2) << "the second settle of the board";
  }
}

// A swap the cells committed holds the poll back until its settle begins:
// the race is not stopped and no tutorial popup opens over the swap.
TEST_F(PlaySequence, APollDuringASwapWaitsForItsSettle) {
  struct Case {
    const char* name;
    bool race;  // a race that is over, else an empty cell for hint 12
  };
  for (const Case& k : {Case{"race over", true}, Case{"tutorial hint", false}}) {
    SCOPED_TRACE(k.name);
    SetUpToItems(1, 1);
    if (k.race) {
      Versus(L"lydia", 5, 20);
    } else {
      Logic()->SetItem(6, 1, 0);
    }
    Script()->GetBoardHost()->SetResolving(true);  // the cells commit the player's swap
    EXPECT_TRUE(Script()->IsMoveMade());
    Step(S::kTurnPoll);
    EXPECT_FALSE(View()->IsStopped());
    EXPECT_EQ(Script()->GetPopupHint(), nullptr);
    EXPECT_EQ(Script()->GetHintsShown()[12], 0);
    EXPECT_EQ(next, S::kTurnPoll);
    EXPECT_EQ(delay, 250);
    // The settle starts: the poll after it goes on as before.
    Step(S::kSettleResolve);
    EXPECT_FALSE(Script()->IsMoveMade());
    Step(S::kTurnPoll);
    if (k.race) {
      EXPECT_TRUE(View()->IsStopped());
    } else {
      EXPECT_EQ(Script()->GetHintsShown()[12], 1);
    }
  }
}

// A swap that reaches no settle (it flies back) never holds the poll.
TEST_F(PlaySequence, ASwapThatFliesBackLeavesThePollFree) {
  SetUpToItems(1, 1);
  Script()->GetBoardHost()->SetResolving(false);
  EXPECT_FALSE(Script()->IsMoveMade());
  Versus(L"talia", 5, 20);
  Step(S::kTurnPoll);
  EXPECT_TRUE(View()->IsStopped());
}

// A completed tournament board starts the bonus mode at the settle after
// the swap that completed it.
TEST_F(PlaySequence, TheSwapThatCompletesATournamentBoardStartsTheBonusMode) {
  Script()->SetTournamentMode(true);
  SetUpToItems(3, 1, 2);
  for (int c = 0; c < L::kColumns; ++c)
    for (int r = 0; r < L::kRows; ++r)
      if (Logic()->GetSpace(c, r) != L::kNoCell) Logic()->SetSpace(c, r, L::kGold);
  Script()->GetBoardHost()->SetResolving(true);
  Step(S::kSettleResolve);
  EXPECT_TRUE(Script()->IsBonusMode());
  Script()->SetTournamentMode(false);
}

// The idle effects' round is in play from the start of play to the
// round's end, and a board set up again starts out of play.
TEST_F(PlaySequence, TheRoundIsInPlayFromTheStartOfPlayToItsEnd) {
  for (int board = 1; board <= 2; ++board) {
    SCOPED_TRACE(board);
    SetUpToItems(1, 1);
    EXPECT_FALSE(Script()->IsRoundInPlay());
    Script()->StartPlay();
    EXPECT_TRUE(Script()->IsRoundInPlay());
    Step(S::kTurnPoll);
    EXPECT_TRUE(Script()->IsRoundInPlay());
    Step(S::kRoundEnded);
    EXPECT_FALSE(Script()->IsRoundInPlay());
  }
  // A board left during play (the board-out) is out of play too.
  SetUpToItems(1, 1);
  Script()->StartPlay();
  Step(S::kBoardOutStart);
  EXPECT_FALSE(Script()->IsRoundInPlay());
}

// What the two faces must play at a race's outcome for the draws a seed
// gives: {rival face, player face}, 0 for none.
std::pair<int, int> OutcomeExpected(unsigned seed, const std::wstring& name, int player, int rival) {
  Framework::SetSeed(seed);
  const bool lydia = name == L"lydia";
  if (player == rival) {
    const int r = lydia ? (Framework::RandInt(1, 3) == 1 ? KX3Avatar::kReactionB : KX3Avatar::kReactionA) : 0;
    const int p = Framework::RandInt(1, 3) == 1 ? KX3Avatar::kReactionB : KX3Avatar::kReactionA;
    return {r, p};
  }
  if (player > rival) return {lydia ? KX3Avatar::kReactionA : 0, KX3Avatar::kReactionA};
  if (lydia || name == L"talia") return {KX3Avatar::kReactionA, KX3Avatar::kReactionD};
  if (name == L"corwin") {
    const int r = Framework::RandInt(1, 3) < 3 ? KX3Avatar::kReactionB : KX3Avatar::kReactionA;
    const int p = Framework::RandInt(1, 3) == 1 ? KX3Avatar::kReactionC : KX3Avatar::kReactionD;
    return {r, p};
  }
  return {0, 0};
}

TEST_F(PlaySequence, TheAvatarsReactToTheRacesOutcome) {
  struct Case {
    const wchar_t* name;
    int player, rival;
    int text;
    size_t outcomes;  // distinct reactions over the seeds
  };
  const Case cases[] = {
      {L"lydia", 20, 20, 130, 4}, {L"talia", 20, 20, 130, 2}, {L"lydia", 25, 20, 128, 1},
      {L"talia", 25, 20, 128, 1}, {L"lydia", 5, 20, 120, 1},  {L"talia", 5, 20, 122, 1},
      {L"corwin", 5, 20, 124, 4}, {L"zed", 5, 20, 124, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::string(k.name, k.name + std::char_traits<wchar_t>::length(k.name))
                                    << " " << k.player << ":" << k.rival);
    std::set<std::pair<int, int>> seen;
    for (unsigned i = 1; i <= 40; ++i) {
      const unsigned seed = i * 2654435761u;
      SetUpToItems(1, 1);
      Versus(k.name, k.player, k.rival);
      Script()->RemoveVersusMembers();
      MakeAvatars(k.name);
      const std::pair<int, int> want = OutcomeExpected(seed, k.name, k.player, k.rival);
      Framework::SetSeed(seed);
      Step(S::kTurnPoll);
      ASSERT_TRUE(View()->IsStopped());
      ASSERT_EQ(Script()->GetRoundBigTexts().back(), k.text);
      ASSERT_EQ(std::make_pair(Face(0), Face(1)), want) << seed;
      seen.insert(want);
    }
    EXPECT_EQ(seen.size(), k.outcomes);
  }
}

// The game's own wand turns a cell: the marker stops and leaves the board.
TEST_F(PlaySequence, SpendingAChargeParksTheMarkerStill) {
  SetUpToItems(1, 1);
  JewelMarker* marker = Script()->GetMarker();
  if (!marker) {
    marker = new JewelMarker(Script()->GetGameCast(), nullptr);
    Script()->SetMarker(marker);
  }
  Script()->SetFreeGoldCharges(2);
  JewelSpace* space = View()->GetSpace(3, 1);
  Script()->SetMarkerSpace(space);
  ASSERT_EQ(marker->GetX(), space->GetX());
  Script()->UseFreeGoldCharge();
  EXPECT_EQ(marker->GetX(), JewelMarker::kParkedAt);
  EXPECT_EQ(marker->GetY(), JewelMarker::kParkedAt);
  EXPECT_FALSE(marker->IsOnScreen());
  EXPECT_EQ(marker->GetMode(), 0);
  // Its frames stand still from now on.
  const int frame = marker->GetFrame();
  marker->SetFrame((frame + 2) % JewelMarker::kFrames, 0);
  const int held = marker->GetFrame();
  Script()->ChangeState(kNoChange, 0);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(marker->GetFrame(), held);
}

// No more moves: the item the player holds in a drag is let go.
TEST_F(PlaySequence, NoMoreMovesLetsTheHeldItemGo) {
  SetUpToItems(1, 1);
  Cast* game = Script()->GetGameCast();
  ASSERT_NE(game, nullptr);
  auto* held = new HeldMember(game);
  auto* tracked = new HeldMember(game);
  game->SetDragMember(held);
  game->SetTrackMember(tracked);
  for (int c = 0; c < L::kColumns; ++c)
    for (int r = 0; r < 3; ++r) Logic()->SetItem(c, r, 2 + (c + 2 * r) % 5);
  Step(S::kSettleResolve);
  ASSERT_EQ(Script()->GetRoundBigTexts().back(), 1);
  EXPECT_EQ(game->GetDragMember(), nullptr);
  EXPECT_EQ(game->GetTrackMember(), nullptr);
  EXPECT_EQ(held->cancelled, 1);
  EXPECT_EQ(tracked->cancelled, 1);
}

// The logs of what a round played keep the most recent entries only.
TEST(RecentLog, KeepsTheMostRecentEntriesInPlace) {
  struct Case {
    size_t limit;
    int entries;
    std::vector<int> want;
  };
  for (const Case& k : {Case{3, 2, {1, 2}}, Case{3, 3, {1, 2, 3}}, Case{3, 5, {3, 4, 5}}, Case{1, 4, {4}},
                        Case{0, 3, {}}}) {
    std::vector<int> log;
    const int* full = nullptr;
    for (int i = 1; i <= k.entries; ++i) {
      AppendRecent(log, i, k.limit);
      if (log.size() == k.limit && !full) full = log.data();
    }
    EXPECT_EQ(log, k.want) << k.limit << " " << k.entries;
    if (full) EXPECT_EQ(log.data(), full) << "a full log stays where it is";
  }
  std::vector<std::wstring> sounds;
  for (const wchar_t* s : {L"AU_A", L"AU_B", L"AU_C"}) AppendRecent(sounds, s, 2);
  EXPECT_EQ(sounds, (std::vector<std::wstring>{L"AU_B", L"AU_C"}));
}

// Over a long run the logs stop growing and keep the latest entries.
TEST_F(PlaySequence, TheRoundsLogsStayBoundedOverALongRun) {
  SetUpToItems(1, 1);
  Script()->ChangeState(kNoChange, 0);
  for (size_t i = 0; i < JewelScript::kRecentLogLimit + 20; ++i) {
    Step(S::kGoAgain);
    Step(S::kSettleResolve);  // no match: nothing falls, the next turn
  }
  EXPECT_EQ(Script()->GetRoundBigTexts().size(), JewelScript::kRecentLogLimit);
  EXPECT_EQ(Script()->GetRoundBigTexts().back(), 19);
  EXPECT_LE(Script()->GetRoundSounds().size(), JewelScript::kRecentLogLimit);
}

// A confirmed restart leaves the board from the poll, and the next boards
// (a versus one among them) play their turns without leaving.
TEST_F(PlaySequence, ARestartLeavesOnceAndTheNextBoardsPlayOn) {
  SetUpToItems(1, 1);
  Script()->DialogButtonClicked(JewelEvents::Dialog::kRestart, 1, 0);
  ASSERT_TRUE(Script()->IsLeaving());
  Step(S::kTurnPoll);
  EXPECT_EQ(next, S::kBoardOutStart);
  EXPECT_EQ(delay, 100);
  Step(S::kDeleteBoard);
  EXPECT_FALSE(Script()->IsLeaving());
  EXPECT_FALSE(Script()->IsBoardRestart());
  // The next board, a versus round: its rival's turn is played.
  SetUpToItems(1, 1);
  Versus(L"lydia", 0, 0);
  Step(S::kRivalSwap);
  EXPECT_EQ(next, S::kRivalSwapDone);
  Step(S::kTurnPoll);
  EXPECT_NE(next, S::kBoardOutStart);
  // A restart asked for on a board that is then set up again (its leave
  // not carried out) does not reach the new board.
  Script()->DialogButtonClicked(JewelEvents::Dialog::kRestart, 1, 0);
  ASSERT_TRUE(Script()->IsLeaving());
  SetUpToItems(1, 1);
  EXPECT_FALSE(Script()->IsLeaving());
  Step(S::kTurnPoll);
  EXPECT_NE(next, S::kBoardOutStart);
}

}  // namespace playsequence
