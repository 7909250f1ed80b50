// The shared click steps of the in-game screens: the tooltip's dismissal,
// the inventory panel's tabs and list, picking up an inventory entry and
// the tooltip's two buttons.  The click handler gates them by state.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::ClickDismissToolTip(int /*clickId*/) {}

void MinGameScript::ClickInventoryPanel(int /*clickId*/) {}

void MinGameScript::ClickInventoryEntry(int /*clickId*/) {}

void MinGameScript::ClickToolTipButtons(int /*clickId*/) {}
