// A round's set-up, states 119 to 134: the state table with its delays,
// the pause that holds the board states, ice and the fall of the rows, the
// gold-quest keys, the same board set up again, and rounds that cannot
// start.
#include <gtest/gtest.h>

#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace roundsetup {

using roundtest::RoundFixture;
using S = JewelState;
using L = JewelGameLogic;

class RoundSetUp : public RoundFixture {
 protected:
  // The set-up up to the fade-in of state 123, and past it to 134.
  void SetUpBoard(int level, int round, int questType = 1) {
    Board(level, round, questType);
    RunSetUp(S::kPlayerState, S::kGameModeBranch);
  }
  void BoardUpToItems(int level, int round) {
    SetUpBoard(level, round);
    ASSERT_NE(Script()->GetBoardView(), nullptr);
    RunSetUp(S::kGameModeBranch, S::kBakeBoard);  // 127 waits for its picture's fade
    RunSetUp(S::kBakeBoard, S::kBuriedAndIce);
    ASSERT_EQ(next, S::kBuriedAndIce);
  }
};

struct StateRow {
  int state;
  int next;
  int delay;
};

TEST_F(RoundSetUp, TheStatesLeadOnWithTheirDelays) {
  Board(1, 1);
  Script()->SetLevelImagesLevel(1);  // the level's images are loaded: 120 goes straight to 122
  const StateRow rows[] = {
      {S::kPlayerState, S::kGameModeAndImages, 1},   {S::kGameModeAndImages, S::kRoundInit, 1},
      {S::kRoundInit, S::kBoardViewFadeIn, 1},         {S::kGameModeBranch, S::kBoardImage, 1},
      {S::kClearCounters, S::kClearCountersAgain, 400}, {S::kClearCountersAgain, S::kRoundItems, 100},
      {S::kRoundItems, S::kBuriedAndIce, 1},     {S::kBuriedAndIce, S::kBuriedOverlays, 500},
      {S::kBuriedOverlays, S::kItemsFall, 1500}, {S::kItemsFall, S::kItemsFall, 75},
  };
  for (const StateRow& row : rows) {
    if (row.state == S::kGameModeBranch) Step(S::kBoardViewFadeIn);  // the board view the later states use
    Step(row.state);
    EXPECT_EQ(next, row.next) << row.state;
    EXPECT_EQ(delay, row.delay) << row.state;
  }
  EXPECT_EQ(Script()->GetScreenKind(), 8);
  EXPECT_EQ(Script()->GetPendingRoom(), -1);
}

TEST_F(RoundSetUp, LevelImagesStillLoadingArePolledEvery50Ms) {
  Board(1, 1);
  Script()->SetLevelImagesLevel(-1);
  Step(S::kLevelImagesWait);
  EXPECT_EQ(next, S::kLevelImagesWait);
  EXPECT_EQ(delay, 50);
  Script()->SetLevelImagesLevel(1);  // the set is in
  Step(S::kLevelImagesWait);
  EXPECT_EQ(next, S::kRoundInit);
  EXPECT_EQ(delay, 250);
}

TEST_F(RoundSetUp, TheGameModeComesFromTheRoundAndTheBranchFollowsIt) {
  struct Case {
    int level, round, mode, branch;
  };
  for (const Case& k : {Case{1, 1, 1, S::kBoardImage}, Case{2, 1, 5, S::kRivalSetUp}}) {
    Board(k.level, k.round);
    Step(S::kGameModeAndImages);
    EXPECT_EQ(Script()->GetGameMode(), k.mode) << k.level;
    Step(S::kGameModeBranch);
    EXPECT_EQ(next, k.branch) << k.level;
  }
  // An opponent game's board view is the tournament's, with its records.
  SetUpBoard(2, 1);
  ASSERT_NE(Script()->GetBoardView(), nullptr);
  EXPECT_NE(Script()->GetBoardView()->GetOpponentSource(), nullptr);
  SetUpBoard(1, 1);
  EXPECT_EQ(Script()->GetBoardView()->GetOpponentSource(), nullptr);
}

