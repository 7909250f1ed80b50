/*
 * Produces pseudo-random numbers from a per-thread seed; each draw advances that seed, so equal
 * seeds repeat the same sequence.
 */
#include "audio/Random.h"

#include <ctime>

namespace Whorl {

namespace {
thread_local uint32_t t_seed = 1;
thread_local bool t_random32Seeded = false;
}  // namespace

int WhorlRand() {
    t_seed = t_seed * 214013u + 2531011u;
    return static_cast<int>((t_seed >> 16) & 0x7FFFu);
}

void WhorlSRand(uint32_t seed) { t_seed = seed; }

void SeedRandom() { WhorlSRand(static_cast<uint32_t>(std::time(nullptr))); }

double RandomRange(double a, double b) { return a + WhorlRand() / 32767.0 * (b - a); }

uint32_t Random32() {
    if (!t_random32Seeded) {
        t_random32Seeded = true;
        SeedRandom();
    }
    uint32_t r1 = static_cast<uint32_t>(WhorlRand());
    uint32_t r2 = static_cast<uint32_t>(WhorlRand());
    uint32_t r3 = static_cast<uint32_t>(WhorlRand());
    // Only the two lowest bits of r1 survive the shift; r2 fills bits 15 to 29 and r3 the rest.
    return (r1 << 30) | (r2 << 15) | r3;
}

}  // namespace Whorl
