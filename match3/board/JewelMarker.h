// JewelMarker: the selection marker, a four-frame animated frame shown on
// the cell the player selected with the mouse or walks over with the game
// pad, parked off screen otherwise.  The script creates one per board and
// keeps it; the board view, the item and the cell sprites switch its mode.
#pragma once

#include "framework/scene/CastMemberImage.h"

class JewelSpace;

class JewelMarker : public CastMemberImage {
 public:
  static constexpr int kClassType = 102;
  static constexpr int kParkedAt = -10000;
  static constexpr int kFrameMs = 100;
  static constexpr int kFrames = 4;

  JewelMarker(Cast* cast, Image* image);
  ~JewelMarker() override;

  int GetClassMemberType() override { return kClassType; }
  void DoState(int state) override;

  virtual int GetMode() { return _mode; }
  virtual void SetMode(int mode) { _mode = mode; }
  // Remembers the cell; for a cell, moves onto it, shows itself and animates.
  virtual void MoveToSpace(JewelSpace* space);
  virtual void Animate() { ChangeState(1); }
  virtual void Park();
  virtual bool IsOnScreen();
  JewelSpace* GetSpace() const { return _space; }

 private:
  JewelSpace* _space = nullptr;
  int _mode = 0;
  int _counter = 0;
};
