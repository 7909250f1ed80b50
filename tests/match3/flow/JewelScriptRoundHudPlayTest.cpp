// A round's HUD and play on the hosted game: the free-gold button that the
// round makes and its charges, the opponent's mini bonus count, the score
// text, the set-up's HUD fade-in and counters, the overlays and hints of
// the play loop, and the board's way out (the host's board-out, the
// board's deletion, the round's members).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/core/ImageResources.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/CastMemberTextImage.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"
#include "match3/opponents/OpponentDisplay.h"
#include "match3/opponents/BonusImage.h"
#include "match3/meta/FreeGoldButton.h"
#include "match3/board/GoalLock.h"
#include "match3/opponents/MoveInfo.h"
#include "tests/framework/support/ImageTestSupport.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace roundhudplay {

using S = JewelState;
using L = JewelGameLogic;

class RoundHudPlay : public roundtest::RoundFixture {
 protected:
  void SetUp() override {
    hostedjewel::HostedJewelFixture::SetUp();
    std::string levels = roundtest::LevelDescription(tournamentRounds);
    // Level 1's round 2 holds free-gold items; round 1 none.  Level 1
    // comes before the final level, so its awards are loaded for it.
    Insert(levels, "r2item5type=6\n", "r2item6type=19\n");
    Insert(levels, "[level1]\n", "awarditemtypeinsilverquest=4\nawarditemtypeingoldquest=5\n");
    Insert(levels, "[level2]\n", "r1imgkey_miniback=img_miniback\n");
    const size_t at = levels.find("finallevel=0");
    ASSERT_NE(at, std::string::npos);
    levels.replace(at, 12, "finallevel=3");
    levels += "\n[specialbutton]\npos=660,428\nnumsoffset=52,30\nlabeloffset=0,-26\n"
              "tournamentpos=20,428\ntournamentnumsoffset=50,28\ntournamentlabeloffset=0,-20\n";
    levels += "\n[score]\npos=700,40\nlablepos=700,10\nwidth=90\nlablewidth=90\ntext=Score\n";
    WriteFile("cfg/jewel.cfg", levels);
    imgtest::WriteFramesBmp((root / "hudplay_button.bmp").string(), 4 * 60, 30, 60, 30);
    imgtest::WriteFramesBmp((root / "hudplay_label.bmp").string(), 50, 12, 50, 12);
    imgtest::WriteFramesBmp((root / "hudplay_plate.bmp").string(), 120, 60, 120, 60);
    imgtest::WriteFramesBmp((root / "hudplay_digits.bmp").string(), 200, 20, 20, 20);
    Picture("hudplay_miniback.bmp", 120, 100);
    WriteFile("cfg/images.cfg",
              "[images]\nimg_btn_special=hudplay_button.bmp,4,1\nimg_btn_silver=hudplay_button.bmp,4,1\n"
              "img_speciallabel=hudplay_label.bmp,1,1\nimg_speciallabel_tournament=hudplay_label.bmp,1,1\n"
              "img_bigtext_bonus=hudplay_plate.bmp,1,1\nimg_bigtext_bignums=hudplay_digits.bmp,10,1\n"
              "img_minibonus=hudplay_plate.bmp,1,1\nimg_minibonusnums=hudplay_digits.bmp,10,1\nimg_miniback=hudplay_miniback.bmp,1,1\n"
              "img_space5_goallock=hudplay_button.bmp,4,1\n");
    WriteFile("game.cfg", "[game]\nfullscreen=0\nappwidth=800\nappheight=600\nappbytesperpixel=32\n"
                          "allowwebupdater=0\ncheckcpu=0\nallowloadingthread=0\nshowhints=1\n");
    ASSERT_NO_FATAL_FAILURE(StartAndWait());
    Script()->SetAllUnlocked(true);
    Events().clear();
  }
  void TearDown() override {
    if (Script()) {
      Script()->SetTournamentMode(false);
      Script()->DeleteMiniBoard();
    }
    RoundFixture::TearDown();
  }
  JewelGame* View() { return Script()->GetBoardView(); }
  // The opponent's one move turns every cell of its mini board and gains
  // `specials` free-gold charges.
  static void FinishOpponentsBoard(OpponentDisplay* panel, int specials) {
    MoveInfo move;
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < L::kRows; ++r)
        if (panel->GetMiniSpace(c, r)) move.cells.push_back(FrPoint(c, r));
    move.goldGained = specials;
    panel->ApplyOpponentMove(move, true);
    ASSERT_TRUE(panel->IsMiniBoardComplete());
    ASSERT_EQ(panel->GetSpecialCount(), specials);
  }
};

