// The board model's state, construction, round set-up and counting queries.
#include "match3/rules/JewelGameLogic.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "framework/core/Application.h"
#include "framework/core/Framework.h"
#include "framework/core/Sound.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelLogicHost.h"
#include "match3/rules/JewelLogicListener.h"

JewelGameLogic::JewelGameLogic(Application* app, JewelLogicHost* script, JewelConfigFile* config, bool primary)
    : Debug(L"JewelGameLogic"), _app(app), _script(script), _config(config), _primary(primary) {
  // The random generator is shared, so only the primary model seeds it; a secondary model built
  // later leaves the running sequence alone. The tick count makes the sequence differ between runs
  // with the same application seed.
  if (primary) {
    const unsigned seed = _app ? _app->GetSeed() : 0u;
    Framework::SetSeed(seed + SDL_GetTicks());
  }
  ResetScores();
}

JewelGameLogic::~JewelGameLogic() = default;

void JewelGameLogic::PlaySound(const wchar_t* name) { Sound::Play(name, nullptr, -1, 1); }

void JewelGameLogic::ClearGrid(Grid& grid, int value) {
  for (auto& column : grid)
    for (int& v : column) v = value;
}

// Cell coordinates start at 0, so -1 in every slot means that no swap is remembered.
void JewelGameLogic::ForgetSwap() { std::fill(std::begin(_swap), std::end(_swap), -1); }

void JewelGameLogic::Notify(void (JewelLogicListener::*call)()) {
  if (_listener) (_listener->*call)();
}

// ---- round set-up -----------------------------------------------------------

const RoundRecord* JewelGameLogic::SetLevelAndRound(int level, int round) {
  if (!_config) return nullptr;
  const JewelLevelRecord* record = _config->GetLevel(level);
  if (!record) return nullptr;
  // The numbers are stored only once the level is known, so a failed lookup keeps the previous
  // level. They are stored before the round lookup, and GetQuestType depends on them.
  _levelNumber = level;
  _roundNumber = round;
  return record->GetRound(round);
}

namespace {

// Character c of a row string; rows the description lacks and characters
// past a short row read as '0'.
wchar_t RowChar(const std::vector<std::wstring>& rows, int row, int column) {
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return L'0';
  const std::wstring& s = rows[static_cast<size_t>(row)];
  return static_cast<size_t>(column) < s.size() ? s[static_cast<size_t>(column)] : L'0';
}

// A layer code '1'..'6' applies in quest type q when its quest (d, or d - 3
// for '4'..'6') is q or 3 (every quest).
bool LayerApplies(wchar_t ch, int quest) {
  if (ch < L'1' || ch > L'6') return false;
  // For quest type 2, '2' and '5' both reduce to 2 and apply, '3' and '6' reduce to 3 and apply,
  // and '1' and '4' do not.
  int d = ch - L'0';
  if (d > 3) d -= 3;
  return d == quest || d == 3;
}

}  // namespace

