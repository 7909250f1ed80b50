// Swaps, the runs through one cell, turning and reverting spaces, scoring.
#include <algorithm>

#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/rules/JewelLogicHost.h"
#include "match3/rules/JewelLogicListener.h"

// Adds the column and row distances, so only cells sharing a side pass: (2,3) to (2,4) gives 1,
// while a diagonal gives 2 and the same cell 0.
bool JewelGameLogic::IsAdjacent(int c1, int r1, int c2, int r2) {
  const int dc = c1 > c2 ? c1 - c2 : c2 - c1;
  const int dr = r1 > r2 ? r1 - r2 : r2 - r1;
  return dc + dr == 1;
}

// The counters are reset with the layers because they describe the same step; MarkThird relies on
// this to keep its count equal to the raised cells of _match3.
void JewelGameLogic::ClearMatchLayers() {
  ClearGrid(_match1, 0);
  ClearGrid(_match2, 0);
  ClearGrid(_match3, 0);
  _delicateCounter = _freeGoldCounted = _cellsAdded = _iceBroken = 0;
}

// The free-gold counter counts the cells whose third mark is raised since
// the layers were last cleared.
void JewelGameLogic::MarkThird(int column, int row) {
  if (_match3[column][row] != 1) ++_freeGoldCounted;
  _match3[column][row] = 1;
}

void JewelGameLogic::ClearChangedFlags() { ClearGrid(_changed, 0); }

// Returns the number of matched cells, or a negative code when the swap is refused and the items
// stay put. A result of 0 has two meanings: two items that made no run were put back, or an item
// moved into an empty cell without a run and stays there.
int JewelGameLogic::TrySwap(int c1, int r1, int c2, int r2) {
  if (!IsInBoard(c1, r1) || !IsInBoard(c2, r2)) return -2;
  _holdSpecialsLeft = _holdDelicateCaught = _holdMonkeyLeft = _holdMonkeyOrCrowShown = false;
  _swap[0] = c1;
  _swap[1] = r1;
  _swap[2] = c2;
  _swap[3] = r2;
  // Takes the first free record before the rules below are tested, so a swap they refuse is
  // recorded too; with no free record the swap goes unrecorded.
  for (auto& record : _recordedSwaps)
    if (record[0] == -1) {
      std::copy(std::begin(_swap), std::end(_swap), std::begin(record));
      break;
    }
  _swapStarted = 1;

  if (!IsAdjacent(c1, r1, c2, r2)) return -3;
  // Read before the exchange, because the trap and catcher rules judge where the items come from.
  const int i1 = _items[c1][r1], i2 = _items[c2][r2];
  const int s1 = _spaces[c1][r1], s2 = _spaces[c2][r2];
  if (i1 == 0 && i2 == 0) return -1;
  if (s1 < 0 || s2 < 0) return -2;
  // A trap takes only a monkey, and only while it is empty.
  if ((s1 == kTrap && !(i1 == 0 && i2 == kMonkey)) || (s2 == kTrap && !(i2 == 0 && i1 == kMonkey))) return -3;
  if (s1 == kGoalLock || s2 == kGoalLock) return -4;
  // A catcher takes only a delicate item moved down into it while it is empty.
  if (s1 == kCatcher && !(i1 == 0 && i2 == kDelicate && c1 == c2 && r2 == r1 + 1)) return -5;
  if (s2 == kCatcher && !(i2 == 0 && i1 == kDelicate && c1 == c2 && r1 == r2 + 1)) return -5;

  // The exchange comes first, as CheckMatchesAt measures runs from what each cell holds at that
  // moment.
  std::swap(_items[c1][r1], _items[c2][r2]);
  const int matched = ResolveSwap(c1, r1, c2, r2);
  if (matched == 0 && i1 != 0 && i2 != 0) {
    std::swap(_items[c1][r1], _items[c2][r2]);
    return 0;
  }
  ++_swapCount;
  // ResolveSwap may just have set this to 0, so a swap that matches free gold leaves it at 1.
  ++_swapsSinceFreeGold;
  if (_primary && _script && _swapCount == 5 && _script->IsTournamentMode()) _script->MarkTournamentPlayed();
  return matched;
}

