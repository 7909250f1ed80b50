// JewelGame: the game pad's cursor and buttons, the mouse the cast passes on,
// the keys (JewelKeyCursor), fading, hiding and showing the board, and the
// two-step stop of a timed round.
#include <climits>
#include <cmath>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Cast.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelKeyCursor.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"

using L = JewelGameLogic;

namespace {
// Bounds for the nearest-cell search of the pad: a cell counts when its x is 0 to 799 and its y is
// 0 to 599.
constexpr int kScreenWidth = 800, kScreenHeight = 600;

bool IsDirection(int button) { return button == L::kUp || button == L::kLeft || button == L::kDown || button == L::kRight; }

// "FADETIME" of section "Defines" of a description, as an integer.
int DefinedFadeTime(ConfigFile* description, double def) {
  if (!description) return static_cast<int>(def);
  const double ms = description->Value(L"Defines", L"FADETIME", def);
  // Converting a non-finite or too large double to int is undefined in C++, so such values, and
  // negative ones, fall back to the default. A fraction is cut off: 250.7 becomes 250.
  if (!std::isfinite(ms) || ms < 0 || ms > INT_MAX) return static_cast<int>(def);
  return static_cast<int>(ms);
}
}  // namespace

// ---- the pad ----------------------------------------------------------------------------

void JewelGame::PadCursorStep(int x, int y, int direction) {
  // 1.
  if (!_script || !_script->IsBoardInPlay() || CountBusySpaces() > 0 || !IsPadRepeatReady()) return;
  // 2. the cell under the pointer, else the nearest one the way the pad points
  JewelMarker* marker = _script->GetMarker();
  // The mode is read once, before any change below. Later tests therefore see the mode the step
  // began with, even after SetMarkerMode has run.
  const int mode = marker ? marker->GetMode() : kMarkerParked;
  int column = -1, row = -1;
  if (!FindSpaceAt(x, y, column, row)) {
    double best = kNoDistance;
    for (int c = 0; c < _columns; ++c)
      for (int r = 0; r < _rows; ++r) {
        JewelSpace* s = _spaces[c][r];
        if (!s || !_logic || _logic->GetItem(c, r) == L::kNoCell) continue;
        const int sx = s->GetX(), sy = s->GetY();
        if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) continue;
        // The comparison includes equality, so a cell level with the pointer qualifies both for up
        // and for down. With the pointer at y 300 and direction up, a cell at y 300 counts and one
        // at 301 does not.
        const bool inHalf = direction == L::kUp     ? sy <= y
                            : direction == L::kDown ? sy >= y
                            : direction == L::kLeft ? sx <= x
                                                    : sx >= x;
        if (!inHalf) continue;
        const double d = std::hypot(static_cast<double>(sx - x), static_cast<double>(sy - y));
        // A strict comparison keeps the first of two equally near cells, which is the one in the
        // lower column, then the lower row.
        if (d < best) {
          best = d;
          column = c;
          row = r;
        }
      }
    if (column < 0) return;
  }
  JewelSpace* cell = _spaces[column][row];
  // 3.
  if (!_padCursor && (mode == kMarkerParked || mode == kMarkerMouse)) {
    // The first step of the pad claims the marker for the start cell and then goes on, so the same
    // press can also move it to the neighbour.
    _padCursor = true;
    SetMarkerMode(kMarkerPad);
    _script->SetMarkerSpace(cell);
  }
  // 4.
  StampPadTime();
  if (mode == kMarkerPadSelect && _playerMayMove) {
    if (JewelSpace* marked = _script->GetMarkerSpace()) marked->OnMouseExit(cell->GetX(), cell->GetY());
  }
  if (mode == kMarkerParked || mode == kMarkerPad) SetMarkerMode(kMarkerPad);
  // 5.
  if (!FindCellInDirection(column, row, direction)) return;
  JewelSpace* target = GetSpace(column, row);
  if (!target) return;
  StampPadTime();
  _script->SetMarkerSpace(target);
  // Must be set before the pointer is moved. The forced move can come back as a MouseMove, which
  // would otherwise park the marker and end pad control.
  _ignoreNextMouseMove = true;
  // Aims at the middle of the cell: x 200 and width 60 give 230.
  _script->ForceMousePosition(target->GetX() + target->GetW() / 2, target->GetY() + target->GetH() / 2);
}

