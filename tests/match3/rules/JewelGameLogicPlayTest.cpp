// Swaps, matches, scoring, special items and cascades.
#include <gtest/gtest.h>

#include "match3/rules/JewelGameLogic.h"
#include "tests/match3/rules/JewelBoardText.h"

namespace {

using jeweltest::Board;
using jeweltest::BoardRig;
using jeweltest::ItemsText;
using jeweltest::Slot;
using Calls = std::vector<std::string>;
using L = JewelGameLogic;

// Board width and height of an item picture.
int Width(const Board& b) { return static_cast<int>(b.empty() ? 0 : b[0].size()); }
int Height(const Board& b) { return static_cast<int>(b.size()); }

// `result` is a refusal code when negative: -1 both cells empty, -2 a missing, buried or frozen
// cell, -3 not adjacent or against the trap rules, -4 a goal lock, -5 against the catcher rules.
// Zero means that nothing matched, whether or not the item moved.
struct SwapCase {
  const char* name;
  Board items, spaces;
  int c1, r1, c2, r2;
  int result;
  Board after;  // empty: the board is unchanged
  int swapsCounted;
};

TEST(JewelSwap, RefusalsAndMovesIntoEmptyCells) {
  // Some rows fix the order of the tests. Two empty cells two apart give -3, not -1, so adjacency
  // comes first; two empty neighbours give -1 even when one is buried, so emptiness comes before
  // the space. The last row returns 0 like a move into an empty cell, but the items go back and no
  // swap is counted.
  const SwapCase cases[] = {
      {"diagonal", {"23", "32"}, {}, 0, 0, 1, 1, -3, {}, 0},
      {"two apart", {"232"}, {}, 0, 0, 2, 0, -3, {}, 0},
      {"adjacency is tested first", {"..."}, {}, 0, 0, 2, 0, -3, {}, 0},
      {"both empty", {".."}, {}, 0, 0, 1, 0, -1, {}, 0},
      {"both empty before a buried space", {".."}, {"b."}, 0, 0, 1, 0, -1, {}, 0},
      {"buried", {"23"}, {"b."}, 0, 0, 1, 0, -2, {}, 0},
      {"thick ice", {"23"}, {".I"}, 0, 0, 1, 0, -2, {}, 0},
      {"no cell", {"2#"}, {}, 0, 0, 1, 0, -2, {}, 0},
      {"outside the grid", {"2"}, {}, -1, 0, 0, 0, -2, {}, 0},
      {"past the top row", {"2"}, {}, 12, 10, 12, 11, -2, {}, 0},
      {"past the right edge", {"2...........2"}, {}, 12, 0, 13, 0, -2, {}, 0},
      {"an item into a trap", {"2."}, {".t"}, 0, 0, 1, 0, -3, {}, 0},
      {"a monkey into a full trap", {"i2"}, {".t"}, 0, 0, 1, 0, -3, {}, 0},
      {"a monkey out of its trap", {"i."}, {"t."}, 0, 0, 1, 0, -3, {}, 0},
      {"goal lock", {"2."}, {".l"}, 0, 0, 1, 0, -4, {}, 0},
      {"delicate sideways into a catcher", {"o."}, {".c"}, 0, 0, 1, 0, -5, {}, 0},
      {"another item down into a catcher", {"2", "."}, {".", "c"}, 0, 1, 0, 0, -5, {}, 0},
      {"delicate up into a catcher", {".", "o"}, {"c", "."}, 0, 0, 0, 1, -5, {}, 0},
      {"into a full catcher", {"o", "2"}, {".", "c"}, 0, 1, 0, 0, -5, {}, 0},
      {"a monkey into an empty trap", {"i."}, {".t"}, 0, 0, 1, 0, 0, {".i"}, 1},
      {"delicate down into an empty catcher", {"o", "."}, {".", "c"}, 0, 1, 0, 0, 0, {".", "o"}, 1},
      {"into an empty neighbour", {"2."}, {}, 0, 0, 1, 0, 0, {".2"}, 1},
      {"two items that match nothing", {"23"}, {}, 0, 0, 1, 0, 0, {}, 0},
  };
  for (const SwapCase& k : cases) {
    BoardRig rig;
    rig.Start(1);
    rig.Board(k.items, k.spaces);
    EXPECT_EQ(rig.logic->TrySwap(k.c1, k.r1, k.c2, k.r2), k.result) << k.name;
    EXPECT_EQ(ItemsText(*rig.logic, Width(k.items), Height(k.items)), k.after.empty() ? k.items : k.after) << k.name;
    EXPECT_EQ(rig.logic->GetSwapCount(), k.swapsCounted) << k.name;
    EXPECT_EQ(rig.logic->GetScore(), 0) << k.name;
  }
}

// Adjacent means exactly one step along a row or a column; a diagonal neighbour and the cell
// itself do not count.
TEST(JewelSwap, IsAdjacent) {
  EXPECT_TRUE(L::IsAdjacent(3, 4, 4, 4));
  EXPECT_TRUE(L::IsAdjacent(3, 4, 3, 3));
  EXPECT_FALSE(L::IsAdjacent(3, 4, 4, 5));
  EXPECT_FALSE(L::IsAdjacent(3, 4, 3, 4));
  EXPECT_FALSE(L::IsAdjacent(0, 0, 2, 0));
}

TEST(JewelSwap, FirstThreeSwapsAreRecorded) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"2....."});
  // The 2 walks right through empty cells, so each call is a counted swap that matches nothing.
  // Records 0 and 2 are the first and third swaps, stored as column, row, column, row, while the
  // swap count goes on to 4.
  for (int c = 0; c < 4; ++c) rig.logic->TrySwap(c, 0, c + 1, 0);
  int s[4];
  rig.logic->GetRecordedSwap(0, s);
  EXPECT_EQ(std::vector<int>(s, s + 4), (std::vector<int>{0, 0, 1, 0}));
  rig.logic->GetRecordedSwap(2, s);
  EXPECT_EQ(std::vector<int>(s, s + 4), (std::vector<int>{2, 0, 3, 0}));
  EXPECT_EQ(rig.logic->GetSwapCount(), 4);
}

