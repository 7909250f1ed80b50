// How much of the gap between two frames counts as play time for the game's
// clocks (the level's clock, the freeze time, a ride's clock): the whole gap,
// but at most a quarter of a second.  Four frames a second lies below any
// machine the game is played on; a longer gap (the loop held up, the machine
// asleep, a change of screen the clock did not see) is not play time.  A gap
// below zero (a clock set back) counts as none.
#pragma once

#include <algorithm>

namespace playtime {

constexpr int kMaxFrameStepMs = 250;

constexpr int OfFrame(int gapMs) { return std::clamp(gapMs, 0, kMaxFrameStepMs); }

}  // namespace playtime
