// GoalLock: the overlay sprite on a goal-lock cell.  It answers a press with
// "AU_LOCK_CLICK" and lets mouse moves pass to the cell beneath; its cell
// plays the opening animation on it and listens to it.
#pragma once

#include <string>

#include "match3/board/JewelEffectSprite.h"

class JewelSpace;

class GoalLock : public JewelEffectSprite {
 public:
  static constexpr int kClassType = 109;

  GoalLock(JewelSpace* space, Cast* cast, const std::wstring& imageKey, int x, int y, int priority, bool flag);

  int GetClassMemberType() override { return kClassType; }
  bool MouseMove(int, int, bool) override { return false; }
  JewelSpace* GetSpace() const { return _space; }

 private:
  JewelSpace* _space;
};