bool JewelGameLogic::InitRound(const RoundRecord* round) {
  _round = round;
  _stepCounter = 0;
  _level = round && _config ? _config->GetLevel(round->levelNumber) : nullptr;
  // On this failure the grids, the scores and the move lists keep their former contents; only the
  // round, the level and the step counter have changed.
  if (!round || !_level) {
    DebugVar2(-1, L"No round record for level %d round %d - the board is not set up", _levelNumber, _roundNumber);
    return false;
  }
  _swapCount = 0;
  _firstCells.clear();
  _secondCells.clear();
  _roundScore = 0;
  _columns = kColumns;
  _rows = kRows;
  for (Grid* g : {&_items, &_spaces, &_changed, &_match1, &_match2, &_match3, &_moved}) ClearGrid(*g, 0);
  _streams.assign(kDraws, 0);
  std::fill(std::begin(_streamPos), std::end(_streamPos), 0);

  // The quest type depends on _levelNumber, which comes from SetLevelAndRound and not from the
  // record given here, so that call has to come first.
  const int quest = GetQuestType();
  _boardId = quest == 2 ? round->goldQuestBoardId : round->boardId;

  const std::vector<std::wstring>* main = &round->rows;
  // The gold quest uses its own rows only if at least one differs from the empty row; otherwise it
  // reads the common rows, with the codes of quest 2.
  if (quest == 2 && std::any_of(round->goldQuestRows.begin(), round->goldQuestRows.end(),
                                [](const std::wstring& s) { return s != RoundRecord::EmptyRow(); }))
    main = &round->goldQuestRows;

  _hasTwoLayerBuried = false;
  _firstTwoLayerBuried = FrPoint(-1, -1);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      int& item = _items[c][r];
      int& space = _spaces[c][r];
      // Each position starts as no cell, and only the main rows below can make it one. The other
      // layers test for that, so a layer code over a hole has no effect.
      item = space = kNoCell;
      const wchar_t m = RowChar(*main, r, c);
      // In quest 1 the codes '1' and '3' give a plain cell and '4' and '6' a goal lock; in quest 2
      // these are '2' and '3', and '5' and '6'. A '1' in quest 2 therefore leaves a hole.
      if ((quest == 1 && m == L'1') || (quest == 2 && m == L'2') || m == L'3') {
        item = 0;
        space = kPlain;
      } else if ((quest == 1 && m == L'4') || (quest == 2 && m == L'5') || m == L'6') {
        item = 0;
        space = kGoalLock;
      }
      const wchar_t b = RowChar(round->bRows, r, c);
      if (item != kNoCell && LayerApplies(b, quest)) {
        // Both '2' and '5' apply in quest 2, but '2' buries the cell under one layer and '5' under
        // two.
        space = b <= L'3' ? kBuried1 : kBuried2;
        if (space == kBuried2 && !_hasTwoLayerBuried) {
          _hasTwoLayerBuried = true;
          // Row 0 is scanned first and each row from column 0, so this is the first such cell in
          // that order.
          _firstTwoLayerBuried = FrPoint(c, r);
        }
      }
      if (item != kNoCell && LayerApplies(RowChar(round->dRows, r, c), quest)) space = kCatcher;
      // The order of the layers settles conflicts: a trap replaces a catcher, which replaces a
      // buried space, which replaces a plain cell or a goal lock.
      if (item != kNoCell && LayerApplies(RowChar(round->tRows, r, c), quest)) space = kTrap;
      // The "i" rows are read by the description and have no effect here.
    }
  }

  ForgetSwap();
  for (auto& s : _recordedSwaps) std::fill(std::begin(s), std::end(s), -1);
  _swapsSinceFreeGold = 0;
  _freeGoldThreshold = 3;
  _freeGoldColumn = _freeGoldRow = -1;
  _delicateCounter = _freeGoldCounted = _cellsAdded = _iceBroken = 0;
  _addTimeMatched = false;
  _holdSpecialsLeft = _holdDelicateCaught = _holdMonkeyLeft = _holdMonkeyOrCrowShown = false;
  _boardChanged = false;
  _bonusMode = false;
  _filling = false;
  _chainValue = _waveCount = 0;
  return true;
}

void JewelGameLogic::CopyBoardFrom(const JewelGameLogic& other) {
  // Only the state of the board is copied: grids, size, slots and streams. The scores, the round
  // and level records and the quest type stay this model's own, so a copy can be played on without
  // touching the other's score.
  if (&other == this) return;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      _items[c][r] = other._items[c][r];
      _spaces[c][r] = other._spaces[c][r];
      _changed[c][r] = other._changed[c][r];
      _match1[c][r] = other._match1[c][r];
      _match2[c][r] = other._match2[c][r];
      _match3[c][r] = other._match3[c][r];
      _moved[c][r] = other._moved[c][r];
    }
  _freeGoldCounted = other._freeGoldCounted;  // counts the third marks copied above
  _columns = other._columns;
  _rows = other._rows;
  std::copy(std::begin(other._slots), std::end(other._slots), std::begin(_slots));
  std::copy(std::begin(other._streamPos), std::end(other._streamPos), std::begin(_streamPos));
  _streams = other._streams;
}

// ---- queries ----------------------------------------------------------------

int JewelGameLogic::GetQuestType() const {
  // These special levels are always gold quests, whatever _questType says. The test for a positive
  // number keeps an unset level of 0 from matching a configured 0.
  if (_config && _levelNumber > 0 &&
      (_levelNumber == _config->finalLevel || _levelNumber == _config->bonusLevel ||
       _levelNumber == _config->tournamentLevel))
    return 2;
  return _questType;
}

