// The move search, the run test and the plain-cell measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "framework/core/Framework.h"
#include "match3/rules/JewelGameLogic.h"
#include "tests/match3/rules/JewelBoardText.h"

namespace {

using jeweltest::Board;
using jeweltest::BoardRig;
using L = JewelGameLogic;
using Move = std::tuple<int, int, int, int>;

// Pairs the model's two parallel cell lists by index into (column, row, column, row). The lists
// must be equally long, because the loop is bounded by the first one alone. Search order is kept,
// so comparing two results checks the order as well.
std::vector<Move> Moves(const JewelGameLogic& logic) {
  std::vector<Move> out;
  for (size_t i = 0; i < logic.GetFirstCells().size(); ++i)
    out.emplace_back(logic.GetFirstCells()[i].x, logic.GetFirstCells()[i].y, logic.GetSecondCells()[i].x,
                     logic.GetSecondCells()[i].y);
  return out;
}

// `moves` is the exact list expected, in search order; an empty one also means that
// FindPossibleMoves must return false.
struct MoveCase {
  const char* name;
  Board items, spaces;
  std::vector<Move> moves;
};

TEST(JewelMoves, SearchCases) {
  // A swap that makes a run names its left or upper cell first: "3343" becomes "3334" through
  // (2,1)-(3,1). A move into a trap or catcher names the moving item first, so a monkey stepping
  // left is (1,0)-(0,0). In "##2" over "22." the upper 2 drops into the empty (2,0) and completes
  // 222.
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
    EXPECT_EQ(rig.logic->FindPossibleMoves(false), !k.moves.empty()) << k.name;
    EXPECT_EQ(Moves(*rig.logic), k.moves) << k.name;
  }
}

// A monkey or a delicate item whose own cell the swap rules refuse (buried,
// a catcher, a goal lock) has no move into a trap or a catcher: the search
// lists nothing and the swap is refused.
TEST(JewelMoves, TheMovingCellObeysTheSwapRules) {
  // `refusal` is the code TrySwap must return for the mover's own cell: -2 buried, -4 goal lock,
  // -5 catcher.
  struct Case {
    const char* name;
    Board items, spaces;
    int refusal;
  } cases[] = {
      {"a monkey on a buried cell beside a trap", {"i."}, {"bt"}, -2},
      {"a monkey on a catcher beside a trap", {"i."}, {"ct"}, -5},
      {"a monkey on a goal lock beside a trap", {"i."}, {"lt"}, -4},
      {"a delicate item on a buried cell above a catcher", {"o", "."}, {"b", "c"}, -2},
      {"a delicate item on a catcher above a catcher", {"o", "."}, {"c", "c"}, -5},
  };
  for (const Case& k : cases) {
    BoardRig rig;
    rig.Start(1);
    rig.Board(k.items, k.spaces);
    EXPECT_FALSE(rig.logic->FindPossibleMoves(false)) << k.name;
    EXPECT_EQ(Moves(*rig.logic), std::vector<Move>{}) << k.name;
    // Two rows mean a move down from (0,1) to (0,0); one row means a move right from (0,0) to
    // (1,0).
    const bool vertical = k.items.size() == 2;
    EXPECT_EQ(rig.logic->TrySwap(0, vertical ? 1 : 0, vertical ? 0 : 1, 0), k.refusal) << k.name;
  }
}