// Clears the marks of the last step, checks both cells, then counts and scores what they marked.
// With _changed cleared, a space may change once more.
int JewelGameLogic::ResolveSwap(int c1, int r1, int c2, int r2) {
  if (!IsInBoard(c1, r1) || !IsInBoard(c2, r2)) return 0;
  ClearMatchLayers();
  ClearChangedFlags();
  _freeGoldColumn = _freeGoldRow = -1;
  _addTimeMatched = false;
  // Both results are stored before they are combined, so the second cell is checked even when the
  // first matched free gold. They tell of free gold only; ordinary runs show just in the mark
  // layers.
  const bool first = CheckMatchesAt(c1, r1);
  const bool second = CheckMatchesAt(c2, r2);
  if (first || second) {
    _freeGoldColumn = first ? c1 : c2;
    _freeGoldRow = first ? r1 : r2;
    Notify(&JewelLogicListener::OnSpecialResolved);
    if (!_filling) {
      _swapsSinceFreeGold = 0;
      if (!_silent) PlaySound(L"AU_FREE_GOLD_MATCHED");
    }
  }
  _chainValue = _waveCount = 0;
  int matched = 0, reverting = 0;
  // Counting marks instead of run lengths counts a shared cell once: two runs of 3 crossing in one
  // cell give 5.
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) {
      matched += _match1[c][r] == 1;
      reverting += _match2[c][r] == 1;
    }
  ScoreMatch(matched, reverting, true);
  if (_listener) {
    _listener->OnResetSpaceTotals(matched, _chainValue, _waveCount);
    if (_delicateCounter != 0) _listener->OnAddCounter(_delicateCounter);
    if (_cellsAdded != 0) _listener->OnAddSecondCounterClamped(_cellsAdded);
  }
  // Comes last, since FlagSpecialCell reads the swap's cells during the checks above.
  ForgetSwap();
  return matched;
}

// A kind found in no slot needs 3; slot 0 is not searched.
int JewelGameLogic::MinRunLength(int kind) const {
  if (kind == 0) return 3;
  for (int k = 1; k < kSlots; ++k)
    if (_slots[k].type == kind) return _slots[k].minNumInSequence;
  return 3;
}

// Climbs from the cell towards the anchor side while the kind continues without ice, then walks
// back through the connected cells of that kind, iced ones included. Ice stops the climb but not
// the walk, so the two anchor sides can differ: with equal ordinary items on 0 to 4, ice on 3 and
// a start at 1, the high pass anchors at 2 and measures 3, the low pass anchors at 0 and measures
// 5.
JewelGameLogic::RunPass JewelGameLogic::MeasureRun(int column, int row, int kind, bool vertical,
                                                   bool anchorHigh) const {
  const int dir = anchorHigh ? 1 : -1;
  const int limit = vertical ? _rows : _columns;
  auto colOf = [&](int i) { return vertical ? column : i; };
  auto rowOf = [&](int i) { return vertical ? i : row; };
  auto inRange = [&](int i) { return i >= 0 && i < limit; };
  auto catcher = [&](int i) { return _spaces[colOf(i)][rowOf(i)] == kCatcher; };

  RunPass pass;
  int a = vertical ? row : column;
  while (inRange(a + dir) && _items[colOf(a + dir)][rowOf(a + dir)] == kind && !IsIce(colOf(a + dir), rowOf(a + dir)))
    a += dir;
  pass.anchor = a;
  pass.length = 1;
  // Holds the cell counted last, so that a catcher at the anchor itself can also end the walk.
  int prev = a;
  for (int x = a - dir; inRange(x) && _items[colOf(x)][rowOf(x)] == kind; prev = x, x -= dir) {
    if (kind == kDelicate) {
      // A catcher ends a horizontal run on either side and can only be the
      // lowest cell of a vertical one.
      if (!vertical && (catcher(x) || catcher(prev))) break;
      if (vertical && anchorHigh && catcher(prev)) break;
      if (vertical && !anchorHigh && catcher(x)) break;
    }
    ++pass.length;
    // Keeps the length up to and including the first iced cell; later ice does not alter it. An
    // anchor, one open cell and then ice give 3.
    if (pass.iceLength == 0 && IsIce(colOf(x), rowOf(x))) pass.iceLength = pass.length;
    // The anchor is not looked at here, so a run of 3 plain spaces adds 2.
    if (_spaces[colOf(x)][rowOf(x)] == kPlain) ++pass.plainCells;
  }
  return pass;
}

