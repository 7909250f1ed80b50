// Hints: the sparkles that point at something still to find, and the row of
// hint buttons.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::UseHint() {}

void MinGameScript::RefreshHintButton(bool /*sceneCheck*/) {}
