// JewelScript: the states and operations of the game's rooms.
#include "match3/flow/JewelScript.h"

#include "match3/flow/JewelStates.h"

bool JewelScript::DoRoomState(int) { return false; }
