/*
 * Produces pseudo-random numbers with the Mersenne Twister: Seed fills the table, Generate renews
 * it in place once used up, and Next takes one word and mixes its bits.
 */
#include "framework/core/RandomGenerator.h"

void RandomGenerator::Seed(unsigned seed) {
  _state[0] = seed;
  for (int i = 1; i < kStateSize; ++i) {
    uint32_t prev = _state[i - 1];
    _state[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<uint32_t>(i);
  }
  // Marks the table as used up, so the first Next generates before reading.
  _index = kStateSize;
  _mode = 0;
}

void RandomGenerator::Generate() {
  constexpr int kShift = 397;
  constexpr uint32_t kMatrix = 0x9908B0DFu;
  for (int i = 0; i < kStateSize; ++i) {
    uint32_t y = (_state[i] & 0x80000000u) | (_state[(i + 1) % kStateSize] & 0x7FFFFFFFu);
    uint32_t v = _state[(i + kShift) % kStateSize] ^ (y >> 1);
    if (y & 1u) v ^= kMatrix;
    _state[i] = v;
  }
  _index = 0;
}

uint32_t RandomGenerator::Next() {
  if (_index >= kStateSize) Generate();
  uint32_t y = _state[_index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

double RandomGenerator::RandReal() { return Next() / 4294967296.0; }

unsigned RandomGenerator::RandInt(unsigned lo, unsigned hi) {
  // A reversed range gives this fixed value without drawing a number.
  if (hi < lo) return 0x80000000u;
  uint32_t count = hi - lo + 1u;  // 0 for the full range: the result is lo
  // For 1 to 6, count is 6; a draw of 0.5 gives r = 3 and the result 4.
  auto r = static_cast<uint32_t>(RandReal() * count);
  uint32_t result = lo + r;
  return result > hi ? hi : result;
}
