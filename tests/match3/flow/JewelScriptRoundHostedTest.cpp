// A hosted board driven by the frame loop and the test's clock: from the
// host's start through the set-up's real delays to the round's end, which
// reports the board to the host and leaves for the results.  The steps
// that other parts take (the room's entry, the fades' and texts' cues) are
// stood in for by the state they lead to.
#include <gtest/gtest.h>

#include "match3/board/JewelGame.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace roundhosted {

using roundtest::RoundFixture;
using S = JewelState;

class HostedRound : public RoundFixture {};

TEST_F(HostedRound, ABoardFromTheHostsStartToItsEnd) {
  PushUser(kHostUserPlayBoard, 1, 2);
  Frame();
  ASSERT_EQ(State(), S::kPlayerState);  // 118 ran and leads on to the set-up
  EXPECT_EQ(Logic()->GetRoundNumber(), 2);
  Script()->ChangeState(S::kPlayerState);  // the room's entry to the board
  ASSERT_TRUE(RunUntil(S::kBoardViewFadeIn, 50));
  ASSERT_NE(Script()->GetBoardView(), nullptr);
  EXPECT_EQ(Script()->GetScreenKind(), 8);
  Script()->ChangeState(S::kGameModeBranch, 1500);  // the fade-in's end
  ASSERT_TRUE(RunUntil(S::kBoardImage, 300));
  ASSERT_NE(Script()->GetBoardImageMember(), nullptr);
  Script()->ChangeState(S::kBakeBoard);  // the picture's fade cue
  ASSERT_TRUE(RunUntil(S::kItemsFall, 300));
  // 1500 ms after the overlays the one row falls; its landing leads on.
  for (int i = 0; i < 300 && Script()->GetFallRow() == 0; ++i) Frame();
  EXPECT_EQ(Script()->GetFallRow(), 1);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(State(), S::kItemsFall);  // no further row
  Events().clear();
  Script()->ChangeState(S::kRoundEnded);
  ASSERT_TRUE(RunUntil(S::kRoundEnded, 5));
  // Not played to its end: the host hears the second outcome.
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events()[0].event, kHostEventSecondOutcome);
  EXPECT_EQ(Script()->GetNextState(), S::kBoardOutStart);
  EXPECT_FALSE(Script()->IsBoardWon());
}

TEST_F(HostedRound, TheHostHearsTheOutcomeTheRoundDecided) {
  struct Case {
    bool complete, finished;
    int event;
  };
  // A board stopped by no more moves is finished but not won.
  for (const Case& k : {Case{true, false, kHostEventFirstOutcome}, Case{false, true, kHostEventSecondOutcome}}) {
    PushUser(kHostUserPlayBoard, 1, 1);
    Frame();
    Script()->ChangeState(S::kPlayerState);
    ASSERT_TRUE(RunUntil(S::kBoardViewFadeIn, 50));
    if (k.complete) {
      for (int c = 0; c < JewelGameLogic::kColumns; ++c)
        for (int r = 0; r < 3; ++r) Logic()->SetSpace(c, r, JewelGameLogic::kGold);
    }
    Logic()->SetRoundOver(k.finished);
    Events().clear();
    Script()->ChangeState(S::kRoundEnded);
    ASSERT_TRUE(RunUntil(S::kRoundEnded, 5));
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events()[0].event, k.event) << k.complete;
    EXPECT_EQ(Script()->IsBoardWon(), k.complete);
    Script()->ChangeState(S::kBoardOutEnd);  // the results' end: back to the host's wait
    ASSERT_TRUE(RunUntil(S::kWaitForHost, 50));
  }
}

// The host hears which file could not make the board, and the board is
// taken down: the game waits for the host's next start.
TEST_F(HostedRound, ABoardThatCannotBeSetUpIsReportedAndTakenDown) {
  PushUser(kHostUserPlayBoard, 1, 9);  // no such round
  Frame();
  Events().clear();
  Script()->ChangeState(S::kPlayerState);
  ASSERT_TRUE(RunUntil(S::kWaitForHost, 50));
  EXPECT_EQ(Count(kHostEventBoardNotSetUp), 1);
  EXPECT_EQ(Count(kHostEventSecondOutcome), 0);
  EXPECT_EQ(Count(kHostEventBoardGone), 1);
  EXPECT_EQ(Script()->GetBoardView(), nullptr);  // the set-up stopped before the board view
}

}  // namespace roundhosted