// A swap that makes one run of three, then the cascade wave after it.
TEST(JewelSwap, GoldenTracesOfOneSwapAndOneCascade) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"5626", "2234"});
  // The streams are loaded after the board and read from position 0 by the refill below: column 0
  // draws a 4, columns 1 and 2 a 6, and later draws are 2s.
  rig.Streams({{4}, {6}, {6}});
  // The 2 at (2,1) comes down and makes row 0 "2224". The score is 3 * 50 for the spaces turned
  // gold plus 3 * 1 at chain value 1, which gives 153.
  ASSERT_EQ(rig.logic->TrySwap(2, 0, 2, 1), 3);
  EXPECT_EQ(rig.listener.calls, (Calls{"SpaceTurned(0,0,2,50,0)", "SpaceTurned(1,0,2,50,0)", "SpaceTurned(2,0,2,50,0)",
                                       "AddSpacePoints(0,0,1)", "AddSpacePoints(1,0,1)", "AddSpacePoints(2,0,1)",
                                       "ScoreChanged(153,153)", "ResetSpaceTotals(3,1,1)"}));
  EXPECT_EQ(rig.logic->GetSwapCount(), 1);
  rig.listener.calls.clear();

  rig.logic->RemoveMatchedItems();
  EXPECT_EQ(ItemsText(*rig.logic, 4, 2), (Board{"5636", "...4"}));
  rig.logic->CollapseAndRefill();
  // The 5, 6 and 3 of row 1 fall into the emptied row 0 and the draws 4, 6, 6 land above them.
  // Beside the 6 already at (3,1) they form the next run without a swap.
  EXPECT_EQ(ItemsText(*rig.logic, 4, 2), (Board{"4666", "5634"}));
  EXPECT_FALSE(rig.logic->ClearTransitionalSpaces());
  // Removing, refilling and clearing report nothing to the listener here, so the calls compared
  // next come from ResolveMatches alone.
  EXPECT_TRUE(rig.listener.calls.empty());
  EXPECT_EQ(rig.logic->ResolveMatches(), 3);
  // The second wave adds 3 * 50 for new gold and 3 * 2 at chain value 2, which takes 153 to 309.
  EXPECT_EQ(rig.listener.calls, (Calls{"SpaceTurned(1,1,6,50,0)", "SpaceTurned(2,1,6,50,0)", "SpaceTurned(3,1,6,50,0)",
                                       "AddSpacePoints(1,1,2)", "AddSpacePoints(2,1,2)", "AddSpacePoints(3,1,2)",
                                       "ScoreChanged(309,309)"}));
  EXPECT_EQ(rig.logic->GetChainValue(), 2);
  EXPECT_EQ(rig.logic->GetWaveCount(), 2);
  // The next wave finds nothing once the run is gone.
  rig.logic->PromoteLeavingItems();
  rig.logic->RemoveMatchedItems();
  rig.logic->CollapseAndRefill();
  EXPECT_EQ(ItemsText(*rig.logic, 4, 2), (Board{"4222", "5634"}));
  rig.listener.calls.clear();
  EXPECT_EQ(rig.logic->ResolveMatches(), 3);      // the stream's 2s make the next run
  EXPECT_EQ(rig.logic->GetScore(), 309 + 3 * 3);  // already gold: chain points only
}

// ---- scoring --------------------------------------------------------------------

struct ChainStep {
  // `matched` and `reverting` are arguments of ScoreMatch; `chain` and `waves` are the running
  // values after the step, not its increments.
  int matched, reverting;
  bool swap;
  int chain, waves;
};

// A step raises the chain value by the matched cells less two, up to maxMultiple: 3, 4 and 6 cells
// give 1, 3 and 7, and 6 more stop at 10 instead of 11. Two cells change nothing. A step whose
// matched cells are all reverting still raises the chain but not the wave count, as {3, 3} does in
// the last case.
TEST(JewelScoring, ChainValueGrowsAndIsCappedAtMaxMultiple) {
  struct Case {
    int maxMultiple;
    std::vector<ChainStep> steps;
  } cases[] = {
      {10, {{3, 0, true, 1, 1}, {4, 0, false, 3, 2}, {6, 0, false, 7, 3}, {6, 0, false, 10, 4}, {3, 0, false, 10, 5}}},
      {4, {{5, 0, true, 3, 1}, {5, 0, false, 4, 2}}},
      {10, {{2, 0, true, 0, 0}, {2, 0, false, 0, 0}}},
      {10, {{5, 2, true, 3, 1}, {5, 2, false, 6, 2}, {3, 3, false, 7, 2}}},
  };
  for (const Case& k : cases) {
    BoardRig rig;
    rig.Start(1);
    // The model was built with a pointer to this config, so a cap set after Start still applies to
    // the steps below.
    rig.config->maxMultiple = k.maxMultiple;
    for (const ChainStep& s : k.steps) {
      rig.logic->ScoreMatch(s.matched, s.reverting, s.swap);
      EXPECT_EQ(rig.logic->GetChainValue(), s.chain) << "max " << k.maxMultiple << " m " << s.matched;
      EXPECT_EQ(rig.logic->GetWaveCount(), s.waves) << "max " << k.maxMultiple << " m " << s.matched;
    }
  }
}

