// JewelSpace: construction, the space's images and frame animations, the
// catcher, goal-lock and trap overlays, the effect sprites it asks for, its
// cue points and the exclusive sparkle's ring walk.
#include "match3/board/JewelSpace.h"

#include <cstdio>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/scene/Cast.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelScorePopup.h"
#include "match3/board/MonkeyTrap.h"
#include "match3/board/GoalLock.h"
#include "match3/board/JewelCatcher.h"

using Anim = JewelBoardHost::Anim;

// The cell starts far off screen and belongs to its cast: taking it out of the cast deletes it.
// The three images are kept because later state changes swap between them. Priority 90 is the
// plain look; silver and gold use 85, which draws in front, as lower numbers lie on top.
JewelSpace::JewelSpace(JewelConfigFile* config, Cast* cast, JewelBoardHost* script, JewelGame* board, int column,
                       int row, Image* normalImage, Image* silverImage, Image* goldImage)
    : CastMemberImage(cast, normalImage, -10000, -10000, 90, false),
      _config(config),
      _board(board),
      _script(script),
      _column(column),
      _row(row),
      _normalImage(normalImage),
      _silverImage(silverImage),
      _goldImage(goldImage) {
  SetName(L"Jewel Space");
  AllowDragging(false);
  AllowClicks(true);
  CastMemberImage::AllowInput(true);
  SetHighestPriorityOnDrag(false);
  UsePerPixelAccuracy(false);
  DeleteOnRemovedFromCast(true);
}

JewelSpace::~JewelSpace() = default;

void JewelSpace::PlaySound(const wchar_t* name) const {
  if (_script) _script->PlaySound(name);
}

// Clears the pointer to an overlay without disposing of it, so that the cell keeps no link to a
// sprite that is going away. An effect that is none of the three changes nothing.
void JewelSpace::ForgetEffect(JewelEffectSprite* effect) {
  if (effect == _catcher) _catcher = nullptr;
  if (effect == _goalLock) _goalLock = nullptr;
  if (effect == _trap) _trap = nullptr;
}

// The caller's pointer is nulled before the sprite is disposed of, so nothing that runs during
// disposal can reach it through that pointer. A cell that is in no cast falls back on the
// script's.
void JewelSpace::DisposeOverlay(CastMemberImage*& overlay) {
  CastMemberImage* o = overlay;
  overlay = nullptr;
  JewelEffectSprite::Dispose(o, GetCast() ? GetCast() : (_script ? _script->GetCast() : nullptr));
}

// Leaving the cast takes the overlays along. They go first, while GetCast still gives the old
// cast, and the trap loses its cue listener so that its animation no longer reports to this cell.
void JewelSpace::SetCast(Cast* cast) {
  if (!cast) {
    CastMemberImage* c = _catcher;
    CastMemberImage* g = _goalLock;
    CastMemberImage* t = _trap;
    if (_trap) _trap->SetCueListener(nullptr);
    _catcher = nullptr;
    _goalLock = nullptr;
    _trap = nullptr;
    DisposeOverlay(c);
    DisposeOverlay(g);
    DisposeOverlay(t);
  }
  // This stays last: a null cast can delete the cell, so no member may be touched afterwards.
  CastMemberImage::SetCast(cast);
}

bool JewelSpace::AllowTracking() { return _board && _board->IsPlayerMoveAllowed(); }

// Every image change turns transparency on and returns to frame 0. A caller that wants an opaque
// image must switch transparency off after this call, as ResetState does.
void JewelSpace::SetImage(Image* image) {
  CastMemberImage::SetImage(image);
  UseTransparency(true);
  if (_script) _script->QueueGoldShimmer(false);
  SetFrame(0, 0);
}

