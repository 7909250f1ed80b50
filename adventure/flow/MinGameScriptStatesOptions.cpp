// Entering the options, help, high scores, exit and pause screens.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::EnterOptionsState(int /*state*/) {}
