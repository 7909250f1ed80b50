// Entering the world map, its sequences and the level change.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::EnterMapState(int /*state*/) {}
