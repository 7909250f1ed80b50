// The move search, the run test and the plain-cell measures.
#include <gtest/gtest.h>

#include <tuple>

#include "framework/core/Framework.h"
#include "match3/JewelGameLogic.h"
#include "tests/match3/JewelBoardText.h"

namespace {

using jeweltest::Board;
using jeweltest::BoardRig;
using L = JewelGameLogic;
using Move = std::tuple<int, int, int, int>;

// Pairs the logic's two parallel lists by index, so both must have the same length. A move reads
// {x, y, x, y}, with y counted from the bottom row, while the boards in the tests are written top
// row first.
std::vector<Move> Moves(const JewelGameLogic& logic) {
  std::vector<Move> out;
  for (size_t i = 0; i < logic.GetFirstCells().size(); ++i)
    out.emplace_back(logic.GetFirstCells()[i].x, logic.GetFirstCells()[i].y, logic.GetSecondCells()[i].x,
                     logic.GetSecondCells()[i].y);
  return out;
}

struct MoveCase {
  const char* name;
  Board items, spaces;
  std::vector<Move> moves;
};

TEST(JewelMoves, SearchCases) {
  // The order of the two cells matters. A plain swap lists its left or upper cell first, but a
  // monkey going into a trap is listed as the mover: one at the bottom under a trap gives {0, 0,
  // 0, 1}, the only upward move in the table.
  const MoveCase cases[] = {
      {"one row move", {"3343", "5656"}, {}, {{2, 1, 3, 1}}},
      {"only a monkey into an empty trap", {"i."}, {".t"}, {{0, 0, 1, 0}}},
      {"a monkey into a trap on its left", {".i"}, {"t."}, {{1, 0, 0, 0}}},
      {"a monkey down into a trap", {"i", "."}, {".", "t"}, {{0, 1, 0, 0}}},
      {"a monkey up into a trap", {".", "i"}, {"t", "."}, {{0, 0, 0, 1}}},
      {"a monkey already trapped", {"i."}, {"tt"}, {}},
      {"delicate above an empty catcher", {"o", "."}, {".", "c"}, {{0, 1, 0, 0}}},
      {"a swap that would match", {"2232"}, {}, {{2, 0, 3, 0}}},
      {"unswappable never moves", {"22p2"}, {}, {}},
      {"goal lock", {"2232"}, {"...l"}, {}},
      {"catcher", {"2232"}, {"...c"}, {}},
      {"trap", {"2232"}, {"...t"}, {}},
      {"buried", {"2232"}, {"...b"}, {}},
      {"an item down into an empty cell", {"##2", "22."}, {}, {{2, 1, 2, 0}}},
      {"an empty cell never moves up", {"##.", "223"}, {}, {}},
  };
  for (const MoveCase& k : cases) {
    BoardRig rig;
    rig.Start(1);
    rig.Board(k.items, k.spaces);
    // The answer has to agree with the list: true exactly when at least one move was found.
    EXPECT_EQ(rig.logic->FindPossibleMoves(false), !k.moves.empty()) << k.name;
    EXPECT_EQ(Moves(*rig.logic), k.moves) << k.name;
  }
}

TEST(JewelMoves, OrderIsRowsFirstFromTheTopThenColumns) {
  BoardRig rig;
  rig.Start(1);
  // Moves: row 2 (the 4s), row 0 (the 2s), then a 5 moved up into row 1.
  rig.Board({"44346", "87556", "22325"});
  ASSERT_TRUE(rig.logic->FindPossibleMoves(false));
  EXPECT_EQ(Moves(*rig.logic), (std::vector<Move>{{2, 2, 3, 2}, {2, 0, 3, 0}, {4, 1, 4, 0}}));
  // With true the search stops at the first move, so the list holds just the head of the full one.
  ASSERT_TRUE(rig.logic->FindPossibleMoves(true));
  EXPECT_EQ(Moves(*rig.logic), (std::vector<Move>{{2, 2, 3, 2}}));
}

// On filled boards the list is complete and ordered: a pair of plain items
// is listed exactly when exchanging them makes a run.
TEST(JewelMoves, FilledBoardsListEveryMatchingSwapInOrder) {
  BoardRig rig;
  rig.Start(1);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // The seed fixes the random filling, so a failure can be repeated from the number in its
    // message.
    Framework::SetSeed(seed);
    rig.logic->InitRound(rig.round);
    ASSERT_TRUE(rig.logic->ChooseRoundItems());
    ASSERT_TRUE(rig.logic->FindPossibleMoves(false));
    const std::vector<Move> moves = Moves(*rig.logic);
    std::vector<Move> expected;
    // Rebuilds the expected list by brute force in the search's own order: sideways swaps from the
    // top row down, then vertical ones. The second loop ends at row 1 because the partner lies one
    // row lower.
    for (int r = L::kRows - 1; r >= 0; --r)
      for (int c = 0; c + 1 < L::kColumns; ++c)
        if (rig.logic->SwapGain(c, r, c + 1, r) > 0) expected.emplace_back(c, r, c + 1, r);
    for (int r = L::kRows - 1; r >= 1; --r)
      for (int c = 0; c < L::kColumns; ++c)
        if (rig.logic->SwapGain(c, r, c, r - 1) > 0) expected.emplace_back(c, r, c, r - 1);
    EXPECT_EQ(moves, expected) << "seed " << seed;
    ASSERT_TRUE(rig.logic->FindPossibleMoves(true));
    // Taking the front is sound because the first search was asserted to have found a move.
    EXPECT_EQ(Moves(*rig.logic), (std::vector<Move>{moves.front()})) << "seed " << seed;
  }
}

