// JewelCatcher: the overlay sprite above a catcher column's cell.  It takes
// no input; mouse moves pass to the cell beneath.
#pragma once

#include <string>

#include "match3/board/JewelEffectSprite.h"

class JewelSpace;

class JewelCatcher : public JewelEffectSprite {
 public:
  static constexpr int kClassType = 105;

  JewelCatcher(JewelSpace* space, Cast* cast, const std::wstring& imageKey, int x, int y, int priority, bool flag);

  int GetClassMemberType() override { return kClassType; }
  bool MouseMove(int, int, bool) override { return false; }
  JewelSpace* GetSpace() const { return _space; }

 private:
  JewelSpace* _space;
};
