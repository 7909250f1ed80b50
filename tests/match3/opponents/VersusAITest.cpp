// The versus rival: the thinking time, the greedy table of its ranking,
// free gold (every cell can take a charge, and none is spent without one),
// the rating from the level description and the gold counts per side.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/scene/Cast.h"
#include "match3/board/JewelGame.h"
#include "match3/opponents/VersusAI.h"
#include "tests/match3/rules/JewelBoardText.h"
#include "tests/match3/board/RecordingBoardHost.h"

namespace jeweltest {
namespace {

using L = JewelGameLogic;

// Skill k for ratings up to 10 k; speed 100 ms, no spread unless asked.
std::string SkillTable(const std::string& extra = "") {
  std::string s = "[versus]\n";
  for (int k = 0; k <= 7; ++k)
    s += "skill" + std::to_string(k) + "maxplayerrating=" + std::to_string(10 * k) + "\nskill" + std::to_string(k) +
         "speed=100\nskill" + std::to_string(k) + "speedmaxmod=0\n";
  return s + extra;
}

// The player's board (level 1, round 1), its view and the script.
struct VersusRig {
  BoardRig board;
  RecordingBoardHost host;
  std::unique_ptr<ConfigFile> settings;
  std::unique_ptr<Cast> cast = std::make_unique<Cast>();  // takes the sprites a settling view makes
  std::unique_ptr<JewelGame> view;

