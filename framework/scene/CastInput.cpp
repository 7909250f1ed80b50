// Cast: input routing to dialogs, members, receivers and the InputCatcher,
// the two dialog slots, and the drop and click searches.
#include <algorithm>

#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/core/Framework.h"
#include "framework/scene/InputCatcher.h"
#include "framework/scene/Listeners.h"

namespace {
// MouseMove and JoystickMove pass over members of this type, so one lying under the pointer does
// not take the move from the member behind it.
constexpr int kCursorMemberType = 5;

// Without a Framework the cast counts as focused, so moves and hovers are still routed.
bool CastHasFocus() {
  Framework* fw = Framework::GetApp();
  return !fw || fw->HasInputFocus();
}
}  // namespace

// ---- dialogs ------------------------------------------------------------------------

bool Cast::ModalDialogUp() const { return _topDialog || (_modalDialog && !_modalDialog->IsModeless()); }

// Asks the dialog from GetDialog, so a modeless top dialog gives false here, while ModalDialogUp
// answers true for any top dialog.
bool Cast::IsModalDialogUp() const {
  CastMemberDialog* d = GetDialog();
  return d && !d->IsModeless();
}

bool Cast::AttachDialog(CastMemberDialog* dialog, bool keepPointer, bool asTop) {
  // Zero switches the press guard off. This precedes the checks, so a refused call ends a running
  // guard period too.
  _dialogAttachTime = 0;
  if (!dialog && !_modalDialog && !_topDialog) return false;
  if (dialog) {
    if (_topDialog) return false;
    if (asTop && !_modalDialog) return false;
    if (!asTop && _modalDialog && !_modalDialog->IsModeless()) return false;
  }
  if (asTop) keepPointer = false;
  bool answer = true;
  if (!dialog) {
    const bool wasTop = _topDialog != nullptr;
    CastMemberDialog* detached = wasTop ? _topDialog : _modalDialog;
    if (wasTop) {
      _topDialog = nullptr;
    } else {
      _modalDialog = nullptr;
    }
    // The slot is already empty at this point, so code called from Detach or the listener sees the
    // dialog as gone. The dialog is still read for its ID afterwards, so Detach must not delete it
    // at once.
    detached->Detach();
    if (_dialogAttachListener) _dialogAttachListener->DialogDetached(detached, detached->GetID(), wasTop);
  }
  if (dialog && asTop) {
    _topDialog = dialog;
    if (_dialogAttachListener) _dialogAttachListener->DialogAttached(dialog, dialog->GetID(), true);
    _modalDialog->SetMembersDirty();
  } else {
    // Detaching also comes through here. With modal A under top B, a first null call detaches B,
    // announces A to the listener as attached again and goes on to answer true; a second detaches
    // A and answers false, which here means no dialog is left, not that the call failed.
    if (dialog) _modalDialog = dialog;
    if (_modalDialog && _dialogAttachListener) {
      _dialogAttachListener->DialogAttached(_modalDialog, _modalDialog->GetID(), false);
    }
    if (!_modalDialog) answer = false;
  }
  if (!keepPointer) {
    // The far-off position ends the press without the release landing on the member. A dragged
    // member takes precedence over a tracked one.
    if (CastMember* held = _dragMember ? _dragMember : _trackMember) held->MouseUp(kCancelPosition, kCancelPosition, 1);
    // The pointer may name a member that has since left the list; such a member gets no leaving
    // move.
    if (_mouseOverMember && Contains(_mouseOverMember)) {
      _mouseOverMember->MouseMove(kCancelPosition, kCancelPosition, false);
    }
    _mouseOverMember = nullptr;
  }
  if (!answer) return false;
  // Started only when a dialog remains, so presses count again at once after the last one is
  // detached.
  _dialogAttachTime = Debug::Ticks();
  return true;
}