TEST_F(RoundHudPlay, AFreeGoldRoundShowsItsButtonAndAMatchedFreeGoldItemAddsACharge) {
  struct Case {
    int round;
    bool freeGold;
  };
  for (const Case& k : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(k.round);
    SetUpToItems(1, k.round);
    FreeGoldButton* button = Script()->GetFreeGoldButton();
    ASSERT_NE(button, nullptr) << "every round's HUD has the button";
    EXPECT_EQ(button->GetID(), 114);
    EXPECT_EQ(button->GetPriority(), 78);
    EXPECT_EQ(button->GetX(), 660);
    EXPECT_EQ(button->GetY(), 428);
    EXPECT_EQ(button->GetCast(), Script()->GetCast());
    EXPECT_EQ(button->GetNumFrames(), 4) << "its picture survived the round's refresh";
    // Only rounds with free-gold items show it and its label.
    EXPECT_EQ(button->IsVisible(), k.freeGold);
    ASSERT_NE(Script()->GetSpecialLabel(), nullptr);
    EXPECT_EQ(Script()->GetSpecialLabel()->IsVisible(), k.freeGold);
    // A match that took in a free-gold item grants one charge a frame.
    Frame();
    const int before = Script()->GetFreeGoldCharges();
    Script()->GrantRoundFreeGold();
    Script()->GrantRoundFreeGold();
    EXPECT_EQ(Script()->GetFreeGoldCharges(), before + (k.freeGold ? 1 : 0));
    EXPECT_EQ(button->GetCharges(), Script()->GetFreeGoldCharges()) << "the button shows the charges";
  }
  // The next round's HUD replaces the button: one in the cast, not two.
  FreeGoldButton* old = Script()->GetFreeGoldButton();
  Step(S::kRoundInit);
  ASSERT_NE(Script()->GetFreeGoldButton(), nullptr);
  EXPECT_NE(Script()->GetFreeGoldButton(), old);
  int buttons = 0;
  Cast* cast = Script()->GetCast();
  for (CastMember* member : cast->GetCastMembers()) buttons += dynamic_cast<FreeGoldButton*>(member) != nullptr;
  EXPECT_EQ(buttons, 1);
}

TEST_F(RoundHudPlay, TheButtonsPlaceFollowsATournamentPositionedRoundAndTheTournamentTakesItsLabel) {
  Script()->SetTournamentMode(true);
  SetUpToItems(3, 1, 2);
  Script()->SetGameMode(JewelScript::kTournamentGameMode);
  Step(S::kRoundInit);
  ASSERT_NE(Script()->GetFreeGoldButton(), nullptr);
  EXPECT_EQ(Script()->GetFreeGoldButton()->GetX(), 20);
  ASSERT_NE(Script()->GetSpecialLabel(), nullptr);
  EXPECT_EQ(Script()->GetSpecialLabel()->GetX(), 20);
  EXPECT_EQ(Script()->GetSpecialLabel()->GetY(), 408);
  EXPECT_EQ(Script()->GetSpecialLabel()->GetImageResourceKey(), L"img_speciallabel_tournament");
  EXPECT_GT(Script()->GetSpecialLabel()->GetW(), 0);
}

TEST_F(RoundHudPlay, AnOpponentGameSettlesWithTheOpponentsSpecialsCountedIntoItsMiniCounter) {
  SetUpToItems(2, 1);
  OpponentDisplay* panel = Script()->GetOpponentDisplay();
  ASSERT_NE(panel, nullptr);
  // The opponent finished its board with three specials left.
  FinishOpponentsBoard(panel, 3);
  Step(S::kBonusStart);
  BonusImage* mini = panel->GetMiniBonus();
  ASSERT_NE(mini, nullptr) << "the mini counter shows";
  ASSERT_NE(Script()->GetBonusCounter(), nullptr);
  const int start = mini->GetCount();
  Script()->SetFreeGoldCharges(2);
  // The counters pop in on the frames; the player's then starts the count.
  for (int i = 0; i < 200 && Script()->GetNextState() != S::kBonusStep; ++i) Frame(10);
  ASSERT_EQ(Script()->GetNextState(), S::kBonusStep);
  int steps = 0;
  for (next = S::kBonusStep; next == S::kBonusStep && steps < 50; ++steps) Step(S::kBonusStep);
  EXPECT_EQ(next, S::kBonusSettle);
  EXPECT_EQ(mini->GetCount(), start + 3 * 25) << "25 a special";
  EXPECT_EQ(panel->GetSpecialCount(), 0);
  const int opponentScore = panel->GetScore();
  const int count = mini->GetCount();
  Step(S::kBonusSettle);
  EXPECT_EQ(Script()->GetCountersToSettle(), 2);
  // Both counters run their transfer on the frames and hand their counts on.
  for (int i = 0; i < 400 && Script()->GetCountersToSettle() > 0; ++i) Frame(10);
  EXPECT_EQ(Script()->GetCountersToSettle(), 0) << "counters still to settle";
  EXPECT_EQ(panel->GetScore(), opponentScore + count);
  EXPECT_EQ(Script()->GetNextState(), S::kBonusSettled);
}

