// The map's sunstone sequence, the first-visit intro and the level change.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::EnterMapSequenceState(int /*state*/) {}
