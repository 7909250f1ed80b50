#include "shell/Random.h"

#include <algorithm>

namespace ts {

namespace {
thread_local uint32_t tState = 1;
}

void SeedRandom(uint32_t seed) { tState = seed; }

int Rand() {
    tState = tState * 214013u + 2531011u;
    return int((tState >> 16) & 0x7fffu);
}

int RandomRange(int a, int b) {
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    // In floating point: the span may not fit an int (a full int range).
    const double span = double(hi) - double(lo) + 1.0;
    const double offset = double(Rand()) * span / 32768.0;
    return int(double(lo) + double(static_cast<long long>(offset)));
}

uint32_t Random32() {
    const uint32_t high = uint32_t(Rand() % 32767);
    const uint32_t low = uint32_t(Rand() % 32767);
    const uint32_t bits = uint32_t(Rand() % 4);
    return ((high << 15 | low) << 2) | bits;
}

}  // namespace ts
