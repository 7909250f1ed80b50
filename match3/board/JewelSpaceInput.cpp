// JewelSpace: the player's input on a cell (the click's steps, starting a
// swap, the drag reduced to one axis, the game pad) and the judging of a
// swap by the space that receives the moving items.
#include "framework/core/Framework.h"
#include "framework/scene/Cast.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "match3/board/GoalLock.h"
#include "match3/board/JewelCatcher.h"
#include "match3/board/MonkeyTrap.h"

namespace {
using L = JewelGameLogic;
// An empty cell counts as kind 0, so callers can switch on and compare kinds without a null test.
// Two empty cells compare as equal, which is why the same-kind tests of the click and the drag
// also ask for both items.
int KindOf(const JewelItem* item) { return item ? item->GetKind() : 0; }
// This is a range test, so it relies on the buried states staying contiguous between kBuried2 and
// kBuriedBroken in the model's numbering.
bool IsBuried(int value) { return value >= L::kBuried2 && value <= L::kBuriedBroken; }
}  // namespace

int JewelSpace::SpaceValue() const {
  return _board && _board->GetLogic() ? _board->GetLogic()->GetSpace(_column, _row) : L::kNoCell;
}

// Looks the sprite up in the board's own table at its column and row and compares pointers, so a
// space the board does not hold there is refused, as is a place where the model has no cell.
bool JewelSpace::IsBoardSpace(const JewelSpace* space) const {
  return space && _board && _board->GetLogic() &&
         _board->GetLogic()->GetItem(space->_column, space->_row) != L::kNoCell &&
         _board->GetSpace(space->_column, space->_row) == space;
}

bool JewelSpace::IsMonkeyOnTrap(const JewelSpace* space) const {
  return space && space->_item && space->_item->GetKind() == L::kMonkey && space->_trap;
}

// Rows count upwards while screen y grows downwards, so up from row 3 is row 4. An unknown
// direction gives null.
JewelSpace* JewelSpace::Neighbour(int direction) const {
  if (!_board) return nullptr;
  switch (direction) {
    case L::kUp: return _board->GetSpace(_column, _row + 1);
    case L::kDown: return _board->GetSpace(_column, _row - 1);
    case L::kLeft: return _board->GetSpace(_column - 1, _row);
    case L::kRight: return _board->GetSpace(_column + 1, _row);
    default: return nullptr;
  }
}

// ---- click --------------------------------------------------------------------------

