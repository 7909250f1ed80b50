// A round's play, states 135 to 153: the upgrade's gold cells, the falls
// by cascade, the cascade sounds, completion by kind of round, no more
// moves, the race, the move hint, the bonus count and the round's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelCatcher.h"
#include "match3/board/JewelSpace.h"
#include "match3/opponents/VersusAI.h"
#include "framework/core/ImageResources.h"
#include "framework/dialogs/CastMemberPopupDialog.h"
#include "match3/flow/JewelStates.h"
#include "match3/opponents/BonusImage.h"
#include "tests/framework/support/ImageTestSupport.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace roundplay {

using roundtest::RoundFixture;
using S = JewelState;
using L = JewelGameLogic;

class RoundPlay : public RoundFixture {
 protected:
  JewelGame* View() { return Script()->GetBoardView(); }
  // A versus rival made for the board, then `rival` cells and `player`
  // cells reported by the board as turned during each side's move (they
  // count in a versus round only).
  void RivalWithCells(int player, int rival) {
    Script()->SetVersusRival(std::make_unique<VersusAI>(Script()->GetBoardHost(), View()));
    for (int i = 0; i < rival + player; ++i) {
      View()->SetMovePending(i < rival);
      View()->OnSpaceTurned(i % L::kColumns, i / L::kColumns, 2, 0, false);
    }
    View()->SetMovePending(false);
  }
  // The cells take the size their art would give them (the fixture has
  // no art), so points on the screen find them.
  void SizeCells() {
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < L::kRows; ++r)
        if (JewelSpace* space = View()->GetSpace(c, r)) space->SetDimensions(40, 40);
  }
  // Every cell of the board done (gold): no space is left.
  void TurnAllGold() {
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < L::kRows; ++r)
        if (Logic()->GetSpace(c, r) != L::kNoCell) Logic()->SetSpace(c, r, L::kGold);
  }
  // Items of five kinds that no swap can line up three of.
  void NoMovesBoard() {
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < 3; ++r) Logic()->SetItem(c, r, 2 + (c + 2 * r) % 5);
  }
  // The last big text asked for, -1 when none.
  int LastText() {
    const auto& texts = Script()->GetRoundBigTexts();
    return texts.empty() ? -1 : texts.back();
  }
  int CountText(const std::vector<int>& texts, int text) { return static_cast<int>(std::count(texts.begin(), texts.end(), text)); }
  int SoundCount(const wchar_t* name) {
    const auto& s = Script()->GetRoundSounds();
    return static_cast<int>(std::count(s.begin(), s.end(), std::wstring(name)));
  }
};

TEST_F(RoundPlay, TheUpgradeTurnsTheLowestRowFromTheLeft) {
  SetUpToItems(1, 1);
  ASSERT_NE(View(), nullptr);
  SizeCells();
  Script()->SetUpgradeLevel(3);
  Step(S::kGo);
  EXPECT_EQ(LastText(), 3);
  for (int c = 0; c < L::kColumns; ++c) EXPECT_EQ(Logic()->GetSpace(c, 0), c < 3 ? L::kGold : L::kPlain) << c;
  EXPECT_EQ(Logic()->GetSpace(0, 1), L::kPlain);
  EXPECT_EQ(Script()->GetPlayerMove().cells.size(), 3u);
  EXPECT_EQ(Script()->GetUpgradeLevel(), 3);  // never reset
}

TEST_F(RoundPlay, AnUpgradeAboveTheSpacesTurnsEachOnceAndStops) {
  SetUpToItems(1, 1);
  SizeCells();
  Script()->SetUpgradeLevel(100);
  Step(S::kGo);
  int gold = 0;
  for (int c = 0; c < L::kColumns; ++c)
    for (int r = 0; r < L::kRows; ++r) gold += Logic()->GetSpace(c, r) == L::kGold;
  EXPECT_EQ(gold, 39);  // three rows of thirteen
  EXPECT_EQ(Script()->GetPlayerMove().cells.size(), 39u);
  EXPECT_EQ(Script()->GetUpgradeLevel(), 100);
}

