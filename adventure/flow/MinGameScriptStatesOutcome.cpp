// Entering a hidden-object scene's outcomes and the ways out of it.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::EnterSceneOutcomeState(int /*state*/) {}
