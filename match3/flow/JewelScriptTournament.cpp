// JewelScript: the states and operations of the game's tournament.
#include "match3/flow/JewelScript.h"

#include "match3/flow/JewelStates.h"

bool JewelScript::DoTournamentState(int) { return false; }