TEST_F(RoundHudPlay, WithoutThePlayersCounterTheMiniCounterStartsTheCount) {
  SetUpToItems(2, 1);
  OpponentDisplay* panel = Script()->GetOpponentDisplay();
  ASSERT_NE(panel, nullptr);
  FinishOpponentsBoard(panel, 2);
  panel->ShowMiniBonus();
  ASSERT_EQ(Script()->GetBonusCounter(), nullptr);
  Script()->ChangeState(kNoChange, 0);
  for (int i = 0; i < 200 && Script()->GetNextState() != S::kBonusStep; ++i) Frame(10);
  EXPECT_EQ(Script()->GetNextState(), S::kBonusStep) << "the mini counter's pop-in starts the count";
}

TEST_F(RoundHudPlay, TheScoreTextShowsTheScoreAsItChangesAndAfterTheCountedBonus) {
  Script()->SetTournamentMode(true);
  SetUpToItems(3, 1, 2);
  CastMemberTextImage* text = Script()->GetScoreText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), L"0");
  EXPECT_TRUE(text->IsVisible());
  Logic()->AddScore(120);
  View()->OnScoreChanged(Logic()->GetScore(), Logic()->GetRoundScore());  // as the model reports it
  EXPECT_EQ(text->GetText(), std::to_wstring(Logic()->GetScore())) << "the model's score reaches the text";
  EXPECT_NE(Logic()->GetScore(), 0);
  const int before = Logic()->GetScore();
  Script()->OnBonusPointsCounted(75);
  EXPECT_EQ(Logic()->GetScore(), before + 75);
  EXPECT_EQ(text->GetText(), std::to_wstring(before + 75));
  // A new tournament board starts its text at 0 again.
  Step(S::kRoundInit);
  EXPECT_EQ(text->GetText(), L"0");
}

TEST_F(RoundHudPlay, TheSetUpLoadsTheAwardFadesInAHiddenButtonAndClearsTheCellsAdded) {
  SetUpToItems(1, 2);
  // The silver quest's jewel of level 1, which the player does not have.
  EXPECT_TRUE(Script()->IsJewelAwardedSetLoaded(4));
  EXPECT_FALSE(Script()->IsJewelAwardedSetLoaded(5));
  // A hidden button of a free-gold round fades in with the board.
  FreeGoldButton* button = Script()->GetFreeGoldButton();
  ASSERT_NE(button, nullptr);
  button->Hide();
  Step(S::kBoardViewFadeIn);
  EXPECT_TRUE(button->IsVisible());
  EXPECT_LT(button->GetAlpha(), 255) << "it fades in from nothing";
  // The cells added by add-space items are counted afresh each round.
  for (int state : {S::kClearCounters, S::kClearCountersAgain}) {
    Script()->GetBoardHost()->SetCellsAdded(5);
    Step(state);
    EXPECT_EQ(Script()->GetBoardHost()->GetCellsAdded(), 0) << state;
  }
}

TEST_F(RoundHudPlay, GoalLocksShowAgainAtTheOpeningAndAtEveryPoll) {
  SetUpToItems(1, 1);
  Logic()->SetSpace(4, 1, L::kGoalLock);
  JewelSpace* space = View()->GetSpace(4, 1);
  ASSERT_NE(space, nullptr);
  space->AddGoalLockOverlay(5, false);
  CastMemberImage* lock = space->GetGoalLockOverlay();
  ASSERT_NE(lock, nullptr);
  for (int state : {S::kRoundOpening, S::kTurnPoll}) {
    lock->Hide();
    lock->StopLooping(0);
    Step(state);
    EXPECT_TRUE(lock->IsVisible()) << state;
    EXPECT_TRUE(lock->GetLooping()) << state;
    EXPECT_TRUE(Script()->GetGoalLockOverlaysShown()) << state;
  }
}

TEST_F(RoundHudPlay, TheMoveHintsItemsShine) {
  SetUpToItems(1, 1);
  for (int c = 0; c < L::kColumns; ++c)
    for (int r = 0; r < 3; ++r) Logic()->SetItem(c, r, 2 + (c + 2 * r) % 5);
  Logic()->SetItem(0, 0, 3);
  Logic()->SetItem(1, 0, 3);
  Logic()->SetItem(3, 0, 3);
  View()->OnBoardRebuilt(Logic()->Items());
  ASSERT_TRUE(Logic()->FindPossibleMoves(false));
  View()->SetMovesAllowed(true);
  Script()->SetRoundInProgress(true);
  Step(S::kTurnPoll);
  JewelItem* hinted = Script()->GetHintedItem(0);
  ASSERT_NE(hinted, nullptr);
  EXPECT_TRUE(hinted->IsBusy()) << "the hinted item plays its shine";
}

