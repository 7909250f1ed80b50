/*
 * Picks a move from the parallel lists that FindPossibleMoves fills, reading the board without
 * changing it. GoldOrEmptyMove asks WouldLineUp about both directions of each move, and only when
 * the whole list fails does it look for a move with an empty cell.
 */
#include "match3/rules/JewelMoveRanking.h"

#include <algorithm>

#include "match3/rules/JewelGameLogic.h"

namespace jewelranking {

bool WouldLineUp(const JewelGameLogic& board, int kind, int column, int row, int fromColumn, int fromRow) {
  auto is = [&](int c, int r) { return board.GetItem(c, r) == kind; };
  // The arriving item can be the right end, the left end or the middle of three. The board still
  // shows it in its old cell, so a pair containing that column is skipped.
  const int h[3][2] = {{column - 2, column - 1}, {column + 1, column + 2}, {column - 1, column + 1}};
  for (const auto& p : h)
    if (p[0] != fromColumn && p[1] != fromColumn && is(p[0], row) && is(p[1], row)) return true;
  const int v[3][2] = {{row - 2, row - 1}, {row + 1, row + 2}, {row - 1, row + 1}};
  for (const auto& p : v)
    if (p[0] != fromRow && p[1] != fromRow && is(column, p[0]) && is(column, p[1])) return true;
  return false;
}

int GoldOrEmptyMove(const JewelGameLogic& board, const std::vector<FrPoint>& first,
                    const std::vector<FrPoint>& second, int kind) {
  // The shorter list sets the limit, so an index is valid in both.
  const size_t n = std::min(first.size(), second.size());
  for (size_t i = 0; i < n; ++i) {
    const FrPoint a = first[i], b = second[i];
    if ((board.GetItem(a.x, a.y) == kind && WouldLineUp(board, kind, b.x, b.y, a.x, a.y)) ||
        (board.GetItem(b.x, b.y) == kind && WouldLineUp(board, kind, a.x, a.y, b.x, b.y)))
      return static_cast<int>(i);
  }
  for (size_t i = 0; i < n; ++i) {
    const FrPoint a = first[i], b = second[i];
    if (board.GetItem(a.x, a.y) == 0 || board.GetItem(b.x, b.y) == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace jewelranking
