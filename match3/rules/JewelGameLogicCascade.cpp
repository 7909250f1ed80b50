// Cascade waves with the bottom-of-column effects, removal of matched items,
// gravity and refill, and the filling of a round's first board.
#include "match3/rules/JewelGameLogic.h"
#include "match3/rules/JewelLogicListener.h"

int JewelGameLogic::ResolveMatches() {
  ClearMatchLayers();
  ClearChangedFlags();
  _freeGoldColumn = _freeGoldRow = -1;
  _addTimeMatched = false;
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c)
      if (_moved[c][r] == 1 && CheckMatchesAt(c, r)) {
        Notify(&JewelLogicListener::OnSpecialResolved);
        if (!_filling) _swapsSinceFreeGold = 0;
      }
  if (!_filling)
    for (int r = 0; r < _rows; ++r)
      for (int c = 0; c < _columns; ++c)
        if (_items[c][r] != kNoCell && (r == 0 || _items[c][r - 1] == kNoCell)) BottomEffects(c, r);
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) {
      if (_items[c][r] == kAddingCell) _items[c][r] = 0;
      if (_items[c][r] == kRemovingCell) _items[c][r] = kNoCell;
    }
  int matched = 0, reverting = 0, leaving = 0, monkeys = 0;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) {
      matched += _match1[c][r] == 1;
      leaving += _match1[c][r] == 2;
      reverting += _match2[c][r] == 1;
      monkeys += _match2[c][r] == 2;
    }
  ScoreMatch(matched, reverting, false);
  if (_listener) {
    if (monkeys > 0) _listener->OnAddCounterClamped(monkeys);
    if (_delicateCounter != 0) _listener->OnAddCounter(_delicateCounter);
    if (_cellsAdded != 0) _listener->OnAddSecondCounterClamped(_cellsAdded);
  }
  ForgetSwap();
  return matched + leaving + monkeys;
}

int JewelGameLogic::CountResolvedFirstLayer() const {
  int n = 0;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) n += _match1[c][r] == 2;
  return n;
}

int JewelGameLogic::CountResolvedSecondLayer() const {
  int n = 0;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) n += _match2[c][r] == 2;
  return n;
}

// An item at the bottom of its column (row 0, or a missing cell below).
void JewelGameLogic::BottomEffects(int column, int row) {
  const int item = _items[column][row];
  const int space = _spaces[column][row];
  if (item == kMonkey && _match1[column][row] == 0 && _match2[column][row] == 0 && space != kTrap &&
      space != kGoalLock) {
    _match2[column][row] = 2;
    _match1[column][row] = 1;  // it leaves and is removed
    return;
  }
  switch (item) {
    case kGoalGold:
    case kFreeGold:
    case kRationedGold:
    case kWarming:
    case kAddSpace:
    case kDelicate:
    case kUnswappable:
    case kUnmatchable:
    case kRemoveSpace:
      break;
    default:
      return;
  }
  if (_match1[column][row] != 0) return;
  if (item == kAddSpace) {
    if (row > 0 && _items[column][row - 1] == kNoCell && CountSpacesLeft() > 0) {
      if (!_silent) PlaySound(L"AU_ADD_DYNAMIC_ITEM_USED");
      _items[column][row - 1] = kAddingCell;
      _spaces[column][row - 1] = kPlain;
      ++_cellsAdded;
      _boardChanged = true;
      FlagSpecialCell(column, row, kAddSpace);
    } else {
      Notify(&JewelLogicListener::OnAddDynamicSpent);
    }
  } else if (item == kRemoveSpace) {
    if (!_silent) PlaySound(L"AU_REMOVE_DYNAMIC_ITEM_USED");
    _items[column][row] = kRemovingCell;
    _spaces[column][row] = kNoCell;
    _boardChanged = true;
    FlagSpecialCell(column, row, kRemoveSpace);
  } else if (item == kDelicate) {
    if (space == kCatcher) return;  // caught: it stays where it is
    --_delicateCounter;
  }
  _match1[column][row] = 2;  // leaves the board; the owner makes it 1 after its effect
}

void JewelGameLogic::PromoteLeavingItems() {
  for (auto& column : _match1)
    for (int& m : column)
      if (m == 2) m = 1;
}

void JewelGameLogic::RemoveMatchedItems() {
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r)
      if (_items[c][r] != kNoCell && _match1[c][r] == 1 && (_filling || _spaces[c][r] >= 0)) _items[c][r] = 0;
  if (_filling) return;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) {
      if (_spaces[c][r] == kBuriedBroken) _spaces[c][r] = kBuriedFreed;
      if (_spaces[c][r] == kThinIce) _spaces[c][r] = kIceMelted;
    }
}