// Runs three short frame sequences: 1, 2, 3 and 7, 8, 3 play four frames and return to frame 0,
// while 4, 5, 6 plays them and hides the cell. States from 20 up belong to the base class.
void JewelSpace::DoState(int state) {
  if (state >= 20) {
    CastMemberImage::DoState(state);
    return;
  }
  switch (state) {
    case 1:
    case 7:
      _counter = 0;
      if (_frameAnimationRunning) {
        ChangeState(0);
      } else {
        _frameAnimationRunning = true;
        // State 1 goes on to 2 and state 7 to 8; both end in state 3, which clears the running
        // flag.
        ChangeState(state + 1);
      }
      break;
    case 2:
    case 8:
      SetFrame(_counter, 0);
      ++_counter;
      // After frame 3 the counter is 4, so state 3 is asked for, again with a 100 ms delay; the
      // last frame stays up as long as the others.
      ChangeState(_counter >= 4 ? 3 : state, 100);
      break;
    case 3:
      SetFrame(0, 0);
      _frameAnimationRunning = false;
      ChangeState(0);
      break;
    case 4:
      _counter = 0;
      ChangeState(5);
      break;
    case 5:
      SetFrame(_counter, 0);
      ++_counter;
      ChangeState(_counter >= 4 ? 6 : 5, 100);
      break;
    case 6:
      Hide();
      ChangeState(0);
      break;
    case 9:
      SetFrame(0, 0);
      ChangeState(0);
      break;
    default:
      break;
  }
}

// Kind 2 maps to state 4, the sequence that ends with the cell hidden. Kinds other than 1, 2 and 7
// leave the state alone.
void JewelSpace::ChangeStateForKind(int kind) {
  if (kind == 1) ChangeState(1);
  else if (kind == 2) ChangeState(4);
  else if (kind == 7) ChangeState(7);
}

// With a trap on the cell, the image, priority and transparency are left as they are; the flags
// are still cleared. The goal lock is dropped without telling the logic.
void JewelSpace::ResetToNormal() {
  _gold = _silver = _pendingGold = false;
  _clearedValue = 0;
  if (!_trap) {
    SetImage(_normalImage);
    SetPriority(90);
    UseTransparency(true);
  }
  CastMemberImage* g = _goalLock;
  _goalLock = nullptr;
  DisposeOverlay(g);
}

void JewelSpace::TurnSilver() {
  _gold = _pendingGold = false;
  _silver = true;
  _clearedValue = 0;
  SetImage(_silverImage);
  SetPriority(85);
  UseTransparency(true);
  PlaySpaceAnimation(1);
}

// Mode 3 is gold that does not last: _gold stays false and _pendingGold is set until cue point 20
// turns the cell plain again. Other modes make it gold at once.
void JewelSpace::ResetState(int mode) {
  _silver = false;
  _clearedValue = 0;
  if (mode == 3) {
    _pendingGold = true;
    _gold = false;
  } else {
    _gold = true;
  }
  SetImage(_goldImage);
  SetPriority(85);
  // Must follow SetImage, which turns transparency on.
  UseTransparency(false);
  PlaySpaceAnimation(mode);
}

// A value of zero or more raises change flag 2, a negative one flag 3. Flags 0 and 1 are for the
// first and second ice crack.
void JewelSpace::NoteBuriedLayerCleared(int value) {
  _gold = _silver = false;
  _clearedValue = value;
  _changeFlags[value >= 0 ? 2 : 3] = true;
}

void JewelSpace::NoteIceCracked(bool second) { _changeFlags[second ? 1 : 0] = true; }

void JewelSpace::ClearChangeFlags() {
  for (bool& f : _changeFlags) f = false;
}

void JewelSpace::ShowPointsPopup() {
  DeleteOnRemovedFromCast(true);
  if (!_script || !_config || _points == 0 || !_script->IsPointsPopupOn() || !_script->IsHighDetail()) return;
  wchar_t text[24];
  // A negative number brings its own minus sign, so 50 reads "+50" and -20 reads "-20". The popup
  // is not stored, because it removes and deletes itself.
  swprintf(text, 24, _points > 0 ? L"+%d" : L"%d", _points);
  new JewelScorePopup(_config, _script->GetCast(), text, _config->popupPointsFont, _config->popupPointsColor, GetX(),
                      GetY());
}