// On random boards with every kind of space the search and the swap rules
// agree: every listed move is accepted, and every swap of items that
// matches is listed.
TEST(JewelMoves, RandomBoardsAgreeWithTheSwapRules) {
  // Repeated entries act as weights: a cell is plain in 4 draws of 18, and a trap or a catcher in
  // 2 each.
  const int spaceChoices[] = {L::kPlain,    L::kPlain,    L::kPlain,   L::kPlain,       L::kSilver,   L::kGold,
                              L::kPending,  L::kTrap,     L::kTrap,    L::kCatcher,     L::kCatcher,  L::kGoalLock,
                              L::kBuried1,  L::kBuried2,  L::kThinIce, L::kBuriedBroken, L::kThickIce, L::kNoCell};
  const int itemChoices[] = {0, 2, 2, 3, 3, 4, 4, 5, L::kMonkey, L::kMonkey, L::kDelicate, L::kDelicate, L::kCrow};
  // The raw generator output is reduced with % because the standard fixes its sequence, so a
  // failing board number names the same board everywhere.
  std::mt19937 random(69);
  BoardRig rig;
  rig.Start(1);
  L& logic = *rig.logic;
  // The loops below assert nothing when they find no move, so these counters prove at the end that
  // both directions were really exercised.
  int listedSeen = 0, acceptedSeen = 0;
  for (int board = 0; board < 150; ++board) {
    L::Grid items, spaces;
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < L::kRows; ++r) {
        spaces[c][r] = spaceChoices[random() % std::size(spaceChoices)];
        items[c][r] = spaces[c][r] == L::kNoCell ? L::kNoCell : itemChoices[random() % std::size(itemChoices)];
      }
    // TrySwap changes items and spaces, so both grids are written back before each probe. Score
    // and counters are not reset, and the assertions do not depend on them.
    auto restore = [&] {
      for (int c = 0; c < L::kColumns; ++c)
        for (int r = 0; r < L::kRows; ++r) {
          logic.SetItem(c, r, items[c][r]);
          logic.SetSpace(c, r, spaces[c][r]);
        }
    };
    restore();
    logic.FindPossibleMoves(false);
    const std::vector<Move> listed = Moves(logic);
    for (const auto& [c1, r1, c2, r2] : listed) {
      restore();
      // Zero passes as well as a match count, since a monkey entering a trap is a legal move that
      // matches nothing.
      const int result = logic.TrySwap(c1, r1, c2, r2);
      EXPECT_GE(result, 0) << "board " << board << ": listed move (" << c1 << "," << r1 << ")-(" << c2 << ","
                           << r2 << ") refused";
      ++listedSeen;
    }
    // Swaps of two items, and vertical moves of an item down into an empty
    // cell, that make a match.
    auto check = [&](int c1, int r1, int c2, int r2, bool bothItems) {
      if (items[c1][r1] <= 0 || items[c2][r2] < 0 || (bothItems && items[c2][r2] == 0)) return;
      if (items[c1][r1] == L::kUnswappable || items[c2][r2] == L::kUnswappable) return;
      restore();
      // A result of 0 matched nothing and need not be listed by this rule; a positive result is
      // the number of matched cells.
      if (logic.TrySwap(c1, r1, c2, r2) <= 0) return;
      ++acceptedSeen;
      EXPECT_NE(std::find(listed.begin(), listed.end(), Move{c1, r1, c2, r2}), listed.end())
          << "board " << board << ": matching swap (" << c1 << "," << r1 << ")-(" << c2 << "," << r2
          << ") not listed";
    };
    // The pairs are passed left cell first, then upper cell first, as the search lists them; a
    // reversed pair would not be found in `listed`.
    for (int r = 0; r < L::kRows; ++r)
      for (int c = 0; c + 1 < L::kColumns; ++c) check(c, r, c + 1, r, true);
    for (int r = 1; r < L::kRows; ++r)
      for (int c = 0; c < L::kColumns; ++c) check(c, r, c, r - 1, false);
  }
  // The boards are varied enough to exercise both directions.
  EXPECT_GT(listedSeen, 150);
  EXPECT_GT(acceptedSeen, 150);
}

TEST(JewelMoves, OrderIsRowsFirstFromTheTopThenColumns) {
  BoardRig rig;
  rig.Start(1);
  // Moves: row 2 (the 4s), row 0 (the 2s), then a 5 moved up into row 1.
  rig.Board({"44346", "87556", "22325"});
  // Swapping makes 44346 into 44436, 22325 into 22235, and brings the 5 of (4,0) up to complete
  // 555 in row 1. The vertical move comes last although row 1 lies above row 0, since row moves
  // are listed before column moves.
  ASSERT_TRUE(rig.logic->FindPossibleMoves(false));
  EXPECT_EQ(Moves(*rig.logic), (std::vector<Move>{{2, 2, 3, 2}, {2, 0, 3, 0}, {4, 1, 4, 0}}));
  ASSERT_TRUE(rig.logic->FindPossibleMoves(true));
  EXPECT_EQ(Moves(*rig.logic), (std::vector<Move>{{2, 2, 3, 2}}));
}

