#include "shell/FrameCap.h"

#include "platform/win32/Win32Time.h"

namespace ts {

FrameCap::FrameCap()
    : FrameCap(
          [] { return int64_t(win32::ClockUs()); },
          // On a stepped clock the sleep is the step: each frame moves the
          // game's time on by one period.
          [](int64_t us) { win32::ClockSleepUs(us); })
{
}

FrameCap::FrameCap(Clock clock, Sleep sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

int64_t FrameCap::Pace()
{
    const int64_t now = clock_();
    if (!started_ || now >= due_) {
        // The first frame, or one that took the whole period already.
        started_ = true;
        due_ = now + periodUs_;
        return 0;
    }
    const int64_t wait = due_ - now;
    sleep_(wait);
    // The schedule goes on from the due time, so a sleep's small overshoot
    // does not slow the rate; a long one starts a new schedule next frame.
    due_ += periodUs_;
    return wait;
}

}  // namespace ts
