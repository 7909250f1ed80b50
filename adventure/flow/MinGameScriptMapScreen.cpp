// State 136: the world map screen.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::EnterMapScreen() {}