TEST_F(RoundSetUp, WithNoPlayerFileOpenTheSetUpOpensTheApplicationsCurrentOne) {
  // A stand-alone player: the application's file is the player's ".plr",
  // which the set-up reads and leaves the application's.
  WriteFile("Cyd.plr", "[state]\nconseclosses=2\n");
  Framework* fw = Script()->GetFramework();
  ASSERT_NE(fw, nullptr);
  fw->SetPlayerName(L"Cyd");
  fw->SetPlayerFileName(L"Cyd.plr");
  Script()->SetPlayerFile(nullptr);
  Board(1, 1);
  Step(S::kPlayerState);
  ASSERT_NE(Script()->GetPlayerFile(), nullptr);
  EXPECT_EQ(Script()->GetPlayerFile()->GetFileName(), L"Cyd.plr");
  EXPECT_EQ(fw->GetPlayerFileName(), L"Cyd.plr") << "the stand-alone player keeps the player's own file";
  EXPECT_EQ(Logic()->GetConsecutiveLosses(), 2);
}

TEST_F(RoundSetUp, ThePlayerStateIsReadFromThePlayerFile) {
  UsePlayerFile("[tournament]\nblacklisted=1\n[state]\nconseclosses=3\n[hints]\nhint4=1\nhint15=2\n");
  Script()->SetHintShown(2, true);  // not in the file: cleared
  Board(1, 1);
  Logic()->SetScore(700);
  Script()->SetFreeGoldCharges(4);
  // Free-gold items of the last round's board, counted for a bonus award.
  Script()->AddPendingFreeGoldCharge();
  Script()->AddPendingFreeGoldCharge();
  Step(S::kPlayerState);
  EXPECT_EQ(Script()->GetPendingFreeGoldAward(), 0) << "an earlier round's free gold is no award of this one";
  EXPECT_TRUE(Script()->IsBlacklisted());
  EXPECT_EQ(Logic()->GetConsecutiveLosses(), 3);
  const unsigned char* hints = Script()->GetHintsShown();
  EXPECT_EQ(hints[2], 0);
  EXPECT_EQ(hints[4], 1);
  EXPECT_EQ(hints[15], 1);
  EXPECT_EQ(Logic()->GetScore(), 0);
  EXPECT_EQ(Script()->GetFreeGoldCharges(), 0);
}

TEST_F(RoundSetUp, TheCelebrationShownMarkOfThePlayerFileHoldsForTheRoundsEnd) {
  // A player who saw the final celebration in an earlier run: winning the
  // final gold quest again must lead to the map room, not to a second one.
  UsePlayerFile("[state]\nwincelebrationshowed=1\n");
  Board(1, 1);
  Step(S::kPlayerState);
  EXPECT_TRUE(Script()->IsCelebrationShown());
  // Another player's file without the mark: the next one is due for it.
  UsePlayerFile("[state]\nconseclosses=1\n");
  Board(1, 1);
  Step(S::kPlayerState);
  EXPECT_FALSE(Script()->IsCelebrationShown());
}

TEST_F(RoundSetUp, APauseHoldsTheBoardStatesAt100MsSteps) {
  ASSERT_NO_FATAL_FAILURE(BoardUpToItems(1, 1));
  Script()->SetPaused(true);
  for (int state = S::kBoardImage; state <= S::kItemsFall; ++state) {
    const int fallRow = Script()->GetFallRow();
    Step(state);
    EXPECT_EQ(next, state) << state;
    EXPECT_EQ(delay, 100) << state;
    EXPECT_EQ(Script()->GetFallRow(), fallRow) << state;
  }
  EXPECT_EQ(Script()->GetIceCount(), 0);
  Script()->SetPaused(false);
  Step(S::kItemsFall);
  EXPECT_EQ(Script()->GetFallRow(), 1);
}

TEST_F(RoundSetUp, IceLetsTheNextStateComeAfter1MsAndGetsItsOverlays) {
  ASSERT_NO_FATAL_FAILURE(BoardUpToItems(1, 1));
  Logic()->SetSpace(4, 1, L::kThickIce);
  Step(S::kBuriedAndIce);
  EXPECT_EQ(next, S::kBuriedOverlays);
  EXPECT_EQ(delay, 1);
  EXPECT_EQ(Script()->GetIceCount(), 1);
  JewelItem* item = Script()->GetBoardView()->GetItemSprite(4, 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetIce(), L::kThickIce);
  ASSERT_NE(item->GetIceBottom(), nullptr);
  ASSERT_NE(item->GetIceTop(), nullptr);
  EXPECT_EQ(item->GetIceBottom()->GetPriority(), 74);
  EXPECT_EQ(item->GetIceTop()->GetPriority(), 72);
  EXPECT_EQ(item->GetPriority(), 73);
}