TEST_F(RoundPlay, FallsGetFasterByCascadeUpTo120Ms) {
  SetUpToItems(1, 1);
  struct Case {
    int cascade, ms;
  };
  for (const Case& k : {Case{1, 300}, Case{2, 280}, Case{6, 200}, Case{7, 180}, Case{12, 180}}) {
    JewelItem* item = View()->GetItemSprite(5, 1);
    ASSERT_NE(item, nullptr);
    item->Move(item->GetX(), item->GetY() - 40, false);  // above its space: it falls
    Script()->SetCascade(k.cascade);
    Step(S::kSettleFind);
    EXPECT_EQ(next, S::kSettleFall);
    Step(S::kSettleFall);
    EXPECT_EQ(Script()->GetSettleFallMs(), k.ms) << k.cascade;
    EXPECT_GE(Script()->GetFallingCount(), 1) << k.cascade;
    EXPECT_EQ(next, RoundFixture::kNoChange) << k.cascade;  // the landings lead on
  }
  // Nothing falling: the resolve follows after 160 ms.
  for (int c = 0; c < L::kColumns; ++c)
    for (int r = 0; r < L::kRows; ++r)
      if (JewelItem* item = View()->GetItemSprite(c, r)) {
        JewelSpace* space = View()->GetSpace(c, r);
        item->Move(space->GetX(), space->GetY(), false);
      }
  Step(S::kSettleFind);
  Step(S::kSettleFall);
  EXPECT_EQ(next, S::kSettleResolve);
  EXPECT_EQ(delay, 160);
}

// A delicate item that falls into a catcher shows its own column's catcher
// ("img_space4_<column counted from 1>top"), the last column's included.
TEST_F(RoundPlay, ADelicateItemFallingIntoACatcherShowsItsOwnColumnsCatcher) {
  for (int column : {0, 4, 12}) {
    SetUpToItems(1, 1);
    Logic()->SetSpace(column, 0, L::kCatcher);
    JewelItem* item = View()->CreateItemSprite(L::kDelicate);
    ASSERT_NE(item, nullptr);
    if (JewelItem* old = View()->GetItemSprite(column, 0)) old->Hide();
    View()->SetItemSprite(column, 0, item);
    JewelSpace* space = View()->GetSpace(column, 0);
    ASSERT_NE(space, nullptr);
    item->Move(space->GetX(), space->GetY() - 40, false);  // above its space: it falls
    Step(S::kSettleFall);
    ASSERT_NE(space->GetCatcherOverlay(), nullptr) << column;
    EXPECT_EQ(space->GetCatcherOverlay()->GetImageResourceKey(), L"img_space4_" + std::to_wstring(column + 1) + L"top")
        << column;
  }
}

TEST_F(RoundPlay, CascadeSoundsFollowTheCascadeAndSkipItemsThatOnlyLeave) {
  struct Case {
    int cascade;
    int kind;  // the item at the bottom of column 4
    int more, more6;
  };
  for (const Case& k : {Case{1, L::kMonkey, 1, 0}, Case{5, L::kMonkey, 1, 0}, Case{6, L::kMonkey, 0, 1},
                        Case{9, L::kMonkey, 0, 1}, Case{2, L::kFreeGold, 0, 0}}) {
    SetUpToItems(1, 1);
    const int more = SoundCount(L"AU_MATCH_MORE"), more6 = SoundCount(L"AU_MATCH_MORE6");
    Logic()->SetItem(4, 0, k.kind);
    Script()->SetCascade(k.cascade);
    Step(S::kSettleResolve);
    EXPECT_EQ(SoundCount(L"AU_MATCH_MORE") - more, k.more) << k.cascade;
    EXPECT_EQ(SoundCount(L"AU_MATCH_MORE6") - more6, k.more6) << k.cascade;
    EXPECT_EQ(Script()->GetCascade(), k.cascade + 1) << k.cascade;
  }
}