TEST(JewelScoring, RunOfFiveBySwap) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"##2##", "22322"});
  EXPECT_EQ(rig.logic->TrySwap(2, 0, 2, 1), 5);
  // The 2 dropping into the gap completes 22222. Five cells set the chain value to 5 - 2 = 3,
  // hence 250 for the gold plus 15.
  EXPECT_EQ(rig.logic->GetScore(), 5 * 50 + 5 * 3);
  EXPECT_EQ(rig.logic->CountGoldSpaces(), 5);
}

// `costPerCell` is 25 on top of what the space had earned: 75 for gold under goal 1, where gold
// earns 50, and 50 for silver under goal 2, where silver earns 25. `formerPlusOne` is the last
// argument of SpaceValueChanged: 1 for plain or pending, 2 for silver, 3 for gold.
struct CrowCase {
  int goal;
  const char* spaces;  // of the crows' row
  int costPerCell;
  int formerPlusOne;
  char spaceAfter;
};

TEST(JewelScoring, CrowsMatchedBySwapRevertAndCost) {
  const CrowCase cases[] = {
      {1, "ggg", 75, 3, '.'}, {1, "...", 25, 1, '.'},  {1, "ppp", 25, 1, 'p'},
      {2, "sss", 50, 2, '.'}, {2, "ggg", 100, 3, '.'},
  };
  for (const CrowCase& k : cases) {
    BoardRig rig;
    rig.Start(k.goal);
    rig.Board({"347", "772"}, {"...", k.spaces});
    // The 7 of (2,1) comes down to complete 777 in row 0, the row that `spaces` describes.
    ASSERT_EQ(rig.logic->TrySwap(2, 0, 2, 1), 3);
    // The score starts at 0 and may go below it: three crows on gold under goal 1 leave -225.
    EXPECT_EQ(rig.logic->GetScore(), -3 * k.costPerCell) << k.spaces;
    for (int c = 0; c < 3; ++c) {
      // Silver and gold fall back to plain, while a pending space stays pending although its cell
      // is charged too.
      EXPECT_EQ(rig.logic->GetSpace(c, 0), jeweltest::SpaceOf(k.spaceAfter)) << k.spaces;
      EXPECT_EQ(rig.logic->GetMatchMark(2, c, 0), 1);
    }
    char line[64];
    std::snprintf(line, sizeof line, "SpaceValueChanged(0,0,7,%d,%d)", -k.costPerCell, k.formerPlusOne);
    ASSERT_FALSE(rig.listener.calls.empty());
    EXPECT_EQ(rig.listener.calls[0], line);
    EXPECT_EQ(rig.listener.Count("AddSpacePoints(0,0,0)"), 1u) << "a swap scores crows at 0";
    EXPECT_EQ(rig.listener.Count("MatchedIndirectly"), 0u);
    // The three matched cells are all reverting, so the swap does not count as a wave.
    EXPECT_EQ(rig.logic->GetWaveCount(), 0);
  }
}

TEST(JewelScoring, CrowsMatchedByCascadeScoreTheCurseBonus) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"347", "77."}, {"...", "ggg"});
  // Column 2 needs one draw: its 7 falls into the gap and completes 777, and the 5 fills the cell
  // it left.
  rig.Streams({{}, {}, {5}});
  rig.logic->CollapseAndRefill();
  ASSERT_EQ(ItemsText(*rig.logic, 3, 2), (Board{"345", "777"}));
  EXPECT_EQ(rig.logic->ResolveMatches(), 3);
  // Each crow brings a bonus of 74 plus the chain value 1, so the wave scores 225 where a swap
  // would have cost points.
  EXPECT_EQ(rig.logic->GetScore(), 3 * (74 + 1));
  EXPECT_EQ(rig.logic->CountGoldSpaces(), 3) << "a cascade never reverts";
  EXPECT_EQ(rig.listener.Count("MatchedIndirectly(7)"), 1u);
}

