// The picture dialog: showing at the background's size, its own release of
// the mouse, the values settled on closing and the background painted with
// its overlay.  Depends on the dialog, Canvas, Image and Cast.
#include "framework/dialogs/CastMemberDialogImage.h"

#include <algorithm>
#include <string>

#include "framework/core/StringUtils.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/ImeHandler.h"
#include "framework/scene/Image.h"

// Each showing rebuilds the buttons from _recordedButtons, so items and the Enter and Esc
// assignments follow the records and not the showing before. Show sizes the dialog, paints the
// canvas through InitCanvas and UpdateBackground, and only then attaches. A release over an item
// with an exit code asks ProcessDialogClosing, whose refusal leaves the dialog open. Once it
// agrees, the dialog detaches first and reports the click afterwards, so the item values are
// already settled when a listener hears of that click.
CastMemberDialogImage::CastMemberDialogImage(Cast* cast, int priority, DialogAttributes* attributes,
                                             DialogListener* listener)
    : CastMemberDialog(cast, priority, attributes, listener) {
  SetName(L"DialogImage");
}

void CastMemberDialogImage::Show(int, int timeoutMs, int x, int y, bool onTop, int) {
  if (_shown) return;
  if (!_backgroundImage) {
    DebugVar2(-1, L"Show - no background image to take the dialog's size from; not shown");
    return;
  }
  // The refusals all come before the old buttons are touched, so a refused call leaves them in
  // place.
  if (!PreShow()) return;
  _timeout = timeoutMs;
  // The buttons of an earlier showing go, so each Show holds one set.
  // Removing an item forgets it from the list too: walk a copy.
  const std::vector<DialogItem*> earlier = std::move(_recordedItems);
  _recordedItems.clear();
  for (DialogItem* item : earlier) RemoveElementFromItems(item);
  for (const RecordedButton& record : _recordedButtons) {
    if (!record.image) continue;
    DialogItem* item = AddButton(record.image, record.position.x, record.position.y, record.id, record.exitCode);
    if (!item) continue;
    _recordedItems.push_back(item);
    if (record.exitCode == kConfirmId) SetEnterKeyItem(item);
    if (record.exitCode == kCancelId) SetEscKeyItem(item);
  }
  const int fullW = _backgroundImage->GetFrameW();
  const int fullH = _backgroundImage->GetFrameH();
  // Each side is clamped alone: a 1024 by 500 frame gives an 800 by 500 dialog.
  SetDimensions(std::min(fullW, kMaxWidth), std::min(fullH, kMaxHeight));
  // Made once and kept for later showings; InitCanvas repaints it each time.
  if (!_canvas) _canvas.reset(CreateCanvas(fullW, fullH));
  InitCanvas();
  // If attaching fails, _shown stays false and a later Show can try again.
  if (AttachDialog(onTop)) {
    if (onTop) _priority = -1;
    if (_dialogManager) SetCast(_dialogManager->GetCurrentCast());
    // Both must be -1: with x -1 and y 40 the dialog moves to that spot and is not centred.
    const bool centre = x == -1 && y == -1;
    if (GetClassMemberType() != 9) {
      if (centre) {
        Center();
      } else {
        Move(x, y, true);
      }
    } else if (!centre) {
      Move(x, y, true);
    }
    _shown = true;
    if (_fadeInTime >= 1) {
      SetAlpha(0);
      FadeIn(_fadeInAlpha, static_cast<unsigned>(_fadeInTime), nullptr);
    } else {
      SetAlpha(255);
    }
    if (!_visible) CastMember::Show();
  }
  _moveOnShowPending = true;
}

bool CastMemberDialogImage::MouseUp(int x, int y, int button) {
  if (DialogItem* item = _pressedItem) {
    if (item->GetType() == DialogItem::kSlider) {
      SliderStop();
      PlayItemSound(item, item->GetMouseUpSound());
    } else if (item->Contains(x, y)) {
      PlayItemSound(item, item->GetMouseClickSound());
      item->SetState(false);
      item->SetDirty();
      // Copied before the detach, so the notices need nothing from the item afterwards.
      const int itemId = item->GetID();
      if (item->GetExit() != 0) {
        if (ProcessDialogClosing(item, button)) {
          DialogListener* listener = _listener;  // the detach may forget it
          DetachDialog();
          DialogButtonClicked(_id, itemId, button);
          if (listener) listener->DialogButtonClicked(_id, itemId, button);
          _pressedItem = nullptr;
          return true;
        }
      } else {
        DialogButtonClicked(_id, itemId, button);
        if (_listener) _listener->DialogButtonClicked(_id, itemId, button);
      }
    } else {
      PlayItemSound(item, item->GetMouseUpSound());
    }
  }
  _pressedItem = nullptr;
  Repaint();
  const bool answer = CastMember::MouseUp(x, y, button);
  if (!_moving && _highestPriorityOnDrag) SetPriority(GetPrevPri(), false);
  return answer;
}

// Answers whether the dialog may close. A null item, or an exit code other than 1 and 2, closes
// with no values settled.
bool CastMemberDialogImage::ProcessDialogClosing(DialogItem* item, int) {
  bool answer = true;
  if (!item) return answer;
  if (item->GetExit() == kConfirmId) {
    // Validation precedes the commit, so a refused confirm leaves the values uncommitted and the
    // dialog open.
    answer = ValidateCloseDialog(item->GetID());
    if (!answer) return false;
    // Boxes that reported at once when clicked are not reported again.
    CommitItemValues(true);
  } else if (item->GetExit() == kCancelId) {
    RestoreItemValues();
  }
  return answer;
}

void CastMemberDialogImage::InitCanvas() {
  if (!_canvas) return;
  UpdateBackground();
  if (_transparentBackground) {
    if (_transparentColor) {
      Color key = *_transparentColor;
      _canvas->Lock();
      _canvas->SetColorKey(key, false);
      _canvas->Unlock();
    } else {
      _canvas->UseTransparency(true, false);
    }
  }
  if (_transparentColor) _canvas->Clear(*_transparentColor);
  SetMembersDirty();
}

void CastMemberDialogImage::UpdateBackground() {
  if (!_backgroundImage || !_canvas) return;
  Canvas* canvas = _canvas.get();
  canvas->Lock();
  // The background goes first so that the overlay lands on top of it.
  AlphaBackgroundBlitDispatcher(_backgroundImage, canvas, 0, 0);
  if (_overlayImage) AlphaBackgroundBlitDispatcher(_overlayImage, canvas, _overlayPosition.x, _overlayPosition.y);
  auto* whole = new Fr::Rectangle(0, 0, static_cast<short>(canvas->GetW()), static_cast<short>(canvas->GetH()));
  // On false the canvas has not taken the rectangle, so it is freed here; otherwise it must not be
  // deleted.
  if (!canvas->AddDirtyRect(whole, false)) delete whole;
  canvas->UpdateRects();
  canvas->Unlock();
}