int JewelGameLogic::AddScore(int points) {
  _score += points;
  _roundScore += points;
  // Only the primary model reports to the tournament total, so points scored on a secondary board
  // stay out of it.
  if (_primary && _script && _script->IsTournamentMode()) _script->AddTournamentTotal(points);
  return _score;
}

int JewelGameLogic::GetMaxMultiple() const { return _config ? _config->maxMultiple : 0; }
int JewelGameLogic::GetSilverPoints() const { return _config ? _config->silverPoints : 0; }
int JewelGameLogic::GetGoldPoints() const { return _config ? _config->goldPoints : 0; }
int JewelGameLogic::GetCurseBonusDeduction() const { return _config ? _config->curseBonusDeduction : 0; }

bool JewelGameLogic::IsInBoard(int column, int row) const {
  // The limits are the current _columns and _rows, which InitRound sets and CopyBoardFrom takes
  // over, not the constants.
  return column >= 0 && row >= 0 && column < _columns && row < _rows;
}

int JewelGameLogic::GetItem(int column, int row) const {
  // Outside the board reads as no cell, so callers can probe neighbours of an edge cell without a
  // check of their own.
  return IsInBoard(column, row) ? _items[column][row] : kNoCell;
}

int JewelGameLogic::GetSpace(int column, int row) const {
  return IsInBoard(column, row) ? _spaces[column][row] : kNoCell;
}

int JewelGameLogic::GetMatchMark(int layer, int column, int row) const {
  if (!IsInBoard(column, row)) return 0;
  switch (layer) {
    case 1:
      return _match1[column][row];
    case 2:
      return _match2[column][row];
    case 3:
      return _match3[column][row];
    default:
      return 0;
  }
}

int JewelGameLogic::GetMovedMark(int column, int row) const { return IsInBoard(column, row) ? _moved[column][row] : 0; }

void JewelGameLogic::SetItem(int column, int row, int item) {
  if (IsInBoard(column, row)) _items[column][row] = item;
}

void JewelGameLogic::SetSpace(int column, int row, int space) {
  if (IsInBoard(column, row)) _spaces[column][row] = space;
}

int JewelGameLogic::GetStreamPosition(int column) const {
  return column >= 0 && column < kColumns ? _streamPos[column] : 0;
}

void JewelGameLogic::SetStreamPosition(int column, int position) {
  // There is no upper limit here; GetStreamEntry answers 0 for a position past the end of the
  // stream.
  if (column >= 0 && column < kColumns && position >= 0) _streamPos[column] = position;
}

int JewelGameLogic::GetStreamEntry(int column, int position) const {
  if (column < 0 || column >= kColumns || position < 0 || position >= kStreamLength || _streams.empty()) return 0;
  // The streams lie one after another in a single vector: position 5 of column 2 is entry 2 *
  // kStreamLength + 5.
  return _streams[static_cast<size_t>(column) * kStreamLength + static_cast<size_t>(position)];
}

void JewelGameLogic::SetSpawnHolds(bool specialsLeft, bool delicateCaught, bool monkeyLeft, bool monkeyOrCrowShown) {
  _holdSpecialsLeft = specialsLeft;
  _holdDelicateCaught = delicateCaught;
  _holdMonkeyLeft = monkeyLeft;
  _holdMonkeyOrCrowShown = monkeyOrCrowShown;
}

bool JewelGameLogic::TakeBoardChanged() {
  // Reading also clears the flag, so one change is reported once and a second reader gets false.
  const bool was = _boardChanged;
  _boardChanged = false;
  return was;
}

void JewelGameLogic::GetRecordedSwap(int i, int out[4]) const {
  // An index outside 0 to 2 fills the array with -1, the same as a swap not yet recorded.
  for (int k = 0; k < 4; ++k) out[k] = i >= 0 && i < 3 ? _recordedSwaps[i][k] : -1;
}

int JewelGameLogic::CountCells() const {
  int n = 0;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) n += _items[c][r] != kNoCell;
  return n;
}

int JewelGameLogic::CountItemsOfKind(int kind) const {
  int n = 0;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) n += _items[c][r] == kind;
  return n;
}

int JewelGameLogic::CountGoldSpaces() const {
  int n = 0;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) n += _spaces[c][r] == kGold;
  return n;
}

int JewelGameLogic::CountThickIce() const {
  int n = 0;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) n += _spaces[c][r] == kThickIce;
  return n;
}