TEST(JewelScoring, ExclusiveRoundLeavesPendingThatItsKindTurnsGold) {
  // Goal 2 starts on silver spaces, so that under both goals the next step of the space is gold
  // and the same expectations hold.
  for (int goal : {1, 2}) {
    BoardRig rig;
    std::vector<ItemSlot> slots = BoardRig::CommonKinds();
    // Kind 27, written 'r', is the exclusive kind. With it among the slots, a run of another kind
    // leaves its spaces pending for 0 points, and the first swap scores just 3 * 1 for the chain.
    slots.push_back(Slot(27));
    rig.Start(goal, slots);
    rig.Board({"5626", "2234"}, {"....", goal == 1 ? "...." : "sss."});
    ASSERT_EQ(rig.logic->TrySwap(2, 0, 2, 1), 3);
    EXPECT_EQ(rig.listener.Count("SpaceTurned(0,0,2,0,1)"), 1u) << goal;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(rig.logic->GetSpace(c, 0), L::kPending) << goal;
    EXPECT_EQ(rig.logic->GetScore(), 3) << goal;

    // Board replaces both grids and forgets the recorded calls but keeps the score. The second
    // swap therefore adds 3 * 50 for the gold and 3 * 1 to the 3 points already there; the chain
    // starts again at 1 with the new swap.
    rig.Board({"34r6", "rr56"}, {"....", "ppp."});
    ASSERT_EQ(rig.logic->TrySwap(2, 0, 2, 1), 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(rig.logic->GetSpace(c, 0), L::kGold) << goal;
    EXPECT_EQ(rig.listener.Count("SpaceTurned(0,0,27,50,0)"), 1u) << goal;
    EXPECT_EQ(rig.listener.Count("ExclusiveMatched"), 1u) << goal;
    EXPECT_EQ(rig.logic->GetScore(), 3 + 150 + 3) << goal;
  }
}

TEST(JewelScoring, GoalTwoTurnsSilverThenGold) {
  BoardRig rig;
  rig.Start(2);
  rig.Board({"5626", "2234"});
  ASSERT_EQ(rig.logic->TrySwap(2, 0, 2, 1), 3);
  EXPECT_EQ(rig.listener.Count("SpaceTurnedSilver(0,0,2,25)"), 1u);
  EXPECT_EQ(rig.logic->GetScore(), 3 * 25 + 3);
  // The silver spaces have to be written again, because Board makes cells plain where no space is
  // given.
  rig.Board({"5626", "2234"}, {"....", "sss."});
  ASSERT_EQ(rig.logic->TrySwap(2, 0, 2, 1), 3);
  EXPECT_EQ(rig.logic->CountGoldSpaces(), 3);
}

TEST(JewelScoring, SingleCellOperations) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"23."}, {"..l"});
  rig.logic->MatchCellAndScore(0, 0);
  rig.logic->UnlockGoalLockAt(2, 0);
  rig.logic->AwardGoldSpacePoints(1, 0);
  // The single match pays 50 for the gold and 1 for the chain, the unlock pays nothing, and the
  // award adds 50 without turning the space at (1,0).
  EXPECT_EQ(rig.listener.calls, (Calls{"SpaceTurned(0,0,2,50,0)", "AddSpacePoints(0,0,1)", "ScoreChanged(51,51)",
                                       "SpaceRefreshed(2,0)", "AddSpacePoints(1,0,50)", "ScoreChanged(101,101)"}));
  EXPECT_EQ(rig.logic->GetSpace(2, 0), L::kPlain);
  // Cells outside the grid are ignored without a listener call, so the count stays at the six
  // calls above.
  rig.logic->MatchCellAndScore(40, 0);
  rig.logic->UnlockGoalLockAt(-1, 0);
  rig.logic->AwardGoldSpacePoints(0, 11);
  EXPECT_EQ(rig.listener.calls.size(), 6u);
}

// ---- goal locks opened by runs beside them ----------------------------------------

// A level whose quest goal kind opens locks: a run matched on a cell
// orthogonally next to a lock opens it, once per step, for the quest whose
// goal kind asks for it; the model opens it itself unless its listener
// animates the opening (then it marks it and the listener unlocks it).
TEST(JewelGoalLocks, RunsBesideALockOpenItForTheQuestThatAsks) {
  struct Case {
    const char* name;
    // The quest type selects which goal is read: 1 the silver, 2 the gold, 3 the hidden one. A
    // selected goal of 1 lets runs open locks and 0 does not; the other two goals have no effect.
    int quest, silverGoal, goldGoal, hiddenGoal;
    bool listenerAnimates;
    Board items, spaces;
    int c1, r1, c2, r2;
    int lockColumn, lockRow;
    bool opens;
  };
  // Each swap makes a run of 2s in row 0.
  const Case cases[] = {
      {"above the run's first cell", 1, 1, 0, 0, false, {".###", "2232"}, {"l###", "...."}, 2, 0, 3, 0, 0, 1, true},
      {"right of the run", 1, 1, 0, 0, false, {"2232."}, {"....l"}, 2, 0, 3, 0, 4, 0, false},
      {"right of the run's end", 1, 1, 0, 0, false, {"2322."}, {"....l"}, 0, 0, 1, 0, 4, 0, true},
      {"marked for a listener that animates", 1, 1, 0, 0, true, {".###", "2232"}, {"l###", "...."}, 2, 0, 3, 0, 0, 1,
       true},
      {"diagonal to the run", 1, 1, 0, 0, false, {"###.", "2232"}, {"###l", "...."}, 2, 0, 3, 0, 3, 1, false},
      {"goal kind 0", 1, 0, 0, 0, false, {".###", "2232"}, {"l###", "...."}, 2, 0, 3, 0, 0, 1, false},
      {"gold quest asks", 2, 0, 1, 0, false, {".###", "2232"}, {"l###", "...."}, 2, 0, 3, 0, 0, 1, true},
      {"only the silver quest asks", 2, 1, 0, 0, false, {".###", "2232"}, {"l###", "...."}, 2, 0, 3, 0, 0, 1, false},
      {"a crow run reverts and opens nothing", 1, 1, 0, 0, false, {".###", "7787"}, {"l###", "...."}, 2, 0, 3, 0, 0,
       1, false},
      {"the region-wide quest asks by the hidden goal", 3, 0, 0, 1, false, {".###", "2232"}, {"l###", "...."}, 2, 0,
       3, 0, 0, 1, true},
      {"the region-wide quest is not the silver one", 3, 1, 0, 0, false, {".###", "2232"}, {"l###", "...."}, 2, 0, 3,
       0, 0, 1, false},
  };
  for (const Case& k : cases) {
    BoardRig rig;
    rig.Start(1);
    // levels[0] is level 1, the level Start plays. The goals are set before the swap, when the
    // model needs them to decide about the lock.
    rig.config->levels[0]->silverQuestGoal = k.silverGoal;
    rig.config->levels[0]->goldQuestGoal = k.goldGoal;
    rig.config->levels[0]->hiddenQuestGoal = k.hiddenGoal;
    rig.logic->SetQuestType(k.quest);
    rig.listener.animatesLocks = k.listenerAnimates;
    rig.Board(k.items, k.spaces);
    ASSERT_GT(rig.logic->TrySwap(k.c1, k.r1, k.c2, k.r2), 0) << k.name;
    char marked[32], refreshed[32];
    std::snprintf(marked, sizeof marked, "SpaceMarked(%d,%d)", k.lockColumn, k.lockRow);
    std::snprintf(refreshed, sizeof refreshed, "SpaceRefreshed(%d,%d)", k.lockColumn, k.lockRow);
    const bool animates = k.listenerAnimates;
    // An opened lock is reported once and in one of two ways: marked if the listener animates,
    // refreshed if the model opened it itself.
    EXPECT_EQ(rig.listener.Count(marked), k.opens && animates ? 1u : 0u) << k.name;
    EXPECT_EQ(rig.listener.Count(refreshed), k.opens && !animates ? 1u : 0u) << k.name;
    // With an animating listener the space is still a goal lock after the swap; it turns plain
    // when UnlockGoalLockAt is called.
    EXPECT_EQ(rig.logic->GetSpace(k.lockColumn, k.lockRow), k.opens && !animates ? L::kPlain : L::kGoalLock)
        << k.name;
    if (k.opens && animates) {
      // The view's unlock, after its animation.
      rig.logic->UnlockGoalLockAt(k.lockColumn, k.lockRow);
      EXPECT_EQ(rig.logic->GetSpace(k.lockColumn, k.lockRow), L::kPlain) << k.name;
    }
  }
}

