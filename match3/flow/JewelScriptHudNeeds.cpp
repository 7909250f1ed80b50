// Operations of other areas that the HUD reads, until their owners' land.
#include <SDL.h>

#include "match3/flow/JewelScript.h"