  VersusRig(const std::string& cfg, int rating, const Board& items = {}) {
    Framework::SetSeed(11);
    board.Start(1);
    if (items.empty())
      board.logic->ChooseRoundItems();
    else
      board.Board(items);
    if (rating >= 0) board.config->Write(L"level1", L"r1silverquest_versus_opp_rating", rating);
    settings = std::make_unique<ConfigFile>(L"cfg/jewelmover.cfg", cfg, nullptr, false, false);
    host.opponentSettings = settings.get();
    host.gameMode = JewelBoardHost::kGameModeVersus;
    host.cast = cast.get();
    view = std::make_unique<JewelGame>(&host, board.logic.get(), board.config.get(), nullptr, FrPoint(100, 500));
    view->SetStopped(false);
  }
};

TEST(VersusAI, RatingFromTheLevelDescriptionChoosesTheSkill) {
  struct Case {
    const char* name;
    int rating, questType, skill;
  } cases[] = {
      {"silver quest key", 35, 1, 4},
      {"no key: rating 1", -1, 1, 1},
      {"the gold quest reads its own key (absent: 1)", 35, 2, 1},
  };
  for (const Case& c : cases) {
    VersusRig rig(SkillTable(), c.rating);
    rig.board.logic->SetQuestType(c.questType);
    VersusAI ai(&rig.host, rig.view.get());
    ASSERT_TRUE(ai.IsInitialised()) << c.name;
    EXPECT_EQ(ai.GetSkill(), c.skill) << c.name;
  }
  VersusRig rig(SkillTable(), 35);
  rig.board.config->Write(L"level1", L"r1goldquest_versus_opp_rating", 70);
  rig.board.logic->SetQuestType(2);
  EXPECT_EQ(VersusAI::RoundRating(&rig.host, rig.view.get()), 70);
}

TEST(VersusAI, TheTurnWaitsTheThinkingTimeFromItsFirstCall) {
  VersusRig rig(SkillTable("skill3speedmaxmod=300\n"), 30);
  VersusAI ai(&rig.host, rig.view.get());
  ASSERT_EQ(ai.GetSkill(), 3);
  const int extra = ai.GetExtraDelay();
  EXPECT_GE(extra, 0);
  EXPECT_LE(extra, 300);
  rig.host.clock = 5000;
  EXPECT_FALSE(ai.ChooseMove()) << "the first call of the turn starts its clock";
  rig.host.clock = 5000 + 100 + static_cast<unsigned>(extra) - 1;
  EXPECT_FALSE(ai.ChooseMove());
  EXPECT_EQ(ai.GetFirstCell().x, -1);
  EXPECT_FALSE(rig.view->IsMovePending());
  rig.host.clock += 1;
  ASSERT_TRUE(ai.ChooseMove());
  EXPECT_TRUE(rig.view->IsMovePending());
  const FrPoint a = ai.GetFirstCell(), b = ai.GetSecondCell();
  EXPECT_TRUE(L::IsAdjacent(a.x, a.y, b.x, b.y));
  // The next turn starts its clock again.
  EXPECT_FALSE(ai.ChooseMove());
  EXPECT_EQ(ai.GetFirstCell().x, -1);
}

// (1,0)-(1,1) makes a run of four kinds 2 in row 0 (gain 4); (4,0)-(5,0)
// a run of three kinds 4 in column 5 through the target (5, 0).
const Board kGreedyBoard = {
    "6456345",
    "5265643",
    "2322456",
};

TEST(VersusAI, TheGreedyTable) {
  struct Case {
    const char* name;
    int skill;
    bool greedy;  // always the largest gain; else always the best through a target
  } cases[] = {
      {"skill 1, 10 spaces or more, no gold: never greedy", 1, false},
      {"skill 0: never greedy", 0, false},
      {"skill 5: always", 5, true},
      {"skill 6: always", 6, true},
      {"skill 7: always", 7, true},
  };
  for (const Case& c : cases) {
    VersusRig rig(SkillTable(), 10 * c.skill, kGreedyBoard);
    rig.board.round->aiRows = {L"0000010000000"};
    VersusAI ai(&rig.host, rig.view.get());
    ASSERT_EQ(ai.GetSkill(), c.skill) << c.name;
    ASSERT_EQ(ai.GetTargets().size(), 1u);
    JewelGameLogic* logic = rig.board.logic.get();
    ASSERT_GE(logic->CountSpacesLeft(), 10);
    ASSERT_EQ(logic->CountGoldSpaces(), 0);
    logic->FindPossibleMoves(false);
    const auto& first = logic->GetFirstCells();
    const auto& second = logic->GetSecondCells();
    // The expectations from the gains themselves.
    int best = -1, bestTarget = -1;
    for (size_t i = 0; i < first.size(); ++i) {
      const int g = ai.SwapGain(static_cast<int>(i));
      if (best < 0 || g > ai.SwapGain(best)) best = static_cast<int>(i);
      const bool touches = first[i] == FrPoint(5, 0) || second[i] == FrPoint(5, 0);
      if (touches && (bestTarget < 0 || g > ai.SwapGain(bestTarget))) bestTarget = static_cast<int>(i);
    }
    ASSERT_GE(best, 0);
    ASSERT_GE(bestTarget, 0);
    ASSERT_NE(best, bestTarget) << "the fixture must tell the two choices apart";
    for (int draw = 0; draw < 60; ++draw) {
      Framework::SetSeed(draw + 1);
      EXPECT_EQ(ai.RankMoves(), c.greedy ? best : bestTarget) << c.name << ", draw " << draw;
    }
  }
}

TEST(VersusAI, TheGreedyChoiceTakesTheFirstOnTies) {
  // Two moves of gain 3 each and no target: skill 7 takes the first found.
  VersusRig rig(SkillTable(), 70, {"232232"});
  VersusAI ai(&rig.host, rig.view.get());
  JewelGameLogic* logic = rig.board.logic.get();
  logic->FindPossibleMoves(false);
  ASSERT_GE(logic->GetFirstCells().size(), 2u);
  ASSERT_EQ(ai.SwapGain(0), ai.SwapGain(1));
  EXPECT_EQ(ai.RankMoves(), 0);
}

TEST(VersusAI, FreeGoldCanTakeCellZeroZeroAndSpendsNothingWithoutACell) {
  // The target (0, 0) holds an item; the rival has one charge and skill 1.
  VersusRig rig(SkillTable(), 10, {"23423", "34234"});
  rig.board.round->aiRows = {L"1000000000000"};
  VersusAI ai(&rig.host, rig.view.get());
  ASSERT_EQ(ai.GetTargets().size(), 1u);
  ai.SetCharges(1);
  rig.host.freeGoldCharges = 3;
  rig.board.logic->FindPossibleMoves(false);
  ASSERT_TRUE(ai.UseFreeGold());
  EXPECT_EQ(ai.GetCharges(), 0);
  EXPECT_EQ(rig.host.chargesUsed, 1) << "the script spends one of its charges";
  EXPECT_EQ(rig.host.Count(L"AU_FREE_GOLD_AWARDED"), 1u);
  EXPECT_EQ(rig.board.logic->GetSpace(0, 0), L::kGold) << "the cell without an item sprite turns gold";
  EXPECT_TRUE(rig.board.logic->IsCellChanged(0, 0)) << "the turned cell is marked changed, so the step leaves it be";
  EXPECT_FALSE(ai.UseFreeGold()) << "no charge left";

  // In the bonus part with no item in rows 0 and 1 there is no cell: the
  // charge stays.
  VersusRig empty(SkillTable(), 10, {"23423", ".....", "....."});
  VersusAI rival(&empty.host, empty.view.get());
  rival.SetCharges(2);
  rival.SetBonus(true);
  empty.host.freeGoldCharges = 3;
  empty.board.logic->FindPossibleMoves(false);
  EXPECT_FALSE(rival.UseFreeGold());
  EXPECT_EQ(rival.GetCharges(), 2);
  EXPECT_EQ(empty.host.chargesUsed, 0);
}

TEST(VersusAI, ATurnThatSpendsAChargeEndsWithoutCells) {
  VersusRig rig(SkillTable(), 10, {"23423", "34234"});
  rig.board.round->aiRows = {L"1000000000000"};
  VersusAI ai(&rig.host, rig.view.get());
  ai.SetCharges(1);
  rig.host.freeGoldCharges = 1;
  rig.host.clock = 100;
  EXPECT_FALSE(ai.ChooseMove());
  rig.host.clock = 1000;
  EXPECT_FALSE(ai.ChooseMove());
  EXPECT_EQ(ai.GetFirstCell().x, -1);
  EXPECT_EQ(ai.GetCharges(), 0);
}

TEST(VersusAI, TheTurnAfterASpentChargeThinksItsWholeTimeAgain) {
  VersusRig rig(SkillTable(), 10, kGreedyBoard);
  rig.board.round->aiRows = {L"1000000000000"};
  VersusAI ai(&rig.host, rig.view.get());
  ai.SetCharges(1);
  rig.host.freeGoldCharges = 1;
  rig.host.clock = 100;
  EXPECT_FALSE(ai.ChooseMove());
  rig.host.clock = 1000;
  ASSERT_FALSE(ai.ChooseMove());
  ASSERT_EQ(ai.GetCharges(), 0) << "the turn spent the charge";
  // The rival's next turn, after the player's, waits its thinking time
  // from its own first call.
  rig.host.clock = 5000;
  EXPECT_FALSE(ai.ChooseMove()) << "the first call of the next turn starts its clock";
  rig.host.clock = 5099;
  EXPECT_FALSE(ai.ChooseMove());
  rig.host.clock = 5100;
  EXPECT_TRUE(ai.ChooseMove());
}

TEST(VersusAI, GoldCountsPerSide) {
  VersusRig rig(SkillTable(), 10);
  rig.board.round->aiRows = {L"0110000000000"};
  VersusAI ai(&rig.host, rig.view.get());
  ASSERT_EQ(ai.GetTargets().size(), 2u);
  rig.view->SetMovePending(true);
  ai.OnSpaceTurned(1, 0, 2, 50, false);
  ai.OnSpaceTurned(4, 4, 2, 50, true);  // a held cell counts for nobody
  ai.OnSpecialResolved();
  rig.view->SetMovePending(false);
  ai.OnSpaceTurned(2, 0, 2, 50, false);
  ai.OnSpaceTurned(3, 0, 2, 50, false);
  ai.OnSpecialResolved();  // the player's free gold earns the rival nothing
  EXPECT_EQ(ai.GetRivalGoldCount(), 1);
  EXPECT_EQ(ai.GetPlayerGoldCount(), 2);
  EXPECT_EQ(ai.GetCharges(), 1);
  EXPECT_TRUE(ai.GetTargets().empty()) << "turned targets are forgotten, whoever turned them";
  const std::vector<std::pair<int, int>> shown = {{1, 1}, {0, 1}, {0, 2}};
  EXPECT_EQ(rig.host.goldCounts, shown);
}

}  // namespace
}  // namespace jeweltest
