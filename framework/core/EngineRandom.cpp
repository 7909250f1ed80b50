/*
 * Builds the shared generator on the first call, then reuses it.
 */
#include "framework/core/EngineRandom.h"

RandomGenerator& EngineRandom() {
  static RandomGenerator generator;
  return generator;
}