TEST_F(RoundSetUp, BuriedItemsAreCountedAndTheRowsFallOneAStep) {
  ASSERT_NO_FATAL_FAILURE(BoardUpToItems(1, 1));
  Logic()->SetSpace(2, 0, L::kBuried1);
  Logic()->SetSpace(3, 2, L::kBuried2);
  Step(S::kBuriedAndIce);
  EXPECT_EQ(Script()->GetBuriedCount(), 2);
  EXPECT_EQ(delay, 500);
  // Three rows: two more steps after the first, then the landing leads on.
  for (int row = 1; row <= 3; ++row) {
    Step(S::kItemsFall);
    EXPECT_EQ(Script()->GetFallRow(), row);
    EXPECT_EQ(next, row < 3 ? S::kItemsFall : RoundFixture::kNoChange) << row;
  }
  // A buried cell's item stays where it is; a plain one falls from above.
  EXPECT_GE(Script()->GetBoardView()->GetItemSprite(0, 0)->GetY(), -50);
  EXPECT_EQ(Script()->GetBuriedCount(), 0);
}

// The falling items carry the marks their landing cue reads: each column's
// lowest plain item its dust mark, the round's last item (top row, right
// most) the mark that starts play once it lands, which it does.
TEST_F(RoundSetUp, TheFallMarksEachColumnsFirstItemAndTheLastItemWhoseLandingLeadsOn) {
  ASSERT_NO_FATAL_FAILURE(BoardUpToItems(1, 1));
  Logic()->SetSpace(2, 0, L::kBuried1);
  JewelGame* view = Script()->GetBoardView();
  for (int row = 1; row <= 3; ++row) Step(S::kItemsFall);
  int lastMarks = 0;
  JewelItem* last = nullptr;
  for (int c = 0; c < L::kColumns; ++c)
    for (int r = 0; r < 3; ++r) {
      JewelItem* item = view->GetItemSprite(c, r);
      ASSERT_NE(item, nullptr) << c << "," << r;
      const bool first = c == 2 ? r == 1 : r == 0;
      EXPECT_EQ(item->landingA, first && Logic()->GetSpace(c, r) == L::kPlain) << c << "," << r;
      lastMarks += item->landingB;
      if (item->landingB) last = item;
    }
  ASSERT_EQ(lastMarks, 1);
  EXPECT_EQ(last, view->GetItemSprite(L::kColumns - 1, 2));
  // Another item's landing asks for nothing; the last one's starts play.
  Script()->SetState(S::kItemsFall);
  Script()->Cue(view->GetItemSprite(0, 0), Cues::kMoveEnded, 0);
  EXPECT_EQ(Script()->GetState(), S::kItemsFall);
  EXPECT_FALSE(view->GetItemSprite(0, 0)->landingA) << "the dust mark is spent";
  Script()->Cue(last, Cues::kMoveEnded, 0);
  EXPECT_EQ(Script()->GetState(), S::kRoundOpening);
  EXPECT_EQ(Script()->GetPendingDelay(), 500);
}

TEST_F(RoundSetUp, AOneRowLevelEndsTheFallInOneStep) {
  ASSERT_NO_FATAL_FAILURE(BoardUpToItems(1, 2));
  Step(S::kItemsFall);
  EXPECT_EQ(Script()->GetFallRow(), 1);
  EXPECT_EQ(next, RoundFixture::kNoChange);
}

TEST_F(RoundSetUp, AGoldQuestUsesTheGoldQuestKeys) {
  struct Case {
    int quest;
    FrPoint picture, board;
  };
  for (const Case& k : {Case{1, FrPoint(100, 400), FrPoint(106, 406)}, Case{2, FrPoint(200, 410), FrPoint(208, 418)}}) {
    SetUpBoard(1, 1, k.quest);
    EXPECT_EQ(Script()->GetBoardPicturePosition().x, k.picture.x) << k.quest;
    EXPECT_EQ(Script()->GetBoardPosition().y, k.board.y) << k.quest;
    EXPECT_EQ(Script()->GetBoardView()->GetOrigin().x, k.board.x) << k.quest;
    EXPECT_EQ(Script()->GetBoardView()->GetOrigin().y, k.board.y) << k.quest;
  }
}

