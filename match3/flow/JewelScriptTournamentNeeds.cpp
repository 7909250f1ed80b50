// JewelScript: the least of other areas' operations that the tournament
// calls, until their owners' versions take their place.
#include "match3/flow/JewelScript.h"

// Versus: the opponent the round is played against (the recorded player's
// replay or the computer); none is made yet.
JewelMover* JewelScript::GetRoundOpponent() { return nullptr; }
