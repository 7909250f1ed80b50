/*
 * Drives the software mouse pointer: swaps one of four images into the sprite, keeps the matching
 * hot spot and places the sprite so that this spot lies under the mouse. SetCursor picks image,
 * hot spot and loop together; Animate then rescales the hot spot, and Move subtracts it from the
 * mouse position. They share _hotSpot, so what SetCursorRect stores depends on the pointer shown
 * at the time of the call.
 */
#include "framework/scene/CastMemberCursor.h"

#include <algorithm>

#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "framework/scene/Listeners.h"

CastMemberCursor::CastMemberCursor(Cast* cast, Image* arrow, FrPoint arrowHotSpot, Image* hand, FrPoint handHotSpot,
                                   Image* wait, FrPoint waitHotSpot, int arrowLoopDelay, int handLoopDelay,
                                   int waitLoopDelay, int arrowLoopSpeed, int handLoopSpeed, int waitLoopSpeed)
    : CastMemberImage(cast, arrow, -100, -100, 1, false) {
  SetName(L"CastMemberCursor");
  _arrowImage = arrow;
  _handImage = hand;
  _waitImage = wait;
  _arrowHotSpot = arrowHotSpot;
  _handHotSpot = handHotSpot;
  _waitHotSpot = waitHotSpot;
  _customHotSpot = FrPoint(0, 0);
  _arrowLoopDelay = arrowLoopDelay;
  _handLoopDelay = handLoopDelay;
  _waitLoopDelay = waitLoopDelay;
  _arrowLoopSpeed = arrowLoopSpeed;
  _handLoopSpeed = handLoopSpeed;
  _waitLoopSpeed = waitLoopSpeed;
  _cursor = 1;
  _hotSpot = arrowHotSpot;
  _hasRect = false;
  // Built as a plain sprite, it joined its cast as a member; placed again
  // now, the cast takes it as its cursor.
  SetPriority(-99, false);
  _allowInput = false;
  _allowDragging = false;
  _highestPriorityOnDrag = false;
  if (!_visible && _rect.w > 0 && _rect.h > 0 && _cast) {
    _visible = true;
    Repaint();
  }
}

CastMemberCursor::~CastMemberCursor() {
  // The shown copy goes before the three images. Each of these is deleted on its own, so the
  // constructor must be given distinct Images.
  DeleteImage();
  delete _arrowImage;
  delete _handImage;
  delete _waitImage;
  _arrowImage = _handImage = _waitImage = nullptr;
}

FrPoint CastMemberCursor::HotSpotOf(int kind) const {
  switch (kind) {
    case 2:
      return _handHotSpot;
    case 3:
      return _waitHotSpot;
    case 4:
      // Falls back to the arrow just as SetCursor does, so image and hot spot stay a pair.
      return _customImage ? _customHotSpot : _arrowHotSpot;
    default:
      return _arrowHotSpot;
  }
}

void CastMemberCursor::SetCursor(int kind) {
  Image* image = _arrowImage;
  int speed = _arrowLoopSpeed, delay = _arrowLoopDelay;
  if (kind == 2) {
    image = _handImage, speed = _handLoopSpeed, delay = _handLoopDelay;
  } else if (kind == 3) {
    image = _waitImage, speed = _waitLoopSpeed, delay = _waitLoopDelay;
  } else if (kind == 4 && _customImage) {
    image = _customImage, speed = _customLoopSpeed, delay = _customLoopDelay;
  } else {
    kind = 1;
  }
  _cursor = kind;
  _hotSpot = HotSpotOf(kind);
  SetImage(image);
  Loop(speed, speed > 0 ? kEndlessPasses : 0, 0, delay);
}

void CastMemberCursor::InitCustomCursor(Image* image, FrPoint hotSpot, int) {
  // Only stores: the picture changes at the next SetCursor(4). Null makes kind 4 fall back to the
  // arrow.
  _customImage = image;
  _customHotSpot = hotSpot;
  _customLoopDelay = 0;
}

void CastMemberCursor::SetCursorRect(SDL_Rect* rect) {
  if (!rect) {
    _hasRect = false;
    return;
  }
  _hasRect = true;
  _left = rect->x;
  _top = rect->y;
  // The edges shrink by the current hot spot: w 800 with hot spot x 5 holds the mouse at 795 or
  // less. A later change of pointer does not recompute them.
  _right = static_cast<Uint16>(rect->w - _hotSpot.x);
  _bottom = static_cast<Uint16>(rect->h - _hotSpot.y);
}

void CastMemberCursor::Move(int x, int y, bool) {
  if (_hasRect) {
    if (x < _left) x = _left;
    if (y < _top) y = _top;
    if (x > _right) x = _right;
    if (y > _bottom) y = _bottom;
  }
  // Keeps the sprite's corner from going negative: with hot spot x 5, mouse x 20 gives 15 and
  // mouse x 3 gives 0.
  const int left = std::max(x, _hotSpot.x) - _hotSpot.x;
  const int top = std::max(y, _hotSpot.y) - _hotSpot.y;
  _rect.SetPoint(static_cast<short>(left), static_cast<short>(top));
  Repaint();
  if (_draggingListener && _cast && _cast->GetDragMember()) _draggingListener->OnDrag(this);
}

void CastMemberCursor::SetPriority(int, bool) {
  _prevPriority = -99;
  _priority = -99;
  if (Cast* cast = _cast) {
    cast->Remove(this, true);
    cast->Add(this);
  }
  Repaint();
}

void CastMemberCursor::UseTransparentBackground() {
  _transparentBackground = true;
  for (Image* image : {_customImage, _arrowImage, _handImage, _waitImage, _image}) {
    if (image) image->UseTransparency(true, false);
  }
}

void CastMemberCursor::Animate(unsigned now) {
  CastMemberImage::Animate(now);
  // Starts from the unscaled spot each time, so scaling does not pile up: (10, 6) at scale 0.5
  // gives (5, 3).
  SetOriginToScale(HotSpotOf(_cursor));
  Repaint();
}

void CastMemberCursor::SetOriginToScale(FrPoint hotSpot) {
  _hotSpot = FrPoint(static_cast<int>(_scaleX * hotSpot.x), static_cast<int>(_scaleY * hotSpot.y));
}

int CastMemberCursor::GetScaledX() { return GetX() - _hotSpot.x; }

int CastMemberCursor::GetScaledY() { return GetY() - _hotSpot.y; }
