/*
 * Counts mixed frames in one atomic counter and turns a player's relative position into an
 * absolute frame, wrapped into its loop.
 */
#include "audio/MixTime.h"

#include <atomic>

namespace Whorl {

namespace {
std::atomic<uint64_t> g_mixTime{0};
}

uint64_t GetGlobalMixTime() { return g_mixTime.load(std::memory_order_acquire); }

void AdvanceGlobalMixTime(uint64_t frames) { g_mixTime.fetch_add(frames, std::memory_order_acq_rel); }

// With start 100 and a loop from 200 to 300, position 250 gives 200 + (350 - 300) % 100 = 250.
uint32_t LoopPosition(uint32_t position, uint32_t start, uint32_t loopStart, uint32_t loopEnd, bool looping) {
    if (looping && position >= loopEnd - start && loopEnd != loopStart) {
        return loopStart + (start + position - loopEnd) % (loopEnd - loopStart);
    }
    return start + position;
}

}  // namespace Whorl