void JewelSpace::OnMouseDown(int x, int y, int) {
  if (_mini || !_board || !_script || _board->IsStopping() || _board->IsStopped() || _script->IsDimmed()) return;
  JewelGameLogic* logic = _board->GetLogic();
  JewelMarker* marker = _script->GetMarker();
  // 1. not the player's turn
  if (!_board->IsPlayerMoveAllowed()) {
    if (_script->GetCursorKind() == JewelBoardHost::kCursorRivalTurn) {
      const std::wstring rival = _script->GetRivalName();
      if (rival == L"lydia") _script->ShowPopupHint(6, GetX(), GetY(), 3000);
      else if (rival == L"talia") _script->ShowPopupHint(7, GetX(), GetY(), 3000);
      PlaySound(L"AU_NOT_YOUR_TURN");
    }
    return;
  }
  // The player acts: the rival's last move, and what it turned, is over.
  _board->SetMovePending(false);
  // 2. the pad's repeat guard
  if (_script->LastInputFromPad()) _board->SetPadCursor(true);
  // A press inside the repeat time ends here, mouse clicks included, though it has already closed
  // the rival's pending move above.
  if (!_board->IsPadRepeatReady()) return;
  _board->StampPadTime();
  // 3. a pad selection moves to the pressed space
  JewelSpace* marked = _script->GetMarkerSpace();
  const int mode = marker ? marker->GetMode() : 0;
  if (_board->GetPadCursor() && marked && !marked->Contains(x, y) && mode != JewelGame::kMarkerPadSelect) {
    _script->SetMarkerSpace(this);
    _board->SetMarkerMode(JewelGame::kMarkerPadSelect);
    _board->SetIgnoreNextMouseMove(true);
    marked = _script->GetMarkerSpace();
  }
  // 4. the free-gold wand
  if (_script->GetCursorKind() == JewelBoardHost::kCursorWand) {
    // An empty cell that is already gold would gain nothing, so this returns before the charge and
    // the turn are spent.
    if (!_item && _gold) {
      _script->SetFreeGoldMode(1);
      return;
    }
    _script->UseFreeGoldCharge();
    _script->SetFreeGoldMode(1);
    _board->SwitchTurn();
    PlaySound(L"AU_FREE_GOLD_AWARDED");
    PlayFreeGoldEffect();
    if (_item) {
      if (logic) logic->MatchCellAndScore(_column, _row);
      _board->AnimateMatchedCells();
      _script->SetMatchCount(1);
      _script->EmitSparkles(30, x, y);
    } else {
      const int v = SpaceValue();
      // A cell has one space value in the model, so writing gold over a trap, a catcher or a goal
      // lock would erase the special cell.
      if (v != L::kTrap && v != L::kCatcher && v != L::kGoalLock && logic) {
        logic->SetSpace(_column, _row, L::kGold);
        logic->MarkCellChanged(_column, _row);
        _board->OnSpaceTurned(_column, _row, 0, 0, false);
        _board->SettleBoard();
        logic->AwardGoldSpacePoints(_column, _row);
      }
    }
    return;
  }
  // 5. a buried cell only answers with its sound
  if (SpaceValue() <= -1 && SpaceValue() != L::kNoCell) {
    PlaySound(L"AU_BURIEDUNMATCHED");
    return;
  }
  // 6. the items' sounds
  switch (KindOf(_item)) {
    case L::kCrow: PlaySound(L"AU_CROW_CLICKED"); break;
    case L::kMonkey:
      // A monkey sitting on a trap returns before the selection steps, as an unswappable item
      // does; the other kinds play their sound and go on.
      if (_trap) {
        PlaySound(L"AU_MONKEY_TRAP_CLICK");
        return;
      }
      PlaySound(L"AU_MONKEY_CLICKED");
      break;
    case L::kDelicate: PlaySound(L"AU_DELICATE_CLICKED"); break;
    case L::kUnswappable: PlaySound(L"AU_UNSWAPPABLE_CLICKED"); return;
    case L::kUnmatchable: PlaySound(L"AU_UNMATCHABLE_CLICKED"); break;
    default: break;
  }
  // 7. locks and catchers take no selection
  if (_goalLock || SpaceValue() == L::kCatcher) return;
  // The mode is read a second time because step 3 may have changed it since `mode` was taken.
  const int now = marker ? marker->GetMode() : 0;
  const bool pad = _board->GetPadCursor();
  // 8. deselect
  if (marked == this && now != JewelGame::kMarkerPad && !(pad && now == JewelGame::kMarkerMouse)) {
    if (GetCast()) GetCast()->SetTrackMember(nullptr);
    _script->SetMarkerSpace(nullptr);
    _board->SetMarkerMode(pad ? JewelGame::kMarkerPad : JewelGame::kMarkerParked);
    PlaySound(L"AU_GEMCLICK");
    return;
  }
  // 9. swap with the marked neighbour, or select
  if (marked && now == JewelGame::kMarkerMouse && (marked->_item || _item) &&
      !(marked->_item && _item && KindOf(marked->_item) == KindOf(_item)) && IsBoardSpace(marked) &&
      L::IsAdjacent(marked->_column, marked->_row, _column, _row)) {
    // This space becomes the judge: the marked item comes here and its own item goes back. Equal
    // kinds, two empty cells or a cell that is not adjacent miss this branch, and the click moves
    // the selection here instead.
    StartSwap(marked, marked, true);
    return;
  }
  _script->SetMarkerSpace(this);
  _board->SetMarkerMode(pad && now != JewelGame::kMarkerMouse ? JewelGame::kMarkerPadSelect
                                                              : JewelGame::kMarkerMouse);
  PlaySound(L"AU_GEMCLICK");
}

// ---- starting a swap ---------------------------------------------------------------

bool JewelSpace::CanMoveFromOrTo(JewelSpace* from, JewelSpace* to, JewelItem* item) const {
  // Applied to one item in one direction. A goal lock neither gives nor takes; an empty trap takes
  // a monkey; an empty catcher takes a delicate item from a higher row, so row 3 to row 2 passes
  // and a sideways move within row 2 does not. Nothing leaves a trap or a catcher.
  if (!item || !from || !to) return false;
  const int fv = from->SpaceValue(), tv = to->SpaceValue();
  if (fv == L::kGoalLock || tv == L::kGoalLock) return false;
  if (tv == L::kTrap && (to->_item || item->GetKind() != L::kMonkey)) return false;
  if (tv == L::kCatcher && (to->_item || item->GetKind() != L::kDelicate || from->_row <= to->_row)) return false;
  return fv != L::kTrap && fv != L::kCatcher;
}