// On filled boards the list is complete and ordered: a pair of plain items
// is listed exactly when exchanging them makes a run.
TEST(JewelMoves, FilledBoardsListEveryMatchingSwapInOrder) {
  BoardRig rig;
  rig.Start(1);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Framework::SetSeed(seed);
    rig.logic->InitRound(rig.round);
    ASSERT_TRUE(rig.logic->ChooseRoundItems());
    // The assertion also guards moves.front() below, which needs a non-empty list.
    ASSERT_TRUE(rig.logic->FindPossibleMoves(false));
    const std::vector<Move> moves = Moves(*rig.logic);
    std::vector<Move> expected;
    // SwapGain puts the items back after measuring, so this scan leaves the board as the search
    // saw it. The column scan stops at row 1 because row 0 has nothing beneath it.
    for (int r = L::kRows - 1; r >= 0; --r)
      for (int c = 0; c + 1 < L::kColumns; ++c)
        if (rig.logic->SwapGain(c, r, c + 1, r) > 0) expected.emplace_back(c, r, c + 1, r);
    for (int r = L::kRows - 1; r >= 1; --r)
      for (int c = 0; c < L::kColumns; ++c)
        if (rig.logic->SwapGain(c, r, c, r - 1) > 0) expected.emplace_back(c, r, c, r - 1);
    EXPECT_EQ(moves, expected) << "seed " << seed;
    ASSERT_TRUE(rig.logic->FindPossibleMoves(true));
    EXPECT_EQ(Moves(*rig.logic), (std::vector<Move>{moves.front()})) << "seed " << seed;
  }
}

TEST(JewelMoves, PlainCellsInRunsAndSwapGain) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"2222", "2232"}, {"g...", "...."});
  // Row 1 is a run of four with gold at its left end, which leaves three plain cells to count.
  EXPECT_EQ(rig.logic->CountPlainCellsInRuns(1, 1), 3);
  EXPECT_EQ(rig.logic->CountPlainCellsInRuns(0, 1), 3) << "the anchor end is not counted";
  EXPECT_EQ(rig.logic->CountPlainCellsInRuns(3, 1), 3)
      << "the best pass: the one that leaves the gold cell as its anchor";
  EXPECT_EQ(rig.logic->CountPlainCellsInRuns(0, 0), 0) << "runs of two count nothing";
  // The swap makes row 0 "2223". The run of three gives 2, its anchor being left out, and the 3
  // moved to (3,0) adds 0.
  EXPECT_EQ(rig.logic->SwapGain(2, 0, 3, 0), 2 + 0);
  EXPECT_EQ(jeweltest::ItemsText(*rig.logic, 4, 2), (Board{"2222", "2232"})) << "exchanged back";
  EXPECT_EQ(rig.logic->CountPlainCellsInRuns(1, 0), 0);
}

TEST(JewelMoves, CellsOutsideTheGridAreNothing) {
  BoardRig rig;
  rig.Start(1);
  rig.Board({"2222"});  // (0, 11) read unchecked would alias the bottom row's run
  // Columns hold 11 rows, so an unchecked (0,11) would land on (1,0), in the middle of the 2s. The
  // other pairs step over the left, right and bottom edges.
  for (const auto& cell :
       {std::pair{-1, 0}, std::pair{13, 0}, std::pair{0, 11}, std::pair{0, -1}, std::pair{-5000, 9}}) {
    EXPECT_FALSE(rig.logic->WouldMatchAt(cell.first, cell.second));
    EXPECT_EQ(rig.logic->CountPlainCellsInRuns(cell.first, cell.second), 0);
    EXPECT_FALSE(rig.logic->CheckMatchesAt(cell.first, cell.second));
    EXPECT_EQ(rig.logic->GetItem(cell.first, cell.second), L::kNoCell);
  }
  EXPECT_EQ(rig.logic->SwapGain(12, 0, 13, 0), 0);
  EXPECT_EQ(rig.logic->TrySwap(0, 0, 0, -1), -2);
  EXPECT_EQ(rig.logic->ResolveSwap(0, 0, 99, 0), 0);
  EXPECT_TRUE(rig.listener.calls.empty());
}

}  // namespace
