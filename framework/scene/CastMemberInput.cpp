// CastMember input: presses, releases and clicks, dragging onto receivers
// with the snap-back or glide-back, tracked presses, pointer moves, pad
// events and the member's sounds.  The cast decides which member gets an
// event; this decides what the member does with it.  Press times are the
// tick clock (Debug::Ticks), not the member's clock.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/scene/CastMemberTooltip.h"
#include "framework/scene/Listeners.h"
#include "framework/core/Sound.h"

namespace {

// The glide back of a drop that lands too far from its start.
constexpr unsigned kGlideBackMs = 300;

}  // namespace

void CastMember::PlayNamedSound(const std::wstring& name) { Sound::Play(name, nullptr, -1, 1); }

void CastMember::PlayMemberSound(const std::wstring& name) {
  // Named sounds are limited to enabled members here; PlayNamedSound itself makes no such check.
  if (!name.empty() && GetEnabled()) PlayNamedSound(name);
}

// A moving member refuses input, so one that is gliding back cannot be grabbed until the glide is
// over.
bool CastMember::PreventInput() { return !_visible || !AllowInput() || _moving || CheckInputOverride(); }

// Without a hot rectangle the point is not examined at all and counts as a hit. The hot rectangle
// is relative to _rect and its far edges are outside: with _rect.x 100, hot x 10 and width 20, x
// from 110 to 129 hits.
bool CastMember::OnPixel(int x, int y) {
  if (!_hotRect) return true;
  const short dx = static_cast<short>(x - (_rect.x + _hotRect->x));
  const short dy = static_cast<short>(y - (_rect.y + _hotRect->y));
  return dx >= 0 && dy >= 0 && dx < _hotRect->w && dy < _hotRect->h;
}

void CastMember::SetDragPriority(int priority) {
  if (!_cast) return;
  // The old priority is saved before it is overwritten; MoveToPrev, MouseUp and the end of a glide
  // restore it from there.
  SetPrevPri(_priority);
  if (_highestPriorityOnDrag) {
    _priority = priority;
    // The member is taken out and added again so that the cast files it under its new priority.
    _cast->Remove(this, true);
    _cast->Add(this);
    Repaint();
  }
  _dragging = true;
}

int CastMember::MoveToPrev() {
  // The distance is measured before the snap and returned as it was, so callers can tell
  // afterwards whether the member snapped back (d <= snap distance) or is still away from its
  // start.
  const int d = GetPrevDistance();
  if (d <= GetSnapDistance()) {
    HandleMoveToForMoveToPrev();
    // Only a drag raised the priority (SetDragPriority saved the old one);
    // a tracked or plain press leaves it alone.
    if (_highestPriorityOnDrag && _dragging) SetPriority(GetPrevPri(), false);
  }
  return d;
}

// Returns true when the member snapped back at once and false when a glide has been started. In
// the second case HandleMove puts the priority back on arrival, if a drag could have raised it.
bool CastMember::HandleMouseCanceled() {
  if (MoveToPrev() <= GetSnapDistance()) return true;
  MoveTo(_prevX, _prevY, kGlideBackMs, Easing::kSCurve, 1.0f);
  _restorePriorityAfterMove = _highestPriorityOnDrag;
  return false;
}

// Remembers the receiver, which HandleMove notifies when a move ends. The false means "not
// accepted", so by default a dropped member goes back; an override returns true to let it stay.
bool CastMember::Dragged(Receiver* receiver) {
  SetReceiver(receiver);
  return false;
}

bool CastMember::Clicked(Receiver* receiver, int button) {
  SetReceiver(receiver);
  return false;
}

bool CastMember::MouseDown(int x, int y, int button) {
  if (PreventInput() || !OnPixel(x, y)) return false;
  PlayMemberSound(_mouseDownSound);
  _mouseDownTime = Debug::Ticks();
  _mouseDownX = x;
  _mouseDownY = y;
  // The start position is saved before the press adjustment is applied, so going back also undoes
  // the adjustment.
  SetPrevPosition(GetX(), GetY());
  Move(GetX() + _mouseDownAdjustX, GetY() + _mouseDownAdjustY, true);
  if (AllowDragging()) {
    // Taken after the adjusting move, so the offset fits the place where the member now is. With
    // _rect.x 100 and a press at 110 the offset is 10, and dragging to 150 puts the member at 140.
    _grabOffsetX = x - _rect.x;
    _grabOffsetY = y - _rect.y;
    SetDragPriority(0);
    if (_cast) _cast->Dragging(this);
    StartDragging();
    if (_draggingListener) _draggingListener->StartDragging(this);
  } else if (AllowTracking()) {
    _tracking = true;
    if (_cast) _cast->Tracking(this);
    // State 1 means the pointer is on the member and 2 that it has left; MouseDrag switches
    // between them and MouseUp clicks only in state 1.
    _trackState = 1;
  }
  OnMouseDown(x, y, button);
  return true;
}

bool CastMember::MouseDrag(int x, int y) {
  if (_dragging) {
    Move(x - _grabOffsetX, y - _grabOffsetY, true);
    OnMouseDrag(x, y);
    return true;
  }
  if (_cast) {
    const CastMemberDialog* modal = _cast->GetModalDialog();
    // While a top dialog or a dialog that is not modeless is up, the drag is consumed but the
    // tracking state stays frozen, so no enter or exit is reported.
    if (_cast->GetTopDialog() || (modal && !modal->IsModeless())) return true;
  }
  if (_trackState == 1) {
    if (!OnPixel(x, y)) {
      _trackState = 2;
      OnMouseExit(x, y);
    }
  } else if (_trackState == 2) {
    if (OnPixel(x, y)) {
      _trackState = 1;
      OnMouseEnter(x, y);
    }
  }
  return true;
}