// A closed lock is a space still to finish; once open, its cell takes a
// falling item and counts until a run turns it gold, and the board can then
// be finished.
TEST(JewelGoalLocks, AnOpenedLockFillsAndMustBeTurned) {
  BoardRig rig;
  rig.Start(1);
  rig.config->levels[0]->silverQuestGoal = JewelLevelRecord::kGoalLocksOpenByRuns;
  // The lock at (0,0) under row 1's "2232" and two 3s on gold.
  rig.Board({"3###", "3###", "2232", ".###"}, {"g###", "g###", "....", "l###"});
  // The four plain cells of row 1 and the lock make five; the two gold cells of column 0 are
  // finished.
  EXPECT_EQ(rig.logic->CountSpacesLeft(), 5);
  EXPECT_EQ(rig.logic->CountGoalLocks(), 1);
  ASSERT_EQ(rig.logic->TrySwap(2, 1, 3, 1), 3);
  EXPECT_EQ(rig.logic->GetSpace(0, 0), L::kPlain);
  EXPECT_EQ(rig.logic->CountGoalLocks(), 0);
  rig.logic->RemoveMatchedItems();
  // The streams go in before the refill that reads them. The run has emptied (0,1), (1,1) and
  // (2,1), and the old 3s of column 0 drop two rows, into the lock's cell and the one above it.
  rig.Streams({{3}, {3}, {3}});
  rig.logic->CollapseAndRefill();
  // A 3 fell into the opened cell, which is left to turn with (3,1).
  EXPECT_EQ(rig.logic->GetItem(0, 0), 3);
  EXPECT_EQ(rig.logic->GetSpace(0, 0), L::kPlain);
  // Three of the five spaces turned gold with the run, which leaves (0,0) and (3,1).
  EXPECT_EQ(rig.logic->CountSpacesLeft(), 2);
  EXPECT_EQ(rig.logic->GetFirstSpaceLeft().x, 0);
}

// ---- buried items and ice ---------------------------------------------------------

TEST(JewelLayers, BuriedItemsFreeAfterOneOrTwoMatchesAndStay) {
  for (const char layer : {'b', 'B'}) {
    BoardRig rig;
    rig.Start(1);
    // The swap completes 222 in row 0 with its first cell buried, so this run takes off one layer
    // at (0,0).
    rig.Board({"5626", "2234"}, {"....", std::string(1, layer) + "..."});
    ASSERT_EQ(rig.logic->TrySwap(2, 0, 2, 1), 3);
    EXPECT_EQ(rig.listener.Count(layer == 'b' ? "BuriedLayerCleared(0,0,2,0,0)" : "BuriedLayerCleared(0,0,2,0,-1)"),
              1u);
    EXPECT_EQ(rig.logic->GetScore(), 2 * 50 + 2) << "the buried cell scores nothing";
    rig.logic->RemoveMatchedItems();
    EXPECT_EQ(rig.logic->GetItem(0, 0), 2) << layer;
    if (layer == 'B') {
      EXPECT_EQ(rig.logic->GetSpace(0, 0), L::kBuried1);
      // The removal emptied the two neighbours, so they are put back by hand and the run is
      // resolved in place, without a refill, to take off the second layer.
      rig.logic->SetItem(1, 0, 2);
      rig.logic->SetItem(2, 0, 2);
      rig.logic->ResolveSwap(1, 0, 2, 0);
      rig.logic->RemoveMatchedItems();
      EXPECT_EQ(rig.logic->GetItem(0, 0), 2);
    }
    EXPECT_EQ(rig.logic->GetSpace(0, 0), L::kBuriedFreed) << layer;
    // A freed cell is an intermediate state that lasts until this call, which returns true because
    // it changed a space.
    EXPECT_TRUE(rig.logic->ClearTransitionalSpaces());
    EXPECT_EQ(rig.logic->GetSpace(0, 0), L::kPlain) << layer;
    EXPECT_EQ(rig.logic->GetItem(0, 0), 2) << "the freed item stays in place";
  }
}

