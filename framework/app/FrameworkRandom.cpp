#include <algorithm>
#include <cstdint>

#include "framework/core/EngineRandom.h"
#include "framework/core/Framework.h"
#include "framework/core/Rand15.h"

void Framework::SetSeed(unsigned seed) { Rand15::Seed(seed); }

int Framework::RandInt(int a, int b) {
  const int64_t lo = std::min(a, b);
  const int64_t hi = std::max(a, b);
  // 64-bit so that ranges wider than 2^16 neither overflow nor leave lo..hi.
  const int64_t r = Rand15::Next();
  return static_cast<int>(lo + r * (hi - lo + 1) / (Rand15::kMax + 1));
}

float Framework::RandFloat(float a, float b) {
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  return lo + (static_cast<float>(Rand15::Next()) / Rand15::kMax) * (hi - lo + 0.000001f);
}

unsigned Framework::RandInt32(unsigned a, unsigned b) {
  const unsigned lo = std::min(a, b);
  const unsigned hi = std::max(a, b);
  // The whole 32-bit range has no count that fits 32 bits: every output is fair.
  if (lo == 0 && hi == 0xFFFFFFFFu) return EngineRandom().Next();
  return EngineRandom().RandInt(lo, hi);
}
