// The host's requests to a hosted board and what the game does with them:
// free gold at a screen point, the room picture behind a long wait, the
// saved game a quit leaves, and the quest a started board plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberCursor.h"
#include "framework/scene/Image.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelSpace.h"
#include "match3/flow/EmbeddedJewel.h"
#include "match3/flow/EmbeddedJewelScript.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace hostedrequests {

using roundtest::RoundFixture;
using S = JewelState;

// The round fixture's levels with cells of 40 by 40 pixels and a room
// picture for its levels.
class HostedRequests : public RoundFixture {
 protected:
  void SetUp() override {
    hostedjewel::HostedJewelFixture::SetUp();
    WriteFile("cfg/jewel.cfg",
              roundtest::LevelDescription(tournamentRounds) + "\n[spacesitems]\nnormalspaceimg=cells.bmp\n");
    Picture("cells.bmp", 160, 40);
    Picture("map.bmp", 64, 48);
    WriteFile("cfg/images.cfg", "[images]\nimg_map=map.bmp,1,1\n");
    WriteFile("game.cfg", "[game]\nfullscreen=0\nappwidth=800\nappheight=600\nappbytesperpixel=32\n"
                          "allowwebupdater=0\ncheckcpu=0\nallowloadingthread=0\nshowhints=1\n");
    ASSERT_NO_FATAL_FAILURE(StartAndWait());
    Script()->SetAllUnlocked(true);
    Events().clear();
  }
  // Every cell's space value, column by column.
  std::vector<int> SpaceValues() {
    std::vector<int> out;
    for (int c = 0; c < JewelGameLogic::kColumns; ++c)
      for (int r = 0; r < JewelGameLogic::kRows; ++r) out.push_back(Logic()->GetSpace(c, r));
    return out;
  }
  std::vector<int> CoinCounters() {
    std::vector<int> out;
    JewelGame* board = Script()->GetBoardView();
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r) {
        JewelSpace* s = board->GetSpace(c, r);
        out.push_back(s ? s->GetPoints() : -1);
      }
    return out;
  }
};

// ---- free gold at a screen point ------------------------------------------

struct FreeGoldCase {
  const char* name;
  bool onCell;  // the point lies on cell (4, 1), else outside every cell
};

class HostedFreeGold : public HostedRequests, public ::testing::WithParamInterface<FreeGoldCase> {};