// Directions go to PadCursorStep unless something else accepted them; the other buttons are
// handled without regard to that flag.
void JewelGame::JoystickButtonDown(int x, int y, int button, bool accepted) {
  if (IsDirection(button)) {
    if (!accepted) PadCursorStep(x, y, button);
    return;
  }
  if (!_script) return;
  Cast* cast = _script->GetCast();
  switch (button) {
    case kPadStart:
      // Start opens the room menu only when no dialog is up and the menu button is enabled.
      // Otherwise it falls through and acts like Back, closing the in-game menu if that is up.
      if ((!cast || !cast->GetDialog()) && _script->IsMenuButtonEnabled()) {
        _script->ShowRoomMenuDialog();
        break;
      }
      [[fallthrough]];
    case kPadBack:
    case kPadB:
      if (_script->IsInGameMenuUp()) {
        _script->DisposeDialogs();
        _script->ResumeFromDim(false);
      }
      break;
    case kPadYDown:
      if (_script->IsBoardInPlay()) HideBoard();
      break;
    default:
      break;
  }
}

// Counterpart of kPadYDown: the pieces hidden on the press come back on the release.
void JewelGame::JoystickButtonUp(int, int, int button, bool) {
  if (button == kPadYUp && _script && _script->IsBoardInPlay()) ShowBoard();
}

// ---- the mouse -----------------------------------------------------------------------------

void JewelGame::MouseDown(int, int, int, bool accepted) {
  if (!accepted && _script) _script->SetFreeGoldMode(1);
}

void JewelGame::MouseMove(int, int, bool) {
  // Swallows the one move that PadCursorStep caused itself, then listens again.
  if (_ignoreNextMouseMove) {
    _ignoreNextMouseMove = false;
    return;
  }
  JewelMarker* marker = _script ? _script->GetMarker() : nullptr;
  const int mode = marker ? marker->GetMode() : kMarkerParked;
  // Real mouse movement ends pad control. With _padCursor cleared, the next pad step has to claim
  // the marker anew.
  if (mode == kMarkerPad || mode == kMarkerPadSelect) SetMarkerMode(kMarkerParked);
  _padCursor = false;
  // The mouse takes over from the keys.
  if (_keyCursor) _keyCursor->Hide();
}

// ---- the keys ----------------------------------------------------------------------------------

bool JewelGame::KeyDown(SDLKey key, SDLMod mod, unsigned short, bool) {
  // The cursor is made at the first key press, so _keyCursor may be null until then and the other
  // methods test it.
  if (!_keyCursor) _keyCursor = std::make_unique<JewelKeyCursor>(this);
  return _keyCursor->KeyDown(key, mod);
}

// Can hide the key cursor but never shows it. It goes as soon as the board is out of play, dimmed,
// stopping, stopped, faded out or hidden.
void JewelGame::RefreshKeyCursor() {
  if (!_keyCursor || !_keyCursor->IsShown()) return;
  const bool inPlay = _script && _script->IsBoardInPlay() && !_script->IsDimmed();
  if (!inPlay || _stopping || _stopped || _fadedOut || _hidden) _keyCursor->Hide();
}

// ---- fades -----------------------------------------------------------------------------------

int JewelGame::FadeOutTime() const {
  ConfigFile* description = _script ? _script->GetAnimation(JewelBoardHost::Anim::kBigTextFadeOut) : nullptr;
  // Without a description the fixed kFadeOutMs is used as it is. With one, the time is halved:
  // FADETIME 1000 gives 500, and an unusable value gives half of kFadeOutDefault.
  if (!description) return kFadeOutMs;
  return DefinedFadeTime(description, kFadeOutDefault) / 2;
}

// Unlike the fade out, the time is not halved, and a missing description simply yields the
// default.
int JewelGame::FadeInTime() const {
  ConfigFile* description = _script ? _script->GetAnimation(JewelBoardHost::Anim::kBigTextFadeIn) : nullptr;
  return DefinedFadeTime(description, kFadeInDefault);
}

