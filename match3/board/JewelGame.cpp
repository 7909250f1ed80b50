// JewelGame: the grids' access, the turn flags and the idle hint, the marker
// modes and the game pad's timing.
#include "match3/board/JewelGame.h"

#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"

// The grids are indexed column first, then row. Callers may probe neighbours past the edge, since
// InBoard turns those into null.
JewelSpace* JewelGame::GetSpace(int column, int row) const {
  return InBoard(column, row) ? _spaces[column][row] : nullptr;
}

void JewelGame::SetSpace(int column, int row, JewelSpace* space) {
  if (InBoard(column, row)) _spaces[column][row] = space;
}

JewelItem* JewelGame::GetItemSprite(int column, int row) const {
  return InBoard(column, row) ? _items[column][row] : nullptr;
}

void JewelGame::SetItemSprite(int column, int row, JewelItem* item) {
  if (InBoard(column, row)) _items[column][row] = item;
}

bool JewelGame::FindSpaceAt(int x, int y, int& column, int& row) const {
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c) {
      JewelSpace* s = _spaces[c][r];
      if (s && s->IsPresent() && s->Contains(x, y)) {
        column = c;
        row = r;
        return true;
      }
    }
  column = row = -1;
  return false;
}

// Cells that the model marks kNoCell are skipped, and without a model the sum is 0.
int JewelGame::CountBusySpaces() const {
  int busy = 0;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r)
      if (_spaces[c][r] && _logic && _logic->GetItem(c, r) != JewelGameLogic::kNoCell)
        busy += _spaces[c][r]->GetMovingCount();
  return busy;
}

bool JewelGame::FindCellInDirection(int& column, int& row, int direction) const {
  return _logic && _logic->FindCellInDirection(column, row, direction);
}

// Hands the move to one side at most. With `_opponentsTurn` set, allowing moves enables the
// opponent and disables the player; disallowing clears both flags.
void JewelGame::SetMovesAllowed(bool allow) {
  if (allow && _opponentsTurn) {
    _opponentMayMove = true;
    _playerMayMove = false;
  } else if (allow) {
    _playerMayMove = true;
    _opponentMayMove = false;
  } else {
    _playerMayMove = _opponentMayMove = false;
  }
  // The idle hint of the first level, from its second round on.
  if (!_script || !_logic || _logic->GetLevelNumber() != 1 || _logic->GetRoundNumber() < 2) return;
  // The flags above are already set when the hint is considered. For example, in round 2 of level
  // 1 with quest type 1, 19 swaps show nothing and 20 show hint 5, once, if hints are on.
  if (_logic->GetSwapCount() >= kMovesForHint5 && _logic->GetQuestType() == 1 && _script->AreHintsOn() &&
      !_script->WasHintShown(5))
    _script->ShowPopupHint(5, kHint5X, kHint5Y, 0);
}

// Only the turn changes here; the two may-move flags keep their values until the next
// SetMovesAllowed. Outside versus play the turn always falls back to the player.
void JewelGame::SwitchTurn() {
  if (_versus || (_script && _script->GetGameMode() == JewelBoardHost::kGameModeVersus)) {
    _opponentsTurn = !_opponentsTurn;
    if (_script) _script->AnimateRivalReactions();
  } else {
    _opponentsTurn = false;
  }
}

void JewelGame::SetMarkerMode(int mode) {
  JewelMarker* marker = _script ? _script->GetMarker() : nullptr;
  if (!marker || mode > kMarkerPadSelect || mode < 0) return;
  switch (mode) {
    case kMarkerParked:
      marker->SetMode(kMarkerParked);
      // The parked marker keeps existing and is just moved far off screen.
      marker->Move(-10000, -10000, true);
      break;
    case kMarkerPad:
      if (!_padCursor) return;
      marker->SetMode(kMarkerPad);
      if (_config && _config->markerMoveImage) marker->SetImage(_config->markerMoveImage);
      marker->UseTransparency(true);
      // Setting the same space again makes the script place the marker anew, or park it if that
      // space has no item.
      _script->SetMarkerSpace(_script->GetMarkerSpace());
      break;
    // Mouse and pad-select requests both arrive here, and `_padCursor` decides between them:
    // asking for kMarkerMouse while the pad cursor is on gives kMarkerPadSelect. Nothing changes
    // while the player may not move.
    default:
      if (!_playerMayMove) return;
      if (_padCursor) {
        marker->SetMode(kMarkerPadSelect);
        if (_config && _config->markerSelectImage) marker->SetImage(_config->markerSelectImage);
      } else {
        marker->SetMode(kMarkerMouse);
        if (_config && _config->markerMoveImage) marker->SetImage(_config->markerMoveImage);
      }
      marker->UseTransparency(true);
      break;
  }
}

// The comparison is strict: after a stamp at 1000 ms, a step at 1010 is still refused and one at
// 1011 passes.
bool JewelGame::IsPadRepeatReady() const { return _lastPadTime + kPadRepeatMs < _script->GetClock(); }

void JewelGame::StampPadTime() { _lastPadTime = _script->GetClock(); }