// The swap that the cells committed stays resolving through its cascades;
// once the board has settled the flag is cleared, so the cells' cues of the
// next swap are counted again (a flag left set held every later swap).
TEST_F(RoundPlay, ASettledBoardEndsTheSwapsResolvingAndACascadeKeepsIt) {
  SetUpToItems(1, 1);
  JewelBoardHost* host = Script()->GetBoardHost();
  host->SetResolving(true);
  Logic()->SetItem(4, 0, L::kMonkey);  // a cascade
  Step(S::kSettleResolve);
  EXPECT_TRUE(host->IsResolving());
  SetUpToItems(1, 1);  // a fresh board: nothing to resolve
  host->SetResolving(true);
  Step(S::kSettleResolve);
  EXPECT_EQ(next, S::kTurnPoll);
  EXPECT_FALSE(host->IsResolving());
}

struct CompletionCase {
  const char* name;
  int level;
  int mode;  // the game mode set after the set-up (0: the round's)
  int player, rival;
  const wchar_t* rivalName;
  int text;
  bool won;
  bool outcome;
  int hostComplete;  // host events 1006
};

TEST_F(RoundPlay, ACompletedBoardEndsByItsKindOfRound) {
  const CompletionCase cases[] = {
      {"ordinary", 1, 0, 0, 0, L"", 8, true, false, 1},
      {"opponent game", 2, 0, 0, 0, L"corwin", 128, true, false, 0},
      {"versus tie", 1, 4, 10, 10, L"lydia", 130, true, true, 0},
      {"versus win", 1, 4, 12, 9, L"lydia", 128, true, true, 0},
      {"versus loss to lydia", 1, 4, 9, 12, L"lydia", 120, false, false, 0},
      {"versus loss to talia", 1, 4, 9, 12, L"talia", 122, false, false, 0},
      {"versus loss to another", 1, 4, 9, 12, L"zed", 124, false, false, 0},
  };
  for (const CompletionCase& k : cases) {
    SetUpToItems(k.level, 1);
    if (k.mode) Script()->SetGameMode(k.mode);
    Script()->SetRivalName(k.rivalName);
    RivalWithCells(k.player, k.rival);
    Script()->SetRoundInProgress(true);
    Events().clear();
    TurnAllGold();
    Step(S::kSettleResolve);
    EXPECT_EQ(LastText(), k.text) << k.name;
    EXPECT_EQ(Script()->IsBoardWon(), k.won) << k.name;
    EXPECT_EQ(Script()->IsOutcomeShown(), k.outcome) << k.name;
    EXPECT_FALSE(Script()->IsRoundInProgress()) << k.name;
    EXPECT_FALSE(View()->IsPlayerMoveAllowed()) << k.name;
    EXPECT_EQ(Count(kHostEventBoardComplete), k.hostComplete) << k.name;
  }
}

TEST_F(RoundPlay, ACompletedTournamentBoardGoesOnInBonusMode) {
  Script()->SetTournamentMode(true);
  SetUpToItems(3, 1, 2);
  TurnAllGold();
  Step(S::kSettleResolve);
  EXPECT_TRUE(Script()->IsBonusMode());
  EXPECT_TRUE(Logic()->GetBonusMode());
  EXPECT_EQ(LastText(), 18);
  EXPECT_FALSE(Script()->IsBoardWon());
  // A second completion shows no second bonus-mode text.
  const size_t texts = Script()->GetRoundBigTexts().size();
  Step(S::kSettleResolve);
  EXPECT_EQ(std::count(Script()->GetRoundBigTexts().begin() + static_cast<long>(texts),
                       Script()->GetRoundBigTexts().end(), 18),
            0);
  Script()->SetTournamentMode(false);
}

TEST_F(RoundPlay, NoMoreMovesStopsTheBoardOnceAndMovesLeadToThePoll) {
  SetUpToItems(1, 1);
  Step(S::kSettleResolve);  // the set-up's board has moves
  EXPECT_EQ(next, S::kTurnPoll);
  EXPECT_TRUE(View()->IsPlayerMoveAllowed());
  NoMovesBoard();
  Step(S::kSettleResolve);
  EXPECT_EQ(LastText(), 1);
  EXPECT_TRUE(Logic()->IsRoundOver());
  EXPECT_FALSE(View()->IsPlayerMoveAllowed());
  EXPECT_EQ(next, RoundFixture::kNoChange);  // the text's end leads on
  const size_t texts = Script()->GetRoundBigTexts().size();
  Step(S::kSettleResolve);  // already finished: no second text
  EXPECT_EQ(Script()->GetRoundBigTexts().size(), texts);
}