void JewelSpace::PlaySpaceAnimation(int state) {
  if (!_script) return;
  if (!_script->IsHighDetail()) {
    // Low detail creates no effect sprite to report back, so cue point 3 is raised by hand; the
    // pending gold relies on it to move on to its next step.
    if (state == 3) CuePoint(this, 13, 3);
    return;
  }
  auto* e = new JewelEffectSprite(_script->GetAnimation(Anim::kSpace), this, this, nullptr);
  e->SetCast(GetCast() ? GetCast() : _script->GetCast());
  e->StartAnimation(state, false);
  const int d = state == 2 ? 7 : 20;
  e->Move(GetX() - d, GetY() - d, true);
}

void JewelSpace::PlayCurseAnimation(bool first) {
  if (!_script) return;
  auto* e = new JewelEffectSprite(_script->GetAnimation(Anim::kCurse), this, this, nullptr);
  e->SetCast(GetCast() ? GetCast() : _script->GetCast());
  e->StartAnimation(first ? 0 : 1, false);
  e->Move(GetX(), GetY(), true);
}

void JewelSpace::PlayFreeGoldEffect() {
  if (!_script) return;
  ConfigFile* description = _script->GetAnimation(_script->IsExtendedMode() ? Anim::kSilver : Anim::kSpecial);
  auto* e = new JewelEffectSprite(description, this, this, nullptr);
  e->SetCast(GetCast() ? GetCast() : _script->GetCast());
  e->StartAnimation(30, false);
  e->Move(GetX() - 80, GetY() - 30, true);
}

// Reads a "x,y" pair from the configuration: "12,-5" gives (12, -5). Text with only one number,
// such as "12", gives (0, 0), not half an offset.
FrPoint JewelSpace::Offset(const wchar_t* key) const {
  if (!_config) return FrPoint(0, 0);
  const std::wstring text = _config->Value(L"spacesitems", key, L"0,0");
  int x = 0, y = 0;
  if (swscanf(text.c_str(), L"%d,%d", &x, &y) != 2) x = y = 0;
  return FrPoint(x, y);
}

// Columns count from 0 but the names from 1: column 0 uses catchercol1offset and img_space4_1top.
// An earlier catcher is disposed of first, so the cell holds one at a time.
void JewelSpace::AddCatcherOverlay(int column, bool show) {
  CastMemberImage* old = _catcher;
  _catcher = nullptr;
  DisposeOverlay(old);
  wchar_t key[40], image[40];
  swprintf(key, 40, L"catchercol%doffset", column + 1);
  swprintf(image, 40, L"img_space4_%dtop", column + 1);
  _catcherOffset = Offset(key);
  Cast* cast = GetCast() ? GetCast() : (_script ? _script->GetCast() : nullptr);
  _catcher = new JewelCatcher(this, cast, image, GetX() + _catcherOffset.x, GetY() + _catcherOffset.y, 19, false);
  _catcher->Show(show);
}

void JewelSpace::AddGoalLockOverlay(int, bool show) {
  CastMemberImage* old = _goalLock;
  _goalLock = nullptr;
  DisposeOverlay(old);
  _goalLockOffset = Offset(L"goallockoffset");
  Cast* cast = GetCast() ? GetCast() : (_script ? _script->GetCast() : nullptr);
  _goalLock = new GoalLock(this, cast, L"img_space5_goallock", GetX() + _goalLockOffset.x,
                           GetY() + _goalLockOffset.y, 83, false);
  _goalLock->Show(show);
  _goalLockMarked = _goalLockOpening = false;
}

void JewelSpace::AddMonkeyTrapOverlay(int, bool show) {
  CastMemberImage* old = _trap;
  _trap = nullptr;
  DisposeOverlay(old);
  _trapOffset = Offset(L"monkeytrapoffset");
  Cast* cast = GetCast() ? GetCast() : (_script ? _script->GetCast() : nullptr);
  _trap = new MonkeyTrap(this, cast, L"img_space3_trap", GetX() + _trapOffset.x, GetY() + _trapOffset.y, 83, false);
  _trap->Show(show);
  _trapArmed = true;
  _escapeFlag = false;
  _escapee = nullptr;
}

