// The adventure's race against Corwin (level 1, round 3 of the sample's
// "cfg/jewel.cfg") buries two jewels under earth, which only a run through
// them frees.  A stone the board never holds enough of for a run (the
// free-gold stone: at most two on the board, runs of three) is never dealt
// under a cover: no player could free it, and the race could not be won.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "framework/core/Framework.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "tests/match3/rules/JewelBoardText.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

using L = JewelGameLogic;

TEST(RaceRoundDeal, EveryBuriedJewelIsOfAKindTheBoardCanLineUpThreeOf) {
  std::ifstream in(std::string(KX_SAMPLE_GAME_DIR) + "/cfg/jewel.cfg", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(bytes.empty()) << "no sample level description";
  JewelConfigFile levels(L"cfg/jewel.cfg", bytes);
  levels.AllowFlushes(false);
  jeweltest::RecordingHost host;
  host.allUnlocked = false;  // a new player, who has earned no jewel
  jeweltest::TestLogic logic(nullptr, &host, &levels, false);
  for (int quest : {1, 2}) {
    int buried = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
      logic.SetQuestType(quest);
      const RoundRecord* round = logic.SetLevelAndRound(1, 3);
      ASSERT_TRUE(round && logic.InitRound(round));
      Framework::SetSeed(seed);
      ASSERT_TRUE(logic.ChooseRoundItems()) << "seed " << seed;
      for (int c = 0; c < L::kColumns; ++c)
        for (int r = 0; r < L::kRows; ++r) {
          const int space = logic.GetSpace(c, r);
          if (space != L::kBuried1 && space != L::kBuried2) continue;
          ++buried;
          const int kind = logic.GetItem(c, r);
          int most = 0, run = 3;
          for (int k = 1; k <= RoundRecord::kSlots; ++k)
            if (const ItemSlot* slot = round->GetSlot(k); slot && slot->type == kind) {
              most = slot->max;
              run = slot->minNumInSequence;
            }
          ASSERT_GE(most, run) << "quest " << quest << " seed " << seed << ": kind " << kind << " buried at " << c
                               << "," << r << " can never stand in a run";
        }
    }
    EXPECT_EQ(buried, 2 * 1500) << "quest " << quest << ": two buried jewels a deal";
  }
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
