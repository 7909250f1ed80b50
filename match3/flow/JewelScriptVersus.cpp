// JewelScript: the states and operations of the game's versus.
#include "match3/flow/JewelScript.h"

#include "match3/flow/JewelStates.h"

bool JewelScript::DoVersusState(int) { return false; }