TEST_P(HostedFreeGold, TurnsTheCellUnderThePointOrAnswersNotApplied) {
  const FreeGoldCase& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetUpToItems(1, 1));
  JewelGame* board = Script()->GetBoardView();
  ASSERT_NE(board, nullptr);
  const int column = 4, row = 1;
  JewelSpace* cell = board->GetSpace(column, row);
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(cell->IsPresent());
  int x = cell->GetX() + cell->GetW() / 2;
  int y = cell->GetY() + 5;
  int c = -1, r = -1;
  if (!k.onCell) {
    // A point of the board's row just beside its first cell, that no cell covers.
    JewelSpace* first = board->GetSpace(0, row);
    ASSERT_NE(first, nullptr);
    x = first->GetX() - 1;
    y = first->GetY() + 5;
    ASSERT_FALSE(board->FindSpaceAt(x, y, c, r)) << x << "," << y;
  } else {
    ASSERT_TRUE(board->FindSpaceAt(x, y, c, r));
    ASSERT_EQ(c, column);
    ASSERT_EQ(r, row);
    ASSERT_NE(Logic()->GetSpace(column, row), 2) << "the cell is not gold before";
  }
  const std::vector<int> spaces = SpaceValues();
  const std::vector<int> coins = CoinCounters();
  const size_t cellsBefore = Script()->GetPlayerMove().cells.size();
  Events().clear();

  PushUser(kHostUserFreeGoldClick, x, y);
  Frame();

  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].event, k.onCell ? kHostEventFreeGoldApplied : kHostEventFreeGoldNotApplied);
  EXPECT_EQ(Events()[0].a, 1);
  EXPECT_EQ(Events()[0].b, 2);
  std::vector<int> spacesAfter = SpaceValues();
  std::vector<int> coinsAfter = CoinCounters();
  const auto& cells = Script()->GetPlayerMove().cells;
  if (k.onCell) {
    const size_t at = static_cast<size_t>(column * JewelGameLogic::kRows + row);
    EXPECT_EQ(spacesAfter[at], 2) << "the cell is turned to gold";
    EXPECT_TRUE(Logic()->IsCellChanged(column, row)) << "and marked as changed in this step";
    EXPECT_EQ(coinsAfter[column * JewelGame::kRows + row], coins[column * JewelGame::kRows + row] + 10);
    ASSERT_EQ(cells.size(), cellsBefore + 1);
    EXPECT_EQ(cells.back().x, column);
    EXPECT_EQ(cells.back().y, row);
    // Nothing else on the board changed.
    spacesAfter[at] = spaces[at];
    coinsAfter[column * JewelGame::kRows + row] = coins[column * JewelGame::kRows + row];
  } else {
    EXPECT_EQ(cells.size(), cellsBefore);
    EXPECT_FALSE(Logic()->IsCellChanged(column, row));
  }
  EXPECT_EQ(spacesAfter, spaces);
  EXPECT_EQ(coinsAfter, coins);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostedFreeGold,
                         ::testing::Values(FreeGoldCase{"OnACell", true}, FreeGoldCase{"OutsideEveryCell", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wand the host's hint button put out is spent on the cell it turned,
// or given back by the "not applied" of a miss: either way the cursor is the
// arrow again and putting the wand away later (a new turn, the round's end)
// answers nothing more.
struct WandCase {
  const char* name;
  bool onCell;
};

class HostedFreeGoldWand : public HostedRequests, public ::testing::WithParamInterface<WandCase> {};

TEST_P(HostedFreeGoldWand, IsSpentOnTheCellItTurnedAndGivesNothingBackAfterwards) {
  const WandCase& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetUpToItems(1, 1));
  JewelGame* board = Script()->GetBoardView();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(Game()->GetCursor(), nullptr);
  JewelSpace* cell = board->GetSpace(4, 1);
  ASSERT_NE(cell, nullptr);
  JewelSpace* first = board->GetSpace(0, 1);
  ASSERT_NE(first, nullptr);
  const int x = k.onCell ? cell->GetX() + cell->GetW() / 2 : first->GetX() - 1;
  const int y = (k.onCell ? cell->GetY() : first->GetY()) + 5;

  PushUser(kHostUserFreeGoldButton, 0, 0);
  Frame();
  ASSERT_EQ(Game()->GetCursor()->GetCursor(), JewelScript::kCursorWand);
  Events().clear();
  PushUser(kHostUserFreeGoldClick, x, y);
  Frame();
  // The round puts the wand away as every new turn does.
  Script()->SetFreeGoldMode(JewelScript::kCursorArrow);
  Frame();

  std::vector<int> heard;
  for (const auto& e : Events()) heard.push_back(e.event);
  if (k.onCell) {
    EXPECT_EQ(heard, std::vector<int>{kHostEventFreeGoldApplied});
    EXPECT_EQ(Game()->GetCursor()->GetCursor(), JewelScript::kCursorArrow) << "the wand is put away on the cell";
  } else {
    // Missed: the host gives the hint back on this answer, the wand goes
    // with it, and putting it away later says nothing more.
    EXPECT_EQ(heard, std::vector<int>{kHostEventFreeGoldNotApplied});
    EXPECT_EQ(Game()->GetCursor()->GetCursor(), JewelScript::kCursorArrow) << "the wand is put away on the miss";
  }
  EXPECT_FALSE(Script()->IsFreeGoldOut());
}

INSTANTIATE_TEST_SUITE_P(Cases, HostedFreeGoldWand,
                         ::testing::Values(WandCase{"OnACell", true}, WandCase{"OutsideEveryCell", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wand's hints against the host's, over sequences of what a player
// does on a board in play: presses of the host's hint button (P), clicks
// beside the board (M) and on a cell (C), each a mouse press followed by
// the host's free gold at that point while it waits for an answer, and the
// round putting the wand away as a new turn does (S).  The host below
// keeps its hints as the adventure does: a press takes one, "not applied"
// gives one back, either answer ends its wait.  After every step the wand
// is out exactly while the host waits, and every hint taken is given back
// once or spent on one cell turned to gold.
struct WandHintsCase {
  const char* name;
  const char* steps;
};

class HostedWandHints : public HostedRequests, public ::testing::WithParamInterface<WandHintsCase> {
 protected:
  void Mouse(Uint8 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    FrameworkGame_SDL_PushEvent(&e);
  }
  // The host hears the answers of the frames just run.
  void Hear() {
    for (; heard < Events().size(); ++heard) {
      const int e = Events()[heard].event;
      if (e == kHostEventFreeGoldNotApplied) {
        ++given;
        busy = false;
      } else if (e == kHostEventFreeGoldApplied) {
        ++applied;
        busy = false;
      }
    }
  }
  void Click(int x, int y) {
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    if (busy) PushUser(kHostUserFreeGoldClick, x, y);
    Mouse(SDL_MOUSEBUTTONUP, x, y);
  }
  size_t heard = 0;
  int taken = 0, given = 0, applied = 0;
  bool busy = false;
};

TEST_P(HostedWandHints, EveryHintTakenIsGivenBackOnceOrSpentOnOneGoldCell) {
  ASSERT_NO_FATAL_FAILURE(SetUpToItems(1, 1));
  Script()->SetHintsOn(false);
  Script()->StartPlay();
  for (int i = 0; i < 3; ++i) Frame();
  JewelGame* board = Script()->GetBoardView();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->IsPlayerMoveAllowed());
  ASSERT_NE(Game()->GetCursor(), nullptr);
  JewelSpace* first = board->GetSpace(0, 1);
  ASSERT_NE(first, nullptr);
  const std::vector<int> before = SpaceValues();
  Events().clear();
  int cell = 2;
  const std::string steps = GetParam().steps;
  for (size_t i = 0; i < steps.size(); ++i) {
    switch (steps[i]) {
      case 'P':
        ++taken;
        busy = true;
        PushUser(kHostUserFreeGoldButton, 0, 0);
        break;
      case 'M':
        Click(first->GetX() - 1, first->GetY() + 5);
        break;
      case 'C': {
        JewelSpace* on = board->GetSpace(cell++, 1);
        ASSERT_NE(on, nullptr);
        Click(on->GetX() + on->GetW() / 2, on->GetY() + 5);
        break;
      }
      case 'S':
        Script()->SetFreeGoldMode(JewelScript::kCursorArrow);
        break;
    }
    Frame();
    Frame();
    Hear();
    const std::string at = std::string(steps, 0, i + 1);
    EXPECT_EQ(Script()->IsFreeGoldOut(), busy) << "after " << at << ": the wand is out while the host waits";
    EXPECT_EQ(taken - given - applied, busy ? 1 : 0) << "after " << at;
  }
  Script()->SetFreeGoldMode(JewelScript::kCursorArrow);
  Frame();
  Hear();
  EXPECT_EQ(taken, given + applied) << "every hint given back or spent";
  const std::vector<int> after = SpaceValues();
  int gilded = 0;
  for (size_t i = 0; i < after.size(); ++i) gilded += after[i] == 2 && before[i] != 2;
  EXPECT_EQ(gilded, applied) << "one gold cell for each hint spent";
  EXPECT_FALSE(Script()->IsFreeGoldOut());
}

INSTANTIATE_TEST_SUITE_P(Cases, HostedWandHints,
                         ::testing::Values(WandHintsCase{"PutAwayByATurn", "PS"},
                                           WandHintsCase{"PressedTwice", "PP"},
                                           WandHintsCase{"PressedThrice", "PPP"},
                                           WandHintsCase{"SpentOnACell", "PC"},
                                           WandHintsCase{"MissedTheBoard", "PM"},
                                           WandHintsCase{"MissedThenATurn", "PMS"},
                                           WandHintsCase{"MissedThenACell", "PMC"},
                                           WandHintsCase{"MissedThenPressedAgainAndSpent", "PMPC"},
                                           WandHintsCase{"SpentThenPressedTwice", "PCPP"},
                                           WandHintsCase{"TwiceThenACell", "PPC"},
                                           WandHintsCase{"PutAwayThenACell", "PSCPC"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the room picture behind a long wait ----------------------------------

class HostedWaitBackground : public HostedRequests, public ::testing::WithParamInterface<bool> {
 protected:
  // Frames until the wait has taken one more step.
  void OneWaitStep() {
    const int before = Script()->GetIdleTicks();
    for (int i = 0; i < 100 && Script()->GetIdleTicks() == before; ++i) Frame(50);
    ASSERT_EQ(Script()->GetIdleTicks(), before + 1);
  }
};

TEST_P(HostedWaitBackground, TheRoomPictureComesAtTheFortiethStepOnlyWithACurrentLevel) {
  const bool withLevel = GetParam();
  // A board's end puts up the waiting picture and starts the count of
  // waiting steps again; the board screen's clearing on the way leaves the
  // logic without a level, which the test gives it back by hand.
  Script()->ChangeState(S::kBoardOutEnd);
  ASSERT_TRUE(RunUntil(S::kWaitForHost, 50));
  if (withLevel) Board(1, 1);
  ASSERT_EQ(Logic()->GetLevelNumber() > 0, withLevel);
  Cast* game = Script()->GetGameCast();
  ASSERT_NE(game, nullptr);
  const Image* waiting = game->GetBackground();
  ASSERT_NE(waiting, nullptr);
  const int start = Script()->GetIdleTicks();
  ASSERT_LT(start, EmbeddedJewelScript::kIdleStepsBeforeBackground - 1);
  for (int step = start; step < EmbeddedJewelScript::kIdleStepsBeforeBackground - 1; ++step) {
    ASSERT_NO_FATAL_FAILURE(OneWaitStep());
  }
  ASSERT_EQ(Script()->GetIdleTicks(), 39);
  EXPECT_EQ(game->GetBackground(), waiting) << "not before the 40th step";
  ASSERT_NO_FATAL_FAILURE(OneWaitStep());
  const Image* fortieth = game->GetBackground();
  ASSERT_NE(fortieth, nullptr);
  if (withLevel) {
    EXPECT_NE(fortieth, waiting) << "the level's room picture replaces the waiting one";
    EXPECT_EQ(fortieth->GetW(), 64);
    EXPECT_EQ(fortieth->GetH(), 48);
  } else {
    EXPECT_EQ(fortieth, waiting) << "no level: the waiting picture stays";
  }
  // Later steps load nothing again.
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(OneWaitStep());
  EXPECT_EQ(game->GetBackground(), fortieth);
  EXPECT_EQ(State(), S::kWaitForHost);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostedWaitBackground, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithALevel" : "WithoutALevel"); });

// ---- quitting with a round in progress ------------------------------------

struct QuitCase {
  const char* name;
  int moves;
  bool saved;
};

class HostedQuit : public HostedRequests, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(HostedQuit, TheShutDownSavesARoundOfFiveMovesOrMore) {
  const QuitCase& k = GetParam();
  const std::string player = std::string("Quitter") + k.name;
  const std::wstring file(player.begin(), player.end());
  Game()->SetPlayerFileName(file + L".cfg");
  WriteFile(player + ".cfg", "[player]\nname=" + player + "\n");
  Script()->SetPlayerFile(std::make_unique<ConfigFile>(file + L".cfg", false, true));
  wchar_t folder[1024];
  ASSERT_TRUE(Game()->GetSavedGamesPath(folder, 1024, L"KestrelCrossIII"));
  const std::filesystem::path saved = std::filesystem::path(std::wstring(folder)) / (file + L" (Quest Mode).KX3SaveGame");
  std::filesystem::remove(saved);

  ASSERT_NO_FATAL_FAILURE(SetUpToItems(1, 1));
  // One item walked along an empty bottom row: each step is a move.
  for (int c = 0; c < JewelGameLogic::kColumns; ++c) {
    Logic()->SetSpace(c, 0, JewelGameLogic::kPlain);
    Logic()->SetItem(c, 0, 0);
  }
  Logic()->SetItem(0, 0, 2);
  for (int c = 0; c < k.moves; ++c) ASSERT_GE(Logic()->TrySwap(c, 0, c + 1, 0), 0) << c;
  ASSERT_EQ(Logic()->GetSwapCount(), k.moves);
  Script()->SetRoundInProgress(true);

  EXPECT_TRUE(FrameworkGame_Shutdown());
  ASSERT_EQ(FrameworkGame_Current(), nullptr);
  EXPECT_EQ(std::filesystem::exists(saved), k.saved) << saved;
  ConfigFile reread(file + L".cfg", false, true);
  EXPECT_EQ(reread.ValueExists(L"state", L"conseclosses"), k.saved);
  std::filesystem::remove(saved);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostedQuit,
                         ::testing::Values(QuitCase{"FourMoves", 4, false}, QuitCase{"FiveMoves", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the quest a started board plays --------------------------------------

struct QuestCase {
  const char* name;
  const char* quests;  // the player's completed quests
  int level, round;
  int questType;
};

class HostedQuestType : public HostedRequests, public ::testing::WithParamInterface<QuestCase> {};

TEST_P(HostedQuestType, TheStartPlaysTheGoldQuestWhereTheRoundOffersIt) {
  const QuestCase& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(UsePlayerFile(std::string("[quests]\n") + k.quests));
  ASSERT_NE(Logic()->GetLevelNumber(), k.level);  // no earlier board of the same round answers
  const bool gold = Script()->IsGoldQuestRound(k.level, k.round);
  ASSERT_EQ(gold, k.questType == 2);
  Logic()->SetQuestType(gold ? 1 : 2);  // the opposite of what the start must set
  PushUser(kHostUserPlayBoard, k.level, k.round);
  Frame();
  ASSERT_EQ(State(), S::kPlayerState);  // 118 ran
  EXPECT_EQ(Logic()->GetLevelNumber(), k.level);
  EXPECT_EQ(Logic()->GetRoundNumber(), k.round);
  EXPECT_EQ(Logic()->GetQuestType(), k.questType);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostedQuestType,
    ::testing::Values(QuestCase{"SilverAndRegionDone", "r1-l2-q1=1\nr1-q3=1\n", 1, 2, 2},
                      QuestCase{"OnlySilverDone", "r1-l2-q1=1\n", 1, 2, 1},
                      QuestCase{"OnlyRegionDone", "r1-q3=1\n", 1, 2, 1},
                      QuestCase{"AnotherRoundDone", "r1-l2-q1=1\nr1-q3=1\n", 1, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace hostedrequests
