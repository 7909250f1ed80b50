/*
 * One generator shared by all callers, constructed on the first call.
 */
#include "framework/EngineRandom.h"

RandomGenerator& EngineRandom() {
  static RandomGenerator generator;
  return generator;
}