bool CastMember::MouseUp(int x, int y, int button) {
  if (PreventInput()) return false;
  const int distance = GetClickDistance();
  // Unsigned subtraction gives the right time even if the tick counter wrapped during the press.
  const uint32_t held = Debug::Ticks() - _mouseDownTime;
  // A click needs permission, a release near the press on both axes and a short hold. With
  // distance 5 and a press at 100,100, a release at 105,95 still counts and one at 106,100 does
  // not.
  const bool click = AllowClicks() && std::abs(x - _mouseDownX) <= distance && std::abs(y - _mouseDownY) <= distance &&
                     held <= static_cast<uint32_t>(GetClickTime());
  if (click) {
    // A click undoes a small drag and the drag priority first.
    MoveToPrev();
    bool clicked = false;
    if (_cast) {
      PlayMemberSound(_mouseClickSound);
      Clicked(_cast->DetermineReceiverOnClick(this), button);
      clicked = true;
    } else if (OnPixel(x, y)) {
      PlayMemberSound(_mouseUpSound);
    }
    OnMouseUp(x, y, button);
    // Cleared only after MoveToPrev, which needs _dragging to know that there is a raised priority
    // to restore.
    _dragging = _tracking = false;
    if (_cast) _cast->Dragging(nullptr);
    _mouseDownTime = 0;
    if (AllowDragging() && _draggingListener) _draggingListener->EndDragging(this, !clicked);
    return true;
  }

  const bool cancelled = x == kCancelledX;
  // A tracked press that was held too long for a click still clicks if it is released while the
  // pointer is on the member.
  if (_tracking) {
    MoveToPrev();
    if (!cancelled && _trackState == 1 && _cast) {
      if (OnPixel(x, y)) PlayMemberSound(_mouseUpSound);
      Clicked(_cast->DetermineReceiverOnClick(this), button);
      PlayMemberSound(_mouseClickSound);
    }
  } else if (AllowDragging() && _cast) {
    // The end of a drag.  A cancelled press is dropped on no receiver.
    Receiver* receiver = cancelled ? nullptr : _cast->DetermineReceiverOnDrag(this);
    // An accepted drop stays where it is and the cue listener is told; a refused or cancelled one
    // snaps or glides back. The distance is read afterwards, so it reflects any move made by
    // Dragged.
    const bool accepted = Dragged(receiver);
    const int d = GetPrevDistance();
    bool glidingBack = false;
    if (!cancelled && accepted) {
      if (_cueListener) _cueListener->Cue(this, Cues::kDropAccepted, 0);
    } else {
      glidingBack = !HandleMouseCanceled();
    }
    // A glide back restores the priority when it ends.
    if (_highestPriorityOnDrag && d > GetSnapDistance() && !(glidingBack && _restorePriorityAfterMove)) {
      SetPriority(GetPrevPri(), false);
    }
    if (_draggingListener) _draggingListener->EndDragging(this, !accepted);
  }
  OnMouseUp(x, y, button);
  if (_cast) {
    _cast->Dragging(nullptr);
    _cast->Tracking(nullptr);
  }
  _dragging = _tracking = false;
  _mouseDownTime = 0;
  return true;
}

bool CastMember::MouseMove(int x, int y, bool inside) {
  // The hot rectangle matters only for entering; a report that the pointer is outside is passed on
  // wherever it is.
  if (!AllowMouseMoves() || (inside && !OnPixel(x, y))) return false;
  OnMouseOver(x, y, inside);
  if (inside) PlayMemberSound(_mouseOverSound);
  return true;
}

bool CastMember::JoystickButtonDown(int x, int y, int button) {
  return !PreventInput() && OnJoystickButtonDown(x, y, button);
}

bool CastMember::JoystickButtonUp(int x, int y, int button) {
  return !PreventInput() && OnJoystickButtonUp(x, y, button);
}

bool CastMember::JoystickTriggerMove(int a, int b) { return !PreventInput() && OnJoystickTriggerMove(a, b); }

bool CastMember::JoystickMove(int a, int b, int c, int d, bool over) { return !over && OnJoystickMove(a, b, c, d); }

// ---- tooltips ------------------------------------------------------------------------

void CastMember::OnMouseHover(int x, int y) {
  if (!_tooltipConfig) return;
  // The tooltip is built on the first hover and reused after that, so later hovers move it, show
  // it and fade it in again.
  if (!_tooltip) {
    // It places itself beside the pointer and fades itself in.
    auto* tooltip = new CastMemberTooltip(_cast, L"", x, y, 1, _tooltipConfig);
    tooltip->_tooltipOwner = this;
    _tooltip = tooltip;
    return;
  }
  auto* tooltip = dynamic_cast<CastMemberTooltip*>(_tooltip);
  if (!tooltip) return;
  tooltip->MoveWithOffsets(x, y);
  tooltip->SetPriority(1, false);
  tooltip->Show();
  tooltip->FadeIn(tooltip->GetFadeAlphaMax(), static_cast<unsigned>(std::max(0, tooltip->GetFadeInSpeed())), nullptr);
  // Cancels a pending hide. Otherwise Animate could hide the tooltip early in the new fade, while
  // its alpha is still below 1.
  _tooltipFadingOut = false;
}

void CastMember::OnMouseHoverEnded() {
  if (!_tooltip) return;
  auto* tooltip = dynamic_cast<CastMemberTooltip*>(_tooltip);
  const int ms = tooltip ? tooltip->GetFadeOutSpeed() : 0;
  _tooltip->FadeOut(0, static_cast<unsigned>(std::max(0, ms)), nullptr);
  // Fading does not hide the tooltip by itself; this flag makes Animate hide it once its alpha is
  // below 1.
  _tooltipFadingOut = true;
}