int JewelGameLogic::CountGoalLocks() {
  int n = 0;
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c)
      if (_spaces[c][r] == kGoalLock) {
        ++n;
        // The last lock met wins, so this ends on the highest row with a lock and its rightmost
        // column there. When the count is 0 the earlier position stays, so check the count first.
        _lastGoalLock = FrPoint(c, r);
      }
  return n;
}

int JewelGameLogic::CountTrappedMonkeys() const {
  int n = 0;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) n += _spaces[c][r] == kTrap && _items[c][r] == kMonkey;
  return n;
}

int JewelGameLogic::CountSpacesLeft() {
  // Reset before any early return, so a caller that finds (-1, -1) knows that this count named no
  // cell.
  _firstSpaceLeft = FrPoint(-1, -1);
  if (_config && _config->winOnFirstMove) return 0;
  if (!_round) return 0;
  if (_round->goal != 1 && _round->goal != 2) return 1;  // such rounds never finish by their spaces
  int n = 0;
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c) {
      const int space = _spaces[c][r];
      // Holes and gold are done. A trap or catcher is done as soon as an item sits in it: a gold
      // cell, a plain one and a filled trap together count as 1.
      if (_items[c][r] == kNoCell || space == kNoCell || space == kGold) continue;
      if ((space == kTrap || space == kCatcher) && _items[c][r] > 0) continue;
      // The old value of n is tested, so only the first cell found is kept, scanning from row 0
      // upwards.
      if (n++ == 0) _firstSpaceLeft = FrPoint(c, r);
    }
  return n;
}

bool JewelGameLogic::IsIce(int column, int row) const {
  if (!IsInBoard(column, row)) return false;
  return _spaces[column][row] == kThickIce || _spaces[column][row] == kThinIce;
}

bool JewelGameLogic::HasIceNeighbour(int column, int row) const {
  return IsIce(column - 1, row) || IsIce(column + 1, row) || IsIce(column, row - 1) || IsIce(column, row + 1);
}

bool JewelGameLogic::IsTrapCatcherOrLock(int column, int row) const {
  // The grid is read without a bounds check, unlike in GetSpace, so the caller must pass a cell of
  // the board.
  const int s = _spaces[column][row];
  return s == kTrap || s == kCatcher || s == kGoalLock;
}

bool JewelGameLogic::IsIceTwoCellsAway(int column, int row) const {
  // These are the eight cells exactly two steps away, counting sideways and up or down; direct
  // neighbours are left to HasIceNeighbour. IsIce answers false for those that fall off the board.
  static const int kOffsets[8][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (const auto& o : kOffsets)
    if (IsIce(column + o[0], row + o[1])) return true;
  return false;
}

bool JewelGameLogic::FindCellInDirection(int& column, int& row, int direction) const {
  // A start that already is a cell is its own answer, whatever the direction, even an unknown one.
  if (IsInBoard(column, row) && _items[column][row] != kNoCell) return true;
  int dc = 0, dr = 0;
  switch (direction) {
    case kUp:
      // Up means a higher row number, as row 0 is the bottom row.
      dr = 1;
      break;
    case kLeft:
      dc = -1;
      break;
    case kDown:
      dr = -1;
      break;
    case kRight:
      dc = 1;
      break;
    default:
      return false;
  }
  int c = column, r = row;
  // A start far outside the board begins just outside its edge.
  if (dc > 0) c = std::max(c, -1);
  // Walking left from four columns past the edge starts at _columns, so the first step tests the
  // last column. Without this a distant start could use up the step limit before reaching the
  // board.
  if (dc < 0) c = std::min(c, _columns);
  if (dr > 0) r = std::max(r, -1);
  if (dr < 0) r = std::min(r, _rows);
  for (int step = 0; step <= kColumns + kRows; ++step) {
    c += dc;
    r += dr;
    if (!IsInBoard(c, r)) {
      // Leaving the board along the walk ends it; so does walking beside it.
      if ((dc > 0 && c >= _columns) || (dc < 0 && c < 0) || (dr > 0 && r >= _rows) || (dr < 0 && r < 0) ||
          (dc != 0 && (r < 0 || r >= _rows)) || (dr != 0 && (c < 0 || c >= _columns)))
        return false;
      continue;
    }
    if (_items[c][r] != kNoCell) {
      // The caller's column and row are written only here, so they keep their values when the walk
      // finds nothing.
      column = c;
      row = r;
      return true;
    }
  }
  return false;
}
