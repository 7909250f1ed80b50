// Entering the opening, the main menu and the player screens.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::EnterMenuState(int /*state*/) {}
