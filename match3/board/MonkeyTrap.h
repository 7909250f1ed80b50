// MonkeyTrap: the overlay sprite of a monkey-trap cell.  It takes no input;
// its cell plays the trap's animations on it and listens to them.
#pragma once

#include <string>

#include "match3/board/JewelEffectSprite.h"

class JewelSpace;

class MonkeyTrap : public JewelEffectSprite {
 public:
  static constexpr int kClassType = 108;

  MonkeyTrap(JewelSpace* space, Cast* cast, const std::wstring& imageKey, int x, int y, int priority, bool flag);

  int GetClassMemberType() override { return kClassType; }
  bool MouseMove(int, int, bool) override { return false; }
  bool JoystickButtonDown(int, int, int) override { return false; }
  bool JoystickButtonUp(int, int, int) override { return false; }
  JewelSpace* GetSpace() const { return _space; }

 private:
  JewelSpace* _space;
};
