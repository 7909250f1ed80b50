// Presses in the hidden-object scene.
#include "adventure/flow/MinGameScript.h"

bool MinGameScript::DismissToolTipOnPress(InputEvent& /*event*/) { return false; }

void MinGameScript::HandleHogPress(InputEvent& /*event*/) {}