TEST_F(RoundSetUp, TheSameBoardSetUpAgainSkipsThePicture) {
  SetUpBoard(1, 1);
  Step(S::kBoardImage);
  EXPECT_EQ(next, RoundFixture::kNoChange);  // the picture's fade leads on
  CastMemberImage* picture = Script()->GetBoardImageMember();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetPriority(), 999);
  SetUpBoard(1, 1);
  Step(S::kBoardImage);
  EXPECT_EQ(next, S::kClearCounters);
  EXPECT_EQ(Script()->GetBoardImageMember(), picture);
  // Another board gets its own picture.
  SetUpBoard(1, 2);
  Step(S::kBoardImage);
  EXPECT_EQ(next, RoundFixture::kNoChange);
  EXPECT_NE(Script()->GetBoardImageMember(), nullptr);
}

// The hosted game's next level: the last board's picture is still up (its
// round's end left it), and the next board's set-up composes the room
// without it (composed, the last board's picture stood in a corner of the
// next board); the next board then makes a picture of its own.
TEST_F(RoundSetUp, TheNextBoardComposesTheRoomWithoutTheLastBoardsPicture) {
  SetUpBoard(1, 1);
  Step(S::kBoardImage);
  ASSERT_NE(Script()->GetBoardImageMember(), nullptr);
  Board(1, 2);
  RunSetUp(S::kPlayerState, S::kBoardViewFadeIn);
  ASSERT_EQ(next, S::kBoardViewFadeIn);
  EXPECT_EQ(Script()->GetBoardImageMember(), nullptr) << "the room is composed with the last board's picture";
  Step(S::kBoardViewFadeIn);
  Step(S::kBoardImage);
  EXPECT_EQ(next, RoundFixture::kNoChange) << "the next board's own picture fades in";
  EXPECT_NE(Script()->GetBoardImageMember(), nullptr);
}

// A board taken out while a matched swap was still resolving (the host's
// leave carried out at a turn before the swap settled) never settled that
// swap; the next board is dealt with no swap in hand and takes swaps.
TEST_F(RoundSetUp, ASwapLeftResolvingByABoardTakenOutDoesNotHoldTheNextBoard) {
  BoardUpToItems(1, 1);
  JewelBoardHost* host = Script()->GetBoardHost();
  ASSERT_NE(host, nullptr);
  host->SetResolving(true);  // a swap's run judged, its removal under way
  Script()->GetBoardView()->SetStopped(true);
  BoardUpToItems(1, 2);
  EXPECT_FALSE(host->IsResolving()) << "every swap on the new board would be refused";
  EXPECT_FALSE(Script()->GetBoardView()->IsStopped());
}

struct FailCase {
  const char* name;
  int round;
  bool tournament;
  int failingState;
  int next;
  int delay;  // -1: the state's own start, whatever it is
  int room;
  int event;
};

// A round the description lacks cannot be set up: the host hears so and the
// board is taken down at once (its round's pictures would never come); a
// round whose items cannot be chosen goes back to its room as one played.
TEST_F(RoundSetUp, ARoundThatCannotStartGoesBackToItsRoomAndTellsTheHost) {
  const FailCase cases[] = {
      {"no such round", 9, false, S::kRoundInit, S::kLeaveBoard, -1, -1, kHostEventBoardNotSetUp},
      {"no such round, tournament", 9, true, S::kRoundInit, S::kLeaveBoard, -1, -1, kHostEventBoardNotSetUp},
      {"no item kinds", 3, false, S::kRoundItems, S::kRemoveRound, 300, 6, kHostEventSecondOutcome},
      {"no item kinds, tournament", 3, true, S::kRoundItems, S::kToTournamentRoom, 300, 7, kHostEventSecondOutcome},
  };
  for (const FailCase& k : cases) {
    Events().clear();
    Script()->SetTournamentMode(k.tournament);
    Board(1, 1);
    if (k.failingState == S::kRoundItems) {
      SetUpBoard(1, k.round);
    } else {
      Logic()->SetLevelAndRound(1, k.round);
    }
    Step(k.failingState);
    EXPECT_EQ(next, k.next) << k.name;
    if (k.delay >= 0) EXPECT_EQ(delay, k.delay) << k.name;
    if (k.room >= 0) EXPECT_EQ(Script()->GetPendingRoom(), k.room) << k.name;
    ASSERT_EQ(Events().size(), 1u) << k.name;
    EXPECT_EQ(Events()[0].event, k.event) << k.name;
  }
  Script()->SetTournamentMode(false);
}

}  // namespace roundsetup
