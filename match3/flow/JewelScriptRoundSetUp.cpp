// JewelScript: the states and operations of the game's round set-up.
#include "match3/flow/JewelScript.h"

#include "match3/flow/JewelStates.h"

bool JewelScript::DoRoundSetUpState(int) { return false; }