TEST(JewelMoves, PlainCellsInRunsAndSwapGain) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"2222", "2232"}, {"g...", "...."});
  // The top row is one run of four 2s whose left cell is gold. The gold cell is not plain, so
  // three are left to count.
  EXPECT_EQ(rig.logic->CountPlainCellsInRuns(1, 1), 3);
  EXPECT_EQ(rig.logic->CountPlainCellsInRuns(0, 1), 3) << "the anchor end is not counted";
  EXPECT_EQ(rig.logic->CountPlainCellsInRuns(3, 1), 3)
      << "the best pass: the one that leaves the gold cell as its anchor";
  EXPECT_EQ(rig.logic->CountPlainCellsInRuns(0, 0), 0) << "runs of two count nothing";
  // The exchange turns 2232 into 2223, a run of three. One cell of the run is the anchor and is
  // left out, which gives 2 for the moved 2, and the 3 now at the end adds 0.
  EXPECT_EQ(rig.logic->SwapGain(2, 0, 3, 0), 2 + 0);
  EXPECT_EQ(jeweltest::ItemsText(*rig.logic, 4, 2), (Board{"2222", "2232"})) << "exchanged back";
  EXPECT_EQ(rig.logic->CountPlainCellsInRuns(1, 0), 0);
}

TEST(JewelMoves, CellsOutsideTheGridAreNothing) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"2222"});  // (0, 11) read unchecked would alias the bottom row's run
  // The pairs break the bounds on different sides: just below zero, just past the last column and
  // row, and once far off with a valid row, so that a check of one coordinate alone would not do.
  for (const auto& cell :
       {std::pair{-1, 0}, std::pair{13, 0}, std::pair{0, 11}, std::pair{0, -1}, std::pair{-5000, 9}}) {
    EXPECT_FALSE(rig.logic->WouldMatchAt(cell.first, cell.second));
    EXPECT_EQ(rig.logic->CountPlainCellsInRuns(cell.first, cell.second), 0);
    EXPECT_FALSE(rig.logic->CheckMatchesAt(cell.first, cell.second));
    EXPECT_EQ(rig.logic->GetItem(cell.first, cell.second), L::kNoCell);
  }
  EXPECT_EQ(rig.logic->SwapGain(12, 0, 13, 0), 0);
  // A partner outside the grid gives -2 from TrySwap and 0 from ResolveSwap. The empty call list
  // below shows that neither refusal, nor the queries above, told the listener anything.
  EXPECT_EQ(rig.logic->TrySwap(0, 0, 0, -1), -2);
  EXPECT_EQ(rig.logic->ResolveSwap(0, 0, 99, 0), 0);
  EXPECT_TRUE(rig.listener.calls.empty());
}

}  // namespace