// Without a swap the given cell is flagged. Within TrySwap the items are already exchanged, so
// `kind` in the second cell came from the first, and the cell it left is the one flagged.
void JewelGameLogic::FlagSpecialCell(int column, int row, int kind) {
  if (!_listener) return;
  if (_swap[0] == -1) {
    _listener->OnItemFlagged(column, row);
  } else if (IsInBoard(_swap[2], _swap[3]) && _items[_swap[2]][_swap[3]] == kind) {
    _listener->OnItemFlagged(_swap[0], _swap[1]);
  } else {
    _listener->OnItemFlagged(_swap[2], _swap[3]);
  }
}

// Handles one cell of a run that CheckMatchesAt found long enough; the origin is the cell being
// checked, not the one processed. Returns true for kFreeGold and kRationedGold alone.
bool JewelGameLogic::ProcessRunCell(int column, int row, int kind, int length, int originColumn, int originRow,
                                    bool allowGoalGoldMark) {
  _match1[column][row] = 1;
  // Crow and monkey runs leave here, so they neither turn spaces nor open locks. With the origin
  // on a trap the run goes on like an ordinary one.
  if ((kind == kCrow || kind == kMonkey) && _spaces[originColumn][originRow] != kTrap) {
    _match2[column][row] = 1;
    RevertSpace(column, row);
    return false;
  }
  bool freeGold = false;
  // Tested apart from the slot's own minimum: a run that a slot allows below 3 raises none of
  // these flags.
  if (length >= 3) {
    _flags.unswappable |= kind == kUnswappable;
    _flags.addSpace |= kind == kAddSpace;
    _flags.removeSpace |= kind == kRemoveSpace;
    _flags.exclusive |= kind == kExclusive;
  }
  switch (kind) {
    case kDelicate:
      (_spaces[column][row] == kCatcher ? _flags.caught : _flags.broken) = true;
      if (_listener) _listener->OnItemFlagged(originColumn, originRow);
      break;
    case kUnmatchable:
      if (_listener) _listener->OnItemFlagged(originColumn, originRow);
      _flags.unmatchable |= length >= 6;
      break;
    case kAddTime:
      // _flags is emptied at each check, but _addTimeMatched is reset in ResolveSwap, so it
      // survives the check of the second cell.
      _addTimeMatched = _flags.addTime = true;
      if (_script) _script->PauseRoundTimer();
      break;
    case kFreeGold:
    case kRationedGold:
      MarkThird(column, row);
      if (_listener) _listener->OnItemFlagged(originColumn, originRow);
      freeGold = true;
      break;
    case kGoalGold:
      // Only the horizontal high pass of CheckMatchesAt allows this mark.
      if (allowGoalGoldMark) MarkThird(column, row);
      break;
    default:
      break;
  }
  // Iced cells stay marked as matched but are not turned here. A kExclusive run is exempt from
  // holding, so it can turn a pending space gold.
  if (!IsIce(column, row)) TurnSpace(column, row, false, _round && _round->hasKind27 && kind != kExclusive);
  OpenLocksBeside(column, row);
  return freeGold;
}

int JewelGameLogic::QuestGoal() const {
  if (!_level) return 0;
  switch (GetQuestType()) {
    case 2: return _level->goldQuestGoal;
    case 3: return _level->hiddenQuestGoal;  // the level's region-wide quest
    default: return _level->silverQuestGoal;
  }
}

void JewelGameLogic::OpenLocksBeside(int column, int row) {
  // The quest goal doubles as a switch: runs open locks only when it equals kGoalLocksOpenByRuns.
  if (_filling || QuestGoal() != JewelLevelRecord::kGoalLocksOpenByRuns) return;
  static const int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& n : kNeighbours) {
    const int c = column + n[0], r = row + n[1];
    // The changed mark keeps a lock from being opened twice in one step.
    if (!IsInBoard(c, r) || _spaces[c][r] != kGoalLock || _changed[c][r]) continue;
    // Set before the listener is told: one that animates leaves the space locked for now, and
    // another cell of the run beside it would report it again.
    _changed[c][r] = 1;
    if (_listener && _listener->AnimatesGoalLocks())
      _listener->OnSpaceMarked(c, r);
    else
      UnlockGoalLockAt(c, r);
  }
}