// The item reports its landing to this space, the judge, whichever way it flies. The count raised
// here is what Cue counts down, so each send needs its one landing cue.
void JewelSpace::SendItem(JewelItem* item, JewelSpace* to) {
  item->SetCueListener(this);
  item->SetMoveCue();
  ++_movingCount;
  int x = to->GetX(), y = to->GetY();
  // A warming item sits 7 left of and 5 above its cell's corner: for a cell at 100, 200 it flies
  // to 93, 195. FlyBack uses the same offset and must be kept in step.
  if (item->GetKind() == L::kWarming) {
    x -= 7;
    y -= 5;
  }
  if (item->GetKind() == L::kDelicate && to->SpaceValue() == L::kCatcher) {
    y -= 13;
    item->SetPriority(20);
    if (to->_catcher) to->_catcher->Show();
  }
  item->MoveTo(x, y, kSwapMs, false, 0.0f);
}

// Called on the judge: `source`'s item comes here, this space's item goes
// to `back`.  The partner whose cell the model swaps with is `back`.
void JewelSpace::StartSwap(JewelSpace* source, JewelSpace* back, bool byClick, bool byRival) {
  // Only a click is checked for unswappable items here, because a drag has already refused them in
  // OnMouseExit.
  const bool allowed = !byClick || (KindOf(source->_item) != L::kUnswappable && KindOf(_item) != L::kUnswappable);
  JewelItem* arriving = source->_item;
  JewelItem* leaving = _item;
  if (allowed) {
    if (GetCast()) GetCast()->SetTrackMember(nullptr);
    // Moves stay shut while items fly. A path that ends without a committed swap has to open them
    // again: the end of this method, JudgeSwap when nothing flies back, and Cue when the last item
    // is home.
    _board->SetMovesAllowed(false);
    _movingCount = 0;
    _partner = back;
    if (CanMoveFromOrTo(source, this, arriving)) SendItem(arriving, this);
    if (CanMoveFromOrTo(this, back, leaving)) SendItem(leaving, back);
  }
  // The count is 0, 1 or 2 by now. At 0 no landing cue will come, so the judge would never run and
  // the method must finish the attempt itself.
  const bool inFlight = allowed && _movingCount > 0;
  if (inFlight) {
    _board->SetMarkerMode(JewelGame::kMarkerParked);
    // The player's swap ends the rival's move; the rival's own swap keeps
    // it pending, so the cells it turns count for the rival.
    if (!byRival) _board->SetMovePending(false);
    if (byClick) PlaySound(L"AU_GEMCLICK");
    return;
  }
  // A click that could move nothing turns into a plain selection of this cell.
  if (byClick) {
    _script->SetMarkerSpace(this);
    _board->SetMarkerMode(JewelGame::kMarkerMouse);
    if (allowed) PlaySound(L"AU_GEMCLICK");
  }
  if (allowed) _board->SetMovesAllowed(true);
}

// ---- drag ----------------------------------------------------------------------------