// The dialogs are collected first because detaching one can change _members, which would break a
// loop running over it. The answer tells whether any were found at the start.
bool Cast::ForceDialogsDispose(bool detachFirst) {
  std::vector<CastMemberDialog*> dialogs;
  for (CastMember* m : _members) {
    if (m->IsADialog()) dialogs.push_back(static_cast<CastMemberDialog*>(m));
  }
  for (CastMemberDialog* d : dialogs) {
    if (!Contains(d)) continue;  // an earlier dialog took it along
    if (detachFirst) d->DetachDialog();
    d->Detach();
  }
  _modalDialog = _topDialog = nullptr;
  return !dialogs.empty();
}

// ---- mouse ----------------------------------------------------------------------------

void Cast::MouseDown(int x, int y, int button) {
  // Set in advance, so every early return below, including presses that are merely swallowed,
  // reports the press as handled.
  _mouseDownHandled = true;
  // While a drag or track is in progress, further presses go nowhere.
  if (_dragMember || _trackMember) return;
  // A dialog attached at tick 1000 makes presses before tick 1350 disappear, so a click meant for
  // the scene does not hit the dialog that has just come up.
  if (_dialogAttachTime != 0 && Debug::Ticks() < _dialogAttachTime + kDialogPressGuardMs) return;
  _pressedDialog = nullptr;
  // Only a top dialog or a modal dialog that is not modeless captures the press. With a modeless
  // one, the press goes through the member walk below.
  CastMemberDialog* d = _topDialog ? _topDialog : (_modalDialog && !_modalDialog->IsModeless() ? _modalDialog : nullptr);
  if (d) {
    if (d->Contains(x, y) && d->OnPixel(x, y)) {
      // Remembered so that MouseUp can return the release to this dialog. It is set before the
      // call so that Forget can clear it if the dialog is destroyed while handling the press.
      _pressedDialog = d;
      d->MouseDown(x, y, button);
    } else {
      d->MouseDownOutsideOfDialog();
    }
    return;
  }
  // A handler may add, remove or destroy members, so a copy is walked. Destroyed members turn into
  // null entries, hence the null test in each walk.
  Walk walk(this, _members, false);
  for (CastMember* m : walk.members) {
    if (!m || !m->IsVisible() || !m->AllowInput() || !m->Contains(x, y)) continue;
    // A member that answers false lets the press through to the one behind it.
    if (m->MouseDown(x, y, button)) {
      if (_inputCatcher) _inputCatcher->MouseDown(x, y, button, true);
      return;
    }
  }
  _mouseDownHandled = false;
  if (_inputCatcher) _inputCatcher->MouseDown(x, y, button, false);
}

void Cast::MouseUp(int x, int y, int button) {
  _mouseUpHandled = true;
  // The release goes to the dragged member, then the tracked one, then the dialog that took the
  // press, wherever the pointer is now. A member that took the press without becoming dragged or
  // tracked gets no release from here.
  CastMember* to = _dragMember ? _dragMember : _trackMember;
  if (!to && _topDialog && _topDialog == _pressedDialog) to = _topDialog;
  if (!to && _modalDialog && _modalDialog == _pressedDialog) to = _modalDialog;
  if (to) {
    to->MouseUp(x, y, button);
    if (_inputCatcher) _inputCatcher->MouseUp(x, y, button, true);
  } else {
    _mouseUpHandled = false;
    if (_inputCatcher) _inputCatcher->MouseUp(x, y, button, false);
  }
  // Cleared only after delivery: DetermineReceiverOnDrag needs _dragMember, so a drop search made
  // from within the member's MouseUp would otherwise find no receiver.
  _dragMember = _trackMember = nullptr;
  _pressedDialog = nullptr;
}

void Cast::MouseDrag(int x, int y) {
  _mouseDragHandled = true;
  CastMember* to = _dragMember ? _dragMember : _trackMember;
  // Without a dragged or tracked member, a dialog gets the drag even if it is modeless or the
  // press was outside it.
  if (!to) to = _topDialog ? _topDialog : _modalDialog;
  if (to) {
    to->MouseDrag(x, y);
    if (_inputCatcher) _inputCatcher->MouseDrag(x, y, true);
  } else {
    _mouseDragHandled = false;
    if (_inputCatcher) _inputCatcher->MouseDrag(x, y, false);
  }
}

