// The sample game's rounds dealt to the players of the stand-alone game: a
// new player, who has earned no jewel, gets a board with a move on every
// round of every level, in each quest it can be played in; and a
// tournament board, which every player of a seed plays against the same
// recorded games, is the same board whatever jewels the player holds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Framework.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "tests/match3/rules/JewelBoardText.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

using L = JewelGameLogic;

std::unique_ptr<JewelConfigFile> SampleLevels() {
  std::ifstream in(std::string(KX_SAMPLE_GAME_DIR) + "/cfg/jewel.cfg", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.empty()) return nullptr;
  auto levels = std::make_unique<JewelConfigFile>(L"cfg/jewel.cfg", bytes);
  levels->AllowFlushes(false);
  return levels;
}

// The board model of the stand-alone game for a player holding `awarded`.
struct Dealer {
  JewelConfigFile* levels;
  jeweltest::RecordingHost host;
  std::unique_ptr<jeweltest::TestLogic> logic;

  Dealer(JewelConfigFile* l, std::vector<int> awarded) : levels(l) {
    host.allUnlocked = false;  // the stand-alone game checks what was earned
    host.awarded = std::move(awarded);
    logic = std::make_unique<jeweltest::TestLogic>(nullptr, &host, levels, false);
  }
  // Deals round r of level n in the quest, on the seed; false when it
  // cannot be dealt.
  bool Deal(int n, int r, int quest, unsigned seed) {
    logic->SetQuestType(quest);
    const RoundRecord* round = logic->SetLevelAndRound(n, r);
    if (!round || !logic->InitRound(round)) return false;
    Framework::SetSeed(seed);
    return logic->ChooseRoundItems();
  }
};

TEST(SampleRoundsDeal, ANewPlayerIsDealtABoardWithAMoveOnEveryRound) {
  std::unique_ptr<JewelConfigFile> levels = SampleLevels();
  ASSERT_NE(levels, nullptr) << "no sample level description";
  Dealer newcomer(levels.get(), {});
  int rounds = 0;
  for (int n = 1; n <= static_cast<int>(levels->levels.size()); ++n) {
    const JewelLevelRecord* level = levels->GetLevel(n);
    for (int r = 1; r <= static_cast<int>(level->rounds.size()); ++r) {
      for (int quest : {1, 2}) {
        for (unsigned seed : {1u, 2u, 3u}) {
          ASSERT_TRUE(newcomer.Deal(n, r, quest, seed))
              << "level " << n << " round " << r << " quest " << quest << " seed " << seed;
          EXPECT_TRUE(newcomer.logic->FindPossibleMoves(true))
              << "level " << n << " round " << r << " quest " << quest << " seed " << seed;
        }
      }
      ++rounds;
    }
  }
  EXPECT_GE(rounds, 9) << "three levels of three rounds";
}

TEST(SampleRoundsDeal, ATournamentBoardIsTheSameForEveryPlayerOfItsSeed) {
  std::unique_ptr<JewelConfigFile> levels = SampleLevels();
  ASSERT_NE(levels, nullptr) << "no sample level description";
  const int tournament = levels->tournamentLevel;
  ASSERT_GT(tournament, 0);
  Dealer newcomer(levels.get(), {});
  Dealer veteran(levels.get(), {2, 3, 4, 5, 6, 7, 19, 20, 22, 24, 30});
  const int rounds = static_cast<int>(levels->GetLevel(tournament)->rounds.size());
  for (int r = 1; r <= rounds; ++r) {
    const unsigned seed = static_cast<unsigned>(r * 100 + 7);
    ASSERT_TRUE(newcomer.Deal(tournament, r, 2, seed)) << "round " << r;
    ASSERT_TRUE(veteran.Deal(tournament, r, 2, seed)) << "round " << r;
    for (int c = 0; c < L::kColumns; ++c)
      for (int row = 0; row < L::kRows; ++row)
        ASSERT_EQ(newcomer.logic->GetItem(c, row), veteran.logic->GetItem(c, row))
            << "round " << r << " cell " << c << "," << row;
    for (int c = 0; c < L::kColumns; ++c)
      EXPECT_EQ(newcomer.logic->GetStreamEntry(c, 40), veteran.logic->GetStreamEntry(c, 40)) << "round " << r;
  }
}

// A tournament game ends when its player has no move left: once its board
// is complete, the bonus play deals no new stone, so what is left runs out.
TEST(SampleRoundsDeal, ATournamentBoardsBonusPlayDealsNoNewStones) {
  std::unique_ptr<JewelConfigFile> levels = SampleLevels();
  ASSERT_NE(levels, nullptr) << "no sample level description";
  Dealer player(levels.get(), {});
  const int rounds = static_cast<int>(levels->GetLevel(levels->tournamentLevel)->rounds.size());
  for (int r = 1; r <= rounds; ++r) {
    ASSERT_TRUE(player.Deal(levels->tournamentLevel, r, 2, 11u)) << "round " << r;
    EXPECT_NE(player.logic->NextItemForColumn(6, false), 0) << "round " << r << ": play deals stones";
    player.logic->SetBonusMode(true);
    for (int c = 0; c < L::kColumns; ++c)
      EXPECT_EQ(player.logic->NextItemForColumn(c, false), 0) << "round " << r << " column " << c;
  }
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