void JewelSpace::OnMouseExit(int x, int y) {
  // Turns the point where the pointer left into a swap with one direct neighbour. Tracking is
  // released first, so that it ends even when one of the tests below refuses the drag.
  if (GetCast() && GetCast()->GetTrackMember() == this) GetCast()->SetTrackMember(nullptr);
  if (!_board || !_script) return;
  JewelGameLogic* logic = _board->GetLogic();
  JewelSpace* marked = _script->GetMarkerSpace();
  if (!logic || !marked || !IsBoardSpace(marked) || !_board->IsPlayerMoveAllowed()) return;
  int pc = -1, pr = -1;
  if (!_board->FindSpaceAt(x, y, pc, pr)) return;
  JewelSpace* pointer = _board->GetSpace(pc, pr);
  const int kind = KindOf(_item);
  int cc = pc, cr = pr;
  // 1. one axis
  if (pc != _column && pr != _row) {
    const bool bothItems = _item && pointer && pointer->_item;
    // A diagonal drag is reduced to one axis. From column 3, row 4 with the pointer at column 5,
    // row 6, keeping the row leads to the neighbour at 4, 4 and keeping the column to the one at
    // 3, 5. If either end has no item, the row is kept.
    if (!bothItems) {
      cr = _row;
    } else if (KindOf(pointer->_item) != kind && !IsBuried(logic->GetSpace(pc, _row)) && kind != L::kUnswappable) {
      cr = _row;
    } else {
      cc = _column;
    }
    if (bothItems && (logic->GetItem(cc, cr) == kind || IsBuried(logic->GetSpace(cc, _row)) ||
                      kind == L::kUnswappable))
      return;
  }
  // 2. the neighbour towards it (the pointer on this space itself: up)
  int tc = _column, tr = _row;
  // However far the pointer went, the target is one step away: from column 3, a pointer in column
  // 6 gives column 4.
  if (cc != _column)
    tc += cc < _column ? -1 : 1;
  else
    tr += cr < _row ? -1 : 1;
  // A target outside the grid (a drag that stays on a top-row cell) does nothing.
  JewelSpace* target = _board->GetSpace(tc, tr);
  if (!target) return;
  // 3. what may not move
  const int tv = logic->GetSpace(tc, tr), sv = SpaceValue();
  if (tv < 0 || sv < 0 || kind == L::kUnswappable || IsMonkeyOnTrap(this) || _goalLock || tv == L::kCatcher ||
      sv == L::kCatcher)
    return;
  JewelItem* a = marked->_item;
  JewelItem* b = target->_item;
  // An empty cell with a goal lock passes this loop; CanMoveFromOrTo then stops the items, and
  // StartSwap opens the moves again.
  for (JewelSpace* s : {marked, target}) {
    JewelItem* i = s->_item;
    if (KindOf(i) == L::kUnswappable || IsMonkeyOnTrap(s)) return;
    if (i && (s->_goalLock || s->SpaceValue() == L::kCatcher)) return;
  }
  // With the pad, a swap of two equal kinds is still started and left to JudgeSwap.
  if (!_board->GetPadCursor() && a && b && a->GetKind() == b->GetKind()) return;
  // 4. the target judges
  target->StartSwap(marked, this, false);
}

// ---- game pad --------------------------------------------------------------------------

bool JewelSpace::OnJoystickButtonDown(int x, int y, int button) {
  if (_mini) return false;
  if (!_board || !_script || !_script->IsGamePadEnabled() || _board->CountBusySpaces() > 0) return false;
  if (!_board->IsPadRepeatReady()) return true;
  if (button != L::kUp && button != L::kLeft && button != L::kDown && button != L::kRight) return false;
  JewelMarker* marker = _script->GetMarker();
  // Keeps the mode from before the switch to the pad cursor below. A first press from the mouse
  // mode therefore only switches and returns false further down, while one from the parked mode
  // also moves the cursor.
  const int mode = marker ? marker->GetMode() : 0;
  _board->StampPadTime();
  if (!_board->GetPadCursor() && (mode == JewelGame::kMarkerParked || mode == JewelGame::kMarkerMouse)) {
    _board->SetPadCursor(true);
    _board->SetMarkerMode(JewelGame::kMarkerPad);
  }
  // These are screen offsets, so up is -40 here but +1 in the row computed below.
  const int dx = button == L::kLeft ? -40 : button == L::kRight ? 40 : 0;
  const int dy = button == L::kUp ? -40 : button == L::kDown ? 40 : 0;
  if (mode == JewelGame::kMarkerPadSelect) {
    if (!_board->IsPlayerMoveAllowed()) return false;
    // With a cell selected, the direction is played as a drag that leaves the cell 40 pixels that
    // way. StartSwap shuts the moves when items fly, so the pointer follows to the neighbour only
    // if moves are still allowed afterwards.
    OnMouseExit(x + dx, y + dy);
    if (_board->IsPlayerMoveAllowed()) {
      _board->StampPadTime();
      if (JewelSpace* n = Neighbour(button)) _script->ForceMousePosition(n->GetX() + n->GetW() / 2, n->GetY() + n->GetH() / 2);
    }
    return true;
  }
  if (mode != JewelGame::kMarkerParked && mode != JewelGame::kMarkerPad) return false;
  _board->StampPadTime();
  _board->SetMarkerMode(JewelGame::kMarkerPad);
  int c = _column + (dx > 0 ? 1 : dx < 0 ? -1 : 0);
  int r = _row + (button == L::kUp ? 1 : button == L::kDown ? -1 : 0);
  // The cursor does not wrap: left from column 0 gives -1 and ends here.
  if (c < 0 || c >= JewelGame::kColumns || r < 0 || r >= JewelGame::kRows) return false;
  if (!_board->FindCellInDirection(c, r, button)) return false;
  JewelSpace* space = _board->GetSpace(c, r);
  if (!space) return false;
  _script->SetMarkerSpace(space);
  _board->SetIgnoreNextMouseMove(true);
  _script->ForceMousePosition(space->GetX() + space->GetW() / 2, space->GetY() + space->GetH() / 2);
  return true;
}

