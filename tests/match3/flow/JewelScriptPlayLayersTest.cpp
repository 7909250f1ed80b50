// The settle state's split of a resolve: of the cells ResolveMatches counts,
// those whose item only left the board (first layer) and the monkeys that
// left (second layer) are no match and play no cascade sound.
#include <gtest/gtest.h>

#include <string>

#include "tests/match3/rules/JewelBoardText.h"

namespace resolvedlayers {

using jeweltest::Board;
using jeweltest::BoardRig;

struct LayerCase {
  const char* name;
  Board items;
  Board spaces;
  int resolved;  // ResolveMatches
  int first;     // items that left at the bottom
  int second;    // monkeys that left
};

TEST(JewelResolvedLayers, SplitTheResolvedCountByWhatLeftTheBoard) {
  const LayerCase cases[] = {
      {"free gold leaves at the bottom", {"j3"}, {}, 1, 1, 0},
      {"free gold above other items stays", {"jj", "34"}, {}, 0, 0, 0},
      {"free gold in both columns", {"jj"}, {}, 2, 2, 0},
      {"a monkey leaves", {"i3"}, {}, 2, 0, 1},
      {"a monkey in a trap stays", {"i3"}, {"t."}, 0, 0, 0},
  };
  for (const LayerCase& k : cases) {
    BoardRig rig;
    rig.Start(1);
    rig.Board(k.items, k.spaces);
    EXPECT_EQ(rig.logic->ResolveMatches(), k.resolved) << k.name;
    EXPECT_EQ(rig.logic->CountResolvedFirstLayer(), k.first) << k.name;
    EXPECT_EQ(rig.logic->CountResolvedSecondLayer(), k.second) << k.name;
  }
}

TEST(JewelResolvedLayers, ANewResolveForgetsTheLastOne) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"j3"});
  ASSERT_EQ(rig.logic->ResolveMatches(), 1);
  ASSERT_EQ(rig.logic->CountResolvedFirstLayer(), 1);
  rig.logic->PromoteLeavingItems();
  rig.logic->RemoveMatchedItems();
  rig.logic->ClearMatchLayers();
  EXPECT_EQ(rig.logic->CountResolvedFirstLayer(), 0);
  EXPECT_EQ(rig.logic->CountResolvedSecondLayer(), 0);
}

}  // namespace resolvedlayers
