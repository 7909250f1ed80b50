// The global mix time (sample frames at 44100 Hz since the library loaded)
// and the loop-position arithmetic shared by the players.
#pragma once

#include <cstdint>

namespace Whorl {

// Frames of the mix time in a millisecond.
inline constexpr double kFramesPerMs = 44.1;

uint64_t GetGlobalMixTime();
// The global mix time as a signed frame count (the type of play times).
inline int64_t MixTimeNow() { return static_cast<int64_t>(GetGlobalMixTime()); }
// Advanced only by the master bus mixer, by each rendered block.
void AdvanceGlobalMixTime(uint64_t frames);

// The absolute frame of start + position, wrapped into [loopStart, loopEnd)
// once it reaches loopEnd while looping.  A loop of length 0 does not wrap.
uint32_t LoopPosition(uint32_t position, uint32_t start, uint32_t loopStart, uint32_t loopEnd, bool looping);

}  // namespace Whorl
