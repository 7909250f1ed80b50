// CastMemberCursor: the engine's software mouse pointer, a sprite showing one
// of four pointer images (arrow, hand, wait and an optional custom one),
// each with its hot spot and frame animation.  It follows the mouse and
// stays in front of everything: a cast keeps it apart from its members as
// its cursor (never when the engine is hosted) and paints it last, so its
// own dirty-rectangle hook does nothing.
//
// Ownership: the Framework owns the cursor; the cursor owns the arrow, hand
// and wait Images (and their sheets when those allow it) and its shown copy;
// the custom Image stays its giver's.  Main thread only.
#pragma once

#include "framework/scene/CastMemberImage.h"
#include "framework/core/FrPoint.h"

class Cast;
class Image;

class CastMemberCursor : public CastMemberImage {
 public:
  // Passes of an animated pointer's loop: as good as endless.
  static constexpr int kEndlessPasses = 999999999;

  CastMemberCursor(Cast* cast, Image* arrow, FrPoint arrowHotSpot, Image* hand, FrPoint handHotSpot, Image* wait,
                   FrPoint waitHotSpot, int arrowLoopDelay, int handLoopDelay, int waitLoopDelay, int arrowLoopSpeed,
                   int handLoopSpeed, int waitLoopSpeed);
  ~CastMemberCursor() override;

  int GetClassMemberType() override { return 5; }
  // The Framework owns its cursor.
  bool OwnedByCast() const override { return false; }

  void Move(int x, int y, bool notify) override;
  // Both arguments are ignored: the cursor stays at -99.
  void SetPriority(int priority, bool allowNegative = false) override;
  void SetDirtyRect() override {}
  void UseTransparentBackground() override;
  using CastMemberImage::UseTransparentBackground;
  void Animate(unsigned now) override;
  int GetScaledX() override;
  int GetScaledY() override;

  // 2 hand, 3 wait, 4 custom (when one is set), anything else the arrow.
  virtual void SetCursor(int kind);
  virtual int GetCursor() { return _cursor; }
  // The value is not read.
  virtual void InitCustomCursor(Image* image, FrPoint hotSpot, int value);
  virtual void SetOriginToScale(FrPoint hotSpot);
  virtual void SetScale(float) {}
  using CastMemberImage::SetScale;
  // Null removes the limit; otherwise w and h are the right and bottom edges
  // of the area the mouse position is held in.
  virtual void SetCursorRect(SDL_Rect* rect);

  bool HasCursorRect() const { return _hasRect; }
  FrPoint GetHotSpot() const { return _hotSpot; }

 private:
  FrPoint HotSpotOf(int kind) const;

  int _cursor = 1;
  FrPoint _hotSpot;
  Image* _arrowImage = nullptr;
  Image* _handImage = nullptr;
  Image* _waitImage = nullptr;
  Image* _customImage = nullptr;  // not owned
  FrPoint _arrowHotSpot, _handHotSpot, _waitHotSpot, _customHotSpot;
  int _arrowLoopDelay = 0, _handLoopDelay = 0, _waitLoopDelay = 0, _customLoopDelay = 0;
  int _arrowLoopSpeed = 0, _handLoopSpeed = 0, _waitLoopSpeed = 0, _customLoopSpeed = 0;
  // The limit: left and top signed, right and bottom unsigned 16-bit.
  bool _hasRect = false;
  Sint16 _left = 0, _top = 0;
  Uint16 _right = 0, _bottom = 0;
};