bool JewelGameLogic::CheckMatchesAt(int column, int row) {
  if (!IsInBoard(column, row)) return false;
  const int kind = _items[column][row];
  bool freeGold = false;
  // Emptied for each checked cell, so the events below are sent once per check however many cells
  // raised them.
  _flags = MatchFlags{};
  if (kind > 0) {
    const int minimum = MinRunLength(kind);
    for (const bool vertical : {false, true}) {
      auto cell = [&](int i, int& c, int& r) {
        c = vertical ? column : i;
        r = vertical ? i : row;
      };
      int c = 0, r = 0;
      // Where the high and low passes find the same cells, the second adds nothing to the counts:
      // MarkThird counts a cell once and _changed keeps a space from turning twice.
      const RunPass high = MeasureRun(column, row, kind, vertical, true);
      if (high.length >= minimum)
        for (int i = high.anchor - high.length + 1; i <= high.anchor; ++i) {
          cell(i, c, r);
          freeGold |= ProcessRunCell(c, r, kind, high.length, column, row, !vertical);
        }
      const RunPass low = MeasureRun(column, row, kind, vertical, false);
      if (low.length >= minimum)
        for (int i = low.anchor + low.length - 1; i >= low.anchor; --i) {
          cell(i, c, r);
          freeGold |= ProcessRunCell(c, r, kind, low.length, column, row, false);
        }
      // Bridged over ice: the two ice lengths together make the run.
      const int bridge = high.iceLength + low.iceLength - 1;
      if (bridge >= minimum)
        for (int i = std::min(low.anchor + bridge, high.anchor); i >= low.anchor; --i) {
          cell(i, c, r);
          _match1[c][r] = 1;
          if (!IsIce(c, r)) TurnSpace(c, r, false, false);
        }
    }
    if (_listener) {
      if (_flags.unswappable) _listener->OnUnswappableFalls();
      if (_flags.addSpace) _listener->OnAddDynamicMatched();
      if (_flags.removeSpace) _listener->OnRemoveDynamicMatched();
      if (_flags.addTime) _listener->OnAddTimeMatched();
      if (_flags.exclusive) _listener->OnExclusiveMatched();
      if (_flags.unmatchable) _listener->OnUnmatchableMatched();
      // Caught outranks broken: a vertical run of 3 whose lowest cell is a catcher raises both
      // flags and is reported as 1.
      if (_flags.caught || _flags.broken) _listener->OnDelicateBreaks(_flags.caught ? 1 : 0);
    }
  }
  // A warming item acts on iced neighbours even without a run. One such neighbour makes 2 marked
  // cells, enough for the swap to stand but below the 3 ScoreMatch asks for; two neighbours make
  // 3.
  if (kind == kWarming) {
    static const int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // left, right, below, above
    bool broke = false;
    for (const auto& n : kNeighbours) {
      const int c = column + n[0], r = row + n[1];
      if (!IsIce(c, r)) continue;
      _match1[c][r] = 1;
      TurnSpace(c, r, true, false);
      ++_iceBroken;
      broke = true;
    }
    if (broke) {
      _match1[column][row] = 1;
      TurnSpace(column, row, false, false);
      FlagSpecialCell(column, row, kWarming);
    }
  }
  return freeGold;
}

// Advances a space by one stage and marks it changed, which blocks a second stage in the same
// step. In goal 2 a plain space thus needs two steps to become gold, paying silver points first
// and gold points later.
void JewelGameLogic::TurnSpace(int column, int row, bool iceBreak, bool hold) {
  if (_filling || !_round || _round->goal == 0 || !IsInBoard(column, row)) return;
  int& space = _spaces[column][row];
  if (space == kNoCell || _changed[column][row]) return;
  const int item = _items[column][row];
  const int v = space;
  if (v >= kBuried2 && v <= kBuriedBroken) {
    space = v + 1;
    _changed[column][row] = 1;
    if (_listener) _listener->OnBuriedLayerCleared(column, row, item, 0, space + 1);
    return;
  }
  if (v == kThickIce || v == kThinIce) {
    // The value never passes kThinIce. A space already there stays unmarked, yet the listener is
    // still told.
    space = iceBreak ? kThinIce : std::min(v + 1, kThinIce);
    if (space != v) _changed[column][row] = 1;
    if (_listener) _listener->OnIceCracked(column, row, item, 0, iceBreak);
    return;
  }
  const int goal = _round->goal;
  int points = 0;
  if (goal == 2 && v == kPlain) {
    space = kSilver;
    _changed[column][row] = 1;
    points = GetSilverPoints();
    AddScore(points);
    if (_listener) _listener->OnSpaceTurnedSilver(column, row, item, points);
    return;
  }
  // Goal 1 turns plain spaces, goal 2 silver ones; a pending space turns
  // gold on a match without hold (in goal 2 as in goal 1, so such a round
  // can still finish).
  const bool turnable =
      (goal == 1 && v == kPlain) || (goal == 2 && v == kSilver) || ((goal == 1 || goal == 2) && v == kPending && !hold);
  if (!turnable) return;
  // A pending space pays nothing yet; its points come with the later match without hold that turns
  // it gold.
  if (hold && v != kPending) {
    space = kPending;
  } else {
    space = kGold;
    points = GetGoldPoints();
    AddScore(points);
  }
  _changed[column][row] = 1;
  if (_listener) _listener->OnSpaceTurned(column, row, item, points, hold);
}