void Cast::MouseMove(int x, int y) {
  _mouseMoveHandled = true;
  // Without focus the move counts as handled, the InputCatcher is not told and the member under
  // the pointer stays recorded.
  if (!CastHasFocus()) return;
  CastMemberDialog* d = _topDialog ? _topDialog : (_modalDialog && !_modalDialog->IsModeless() ? _modalDialog : nullptr);
  if (d) {
    // The dialog receives moves outside its bounds too; the last argument tells it which case this
    // is.
    d->MouseMove(x, y, d->Contains(x, y));
    if (_inputCatcher) _inputCatcher->MouseMove(x, y, true);
    _mouseOverMember = nullptr;
    return;
  }
  Walk walk(this, _members, false);
  for (CastMember* m : walk.members) {
    if (!m || m->GetClassMemberType() == kCursorMemberType || !m->AllowMouseMoves() || !m->IsVisible() ||
        !m->Contains(x, y) || !m->OnPixel(x, y)) {
      continue;
    }
    // A member is told only when the pointer enters it, not for moves within it. The new member is
    // told before the old one gets its leaving call. If it answers false, it is not recorded and
    // is asked again on the next move.
    if (m != _mouseOverMember && m->MouseMove(x, y, true)) {
      if (_mouseOverMember && Contains(_mouseOverMember)) _mouseOverMember->MouseMove(x, y, false);
      _mouseOverMember = m;
    }
    if (_inputCatcher) _inputCatcher->MouseMove(x, y, true);
    // The frontmost member hit ends the walk whatever it answered, so members behind it do not see
    // the move.
    return;
  }
  if (_mouseOverMember && Contains(_mouseOverMember)) _mouseOverMember->MouseMove(x, y, false);
  _mouseMoveHandled = false;
  if (_inputCatcher) _inputCatcher->MouseMove(x, y, false);
  _mouseOverMember = nullptr;
}

void Cast::MouseHover(int x, int y) {
  if (!CastHasFocus()) return;
  // The previous hover is ended even if the same member is found again below.
  if (_hoverMember) _hoverMember->OnMouseHoverEnded();
  _hoverMember = nullptr;
  Walk walk(this, _members, false);
  for (CastMember* m : walk.members) {
    if (m && m->IsVisible() && m->Contains(x, y)) {
      // Recorded before the call, so a member destroyed during OnMouseHover is cleared by Forget
      // and the InputCatcher is then told that no member was found.
      _hoverMember = m;
      m->OnMouseHover(x, y);
      break;
    }
  }
  if (_inputCatcher) _inputCatcher->MouseHover(x, y, _hoverMember != nullptr);
}

// With the check on, a pointer still over the hover member answers true and nothing is notified.
// In the other cases the hover ends, and the InputCatcher's flag is true only if the pointer is
// now over a different member.
bool Cast::MouseHoverEnded(int x, int y, bool sameMemberCheck) {
  if (_hoverMember && sameMemberCheck) {
    CastMember* under = nullptr;
    for (CastMember* m : _members) {
      if (m->Contains(x, y)) {
        under = m;
        break;
      }
    }
    if (under == _hoverMember) return true;
    if (under) {
      CastMember* was = _hoverMember;
      // Cleared before the callback, so code run from it already sees no hover member.
      _hoverMember = nullptr;
      was->OnMouseHoverEnded();
      if (_inputCatcher) _inputCatcher->MouseHoverEnded(x, y, true);
      return false;
    }
  }
  CastMember* was = _hoverMember;
  _hoverMember = nullptr;
  if (was) was->OnMouseHoverEnded();
  if (_inputCatcher) _inputCatcher->MouseHoverEnded(x, y, false);
  return false;
}

// ---- pads -------------------------------------------------------------------------------

void Cast::JoystickButtonDown(int x, int y, int button) { RoutePadButton(x, y, button, true); }