TEST_F(RoundPlay, ARaceWonByTheRivalShowsAnOutcomeWhateverTheRivalsName) {
  struct Case {
    const wchar_t* name;
    int player, rival;
    int text;
  };
  // 39 cells: more than 19 ends the race.
  for (const Case& k : {Case{L"lydia", 5, 20, 120}, Case{L"talia", 5, 20, 122}, Case{L"corwin", 5, 20, 124},
                        Case{L"zed", 5, 20, 124}, Case{L"zed", 20, 5, 128}}) {
    SetUpToItems(1, 1);
    Script()->SetGameMode(4);
    Script()->SetRivalName(k.name);
    RivalWithCells(k.player, k.rival);
    Step(S::kTurnPoll);
    EXPECT_EQ(LastText(), k.text);
    EXPECT_TRUE(View()->IsStopped());
    EXPECT_TRUE(Logic()->IsRoundOver());
    EXPECT_EQ(next, RoundFixture::kNoChange);  // the outcome's end leads on to 152
  }
  // A race still open polls again after 250 ms.
  SetUpToItems(1, 1);
  Script()->SetGameMode(4);
  RivalWithCells(19, 19);
  Step(S::kTurnPoll);
  EXPECT_EQ(next, S::kTurnPoll);
  EXPECT_EQ(delay, 250);
  EXPECT_FALSE(View()->IsStopped());
}

TEST_F(RoundPlay, ARaceOnABoardWithCellsThatNeverTurnReachesItsEnd) {
  // Catchers and traps take stones, never gold: the race is decided over
  // the cells that can turn, and a race whose every such cell has turned
  // ends even when neither side holds more than half of them.
  struct Case {
    int catchers, traps;
    int player, rival;
    int text;  // -1: the race is still open
  };
  // 39 cells in three rows of thirteen.
  for (const Case& k : {Case{1, 0, 19, 19, 130},   // 38 to turn, all turned: a tie
                        Case{2, 0, 19, 18, 128},   // 37 to turn: more than 18 wins
                        Case{2, 0, 18, 19, 122},
                        Case{1, 1, 19, 18, 128},   // a trap never turns either
                        Case{1, 0, 19, 18, -1},    // one cell still to turn
                        Case{0, 0, 19, 19, -1}}) { // no cell that cannot turn: the rule as ever
    SCOPED_TRACE(testing::Message() << k.catchers << " catchers, " << k.traps << " traps, " << k.player << " to "
                                    << k.rival);
    SetUpToItems(1, 1);
    Script()->SetGameMode(4);
    Script()->SetRivalName(L"talia");
    for (int i = 0; i < k.catchers; ++i) Logic()->SetSpace(L::kColumns - 1 - i, 0, L::kCatcher);
    for (int i = 0; i < k.traps; ++i) Logic()->SetSpace(L::kColumns - 1 - k.catchers - i, 0, L::kTrap);
    RivalWithCells(k.player, k.rival);
    Step(S::kTurnPoll);
    if (k.text < 0) {
      EXPECT_EQ(next, S::kTurnPoll);
      EXPECT_FALSE(View()->IsStopped());
    } else {
      EXPECT_EQ(LastText(), k.text);
      EXPECT_TRUE(View()->IsStopped());
      EXPECT_TRUE(Logic()->IsRoundOver());
    }
  }
}