void JewelGameLogic::RevertSpace(int column, int row) {
  if (_filling || !_swapStarted || !IsInBoard(column, row) || _changed[column][row]) return;
  int& space = _spaces[column][row];
  if (space == kTrap) return;
  _changed[column][row] = 1;
  const int former = space;
  // The deduction falls on a space of any value but a trap; silver and gold also give back what
  // they earned.
  int points = -GetCurseBonusDeduction();
  if (former == kSilver) {
    space = kPlain;
    points -= GetSilverPoints();
  } else if (former == kGold) {
    space = kPlain;
    // In goal 2 the space was paid as silver before it became gold, so both amounts are taken
    // back.
    points -= GetGoldPoints() + (_round && _round->goal == 2 ? GetSilverPoints() : 0);
  }
  if (points != 0) AddScore(points);
  if (_listener)
    _listener->OnSpaceValueChanged(column, row, _items[column][row], points,
                                   (former == kSilver || former == kGold ? former : 0) + 1);
}

void JewelGameLogic::ScoreMatch(int matched, int reverting, bool swap) {
  if (_filling || matched < 3) return;
  if (matched > reverting) ++_waveCount;
  // The chain value is what each cell earns. From 0 and below the cap, a run of 3 gives 1 a cell,
  // a run of 4 gives 2, so 8 in all. It adds up over calls until reset: another 3 then raises it
  // to 3. In a swap with 3 crows and 3 other cells it grows by 6 - 3 = 3, and the crows earn 0.
  _chainValue += swap && reverting > 0 ? matched - reverting : matched - 2;
  _chainValue = std::min(_chainValue, GetMaxMultiple());
  const int curseBonus = _config ? _config->curseBonus : 0;
  int indirectKind = 0;
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c) {
      // A space below 0 earns nothing, although its mark may have been counted in `matched`.
      if (_match1[c][r] != 1 || _spaces[c][r] < 0) continue;
      const bool reverts = _match2[c][r] == 1;
      const int value = reverts ? (swap ? 0 : curseBonus + _chainValue) : _chainValue;
      AddScore(value);
      if (_listener) _listener->OnAddSpacePoints(c, r, value);
      if (reverts && !swap && indirectKind == 0) indirectKind = _items[c][r];
    }
  if (_listener) {
    _listener->OnScoreChanged(_score, _roundScore);
    if (indirectKind != 0) _listener->OnMatchedIndirectly(indirectKind);
  }
}

void JewelGameLogic::FlagCellMatched(int column, int row) {
  if (!IsInBoard(column, row)) return;
  _match1[column][row] = 1;
  TurnSpace(column, row, false, false);
  // Zeroed so that the next ScoreMatch starts a fresh chain.
  _chainValue = _waveCount = 0;
}

void JewelGameLogic::MatchCellAndScore(int column, int row) {
  if (!IsInBoard(column, row)) return;
  ClearMatchLayers();
  ClearChangedFlags();
  FlagCellMatched(column, row);
  // Passing 3 for the single marked cell meets the minimum and makes the chain value 3 - 2 = 1, if
  // the cap allows it.
  ScoreMatch(3, 0, false);
}

void JewelGameLogic::AwardGoldSpacePoints(int column, int row) {
  if (!IsInBoard(column, row)) return;
  const int points = GetGoldPoints();
  AddScore(points);
  if (_listener) {
    _listener->OnAddSpacePoints(column, row, points);
    _listener->OnScoreChanged(_score, _roundScore);
  }
}

// Does not test that the space is a goal lock, so the caller must name one. The changed mark keeps
// TurnSpace off the new plain space until the flags are cleared.
void JewelGameLogic::UnlockGoalLockAt(int column, int row) {
  if (!IsInBoard(column, row)) return;
  _spaces[column][row] = kPlain;
  _changed[column][row] = 1;
  if (_listener) _listener->OnSpaceRefreshed(column, row);
}