TEST(JewelLayers, IceInARunKeepsItsItem) {
  struct Case {
    char ice;
    int spaceAfterRemoval, spaceAfterClear;
  } cases[] = {{'i', L::kIceMelted, L::kPlain}, {'I', L::kThickIce, L::kThickIce}};
  for (const Case& k : cases) {
    BoardRig rig;
    rig.Start(1);
    rig.Board({"222"}, {std::string(".") + k.ice + "."});
    EXPECT_TRUE(rig.logic->WouldMatchAt(0, 0));
    rig.logic->ResolveSwap(0, 0, 1, 0);
    // The frozen cell is marked as matched like its neighbours, yet its space does not turn gold,
    // so two spaces are gold and not three.
    EXPECT_EQ(rig.logic->GetMatchMark(1, 1, 0), 1);
    EXPECT_EQ(rig.logic->CountGoldSpaces(), 2);
    rig.logic->RemoveMatchedItems();
    EXPECT_EQ(ItemsText(*rig.logic, 3, 1), (Board{".2."})) << k.ice;
    // Thin ice melts at the removal and becomes plain at the clearing; thick ice is unchanged by a
    // run.
    EXPECT_EQ(rig.logic->GetSpace(1, 0), k.spaceAfterRemoval) << k.ice;
    rig.logic->ClearTransitionalSpaces();
    EXPECT_EQ(rig.logic->GetSpace(1, 0), k.spaceAfterClear) << k.ice;
  }
}

TEST(JewelLayers, WarmingJewelCracksThickIce) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"3#", "l2"}, {".#", ".I"});
  // Kind 21, written 'l', matches without a run when thick ice is beside it.
  EXPECT_TRUE(rig.logic->WouldMatchAt(0, 0));
  EXPECT_EQ(rig.logic->CountPlainCellsInRuns(0, 0), 1);
  rig.logic->CheckMatchesAt(0, 0);
  EXPECT_EQ(rig.listener.calls, (Calls{"IceCracked(1,0,2,0,1)", "SpaceTurned(0,0,21,50,0)", "ItemFlagged(0,0)"}));
  EXPECT_EQ(rig.logic->GetIceBroken(), 1);
  // The match takes thick ice down to thin and the removal below melts that, so one jewel goes
  // through both layers while the 2 keeps its place.
  EXPECT_EQ(rig.logic->GetSpace(1, 0), L::kThinIce);
  rig.logic->RemoveMatchedItems();
  EXPECT_EQ(ItemsText(*rig.logic, 2, 2), (Board{"3#", ".2"}));
  EXPECT_EQ(rig.logic->GetSpace(1, 0), L::kIceMelted);
}

// ---- special items -------------------------------------------------------------------

struct BottomCase {
  // `result` is what ResolveMatches returns: 0 when the item stays, 2 for the leaving monkey, 1
  // for the other effects. `mark` is 2 for an item with such an effect, 1 for the monkey and 0 for
  // one that stays. `cellsAfter` shows whether the board gained or lost a cell.
  const char* name;
  Board items, spaces;
  bool silent;
  int result;
  Calls calls;
  std::vector<std::wstring> sounds;
  int mark;  // first match mark of the special at (0, top row)
  int cellsAfter;
};

TEST(JewelBottom, EffectsOfItemsAtTheBottom) {
  // Add space needs a missing cell below it and a space still unfinished. Over '#' the three cells
  // become four; in row 0, or with the board all gold, the item is reported as spent and the count
  // stays. Silent mode drops the sound but keeps the listener calls.
  const BottomCase cases[] = {
      {"add space above a missing cell",
       {"m3", "#3"},
       {},
       false,
       1,
       {"ItemFlagged(0,1)", "AddSecondCounterClamped(1)"},
       {L"AU_ADD_DYNAMIC_ITEM_USED"},
       2,
       4},
      {"add space, silent", {"m3", "#3"}, {}, true, 1, {"ItemFlagged(0,1)", "AddSecondCounterClamped(1)"}, {}, 2, 4},
      {"add space in row 0", {"m3"}, {}, false, 1, {"AddDynamicSpent"}, {}, 2, 2},
      {"add space with no space left", {"m3", "#3"}, {"gg", "#g"}, false, 1, {"AddDynamicSpent"}, {}, 2, 3},
      {"remove space", {"u3"}, {}, false, 1, {"ItemFlagged(0,0)"}, {L"AU_REMOVE_DYNAMIC_ITEM_USED"}, 2, 1},
      {"delicate breaks", {"o3"}, {}, false, 1, {"AddCounter(-1)"}, {}, 2, 2},
      {"delicate caught", {"o3"}, {"c."}, false, 0, {}, {}, 0, 2},
      {"free gold leaves", {"j3"}, {}, false, 1, {}, {}, 2, 2},
      {"goal gold leaves", {"13"}, {}, false, 1, {}, {}, 2, 2},
      {"plain kind stays", {"83"}, {}, false, 0, {}, {}, 0, 2},
      {"monkey leaves", {"i3"}, {}, false, 2, {"AddCounterClamped(1)"}, {}, 1, 2},
      {"monkey in a trap stays", {"i3"}, {"t."}, false, 0, {}, {}, 0, 2},
  };
  for (const BottomCase& k : cases) {
    BoardRig rig;
    rig.Start(1);
    rig.Board(k.items, k.spaces);
    rig.logic->SetSilent(k.silent);
    EXPECT_EQ(rig.logic->ResolveMatches(), k.result) << k.name;
    EXPECT_EQ(rig.listener.calls, k.calls) << k.name;
    EXPECT_EQ(rig.logic->sounds, k.sounds) << k.name;
    const int top = Height(k.items) - 1;
    EXPECT_EQ(rig.logic->GetMatchMark(1, 0, top), k.mark) << k.name;
    EXPECT_EQ(rig.logic->CountCells(), k.cellsAfter) << k.name;
  }
}