// Fades the marker and the items; the cell sprites are not touched.
void JewelGame::FadeOutBoard(bool immediately) {
  const unsigned ms = static_cast<unsigned>(FadeOutTime());
  auto fade = [&](CastMember* m) {
    if (!m) return;
    if (immediately) {
      m->FadeStop();
      m->Hide();
    } else {
      m->FadeHide(ms, nullptr);
    }
  };
  fade(_script ? _script->GetMarker() : nullptr);
  for (auto& column : _items)
    for (JewelItem* item : column) fade(item);
  // Set at once, not when the fade ends, so that ShowOrHideNew hides items created while it is
  // still running.
  _fadedOut = true;
}

void JewelGame::FadeInBoard(bool immediately) {
  if (_noFadeIn || !_script) return;
  // Skips the fade in the first round of the level just before the tournament level while the
  // board is shown: with tournamentLevel 10, that is level 9. _fadedOut then keeps its value.
  if (_script->IsBoardShown() && _logic && _config && _logic->GetRoundNumber() == 1 &&
      _logic->GetLevelNumber() == _config->tournamentLevel - 1)
    return;
  const unsigned ms = static_cast<unsigned>(FadeInTime());
  auto fade = [&](CastMember* m) {
    if (!m) return;
    if (immediately) {
      m->FadeStop();
      // A stopped fade can leave the sprite partly transparent, so full alpha is restored before
      // it is shown.
      m->SetAlpha(255);
      m->Show();
    } else {
      m->FadeShow(255, ms, nullptr);
    }
  };
  JewelMarker* marker = _script->GetMarker();
  if (marker && marker->GetMode() != kMarkerParked) fade(marker);
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) {
      JewelItem* item = _items[c][r];
      if (!item) continue;
      // A monkey in a trap cell is left out of the fade in.
      if (item->GetKind() == L::kMonkey && _logic && _logic->GetSpace(c, r) == L::kTrap) continue;
      fade(item);
    }
  _fadedOut = false;
}

void JewelGame::HideBoard() {
  if (JewelMarker* marker = _script ? _script->GetMarker() : nullptr) marker->Hide();
  for (auto& column : _items)
    for (JewelItem* item : column)
      if (item) item->Hide();
  // Kept apart from _fadedOut, since hiding and fading are switched separately; ShowOrHideNew
  // hides a new item if either is set.
  _hidden = true;
}

void JewelGame::ShowBoard() {
  if (JewelMarker* marker = _script ? _script->GetMarker() : nullptr) marker->Show();
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r) {
      // A cell in no cast is one the layout lacks, see UpdateSpaceVisibility, so it is passed
      // over.
      if (_spaces[c][r] && _spaces[c][r]->GetCast()) _spaces[c][r]->Show();
      if (_items[c][r]) _items[c][r]->Show();
    }
  _hidden = false;
}

// ---- the timed stop ------------------------------------------------------------------------------

void JewelGame::StopPlay(int argument) {
  if (!_script) return;
  _script->SetRestartAllowed(false);
  // The first call ends the round in the model, cancels dragging, bars both sides from moving and
  // parks the marker, then returns. A call that finds _stopping set completes the stop and shows
  // the closing text.
  if (!_stopping) {
    if (_logic && !_logic->IsRoundOver()) _logic->SetRoundOver(true);
    // Taken from the first call only; the argument of the completing call is not stored.
    _stopArgument = argument;
    _stopping = true;
    if (Cast* cast = _script->GetCast()) {
      cast->CancelDragging();
      cast->CancelTracking();
    }
    _script->DisposeDialogs();
    _playerMayMove = _opponentMayMove = false;
    _script->SetMarkerSpace(nullptr);
    SetMarkerMode(kMarkerParked);
    return;
  }
  // From here SettleBoard returns early, so the board no longer collapses, refills or moves the
  // script to its next wave.
  _stopped = true;
  _stopping = false;
  if (!_script->IsBoardShown()) _script->ShowBoardFaded();
  _script->UpdateFreeGoldButton(false);
  if (_script->IsTournamentMode()) {
    _script->DisposeDialogs();
    _script->SetMenuButtonEnabled(false);
    _script->SetMenuBlocked(true);
  }
  _script->ShowBigText(JewelBoardHost::kBigTextTimesUp);
}