TEST_F(RoundPlay, TheMoveHintIsGivenOnTheTutorialBoardOnlyAndSkipsMonkeysToTheListsEnd) {
  struct Case {
    int round;
    bool hinted;
  };
  for (const Case& k : {Case{1, true}, Case{2, false}}) {
    SetUpToItems(1, k.round);
    NoMovesBoard();
    // Two runs of monkeys a swap away: every move the board has moves a monkey.
    for (int r : {0, 2}) {
      if (k.round == 2 && r == 2) continue;  // a one-row board
      Logic()->SetItem(0, r, L::kMonkey);
      Logic()->SetItem(1, r, L::kMonkey);
      Logic()->SetItem(3, r, L::kMonkey);
    }
    View()->OnBoardRebuilt(Logic()->Items());  // the sprites show the model's items
    ASSERT_TRUE(Logic()->FindPossibleMoves(false));
    const auto first = Logic()->GetFirstCells();
    const auto second = Logic()->GetSecondCells();
    ASSERT_GE(first.size(), 1u);
    View()->SetMovesAllowed(true);
    Script()->SetRoundInProgress(true);
    const int hints = SoundCount(L"AU_HINT");
    Step(S::kTurnPoll);
    EXPECT_EQ(SoundCount(L"AU_HINT") - hints, k.hinted ? 1 : 0) << k.round;
    if (!k.hinted) continue;
    ASSERT_GE(first.size(), 2u);
    // The first pair without a monkey is shown; when every pair moves one,
    // the list's last, as the twentieth try's would be.
    const size_t tries = std::min<size_t>(first.size(), 20);
    size_t shown = tries - 1;
    for (size_t t = 0; t < tries; ++t) {
      if (Logic()->GetItem(first[t].x, first[t].y) != L::kMonkey &&
          Logic()->GetItem(second[t].x, second[t].y) != L::kMonkey) {
        shown = t;
        break;
      }
    }
    EXPECT_EQ(shown, tries - 1);  // the fixture: every pair moves a monkey
    EXPECT_EQ(Script()->GetHintedItem(0), View()->GetItemSprite(first[shown].x, first[shown].y));
    EXPECT_EQ(Script()->GetHintedItem(1), View()->GetItemSprite(second[shown].x, second[shown].y));
  }
}

TEST_F(RoundPlay, HintsCountOnlyWhenThePopupOpens) {
  SetUpToItems(1, 1);
  Logic()->SetItem(6, 1, 0);  // an empty plain cell: hint 12's place
  Step(S::kTurnPoll);
  // The empty cell's popup opens and counts once.
  ASSERT_NE(Script()->GetPopupHint(), nullptr);
  EXPECT_EQ(Script()->GetHintsShown()[12], 1);
  EXPECT_EQ(Script()->GetHintsShown()[3], 0);
  // While it is open no other hint can open, so none counts.
  Logic()->SetItem(7, 1, 0);
  Step(S::kTurnPoll);
  EXPECT_EQ(Script()->GetHintsShown()[3], 0);
  EXPECT_EQ(Script()->GetHintsShown()[12], 1);
  // The player closes it by its button once it has grown: the next hint
  // of the session opens.
  CastMemberPopupDialog* popup = Script()->GetPopupHint();
  Script()->ChangeState(kNoChange, 0);  // the poll stands still meanwhile
  for (int i = 0; i < 60; ++i) Frame();
  ASSERT_EQ(Script()->GetPopupHint(), popup) << "it stays on show until the player closes it";
  ASSERT_TRUE(Script()->GetCast()->Contains(popup));
  EXPECT_TRUE(popup->EscKeyPressed());
  for (int i = 0; i < 60 && Script()->GetPopupHint(); ++i) Frame();
  EXPECT_EQ(Script()->GetPopupHint(), nullptr);
  EXPECT_EQ(Script()->GetOpenPopupHint(), 0);
  EXPECT_TRUE(Script()->ShowPopupHint(8, 300, 300)) << "the mismatch hint, which shows again";
  Script()->ChangeState(kNoChange, 0);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_NE(Script()->GetPopupHint(), nullptr) << "it stays on show";
}

