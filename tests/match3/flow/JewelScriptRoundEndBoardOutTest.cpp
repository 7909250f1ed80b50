// Leaving a finished board: the try-again offer, the board-out's steps and
// timings, the choice after it and the way back to the map room.
#include <string>

#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"
#include "tests/match3/board/JewelSpriteRig.h"
#include "tests/match3/board/RecordingBoardHost.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "tests/match3/flow/JewelScriptRoundEndSupport.h"

namespace {

using roundendtest::RoundEndFixture;
using A = JewelScript;

class RoundEndBoardOut : public RoundEndFixture {
 protected:
  void SetUp() override {
    RoundEndFixture::SetUp();
    S()->Play(1, 1, 1);
    UsePlayer("");
    logic = S()->GetLogic();
    // A plain board: no thick ice, no trapped monkey.
    for (int c = 0; c < JewelGameLogic::kColumns; ++c) {
      for (int r = 0; r < JewelGameLogic::kRows; ++r) {
        logic->SetSpace(c, r, 1);
        logic->SetItem(c, r, 2);
      }
    }
  }
  // Runs the board-out's entries of state 164 until it asks for no more of
  // them; the delays it asked for, in order.
  std::vector<int> RunBoardOut() {
    std::vector<int> delays;
    Enter(JewelState::kBoardOut);
    for (int i = 0; i < 40 && S()->Requested() == JewelState::kBoardOut; ++i) {
      delays.push_back(S()->Delay());
      Enter(JewelState::kBoardOut);
    }
    return delays;
  }
  JewelGameLogic* logic = nullptr;
};

TEST_F(RoundEndBoardOut, State163ShowsTheBoardAndStartsTheBoardOut) {
  Enter(JewelState::kBoardOutStart);
  EXPECT_EQ(S()->Requested(), JewelState::kBoardOut);
  EXPECT_EQ(S()->Delay(), 200);
}

TEST_F(RoundEndBoardOut, APlainBoardFallsAtTheFirstEntryAndIceAndMonkeysWaitFirst) {
  struct Case {
    const char* name;
    bool ice, monkey;
    std::vector<int> waits;  // the delays before the rows start falling
  };
  const Case kCases[] = {
      {"Plain", false, false, {}},
      {"Ice", true, false, {500}},
      {"Monkey", false, true, {900}},
      {"Both", true, true, {500, 900}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    logic->SetSpace(5, 5, c.ice ? -11 : 1);
    logic->SetSpace(6, 5, c.monkey ? 3 : 1);
    logic->SetItem(6, 5, c.monkey ? JewelGameLogic::kMonkey : 2);
    S()->iceEffects = S()->trapOpenings = 0;
    Enter(JewelState::kBoardOutStart);
    const std::vector<int> delays = RunBoardOut();
    // The ice's and the traps' effects play once each, through their operations.
    EXPECT_EQ(S()->iceEffects, c.ice ? 1 : 0);
    EXPECT_EQ(S()->trapOpenings, c.monkey ? 1 : 0);
    // Then one entry per row, 50 ms apart; the last asks for nothing more.
    std::vector<int> expected = c.waits;
    for (int row = 1; row < JewelGameLogic::kRows; ++row) expected.push_back(50);
    EXPECT_EQ(delays, expected);
    EXPECT_TRUE(S()->AreAllRowsSent());
  }
}

TEST_F(RoundEndBoardOut, WithoutItemsOrWithEveryItemLandedTheLastRowMovesOnAfter700Ms) {
  Enter(JewelState::kBoardOutStart);
  RunBoardOut();
  // No board view here: nothing fell, so no landing cue will come.
  EXPECT_EQ(S()->GetFallingCount(), 0);
  EXPECT_EQ(S()->Requested(), JewelState::kEndGoldShimmer);
  EXPECT_EQ(S()->Delay(), 700);
  // A landing after that is not counted.
  S()->BoardOutItemLanded();
  EXPECT_EQ(S()->GetLandedCount(), 0);
}

TEST_F(RoundEndBoardOut, ItemsFallRowByRowAndEveryLandingCountsWhenTicksComeLate) {
  jeweltest::RecordingBoardHost host;
  host.cast = S()->GetCast();
  ASSERT_NE(host.cast, nullptr);
  JewelGame board(&host, logic, S()->Levels(), nullptr, FrPoint(200, 500));
  board.BuildSpaceGrid();
  // Two items in the bottom row, one in the row above.
  board.PlaceItem(3, 0, 2, true);
  board.PlaceItem(4, 0, 2, true);
  board.PlaceItem(4, 1, 2, true);
  S()->SetBoard(&board);
  Enter(JewelState::kBoardOutStart);
  Enter(JewelState::kBoardOut);
  EXPECT_EQ(S()->GetFallingCount(), 2);  // the bottom row first
  const int spaceX = board.GetSpace(3, 0)->GetX();
  // The late frames: both land before the next row is sent.
  S()->BoardOutItemLanded();
  S()->BoardOutItemLanded();
  EXPECT_EQ(S()->Requested(), JewelState::kBoardOut);  // rows remain: not yet
  Enter(JewelState::kBoardOut);
  EXPECT_EQ(S()->GetFallingCount(), 3);
  S()->BoardOutItemLanded();
  for (int i = 0; i < 20 && S()->Requested() == JewelState::kBoardOut; ++i) Enter(JewelState::kBoardOut);
  EXPECT_TRUE(S()->AreAllRowsSent());
  EXPECT_EQ(S()->GetLandedCount(), 3);
  EXPECT_EQ(S()->Requested(), JewelState::kEndGoldShimmer);
  EXPECT_EQ(S()->Delay(), 700);
  // The sprites went below the screen near their own column.
  JewelItem* fallen = board.GetItemSprite(3, 0);
  ASSERT_NE(fallen, nullptr);
  S()->ChangeState(JewelState::kEndGoldShimmer, 0);  // held: the falls play out
  for (int i = 0; i < 150; ++i) Frame(10);
  EXPECT_NEAR(fallen->GetX(), spaceX, 20);
  EXPECT_GE(fallen->GetY(), 1200);
  // Then the board's sprites go, each once.
  Enter(JewelState::kDeleteBoardSprites);
  Frame(10);
  for (int c = 0; c < JewelGame::kColumns; ++c) {
    for (int r = 0; r < JewelGame::kRows; ++r) {
      EXPECT_EQ(board.GetItemSprite(c, r), nullptr);
      EXPECT_EQ(board.GetSpace(c, r), nullptr);
    }
  }
  S()->SetBoard(nullptr);
}

TEST_F(RoundEndBoardOut, AnItemStillFallingAfterTheLastRowHoldsTheBoardOutUntilItLands) {
  jeweltest::RecordingBoardHost host;
  host.cast = S()->GetCast();
  JewelGame board(&host, logic, S()->Levels(), nullptr, FrPoint(200, 500));
  board.BuildSpaceGrid();
  board.PlaceItem(2, 10, 2, true);  // the top row falls last
  S()->SetBoard(&board);
  Enter(JewelState::kBoardOutStart);
  for (int i = 0; i < 20; ++i) {
    Enter(JewelState::kBoardOut);
    if (S()->Requested() != JewelState::kBoardOut) break;
  }
  EXPECT_TRUE(S()->AreAllRowsSent());
  EXPECT_EQ(S()->GetFallingCount(), 1);
  EXPECT_NE(S()->Requested(), JewelState::kEndGoldShimmer);
  S()->BoardOutItemLanded();
  EXPECT_EQ(S()->Requested(), JewelState::kEndGoldShimmer);
  EXPECT_EQ(S()->Delay(), 700);
  Enter(JewelState::kDeleteBoardSprites);
  S()->SetBoard(nullptr);
}

TEST_F(RoundEndBoardOut, State165StillsTheSecondAndThirdGoldStagesWithTheirSound) {
  jeweltest::Strip stage2(4), stage3(4), other(4);
  JewelConfigFile* levels = S()->Levels();
  Image* saved2 = levels->goldSpaceImage2;
  Image* saved3 = levels->goldSpaceImage3;
  levels->goldSpaceImage2 = stage2.image.get();
  levels->goldSpaceImage3 = stage3.image.get();
  jeweltest::RecordingBoardHost host;
  host.cast = S()->GetCast();
  JewelGame board(&host, logic, levels, nullptr, FrPoint(200, 500));
  board.BuildSpaceGrid();
  JewelSpace* a = board.GetSpace(2, 3);
  JewelSpace* b = board.GetSpace(7, 1);
  JewelSpace* c = board.GetSpace(5, 5);
  a->SetImage(stage2.image.get());
  a->SetFrame(2, 0);
  b->SetImage(stage3.image.get());
  c->SetImage(other.image.get());
  S()->SetBoard(&board);
  // At once: the cells' own first frame would set their pictures anew.
  S()->DoState(JewelState::kEndGoldShimmer);
  EXPECT_EQ(S()->Requested(), JewelState::kDeleteBoardSprites);
  EXPECT_EQ(S()->Delay(), 700);
  EXPECT_EQ(a->GetImage()->GetImageResource(), stage2.sheet.get());
  EXPECT_EQ(a->GetFrame(), 0);
  EXPECT_EQ(a->GetState(), 4);  // its gold-end sequence
  EXPECT_EQ(b->GetState(), 4);
  EXPECT_NE(c->GetState(), 4);
  S()->SetBoard(nullptr);
  levels->goldSpaceImage2 = saved2;
  levels->goldSpaceImage3 = saved3;
}

TEST_F(RoundEndBoardOut, State165WithoutGoldStagesGoesOnAfter100AndTheBoardGoes) {
  Enter(JewelState::kEndGoldShimmer);
  EXPECT_EQ(S()->Requested(), JewelState::kDeleteBoardSprites);
  EXPECT_EQ(S()->Delay(), 100);
  Enter(JewelState::kDeleteBoardSprites);
  EXPECT_TRUE(S()->IsBoardGone());
  EXPECT_EQ(S()->Requested(), JewelState::kDeleteBoard);
  EXPECT_EQ(S()->Delay(), 10);
  Enter(JewelState::kDeleteBoard);
  EXPECT_EQ(S()->Requested(), JewelState::kFadeMusic);
  EXPECT_EQ(S()->Delay(), 250);
  S()->SetMusicState(3);  // the round's music
  Enter(JewelState::kFadeMusic);
  EXPECT_EQ(S()->GetMusicState(), 0) << "the round's music fades out: none plays";
  EXPECT_EQ(S()->Requested(), JewelState::kBoardOutEnd);
  EXPECT_EQ(S()->Delay(), 10);
}

// A shimmer sweep still running when the board has fallen out is stopped
// first; the state comes back 1 ms later and ends the shimmer then, and the
// board's end leaves the next board free to shimmer.
TEST_F(RoundEndBoardOut, State165StopsARunningShimmerSweepFirst) {
  S()->GetFramework()->SetHighDetail(true);
  S()->QueueGoldShimmer(JewelScript::kShimmerSetKind);
  ASSERT_TRUE(S()->IsShimmerSweeping());
  Enter(JewelState::kEndGoldShimmer);
  EXPECT_FALSE(S()->IsShimmerSweeping());
  EXPECT_EQ(S()->Requested(), JewelState::kEndGoldShimmer);
  EXPECT_EQ(S()->Delay(), 1);
  Enter(JewelState::kEndGoldShimmer);
  EXPECT_EQ(S()->Requested(), JewelState::kDeleteBoardSprites);
  ASSERT_TRUE(S()->IsShimmerDone());
  Enter(JewelState::kDeleteBoardSprites);
  EXPECT_FALSE(S()->IsShimmerDone()) << "the shimmer state went with the board";
}

TEST_F(RoundEndBoardOut, StatesThatWaitWhilePausedComeBackEvery100Ms) {
  S()->paused = true;
  for (int state : {JewelState::kLeaveFinishedBoard, JewelState::kDeleteBoard, JewelState::kFadeMusic,
                    JewelState::kBoardOutEnd}) {
    SCOPED_TRACE(state);
    Enter(state);
    EXPECT_EQ(S()->Requested(), state);
    EXPECT_EQ(S()->Delay(), 100);
  }
  // The board-out itself does not wait.
  Enter(JewelState::kEndGoldShimmer);
  EXPECT_EQ(S()->Requested(), JewelState::kDeleteBoardSprites);
}

struct AfterCase {
  const char* name;
  bool tournament, won, jewelPending, finalGold, celebrationShown;
  int next, delay;
  int fadeTarget;  // when the step fades out instead
};

class RoundEndAfterBoardOut : public RoundEndBoardOut, public ::testing::WithParamInterface<AfterCase> {};

TEST_P(RoundEndAfterBoardOut, State169ChoosesWhatFollows) {
  const AfterCase& c = GetParam();
  S()->SetTournamentMode(c.tournament);
  S()->won = c.won;
  if (c.jewelPending) S()->SetJewels(3, 0);
  if (c.finalGold) {
    S()->Play(2, 1, 2);
    UsePlayer("[quests]\nr2-l1-q2=1\nr2-l2-q2=1\n");
  }
  S()->SetCelebrationShown(c.celebrationShown);
  Enter(JewelState::kBoardOutEnd);
  if (c.fadeTarget) {
    EXPECT_EQ(S()->GetPendingState(), c.fadeTarget);
    EXPECT_EQ(S()->GetPendingRoom(), 2);
    EXPECT_TRUE(S()->IsCelebrationDue());
    EXPECT_EQ(S()->GetScreenKind(), 2);
  } else {
    EXPECT_EQ(S()->Requested(), c.next);
    EXPECT_EQ(S()->Delay(), c.delay);
    EXPECT_FALSE(S()->IsCelebrationDue());
  }
  EXPECT_EQ(S()->tournamentBoards, c.tournament ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundEndAfterBoardOut,
    ::testing::Values(AfterCase{"Tournament", true, true, true, false, false, 120, 1, 0},
                      AfterCase{"Lost", false, false, true, false, false, 122, 1, 0},
                      AfterCase{"PendingJewel", false, true, true, true, false, 154, 1, 0},
                      AfterCase{"FinalGoldFirstWin", false, true, false, true, false, 0, 0, 174},
                      AfterCase{"FinalGoldAfterTheCelebration", false, true, false, true, true, 170, 500, 0},
                      AfterCase{"AnyOtherWin", false, true, false, false, false, 170, 500, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundEndBoardOut, State160LeavesAWonBoardThroughTheBoardOutAndATournamentBoardTo190) {
  Enter(JewelState::kLeaveFinishedBoard);
  EXPECT_EQ(S()->Requested(), JewelState::kBoardOutStart);
  S()->SetTournamentMode(true);
  Enter(JewelState::kLeaveFinishedBoard);
  EXPECT_EQ(S()->Requested(), JewelState::kTournamentDone);
  EXPECT_EQ(S()->Delay(), 1000);
}

TEST_F(RoundEndBoardOut, TheMapRouteWaitsForRegionPicturesAndTheMuseumRouteTearsTheScreenDown) {
  S()->SetRequestedLevel(2);
  Enter(JewelState::kLeaveForMap);
  EXPECT_EQ(S()->Requested(), JewelState::kFadeToMap);  // no jewel waits on screen
  Enter(JewelState::kFadeToMap);
  EXPECT_EQ(S()->regionLoads, 1);
  EXPECT_EQ(S()->GetPendingRoom(), 6);
  EXPECT_EQ(S()->GetPendingState(), JewelState::kRemoveRound);
  S()->regionLoaded = false;
  Enter(JewelState::kRemoveRound);
  EXPECT_EQ(S()->clearedBoards, 1);
  EXPECT_EQ(S()->Requested(), JewelState::kWaitRegionImages);
  Enter(JewelState::kWaitRegionImages);
  EXPECT_EQ(S()->Requested(), JewelState::kWaitRegionImages);
  EXPECT_EQ(S()->Delay(), 50);
  S()->regionLoaded = true;
  Enter(JewelState::kWaitRegionImages);
  EXPECT_EQ(S()->Requested(), JewelState::kMapRoom);
  // Loaded at once: straight to the map room after 50 ms.
  Enter(JewelState::kRemoveRound);
  EXPECT_EQ(S()->Requested(), JewelState::kMapRoom);
  EXPECT_EQ(S()->Delay(), 50);
  // To the outside museum: the game screen goes, then the engine's state.
  S()->SetPendingRoom(2);
  Enter(JewelState::kRemoveRound);
  EXPECT_EQ(S()->Requested(), JewelState::kTearDownGame);
  Enter(JewelState::kTearDownGame);
  EXPECT_EQ(S()->GetRequestedLevelNumber(), 0);
  EXPECT_EQ(S()->Requested(), JewelState::kEngineMenu);
  Enter(JewelState::kToTournamentRoom);
  EXPECT_EQ(S()->clearedBoards, 4);
  EXPECT_EQ(S()->Requested(), JewelState::kTournamentRoomDark);
  EXPECT_EQ(S()->Delay(), 50);
}

// The game screen's teardown after its fade out: without high detail the
// current cast is shown whole again at once; in high detail the engine's
// own fades bring it back.
TEST_F(RoundEndBoardOut, TheTeardownShowsTheCastWholeInLowDetail) {
  for (bool highDetail : {true, false}) {
    SCOPED_TRACE(highDetail);
    S()->GetFramework()->SetHighDetail(highDetail);
    AnimationManager* manager = S()->GetCast() ? S()->GetCast()->GetAnimationManager() : nullptr;
    ASSERT_NE(manager, nullptr);
    manager->SetMasterAlpha(0);
    Enter(JewelState::kTearDownGame);
    EXPECT_EQ(manager->GetMasterAlpha(), highDetail ? 0 : 255);
    EXPECT_EQ(S()->Requested(), JewelState::kEngineMenu);
  }
}

TEST_F(RoundEndBoardOut, AJewelWaitingOnScreenFliesToTheCentreBeforeTheMapRoute) {
  S()->SetJewels(3, 0);
  ASSERT_EQ(S()->RunAwardSequence(true), 1);
  CastMemberImage* jewel = S()->GetJewelSprite(A::kSlotA);
  ASSERT_NE(jewel, nullptr);
  jewel->Move(300, 500, false);  // below the centre (290 - 64)
  Enter(JewelState::kLeaveForMap);
  EXPECT_EQ(jewel->GetState(), 105);
  EXPECT_EQ(S()->GetShineSprite(A::kSlotA)->GetState(), 106);
  EXPECT_EQ(S()->Requested(), JewelState::kFadeToMap);
  EXPECT_EQ(S()->Delay(), 1500);
  // Already at the centre: at once.
  jewel->Move(300, 226, false);
  Enter(JewelState::kLeaveForMap);
  EXPECT_EQ(S()->Requested(), JewelState::kFadeToMap);
  EXPECT_EQ(S()->Delay(), 1);
}

// "Back to the map" from the round's menu: a jewel awarded in play that
// waits on screen goes to the centre first (state 170); with none, or with
// a second jewel queued behind it, the screen fades straight to the map.
TEST_F(RoundEndBoardOut, LeavingForTheMapTakesAJewelWaitingOnScreenAlong) {
  struct Case {
    const char* name;
    int hiddenQuestJewel, questJewel;
    bool waits;
  } cases[] = {{"a jewel waits", 3, 0, true}, {"no jewel", 0, 0, false}, {"a second jewel queued", 3, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S()->SetJewels(c.hiddenQuestJewel, 0);
    if (c.hiddenQuestJewel) ASSERT_EQ(S()->RunAwardSequence(true), 1);
    S()->SetJewels(0, c.questJewel);
    S()->DialogButtonClicked(JewelEvents::Dialog::kReturnMap, JewelEvents::Dialog::kConfirm, 0);
    EXPECT_EQ(S()->GetPendingRoom(), 6);
    if (c.waits) {
      EXPECT_EQ(S()->Requested(), JewelState::kLeaveForMap);
    } else {
      EXPECT_EQ(S()->GetPendingState(), JewelState::kRemoveRound) << "the fade leads to the map";
    }
    S()->JewelFlightEnded(A::kSlotA);
    S()->SetJewels(0, 0);
  }
}

}  // namespace