TEST_F(RoundHudPlay, ThePollLetsThickIceShimmerInHighDetail) {
  SetUpToItems(1, 1);
  for (int c = 0; c < L::kColumns; ++c)
    for (int r = 0; r < L::kRows; ++r)
      if (Logic()->GetSpace(c, r) != L::kNoCell) Logic()->SetSpace(c, r, L::kThickIce);
  Step(S::kBuriedAndIce);  // the items take their ice
  Game()->SetHighDetail(true);
  Script()->SetRoundInPlay(true);
  const auto shimmers = [this] {
    int n = 0;
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < L::kRows; ++r)
        if (JewelItem* item = View()->GetItemSprite(c, r)) n += item->GetShimmer() != nullptr;
    return n;
  };
  ASSERT_EQ(shimmers(), 0);
  // Each due poll tries a few random cells: on a board of 39 cells a few
  // polls may all miss, so the polls go on (a bounded number) until one hits.
  for (int poll = 0; poll < 40 && shimmers() == 0; ++poll) {
    Frame(2100);  // past the next shimmer time
    Step(S::kTurnPoll);
  }
  EXPECT_GT(shimmers(), 0);
  Game()->SetHighDetail(false);
}

// The in-game menu's entries as the script sets them.
class InGameMenu : public CastMemberDialogResizable {
 public:
  using CastMemberDialogResizable::CastMemberDialogResizable;
  std::vector<std::pair<int, bool>> inactive;
  void SetInactive(int id, bool on) override { inactive.emplace_back(id, on); }
};

TEST_F(RoundHudPlay, AnOpenMenusRestartFollowsTheRoundsEnd) {
  struct Case {
    const char* name;
    int state;
  };
  for (const Case& k : {Case{"completed", S::kSettleResolve}, Case{"ended", S::kRoundEnded}}) {
    SCOPED_TRACE(k.name);
    SetUpToItems(1, 1);
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < L::kRows; ++r)
        if (Logic()->GetSpace(c, r) != L::kNoCell) Logic()->SetSpace(c, r, L::kGold);
    Cast* cast = Script()->GetCast();
    auto* menu = new InGameMenu(nullptr, cast, 7, nullptr, nullptr);
    menu->SetID(102);
    cast->SetDialog(0, menu);
    Script()->SetRestartAllowed(true);
    menu->inactive.clear();
    Step(k.state);
    EXPECT_FALSE(Script()->IsRestartAllowed());
    ASSERT_FALSE(menu->inactive.empty());
    EXPECT_EQ(menu->inactive.back(), std::make_pair(5, true)) << "the restart entry goes inactive";
    cast->SetDialog(0, nullptr);
    cast->SafeDelete(menu);
  }
}

TEST_F(RoundHudPlay, TheHostsBoardOutFadesTheBoardsPictureAwayWhereItWas) {
  SetUpToItems(1, 1);
  CastMemberImage* picture = Script()->GetBoardImageMember();
  ASSERT_NE(picture, nullptr);
  // Baked into the room's background, the picture leaves the cast.
  if (picture->GetCast()) picture->SetCast(nullptr);
  Script()->ChangeState(kNoChange, 0);
  PushUser(kHostUserBoardOut, 0, 0);
  Frame();
  EXPECT_EQ(picture->GetCast(), Script()->GetGameCast());
  EXPECT_EQ(picture->GetX(), 100);
  EXPECT_EQ(picture->GetY(), 400);
  EXPECT_TRUE(picture->IsVisible());
  for (int i = 0; i < 120; ++i) Frame(10);
  EXPECT_EQ(picture->GetAlpha(), 0) << "faded out over a second";
}

TEST_F(RoundHudPlay, TheBoardsEndDeletesItsViewAndTheRoundsEndItsPicture) {
  SetUpToItems(1, 1);
  Cast* cast = Script()->GetGameCast();
  const size_t members = cast->MemberCount();
  int sprites = 0;
  for (int c = 0; c < L::kColumns; ++c)
    for (int r = 0; r < L::kRows; ++r) sprites += View()->GetSpace(c, r) && View()->GetSpace(c, r)->GetCast() == cast;
  ASSERT_GT(sprites, 0);
  Step(S::kDeleteBoard);
  EXPECT_EQ(Script()->GetBoardView(), nullptr);
  EXPECT_LE(cast->MemberCount(), members - static_cast<size_t>(sprites)) << "the view took its cells with it";
  ASSERT_NE(Script()->GetBoardImageMember(), nullptr);
  Step(S::kRemoveRound);
  EXPECT_EQ(Script()->GetBoardImageMember(), nullptr);
}

}  // namespace roundhudplay