TEST_F(RoundPlay, TheFirstVersusRoundTellsTheRaceOnceAtThePlayersTurn) {
  struct Case {
    const char* name;
    int gameMode;
    bool rivalsTurn;
    bool opens;
  };
  for (const Case& k : {Case{"a round of gold", 1, false, false}, Case{"versus, the rival's turn", 4, true, false},
                        Case{"versus, her turn", 4, false, true}}) {
    SCOPED_TRACE(k.name);
    SetUpToItems(1, 2);
    Script()->SetGameMode(k.gameMode);
    Script()->SetRivalName(L"talia");
    Script()->SetVersusRival(std::make_unique<VersusAI>(Script()->GetBoardHost(), View()));
    if (k.rivalsTurn != View()->IsOpponentsTurn()) View()->SwitchTurn();
    View()->SetMovesAllowed(true);
    Script()->SetRoundInProgress(true);
    Step(S::kTurnPoll);
    EXPECT_EQ(Script()->GetOpenPopupHint() != 0, k.opens);
    if (!k.opens) continue;
    // Shown once: the next versus round of the player polls without it.
    const int hint = Script()->GetOpenPopupHint();
    EXPECT_EQ(Script()->GetHintsShown()[hint], 1);
    Script()->PopupHintClosed();
    Step(S::kTurnPoll);
    EXPECT_EQ(Script()->GetOpenPopupHint(), 0);
  }
}

TEST_F(RoundPlay, TheBonusCountsTheChargesAt25AStepEvery30Ms) {
  // The counter's plate and digits: it shows, scales and hands on only
  // with pictures.
  imgtest::WriteFramesBmp((root / "plate.bmp").string(), 120, 60, 120, 60);
  imgtest::WriteFramesBmp((root / "digits.bmp").string(), 200, 20, 20, 20);
  WriteFile("cfg/bonusimages.cfg", "[images]\nimg_bigtext_bonus=plate.bmp,1,1\nimg_bigtext_bignums=digits.bmp,10,1\n");
  ImageResources registry(L"cfg/bonusimages.cfg", L"images", true);
  Script()->SetTournamentMode(true);
  SetUpToItems(3, 1, 2);
  Step(S::kBonusStart);
  Script()->SetFreeGoldCharges(3);
  Script()->OnBonusCounterReady(3);  // not ready yet: nothing
  EXPECT_EQ(Script()->GetBonusBase(), 0);
  EXPECT_EQ(next, kNoChange);
  // The counter pops in on the frames and then reports itself ready.
  ASSERT_NE(Script()->GetBonusCounter(), nullptr);
  for (int i = 0; i < 200 && Script()->GetNextState() != S::kBonusStep; ++i) Frame(10);
  EXPECT_EQ(Script()->GetBonusBase(), 3);
  EXPECT_EQ(Script()->GetNextState(), S::kBonusStep);
  EXPECT_EQ(Script()->GetPendingDelay(), 100);
  for (int step = 1; step <= 3; ++step) {
    Step(S::kBonusStep);
    EXPECT_EQ(Script()->GetBonusCount(), 25 * step);
    EXPECT_EQ(Script()->GetFreeGoldCharges(), 3 - step);
    EXPECT_EQ(next, S::kBonusStep);
    EXPECT_EQ(delay, 30);
  }
  Step(S::kBonusStep);
  EXPECT_EQ(next, S::kBonusSettle);
  EXPECT_EQ(delay, 1000);
  const int score = Logic()->GetScore();
  ASSERT_NE(Script()->GetBonusCounter(), nullptr);
  EXPECT_EQ(Script()->GetBonusCounter()->GetCount(), 75);
  Step(S::kBonusSettle);  // the counter's transfer starts
  EXPECT_EQ(Script()->GetCountersToSettle(), 1);
  // Its animation runs on the frames and ends by handing its count back.
  for (int i = 0; i < 200 && Script()->GetCountersToSettle() > 0; ++i) Frame(10);
  EXPECT_EQ(Logic()->GetScore(), score + 75);
  EXPECT_EQ(Script()->GetCountersToSettle(), 0);
  EXPECT_EQ(Script()->GetBonusCounter(), nullptr);  // gone from its cast
  EXPECT_EQ(Script()->GetNextState(), S::kBonusSettled);
  EXPECT_EQ(Script()->GetPendingDelay(), 2000);
  Step(S::kBonusSettled);
  EXPECT_EQ(next, S::kBonusForget);
  Step(S::kBonusForget);
  EXPECT_EQ(next, S::kRoundEnded);
  Script()->SetTournamentMode(false);
}

