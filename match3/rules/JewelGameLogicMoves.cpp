// The move search and the run measures it shares with the opponents.
#include <algorithm>

#include "match3/rules/JewelGameLogic.h"

// Applies the tests of CheckMatchesAt without marking or turning anything, so the two must stay in
// step; otherwise the search would offer moves that TrySwap puts back. The item must already lie
// in the cell.
bool JewelGameLogic::WouldMatchAt(int column, int row) const {
  if (!IsInBoard(column, row)) return false;
  const int kind = _items[column][row];
  if (kind <= 0) return false;
  const int minimum = MinRunLength(kind);
  for (const bool vertical : {false, true}) {
    const RunPass high = MeasureRun(column, row, kind, vertical, true);
    if (high.length >= minimum) return true;
    const RunPass low = MeasureRun(column, row, kind, vertical, false);
    if (low.length >= minimum || high.iceLength + low.iceLength - 1 >= minimum) return true;
  }
  return kind == kWarming && HasIceNeighbour(column, row);
}

// Takes the best of the four passes, not their sum: 2 plain cells across and 3 down give 3.
// MeasureRun leaves out the anchor, so the figure ranks moves rather than counting the spaces that
// would turn.
int JewelGameLogic::CountPlainCellsInRuns(int column, int row) const {
  if (!IsInBoard(column, row)) return 0;
  const int kind = _items[column][row];
  if (kind <= 0) return 0;
  const int minimum = MinRunLength(kind);
  int best = 0;
  for (const bool vertical : {false, true})
    for (const bool anchorHigh : {true, false}) {
      const RunPass pass = MeasureRun(column, row, kind, vertical, anchorHigh);
      if (pass.length >= minimum) best = std::max(best, pass.plainCells);
    }
  // Breaking ice is still worth something when no run covers a plain space.
  if (best == 0 && kind == kWarming && HasIceNeighbour(column, row)) return 1;
  return best;
}

// Exchanges the items, measures both cells and exchanges them back, so the board ends as it was.
// Only the bounds are tested; whether the swap is allowed is left to the caller.
int JewelGameLogic::SwapGain(int c1, int r1, int c2, int r2) {
  if (!IsInBoard(c1, r1) || !IsInBoard(c2, r2)) return 0;
  std::swap(_items[c1][r1], _items[c2][r2]);
  const int gain = CountPlainCellsInRuns(c1, r1) + CountPlainCellsInRuns(c2, r2);
  std::swap(_items[c1][r1], _items[c2][r2]);
  return gain;
}

// Whether exchanging the two items would make a run at either cell (the
// board is left as it was).  `requireBoth`: both cells must hold items, else
// only the first.
bool JewelGameLogic::TryMove(int c1, int r1, int c2, int r2, bool requireBoth) {
  // No bounds are tested here; the loops of FindPossibleMoves keep both cells on the board.
  const int i1 = _items[c1][r1], i2 = _items[c2][r2];
  if (i1 == kNoCell || i2 == kNoCell || i1 == kUnswappable || i2 == kUnswappable) return false;
  if (IsTrapCatcherOrLock(c1, r1) || IsTrapCatcherOrLock(c2, r2)) return false;
  if (_spaces[c1][r1] < 0 || _spaces[c2][r2] < 0) return false;
  // The vertical search passes false with the lower cell second, so an item may drop into an empty
  // cell but not climb into one.
  if (i1 <= 0 || (requireBoth && i2 <= 0) || i2 < 0) return false;
  std::swap(_items[c1][r1], _items[c2][r2]);
  const bool match = WouldMatchAt(c1, r1) || WouldMatchAt(c2, r2);
  std::swap(_items[c1][r1], _items[c2][r2]);
  return match;
}

// Both lists grow together, so one index names both cells of a move. The result tells the search
// whether to stop.
bool JewelGameLogic::RecordMove(int c1, int r1, int c2, int r2, bool stopAtFirst) {
  _firstCells.emplace_back(c1, r1);
  _secondCells.emplace_back(c2, r2);
  return stopAtFirst;
}

bool JewelGameLogic::FindPossibleMoves(bool stopAtFirst) {
  _firstCells.clear();
  _secondCells.clear();
  // The cell an item leaves obeys the swap rules (TrySwap): it must be a
  // playable space, neither buried nor iced, nor a trap, catcher or goal lock.
  auto leavable = [&](int c, int r) { return _spaces[c][r] >= 0 && !IsTrapCatcherOrLock(c, r); };
  auto emptyTrap = [&](int c, int r) { return _spaces[c][r] == kTrap && _items[c][r] == 0; };
  auto freeMonkey = [&](int c, int r) { return _items[c][r] == kMonkey && leavable(c, r); };
  // Pairing each cell with its right neighbour here, and with the one below in the next loop,
  // visits every adjacent pair once. Horizontal moves are listed first, from the top row down, and
  // GoldOrEmptyMove picks by that order.
  for (int r = _rows - 1; r >= 0; --r)
    for (int c = 0; c + 1 < _columns; ++c) {
      // TryMove refuses traps and catchers, so moves into them are tested separately; they count
      // without making a run.
      if (TryMove(c, r, c + 1, r, true)) {
        if (RecordMove(c, r, c + 1, r, stopAtFirst)) return true;
      } else if (freeMonkey(c, r) && emptyTrap(c + 1, r)) {
        if (RecordMove(c, r, c + 1, r, stopAtFirst)) return true;
      } else if (freeMonkey(c + 1, r) && emptyTrap(c, r)) {
        if (RecordMove(c + 1, r, c, r, stopAtFirst)) return true;
      }
    }
  for (int r = _rows - 1; r >= 1; --r)
    for (int c = 0; c < _columns; ++c) {
      if (TryMove(c, r, c, r - 1, false)) {
        if (RecordMove(c, r, c, r - 1, stopAtFirst)) return true;
      } else if (freeMonkey(c, r) && emptyTrap(c, r - 1)) {
        if (RecordMove(c, r, c, r - 1, stopAtFirst)) return true;
      } else if (freeMonkey(c, r - 1) && emptyTrap(c, r)) {
        // The monkey's cell is recorded first, even when it climbs into the trap.
        if (RecordMove(c, r - 1, c, r, stopAtFirst)) return true;
      } else if (_items[c][r] == kDelicate && leavable(c, r) && _spaces[c][r - 1] == kCatcher &&
                 _items[c][r - 1] == 0) {
        if (RecordMove(c, r, c, r - 1, stopAtFirst)) return true;
      }
    }
  return !_firstCells.empty();
}
