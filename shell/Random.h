// The main program's random generator: a 15-bit linear congruential
// generator (seed * 214013 + 2531011, output bits 16-30), one state per
// thread (a new thread starts from seed 1).  Rand() stands in for the C
// library's rand() everywhere the program draws a random number, so the
// 0 .. 32767 range holds on every platform.
#pragma once

#include <cstdint>

namespace ts {

constexpr int kRandMax = 32767;

// Seeds the calling thread's generator.
void SeedRandom(uint32_t seed);
// Next value of the calling thread's generator, 0 .. kRandMax.
int Rand();

// A value in min(a, b) .. max(a, b), both ends included.
int RandomRange(int a, int b);
// A 32-bit word from three draws: two 15-bit parts (each taken modulo 32767)
// and two low bits.
uint32_t Random32();

}  // namespace ts