TEST(JewelBottom, AddedCellIsEmptyAndTheBoardChanged) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"m3", "#3"});
  rig.logic->ResolveMatches();
  EXPECT_EQ(rig.logic->GetItem(0, 0), 0);
  EXPECT_EQ(rig.logic->GetSpace(0, 0), L::kPlain);
  EXPECT_EQ(rig.logic->GetCellsAdded(), 1);
  // Taking the flag also clears it, so a second call reports no change; GetBoardChanged, used in
  // the next test, just reads it.
  EXPECT_TRUE(rig.logic->TakeBoardChanged());
  EXPECT_FALSE(rig.logic->TakeBoardChanged());
  // The owner lets the item go, then it falls into the new cell's place.
  rig.logic->PromoteLeavingItems();
  rig.logic->RemoveMatchedItems();
  // Column 0 ends with two empty cells, the one the item left and the one it added, since nothing
  // has been refilled yet.
  EXPECT_EQ(ItemsText(*rig.logic, 2, 2), (Board{".3", ".3"}));
}

TEST(JewelBottom, RemovedCellIsGone) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"2", "u"});
  rig.logic->ResolveMatches();
  // The cell is gone from both grids, not merely emptied, so the 2 above it has no cell to fall
  // into.
  EXPECT_EQ(rig.logic->GetItem(0, 0), L::kNoCell);
  EXPECT_EQ(rig.logic->GetSpace(0, 0), L::kNoCell);
  EXPECT_TRUE(rig.logic->GetBoardChanged());
}

TEST(JewelSpecials, FreeGoldRunIsReportedAndResetsTheRation) {
  for (const bool silent : {false, true}) {
    BoardRig rig;
    rig.Start(1);
    rig.Board({"56j6", "jj34"});
    rig.logic->SetSilent(silent);
    ASSERT_EQ(rig.logic->TrySwap(2, 0, 2, 1), 3);
    EXPECT_EQ(rig.listener.Count("SpecialResolved"), 1u);
    // Two passes over three cells give six calls, and they carry the cell that was checked, (2,0),
    // rather than the cell being marked.
    EXPECT_EQ(rig.listener.Count("ItemFlagged(2,0)"), 6u) << "both passes report each cell";
    for (int c = 0; c < 3; ++c) EXPECT_EQ(rig.logic->GetMatchMark(3, c, 0), 1);
    EXPECT_EQ(rig.logic->GetFreeGoldCounted(), 3) << "each marked cell once, though both passes mark it";
    EXPECT_EQ(rig.logic->GetFreeGoldCell(), FrPoint(2, 0));
    EXPECT_EQ(rig.logic->GetSwapsSinceFreeGold(), 1);
    EXPECT_EQ(rig.logic->sounds,
              silent ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"AU_FREE_GOLD_MATCHED"});
  }
}

TEST(JewelSpecials, GoalGoldIsMarkedOnlyByTheRightAnchoredRowPass) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"1###", "1###", "1111"});
  rig.logic->CheckMatchesAt(0, 0);  // a row and a column of kind 1 through one cell
  for (int c = 0; c < 4; ++c) EXPECT_EQ(rig.logic->GetMatchMark(3, c, 0), 1) << c;
  for (int r = 1; r < 3; ++r) {
    EXPECT_EQ(rig.logic->GetMatchMark(1, 0, r), 1) << r;
    EXPECT_EQ(rig.logic->GetMatchMark(3, 0, r), 0) << r;
  }
  // The four cells of the row are counted; the two above them in column 0 are matched in layer 1
  // but have no mark in layer 3.
  EXPECT_EQ(rig.logic->GetFreeGoldCounted(), 4);
  rig.logic->ClearMatchLayers();
  EXPECT_EQ(rig.logic->GetFreeGoldCounted(), 0);
  EXPECT_EQ(rig.listener.Count("ItemFlagged"), 0u) << "goal gold is no free-gold run";
}

TEST(JewelSpecials, AddTimePausesTheRoundTimer) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"56n6", "nn34"});
  ASSERT_EQ(rig.logic->TrySwap(2, 0, 2, 1), 3);
  EXPECT_GT(rig.host.timerPauses, 0);
  EXPECT_TRUE(rig.logic->GetAddTimeMatched());
  // After the swap (2,1) holds the 3, so checking the second cell adds no report.
  EXPECT_EQ(rig.listener.Count("AddTimeMatched"), 1u) << "the second cell's runs hold no add-time item";
}

TEST(JewelSpecials, RunReportsOfTheSpecialKinds) {
  struct Case {
    const char* row;
    // The trailing 2 added to each row ends the run, and the check starts at its left end. The
    // argument of DelicateBreaks is the number of caught items, 0 on a row without catchers.
    const char* report;
  } cases[] = {{"ppp", "UnswappableFalls"},
               {"mmm", "AddDynamicMatched"},
               {"uuu", "RemoveDynamicMatched"},
               {"sssssss", "UnmatchableMatched"},
               {"ooo", "DelicateBreaks(0)"}};
  for (const Case& k : cases) {
    BoardRig rig;
    rig.Start(1);
    rig.Board({std::string(k.row) + "2"});
    rig.logic->CheckMatchesAt(0, 0);
    EXPECT_EQ(rig.listener.Count(k.report), 1u) << k.row;
  }
  BoardRig rig;
  rig.Start(1);
  // Three unmatchable items are still flagged, two passes over three cells, but the run is too
  // short for the report that seven of them gave.
  rig.Board({"sss2"});
  rig.logic->CheckMatchesAt(0, 0);
  EXPECT_EQ(rig.listener.Count("UnmatchableMatched"), 0u) << "fewer than six";
  EXPECT_EQ(rig.listener.Count("ItemFlagged(0,0)"), 6u);
}

