// JewelScript: the least of other areas' operations that the core calls,
// until their owners' versions take their place.
#include "match3/flow/JewelScript.h"

// Versus: the versus avatars, score boxes and the opponent display are removed; none are made yet.
void JewelScript::RemoveVersusMembers() {}
