/*
 * Builds the trap's overlay sprite as an effect owned by its cell, with dragging, clicks and input
 * switched off.
 */
#include "match3/board/MonkeyTrap.h"

#include "match3/board/JewelSpace.h"

MonkeyTrap::MonkeyTrap(JewelSpace* space, Cast* cast, const std::wstring& imageKey, int x, int y, int priority,
                       bool flag)
    : JewelEffectSprite(cast, imageKey, x, y, priority, space, flag), _space(space) {
  SetName(L"MonkeyTrap");
  AllowDragging(false);
  AllowClicks(false);
  AllowInput(false);
  UseTransparency(true);
}