// The trap animation gets no listener here, so its end calls nothing back in this cell. Compare
// StartOverlayAnimation, which passes the cell itself.
void JewelSpace::TrapMonkey() {
  _trapArmed = false;
  _escapeFlag = false;
  _escapee = nullptr;
  if (_item) _item->Hide();
  if (_trap && _script) _trap->ContinueAnimation(_script->GetAnimation(Anim::kMonkeyTrap), nullptr, 5, 1);
  PlaySound(L"AU_MONKEY_TRAPPED");
}

// Starts the escape; cue point 10 finishes it by showing the monkey. The escapee is kept until
// then, and a null one leaves an earlier escapee in place.
void JewelSpace::StartOverlayAnimation(CastMember* escapee, bool flag) {
  _trapArmed = true;
  _escapeFlag = flag;
  if (_trap && _script) _trap->ContinueAnimation(_script->GetAnimation(Anim::kMonkeyTrap), this, 10, 1);
  if (escapee) _escapee = escapee;
}

// Swaps the closed lock for an opening one at the offset AddGoalLockOverlay stored. With an
// animation, the logic is told only at cue point 25; without one, the same closing steps run right
// here.
void JewelSpace::UnlockGoalLock() {
  _goalLockMarked = false;
  _goalLockOpening = true;
  CastMemberImage* old = _goalLock;
  _goalLock = nullptr;
  DisposeOverlay(old);
  Cast* cast = GetCast() ? GetCast() : (_script ? _script->GetCast() : nullptr);
  _goalLock = new GoalLock(this, cast, L"img_space5_unlocked", GetX() + _goalLockOffset.x,
                           GetY() + _goalLockOffset.y, 83, false);
  ConfigFile* description = _script ? _script->GetAnimation(Anim::kGoalLock) : nullptr;
  if (description) {
    _goalLock->ContinueAnimation(description, this, 25, 1);
  } else {
    CastMemberImage* lock = _goalLock;
    _goalLock = nullptr;
    DisposeOverlay(lock);
    // The logic is unlocked before the board hears that an item settled, so the board's reaction
    // already finds the lock gone. The opening flag drops last.
    if (_board && _board->GetLogic()) _board->GetLogic()->UnlockGoalLockAt(_column, _row);
    if (_board) _board->OnItemSettled(nullptr);
    _goalLockOpening = false;
  }
  if (_script) _script->ComposeBoardBackground();
  PlaySound(L"AU_LOCK_UNLOCKED");
}

// The second halves of the timed effects: 3 and 20 carry pending gold to plain, 10 ends a monkey's
// escape and 25 a goal lock's opening. The points 10, 20 and 25 match the numbers given to
// ContinueAnimation.
void JewelSpace::CuePoint(CastMember*, int, int point) {
  switch (point) {
    case 3:
      if (_pendingGold && _config && _config->goldSpaceImage3 && _script) {
        SetImage(_config->goldSpaceImage3);
        SetFrame(0, 0);
        ContinueAnimation(_script->GetAnimation(Anim::kSpace), this, 20, 1);
      }
      break;
    case 10:
      if (_item && _item->GetKind() == JewelGameLogic::kMonkey) _item->Show();
      if (_escapee) {
        _escapee->Show();
        _escapee->ChangeState(_escapeFlag ? 6 : 1);
      }
      PlaySound(L"AU_MONKEY_ESCAPED");
      // Cleared so that a later cue does not show or restart the same member again.
      _escapee = nullptr;
      _escapeFlag = false;
      break;
    case 20:
      // Only pending gold reverts; lasting gold ignores this cue. ResetToNormal also clears the
      // flag, so a repeated cue does nothing.
      if (_pendingGold) {
        ResetToNormal();
        if (_board && _board->GetLogic()) _board->GetLogic()->SetSpace(_column, _row, JewelGameLogic::kPlain);
        SendExclusiveSparkle();
      }
      break;
    case 25: {
      CastMemberImage* lock = _goalLock;
      _goalLock = nullptr;
      DisposeOverlay(lock);
      if (_board && _board->GetLogic()) _board->GetLogic()->UnlockGoalLockAt(_column, _row);
      if (_board) _board->OnItemSettled(nullptr);
      _goalLockOpening = false;
      break;
    }
    default:
      break;
  }
}

