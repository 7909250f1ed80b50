// Operations of other areas that the HUD reads, until their owners' land.
#include <SDL.h>

#include "match3/flow/JewelScript.h"

// The player file's stored progress of the quest (none stored yet: 0).
int JewelScript::GetQuestProgress(int, int, int) { return 0; }
// Whether the player file records the quest as completed.
bool JewelScript::IsQuestCompleted(int, int, int) { return false; }
// "numrounds" of the level in the level description, by quest type.
int JewelScript::GetRoundCount(int, int) { return 0; }
// The core keeps the room the next screen fade leads to.
void JewelScript::SetPendingRoom(int) {}
// The core keeps the state the end of the next screen fade changes to.
void JewelScript::SetPendingState(int) {}
// The pause area starts the round's free-gold charges again.
void JewelScript::ResetFreeGoldCharges() {}
// The core keeps the game clock, which stops while the game is paused.
unsigned JewelScript::GetGameClock() { return SDL_GetTicks(); }