TEST(JewelSpecials, DelicateRunsStopAtCatchers) {
  BoardRig rig;
  rig.Start(1);
  // A catcher may only be the lowest cell of a column; a row never runs through one.
  rig.Board({"o", "o", "o", "ooo"}, {".", ".", ".", "c.."});
  EXPECT_TRUE(rig.logic->WouldMatchAt(0, 2));
  // The column run takes in the catcher at its foot, so (0,0) is marked and one item is reported
  // as caught. The row beside it has two items outside the catcher, too few for a run.
  rig.logic->CheckMatchesAt(0, 1);
  EXPECT_EQ(rig.logic->GetMatchMark(1, 0, 0), 1) << "the catcher ends the column's run";
  EXPECT_EQ(rig.listener.Count("DelicateBreaks(1)"), 1u);
  EXPECT_FALSE(rig.logic->WouldMatchAt(1, 0));
}

TEST(JewelSpecials, TournamentGameIsMarkedPlayedAtTheFifthSwap) {
  BoardRig rig;
  rig.host.tournament = true;
  // The tournament flag is set before Start and the model is created as the primary one.
  rig.Start(1, BoardRig::CommonKinds(), true);
  rig.Board({"2......."});
  for (int c = 0; c < 7; ++c) {
    ASSERT_EQ(rig.logic->TrySwap(c, 0, c + 1, 0), 0);
    // Moves into empty cells count although they match nothing. The mark is made at c = 4, the
    // fifth swap, and is not repeated by the sixth and seventh.
    EXPECT_EQ(rig.host.playedMarks, c + 1 >= 5 ? 1 : 0) << c;
  }
}

TEST(JewelSpecials, MinimumRunLengthComesFromTheSlot) {
  BoardRig rig;
  ItemSlot four = Slot(2);
  four.minNumInSequence = 4;
  rig.Start(1, {four, Slot(3), Slot(4), Slot(5), Slot(6)});
  // This call puts the slots' run lengths into force; without it every kind would match in runs of
  // three. The board is written afterwards so that the test's own items are the ones checked.
  rig.logic->ChooseRoundItems();
  rig.Board({"2223", "22223"});
  // Three 2s in row 1 fall short of the minimum of four, while the four 2s of row 0 reach it.
  EXPECT_FALSE(rig.logic->WouldMatchAt(0, 1));
  EXPECT_TRUE(rig.logic->WouldMatchAt(0, 0));
  EXPECT_FALSE(rig.logic->WouldMatchAt(4, 0));
}

}  // namespace

// ---- refill ---------------------------------------------------------------------

// An empty catcher that is the top cell of its column keeps only a delicate
// item; a plain jewel drawn for it is thrown away once per refill, and the
// cells after it in its row still refill.
TEST(JewelRefill, CatcherOnTopOfItsColumnHoldsBackOnlyItself) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"....", "#342"}, {"c...", "#..."});
  // Column 0 offers three plain 3s in a row, so a refill that tried the catcher again on a later
  // pass would show in the stream position.
  rig.Streams({{3, 3, 3}, {5}, {6}, {5}});
  rig.logic->CollapseAndRefill();
  EXPECT_EQ(ItemsText(*rig.logic, 4, 2), (Board{".565", "#342"}));
  EXPECT_EQ(rig.logic->GetStreamPosition(0), 1) << "one draw thrown away, not one a pass";

  // Emptying (1,1) gives the refill a cell to fill after the catcher in the same row; the new
  // streams start at position 0 again, with the delicate kind 24 first in column 0.
  rig.logic->SetItem(1, 1, 0);
  rig.Streams({{24}, {6}});
  rig.logic->CollapseAndRefill();
  EXPECT_EQ(ItemsText(*rig.logic, 4, 2), (Board{"o665", "#342"})) << "a delicate item is caught";
}

// The first board of a round with such a catcher fills every other cell.
TEST(JewelRefill, FirstBoardFillsBesideACatcherOnTop) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({".....", "#....", "#....", "#...."}, {"c....", "#....", "#....", "#...."});
  std::vector<std::vector<int>> streams(5);
  unsigned seed = 7;
  for (auto& column : streams)
    for (int p = 0; p < 400; ++p) {
      // A fixed seed and unsigned arithmetic, which wraps on overflow, give the same draws in each
      // run; % 5 plus 2 yields the common kinds 2 to 6. The 400 draws per column must fit in
      // kDraws / kColumns, since Streams writes position p at p * kColumns + c.
      seed = seed * 1103515245u + 12345u;
      column.push_back(2 + static_cast<int>((seed >> 16) % 5));
    }
  rig.Streams(streams);
  ASSERT_TRUE(rig.logic->FillBoardWithoutMatches());
  const Board items = ItemsText(*rig.logic, 5, 4);
  // items[0] is the top row, so this is the catcher at (0,3), which no plain jewel may fill.
  EXPECT_EQ(items[0][0], '.');
  // Here r counts text lines from the top, not board rows, and column 0 is skipped because it
  // holds just the catcher and missing cells.
  for (int r = 0; r < 4; ++r)
    for (int c = 1; c < 5; ++c) EXPECT_NE(items[static_cast<size_t>(r)][static_cast<size_t>(c)], '.') << c << "," << r;
}
