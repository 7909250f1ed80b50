// Entering the movies, the credits and the response page.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::EnterMovieState(int /*state*/) {}
