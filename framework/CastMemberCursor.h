// CastMemberCursor: the software mouse cursor with its three looks (arrow,
// hand, wait).  Here is what the engine core relies on: drawing without a
// background and the rectangle the cursor stays in.
#pragma once

#include "framework/CastMemberImage.h"
#include "framework/FrPoint.h"

class Cast;
class Image;

class CastMemberCursor : public CastMemberImage {
 public:
  CastMemberCursor(Cast* cast, Image* arrow, FrPoint arrowHotSpot, Image* hand, FrPoint handHotSpot, Image* wait,
                   FrPoint waitHotSpot, int arrowLoopDelay, int handLoopDelay, int waitLoopDelay, int arrowLoopSpeed,
                   int handLoopSpeed, int waitLoopSpeed);

  // The Framework owns its cursor.
  bool OwnedByCast() const override { return false; }

  void UseTransparentBackground() { _transparentBackground = true; }
  bool UsesTransparentBackground() const { return _transparentBackground; }
  // The rectangle the cursor stays in (null: the whole screen).
  void SetCursorRect(SDL_Rect* rect);
  bool HasCursorRect() const { return _hasRect; }
  SDL_Rect GetCursorRect() const { return _rect; }

 private:
  bool _transparentBackground = false;
  bool _hasRect = false;
  SDL_Rect _rect = {0, 0, 0, 0};
};
