// The clicks of the search scenes (states 154, 155 and 156).
#include "adventure/flow/MinGameScript.h"

void MinGameScript::ClickSearchSceneBlock(int /*state*/, int /*clickId*/) {}