void Cast::JoystickButtonUp(int x, int y, int button) { RoutePadButton(x, y, button, false); }

// Dialog slots are not consulted: a dialog gets pad buttons only as a member of the list. The
// InputCatcher hears of each button, with the flag telling whether a member took it.
void Cast::RoutePadButton(int x, int y, int button, bool down) {
  bool& handled = down ? _joystickButtonDownHandled : _joystickButtonUpHandled;
  handled = false;
  Walk walk(this, _members, false);
  for (CastMember* m : walk.members) {
    if (!m || !m->IsVisible() || !m->AllowInput() || !m->Contains(x, y)) continue;
    if (down ? m->JoystickButtonDown(x, y, button) : m->JoystickButtonUp(x, y, button)) {
      handled = true;
      break;
    }
  }
  if (!_inputCatcher) return;
  if (down) {
    _inputCatcher->JoystickButtonDown(x, y, button, handled);
  } else {
    _inputCatcher->JoystickButtonUp(x, y, button, handled);
  }
}

// No position is involved: the first visible member that allows input and accepts takes the event.
// The two middle values are dropped.
void Cast::JoystickTriggerMove(int a, int, int, int d) {
  _joystickTriggerHandled = true;
  Walk walk(this, _members, false);
  for (CastMember* m : walk.members) {
    if (m && m->IsVisible() && m->AllowInput() && m->JoystickTriggerMove(a, d)) {
      if (_inputCatcher) _inputCatcher->JoystickTriggerMove(a, d, true);
      return;
    }
  }
  _joystickTriggerHandled = false;
  if (_inputCatcher) _inputCatcher->JoystickTriggerMove(a, d, false);
}

void Cast::JoystickMove(int x, int y, int a, int b, int c, int d) {
  _joystickMoveHandled = true;
  if (!CastHasFocus()) return;
  Walk walk(this, _members, false);
  for (CastMember* m : walk.members) {
    if (!m || m->GetClassMemberType() == kCursorMemberType || !m->IsVisible() || !m->Contains(x, y) ||
        !m->OnPixel(x, y)) {
      continue;
    }
    // As with the mouse, only entering and leaving are reported, marked by the last argument. The
    // position serves to find the member; what it receives are the four other values.
    if (m != _joystickOverMember && m->JoystickMove(a, b, c, d, true)) {
      if (_joystickOverMember && Contains(_joystickOverMember)) _joystickOverMember->JoystickMove(a, b, c, d, false);
      _joystickOverMember = m;
    }
    if (_inputCatcher) _inputCatcher->JoystickMove(a, b, c, d, true);
    return;
  }
  if (_joystickOverMember && Contains(_joystickOverMember)) _joystickOverMember->JoystickMove(a, b, c, d, false);
  _joystickMoveHandled = false;
  if (_inputCatcher) _inputCatcher->JoystickMove(a, b, c, d, false);
  _joystickOverMember = nullptr;
}

// ---- keys -------------------------------------------------------------------------------

bool Cast::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) {
  return RouteKey(key, mod, unicode, alphanumeric, true);
}

bool Cast::KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) {
  return RouteKey(key, mod, unicode, alphanumeric, false);
}

// Keys have no position, so list order alone decides: the frontmost willing member that answers
// true ends the search. Otherwise the InputCatcher's answer becomes the result, or false without
// one.
bool Cast::RouteKey(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric, bool down) {
  Walk walk(this, _members, false);
  for (CastMember* m : walk.members) {
    if (!m || !m->IsVisible() || !m->AllowInput() || !m->AllowKeystrokes()) continue;
    if (down ? m->KeyDown(key, mod, unicode, alphanumeric) : m->KeyUp(key, mod, unicode, alphanumeric)) return true;
  }
  if (!_inputCatcher) return false;
  return down ? _inputCatcher->KeyDown(key, mod, unicode, alphanumeric)
              : _inputCatcher->KeyUp(key, mod, unicode, alphanumeric);
}