// ---- judging ----------------------------------------------------------------------------

void JewelSpace::FlyBack(JewelItem* item, JewelSpace* home, bool slow) {
  // Unlike SendItem this does not raise _movingCount; JudgeSwap sets the count before calling.
  if (!item || !home) return;
  item->SetCueListener(this);
  if (item->GetKind() == L::kUnmatchable) {
    LiftUnmatchable(item, home->GetX(), home->GetY());
    return;
  }
  item->SetMoveCue();
  int x = home->GetX(), y = home->GetY();
  if (item->GetKind() == L::kWarming) {
    x -= 7;
    y -= 5;
  }
  item->MoveTo(x, y, slow ? kUnmatchableSwapMs : kSwapMs, false, 0.0f);
}

// Starts a return in three stages that Cue carries on: lift for 250 ms, fly home in the lifted
// position, then settle.
void JewelSpace::LiftUnmatchable(JewelItem* item, int x, int y) {
  JewelConfigFile* config = _board ? _board->GetConfig() : nullptr;
  if (config && config->itemImagesM1[L::kUnmatchable]) item->SetImage(config->itemImagesM1[L::kUnmatchable]);
  item->SetFrame(0, 0);
  item->SetPriority(item->GetPriority() - 5);
  item->MoveRel(-20, -20);
  item->Cycle(250 * 8, 1, 1, 3, 8);
  _lifted = item;
  _liftStage = 1;
  // The flight ends 20 short on both axes because the last stage adds 20 back: home 100, 200 means
  // landing at 80, 180 first.
  _liftReturn = FrPoint(x - 20, y - 20);
  item->SetTimeCue(250);
}

// Runs once all sent items have landed. Until a swap is committed, both _item pointers still name
// the old cells, so a refusal only has to fly the sprites back.
void JewelSpace::JudgeSwap() {
  JewelGameLogic* logic = _board->GetLogic();
  JewelSpace* other = _partner;
  if (!logic || !other) return;
  const int quest = logic->GetQuestType();
  if (quest == 1 && logic->GetLevelNumber() == 1)
    _script->SetIdleHintDelay(Framework::RandInt(7000, 9000));
  else if (quest == 1)
    _script->SetIdleHintDelay(Framework::RandInt(10000, 12000));
  else
    _script->SetIdleHintDelay(Framework::RandInt(12000, 15000));
  // Must be counted before TrySwap, which may change the spaces.
  _script->SetSpacesLeftBeforeMove(logic->CountSpacesLeft());
  const int result = logic->TrySwap(_column, _row, other->_column, other->_row);
  _script->TickTimerWarning();
  if (result > 0) _board->SwitchTurn();
  JewelItem* arrived = other->_item;  // now at this space
  JewelItem* left = _item;            // now at the other space
  for (JewelItem* i : {arrived, left})
    if (i) {
      i->CyclingEnded();
      i->SetFrame(0, 0);
    }
  const bool unmatchable = KindOf(arrived) == L::kUnmatchable || KindOf(left) == L::kUnmatchable;
  if (logic->GetItem(_column, _row) == L::kNoCell && arrived) {
    _movingCount = 1;
    PlaySound(L"AU_MISMATCH");
    if (KindOf(arrived) == L::kUnmatchable) PlaySound(L"AU_UNMATCHABLE_FLY_BACK");
    _script->SetResolving(false);
    _swappingBack = true;
    FlyBack(arrived, other, KindOf(arrived) == L::kUnmatchable);
  } else if ((result == 0 && arrived && left) || result < 0) {
    // A refused swap (result below 0: the model changed nothing) flies
    // back as a swap without a match does.
    _movingCount = (arrived ? 1 : 0) + (left ? 1 : 0);
    JewelItem* returning = arrived ? arrived : left;
    if (!(returning && _script->ShowPopupHint(8, returning->GetX(), returning->GetY(), 0))) PlaySound(L"AU_MISMATCH");
    if (unmatchable) PlaySound(L"AU_UNMATCHABLE_FLY_BACK");
    _script->SetResolving(false);
    _swappingBack = _movingCount > 0;
    FlyBack(arrived, other, unmatchable);
    FlyBack(left, this, unmatchable);
    if (_movingCount == 0) _board->SetMovesAllowed(true);
  } else {
    // Also reached with result 0 when one of the two cells was empty: such a move stands without a
    // match. Item, space and board table are updated together, and the traps are tested after
    // that, when _item names the new occupant.
    if (arrived) arrived->SetSpace(this);
    if (left) left->SetSpace(other);
    _item = arrived;
    other->_item = left;
    _board->SetItemSprite(_column, _row, arrived);
    _board->SetItemSprite(other->_column, other->_row, left);
    if (KindOf(arrived) == L::kMonkey && _trap) TrapMonkey();
    if (KindOf(left) == L::kMonkey && other->_trap) other->TrapMonkey();
    _script->SetResolving(true);
    _script->SetLastMoveTime(_script->GetGameTime());
    _script->SetMatchCount(0);
    if (result > 0) {
      PlaySound(L"AU_MATCH");
      _script->SetMatchCount(1);
    }
    // With nothing to animate there is no animation to wait for, so the board settles at once.
    if (_board->AnimateMatchedCells() == 0) _board->SettleBoard();
  }
  _script->ReleaseHintedItems();
  _script->SetMarkerSpace(nullptr);
}

