/*
 * Builds the goal lock's overlay sprite, passing its cell both as the effect's owner and as
 * `_space`, and takes presses but no drags.
 */
#include "match3/board/GoalLock.h"

#include "match3/board/JewelSpace.h"

GoalLock::GoalLock(JewelSpace* space, Cast* cast, const std::wstring& imageKey, int x, int y, int priority,
                   bool flag)
    : JewelEffectSprite(cast, imageKey, x, y, priority, space, flag), _space(space) {
  SetName(L"GoalLock");
  AllowDragging(false);
  AllowClicks(true);
  AllowInput(true);
  SetMouseDownSound(L"AU_LOCK_CLICK");
  UseTransparency(true);
}
