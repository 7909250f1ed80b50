// JewelScript: the states and operations of the game's pause.
#include "match3/flow/JewelScript.h"

#include "match3/flow/JewelStates.h"

bool JewelScript::DoPauseState(int) { return false; }