void JewelSpace::Cue(CastMember* sender, int cue, int value) {
  if (sender == this) {
    CastMemberImage::Cue(sender, cue, value);
    return;
  }
  if (!sender || sender->GetClassMemberType() != JewelItem::kClassType || (cue != 1 && cue != 2)) return;
  if (!_board || !_script || _script->IsResolving() || _board->IsStopping() || _board->IsStopped()) return;
  auto* item = static_cast<JewelItem*>(sender);
  // Outward landings count down, and the last one calls the judge. Cue 2 is kept out of this
  // branch even when _swappingBack is false, because an unmatchable item's last stage ends after
  // its landing has cleared that flag.
  if (!_swappingBack && cue != 2) {
    if (--_movingCount <= 0) {
      _movingCount = 0;
      JudgeSwap();
    }
    return;
  }
  if (cue == 2) {
    if (item != _lifted) return;
    if (_liftStage == 1) {
      _liftStage = 2;
      const int frame = item->GetFrame();
      // The time follows the frames left to 23: frame 8 gives 15 * 500 = 7500. From frame 23 on
      // the factor is 1, which keeps the unsigned value from wrapping.
      item->Cycle(static_cast<unsigned>(500 * (23 > frame ? 23 - frame : 1)), 1, 1, 3, 23);
      item->SetMoveCue();
      item->MoveTo(_liftReturn.x, _liftReturn.y, kUnmatchableSwapMs, false, 0.0f);
    } else if (_liftStage == 3) {
      JewelConfigFile* config = _board->GetConfig();
      if (config && config->itemImages[L::kUnmatchable]) item->SetImage(config->itemImages[L::kUnmatchable]);
      item->SetFrame(0, 0);
      item->SetPriority(item->GetPriority() + 5);
      item->MoveRel(20, 20);
      _lifted = nullptr;
      _liftStage = 0;
    }
    return;
  }
  // The lifted item has landed, which counts below like any landing; the time cue set here brings
  // the stage that restores its image, priority and place.
  if (item == _lifted && _liftStage == 2) {
    _liftStage = 3;
    const int n = item->GetNumFrames();
    item->Cycle(static_cast<unsigned>(250 * (n > 1 ? n - 1 - item->GetFrame() : 1)), 1, 1, 2, 0);
    item->SetTimeCue(250);
  }
  if (--_movingCount <= 0) {
    _movingCount = 0;
    _swappingBack = false;
    _board->SetMovesAllowed(true);
    _board->SetMarkerMode(JewelGame::kMarkerPad);
  }
}
