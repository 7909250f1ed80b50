// JewelScript: the states and operations of the game's play.
#include "match3/flow/JewelScript.h"

#include "match3/flow/JewelStates.h"

bool JewelScript::DoPlayState(int state) { return DoPlayStep(state); }