bool JewelGameLogic::ClearTransitionalSpaces() {
  bool any = false;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r)
      if (_spaces[c][r] == kBuriedFreed || _spaces[c][r] == kIceMelted) {
        _spaces[c][r] = kPlain;
        any = true;
      }
  return any;
}

int JewelGameLogic::TopExistingRow(int column) const {
  for (int r = _rows - 1; r >= 0; --r)
    if (_items[column][r] != kNoCell) return r;
  return -1;
}

// Pulls an item down into the empty cell (column, row).  In play only the
// cell directly above gives, when it is free to move; while filling the
// nearest cell above that is not a trap, catcher or goal lock gives, across
// missing cells.  An empty catcher takes only a delicate item.
bool JewelGameLogic::PullDown(int column, int row) {
  if (_spaces[column][row] == kTrap || _spaces[column][row] == kGoalLock) return false;
  int giver = -1;
  if (_filling) {
    for (int y = row + 1; y < _rows; ++y) {
      if (_items[column][y] == kNoCell || IsTrapCatcherOrLock(column, y)) continue;
      giver = y;
      break;
    }
  } else if (row + 1 < _rows) {
    const int s = _spaces[column][row + 1];
    const bool free = (s >= 0 && s != kTrap && s != kCatcher && s != kGoalLock) || s == kBuriedFreed || s == kIceMelted;
    if (free) giver = row + 1;
  }
  if (giver < 0 || _items[column][giver] <= 0) return false;
  if (_spaces[column][row] == kCatcher && _items[column][giver] != kDelicate) return false;
  _items[column][row] = _items[column][giver];
  _items[column][giver] = 0;
  _moved[column][row] = 1;
  return true;
}

void JewelGameLogic::CollapseAndRefill() {
  ClearGrid(_moved, 0);
  _swapStarted = 0;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool moved = false;
    for (int r = 0; r + 1 < _rows; ++r)
      for (int c = 0; c < _columns; ++c)
        if (_items[c][r] == 0 && _spaces[c][r] != kTrap && _spaces[c][r] != kGoalLock) moved |= PullDown(c, r);
    if (!moved) break;
  }
  int top[kColumns];
  for (int c = 0; c < _columns; ++c) top[c] = TopExistingRow(c);
  // A catcher on top of its column that threw its draw away is not asked
  // again in this refill: the cells after it in its row, which wait one pass
  // for it, must still get their turn in the next pass.
  bool catcherDiscarded[kColumns] = {};
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool changed = false;
    for (int r = 0; r < _rows; ++r) {
      for (int c = 0; c < _columns; ++c) {
        const int space = _spaces[c][r];
        if (_items[c][r] != 0 || space == kGoalLock || (!_filling && space == kTrap)) continue;
        if (r != top[c]) {
          changed |= PullDown(c, r);
          continue;
        }
        if (catcherDiscarded[c]) continue;
        const int kind = NextItemForColumn(c, _filling);
        if (kind == 0) continue;
        if (space == kCatcher && kind != kDelicate) {
          // Discarded; the rest of this row waits for the next pass.
          catcherDiscarded[c] = true;
          changed = true;
          break;
        }
        if (space == kTrap) {
          // Only while filling: a trap hands its new item to the empty cell below.
          if (r > 0 && _items[c][r - 1] == 0 && _spaces[c][r - 1] != kTrap && _spaces[c][r - 1] != kGoalLock) {
            _items[c][r - 1] = kind;
            _moved[c][r - 1] = 1;
            changed = true;
          }
          continue;
        }
        _items[c][r] = kind;
        _moved[c][r] = 1;
        changed = true;
      }
    }
    if (!changed) break;
  }
}

bool JewelGameLogic::FillBoardWithoutMatches() {
  if (_columns == 0) return false;
  _filling = true;
  for (int attempt = 0; attempt < kMaxFillRestarts; ++attempt) {
    CollapseAndRefill();
    ClearGrid(_moved, 1);
    bool settled = true;
    for (int waves = 0; ResolveMatches() > 0; ++waves) {
      if (waves >= kMaxFillWaves) {
        settled = false;
        break;
      }
      RemoveMatchedItems();
      CollapseAndRefill();
    }
    if (settled && FindPossibleMoves(true)) {
      if (_listener) _listener->OnBoardRebuilt(_items);
      _filling = false;
      return true;
    }
    for (auto& column : _items)
      for (int& item : column)
        if (item != kNoCell) item = 0;
  }
  _filling = false;
  DebugVar2(-1, L"No board with a move after %d fills - the round cannot start", kMaxFillRestarts);
  return false;
}
