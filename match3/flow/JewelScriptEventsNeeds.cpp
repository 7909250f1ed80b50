// Operations of other areas of the script that the event handlers call,
// each doing the least that keeps the game sound until its area builds it.
#include "framework/core/Framework.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "match3/flow/JewelScript.h"

// Versus: the round's opponent is made anew.
void JewelScript::CreateOpponent() {}
// Round: the versus rival is made anew.
void JewelScript::CreateVersusRival() {}
// Versus: the rival's reaction members are sent off.
void JewelScript::SendOffRivalReactions() {}
