// Entering the jewel board and the sunstone reveal.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::EnterBoardState(int /*state*/) {}
