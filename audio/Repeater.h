// cRepeater: replays its child a number of times (or until stopped) at
// intervals measured on the millisecond clock.  A repetition is due each
// time the interval since the previous one has passed; it starts the child
// only when the child is silent, and counts either way.  Update runs once
// per rendered block on the output thread; everything runs under the
// engine lock.
#pragma once

#include <cstdint>

#include "audio/Sound.h"

namespace Whorl {

class cRepeater : public cSound {
public:
    // The millisecond clock the intervals are measured on (by default the
    // platform's timeGetTime); a test installs its own, null restores it.
    using tClock = uint32_t (*)();
    static void SetClock(tClock clock);

    int32_t Play(int64_t time) override;
    int32_t StopNow() override;
    int32_t Stop(int64_t time) override;
    int32_t Kill() override;
    bool IsPlaying() override;
    int32_t Update() override;
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;

    // State, for inspection.
    uint32_t IntervalMin() const { return m_intervalMin; }
    uint32_t IntervalMax() const { return m_intervalMax; }
    uint32_t IntervalLeft() const { return m_intervalLeft; }
    int32_t RepeatsLeft() const { return m_repeatsLeft; }

private:
    void PickInterval();

    uint32_t m_intervalMin = 0;     // ms
    uint32_t m_intervalMax = 1000;  // ms
    int32_t m_repeatsMin = 1;
    int32_t m_repeatsMax = 1;
    bool m_immediate = false;
    bool m_infinite = false;
    bool m_randomRepeats = false;
    bool m_randomInterval = false;
    uint32_t m_intervalLeft = 0;  // ms until the next repetition
    int32_t m_repeatsLeft = 0;
    uint32_t m_lastTick = 0;  // clock value of the previous update
};

}  // namespace Whorl
