// JewelScript: the states and operations of the game's round end.
#include "match3/flow/JewelScript.h"

#include "match3/flow/JewelStates.h"

bool JewelScript::DoRoundEndState(int) { return false; }
