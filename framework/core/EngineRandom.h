// The engine's one MT19937 generator until the Framework object holds it;
// the Framework's constructor seeds it.
#pragma once

#include "framework/core/RandomGenerator.h"

RandomGenerator& EngineRandom();
