// Entering the search scenes and the scrolling screen's result.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::EnterSearchSceneState(int /*state*/) {}