TEST_F(RoundPlay, TheBonusStopsAtTheCap) {
  Script()->SetTournamentMode(true);
  SetUpToItems(3, 1, 2);
  Step(S::kBonusStart);
  Script()->SetFreeGoldCharges(250);  // 6250 points would pass the cap of 5000
  Script()->OnBonusCounterReady(4);
  int steps = 0;
  for (next = S::kBonusStep; next == S::kBonusStep && steps < 400; ++steps) Step(S::kBonusStep);
  EXPECT_EQ(steps, 200);
  EXPECT_EQ(Script()->GetBonusCount(), 5000);
  EXPECT_EQ(next, S::kBonusSettle);
  EXPECT_EQ(Script()->GetFreeGoldCharges(), 250 - 201);  // one more spent at the cap
  Script()->SetTournamentMode(false);
}

TEST_F(RoundPlay, WithoutACounterTheSettleWaits500Ms) {
  SetUpToItems(1, 1);
  Step(S::kBonusSettle);
  EXPECT_EQ(next, S::kBonusSettled);
  EXPECT_EQ(delay, 500);
}

TEST_F(RoundPlay, TheEndOfPlayLeadsToTheRoundsEnd) {
  SetUpToItems(1, 1);
  Step(S::kPlayEnd);
  EXPECT_EQ(next, S::kRoundEnded);
  EXPECT_EQ(delay, 1500);
  Step(S::kBonusStart);  // outside the tournament: no count
  EXPECT_EQ(next, S::kRoundEnded);
  EXPECT_EQ(delay, 250);
  // In the tournament with no charges left the bonus record says none.
  Script()->SetTournamentMode(true);
  Script()->SetFreeGoldCharges(0);
  Step(S::kPlayEnd);
  EXPECT_EQ(next, S::kBonusStart);
  EXPECT_EQ(delay, 1);
  EXPECT_EQ(Script()->GetPlayerMove().points, -1);
  EXPECT_TRUE(Script()->GetPlayerMove().bonus);
  Script()->SetTournamentMode(false);
}

TEST_F(RoundPlay, TheRoundsEndDecidesTheOutcomeAndGoesOn) {
  struct Case {
    const char* name;
    bool tournament, complete;
    int next;
    bool won;
  };
  for (const Case& k : {Case{"won", false, true, S::kLeaveFinishedBoard, true},
                        Case{"not complete", false, false, S::kLeaveFinishedBoard, false},
                        Case{"tournament", true, true, S::kTournamentDone, false}}) {
    Script()->SetTournamentMode(k.tournament);
    SetUpToItems(k.tournament ? 3 : 1, 1, k.tournament ? 2 : 1);
    Logic()->SetConsecutiveLosses(2);
    Script()->SetRoundInProgress(true);
    if (k.complete) TurnAllGold();
    Step(S::kRoundEnded);
    // Hosted, the board then skips to the results (163); the round's own
    // choice is the state asked for before.
    EXPECT_EQ(next, S::kBoardOutStart) << k.name;
    EXPECT_EQ(Script()->GetPrevState(), k.next) << k.name;
    EXPECT_EQ(Script()->IsBoardWon(), k.won) << k.name;
    EXPECT_FALSE(Script()->IsRoundInProgress()) << k.name;
    EXPECT_EQ(Logic()->GetConsecutiveLosses(), k.tournament ? 0 : 2) << k.name;
  }
  Script()->SetTournamentMode(false);
}

TEST_F(RoundPlay, APauseHoldsThePlayStatesButNotTheRoundsEnd) {
  SetUpToItems(1, 1);
  Script()->SetPaused(true);
  TurnAllGold();
  for (int state : {S::kRoundOpening, S::kGo, S::kSettleFind, S::kSettleFall, S::kSettleResolve, S::kTurnPoll,
                    S::kRivalSwap, S::kBonusStart, S::kBonusStep, S::kBonusSettle, S::kPlayEnd}) {
    Step(state);
    EXPECT_EQ(next, state) << state;
    EXPECT_EQ(delay, 100) << state;
  }
  EXPECT_FALSE(Script()->IsBoardWon());  // 140 did not complete the board
  EXPECT_TRUE(Script()->GetRoundBigTexts().empty());
  Step(S::kRoundEnded);
  EXPECT_TRUE(Script()->IsBoardWon());
  Script()->SetPaused(false);
}

}  // namespace roundplay
