/*
 * Keeps one seed per thread, starting at 1, advanced by wrapping unsigned arithmetic.
 */
#include "framework/core/Rand15.h"

namespace {
thread_local unsigned int seedValue = 1;
}

void Rand15::Seed(unsigned seed) { seedValue = seed; }

int Rand15::Next() {
  seedValue = seedValue * 214013u + 2531011u;
  return static_cast<int>((seedValue >> 16) & 0x7FFF);
}
