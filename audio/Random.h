// The engine's random numbers: its own 15-bit generator (the classic linear
// congruential step, output bits 16-30), one per thread.
#pragma once

#include <cstdint>

namespace Whorl {

constexpr int kRandMax = 32767;

int WhorlRand();                      // 0..32767
void WhorlSRand(uint32_t seed);
void SeedRandom();                    // from the current time
double RandomRange(double a, double b);  // a..b inclusive
uint32_t Random32();                  // three draws: r1<<30 | r2<<15 | r3

}  // namespace Whorl