// The walk over the rings around (column, row): `visit` answers non-zero to
// stop.  Directions step clockwise at each ring's edge.
void JewelSpace::SparkleWalk(int column, int row, int draw, int columns, int rows, int (*visit)(int, int, void*),
                             void* context) {
  enum { kUp, kRight, kDown, kLeft };
  // Each row holds a column offset, a row offset and the first direction for one of the eight
  // neighbours. Draw 1 starts at (-1, -1) going up, then passes (-1, 0), (-1, 1), (0, 1) and on
  // around. Rows grow upwards.
  static const int kStart[8][3] = {{-1, -1, kUp},   {0, -1, kLeft},  {1, -1, kLeft}, {-1, 0, kUp},
                                   {1, 0, kDown},   {-1, 1, kRight}, {0, 1, kRight}, {1, 1, kDown}};
  if (draw < 1 || draw > 8) return;
  int c = column + kStart[draw - 1][0];
  int r = row + kStart[draw - 1][1];
  int dir = kStart[draw - 1][2];
  int distance = 1;
  int firstC = c, firstR = r;
  // Positions off the board are walked over without a visit, but they count as steps too.
  for (int n = 0; n < columns * rows; ++n) {
    if (distance >= rows && distance >= columns) break;
    if (c >= 0 && c < columns && r >= 0 && r < rows && visit(c, r, context)) return;
    switch (dir) {
      case kUp: ++r; break;
      case kDown: --r; break;
      case kRight: ++c; break;
      default: --c; break;
    }
    // Back at the ring's first position, the walk moves one further out: from (-1, -1) to (-2,
    // -2), or from (1, 0) to (2, 0).
    if (c == firstC && r == firstR) {
      ++distance;
      if (c != column) c += c > column ? 1 : -1;
      if (r != row) r += r > row ? 1 : -1;
      firstC = c;
      firstR = r;
    }
    // Checked after the ring may have grown, so the turn uses the new distance: at (-2, -2)
    // heading left, the walk turns up.
    if (dir == kUp && r >= row + distance) dir = kRight;
    else if (dir == kDown && r <= row - distance) dir = kLeft;
    else if (dir == kRight && c >= column + distance) dir = kDown;
    else if (dir == kLeft && c <= column - distance) dir = kUp;
  }
}

namespace {
struct SparkleSearch {
  JewelGame* board;
  JewelItem* found;
};
// Stops at the first exclusive item with a free sparkle slot; items whose slots are all taken are
// passed over.
int FindExclusive(int c, int r, void* context) {
  auto* s = static_cast<SparkleSearch*>(context);
  JewelSpace* space = s->board->GetSpace(c, r);
  JewelItem* item = space ? space->GetItem() : nullptr;
  if (item && item->GetKind() == JewelGameLogic::kExclusive && item->FreeSparkleSlot() >= 0) {
    s->found = item;
    return 1;
  }
  return 0;
}
}  // namespace

void JewelSpace::SendExclusiveSparkle() {
  if (!_script || !_board || !_script->IsHighDetail()) return;
  SparkleSearch search{_board, nullptr};
  // Nearer rings come first; the random start varies which item wins when several lie on the same
  // ring.
  SparkleWalk(_column, _row, Framework::RandInt(1, 8), JewelGame::kColumns, JewelGame::kRows, FindExclusive, &search);
  JewelItem* item = search.found;
  if (!item) return;
  Image* image = _config ? _config->itemImagesM1[JewelGameLogic::kExclusive] : nullptr;
  // The sparkle starts at this cell's middle and flies to the item, which also listens for its
  // cues and holds it in a free slot.
  auto* s = new JewelEffectSprite(item->GetCast(), image, GetX() + GetW() / 2, GetY() + GetH() / 2, 5, item);
  s->SetName(L"Special Exclusive Sparkle Animation");
  s->SetID(JewelItem::kSparkleId);
  s->Show();
  s->SetAlpha(255);
  s->SetFrame(1, 0);
  s->Loop(667);
  s->SetOwnerCueListener(item);
  s->SetMoveCue();
  s->MoveTo(item->GetX(), item->GetY(), 334, 2, 1.0f);
  item->SetSparkle(item->FreeSparkleSlot(), s);
}
