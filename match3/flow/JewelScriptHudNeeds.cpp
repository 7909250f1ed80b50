// Operations of other areas that the HUD reads, until their owners' land.
#include <SDL.h>

#include "match3/flow/JewelScript.h"

// The core keeps the game clock, which stops while the game is paused.
unsigned JewelScript::GetGameClock() { return SDL_GetTicks(); }