void Cast::CancelDragging() {
  // Only asks the member to cancel; _dragMember is not cleared here.
  if (_dragMember) _dragMember->CancelDragging();
}

void Cast::CancelTracking() {
  if (_trackMember) _trackMember->CancelTracking();
}

// ---- receivers --------------------------------------------------------------------------

void Cast::AddReceiver(Receiver* r) {
  // Kept free of duplicates and in order of addition, which is also the order in which the drop
  // and click searches ask.
  if (r && !ReceiversContains(r)) _receivers.push_back(r);
}

// A restriction on the receiver is held in a separate list and stays until it is lifted.
void Cast::RemoveReceiver(Receiver* r) { _receivers.erase(std::remove(_receivers.begin(), _receivers.end(), r), _receivers.end()); }

bool Cast::ReceiversContains(const Receiver* r) const {
  return r && std::find(_receivers.begin(), _receivers.end(), r) != _receivers.end();
}

void Cast::SetRestrictionOn(Receiver* r) {
  if (r && !RestrictedContains(r)) _restrictedReceivers.push_back(r);
}

void Cast::LiftRestrictionOn(Receiver* r) {
  _restrictedReceivers.erase(std::remove(_restrictedReceivers.begin(), _restrictedReceivers.end(), r),
                             _restrictedReceivers.end());
}

bool Cast::RestrictedContains(const Receiver* r) const {
  return r && std::find(_restrictedReceivers.begin(), _restrictedReceivers.end(), r) != _restrictedReceivers.end();
}

// All receivers are tried at the centre before any is tried at the quarter points, so one under
// the centre wins over one added earlier that only meets a corner. Without a drag in progress the
// search is skipped and the InputCatcher is told that nothing was found.
Receiver* Cast::DetermineReceiverOnDrag(CastMember* m) {
  bool found = false;
  if (_dragMember && m) {
    const Fr::Rectangle r = m->GetRect();
    const int x = r.x, y = r.y, w = r.w, h = r.h;
    // A receiver's call may change the list: walk a copy.
    const std::vector<Receiver*> receivers = _receivers;
    for (Receiver* rc : receivers) {
      if (RestrictedContains(rc) || !rc->ReceiverContains(x + w / 2, y + h / 2)) continue;
      if (rc->ReceiverAccepts(m, true)) return rc;
      // Records that some receiver lay under the member but refused it, which lets the
      // InputCatcher tell a refusal from a drop on empty space.
      found = true;
    }
    // A member at (100, 40) of size 80 by 40 has its centre at (140, 60) and is probed here at x
    // 120 and 160, y 50 and 70.
    const int px[4] = {x + w / 4, x + w / 4, x + 3 * (w / 4), x + 3 * (w / 4)};
    const int py[4] = {y + h / 4, y + 3 * (h / 4), y + h / 4, y + 3 * (h / 4)};
    for (Receiver* rc : receivers) {
      if (RestrictedContains(rc)) continue;
      for (int i = 0; i < 4; ++i) {
        if (!rc->ReceiverContains(px[i], py[i])) continue;
        if (rc->ReceiverAccepts(m, true)) return rc;
        found = true;
        // One point inside is enough: the break keeps a refusing receiver from being asked again
        // for the remaining points. One that refused at the centre can still be asked a second
        // time in this pass.
        break;
      }
    }
  }
  if (_inputCatcher) _inputCatcher->NoReceiverAccepts(m, true, found);
  return nullptr;
}

Receiver* Cast::DetermineReceiverOnClick(CastMember* m) {
  const std::vector<Receiver*> receivers = _receivers;
  for (Receiver* rc : receivers) {
    // No position is tested; the first unrestricted receiver to accept wins. The false argument
    // marks a click rather than a drop.
    if (!RestrictedContains(rc) && rc->ReceiverAccepts(m, false)) return rc;
  }
  if (_inputCatcher) _inputCatcher->NoReceiverAccepts(m, false, true);
  return nullptr;
}
