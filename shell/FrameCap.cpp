#include "shell/FrameCap.h"

#include <chrono>
#include <thread>

#include "shell/Clock.h"

namespace ts {

FrameCap::FrameCap()
    : FrameCap(
          [] {
              const int64_t frequency = QueryFrequency();
              const int64_t counter = QueryCounter();
              return frequency > 0 ? int64_t(double(counter) * 1e6 / double(frequency)) : int64_t(0);
          },
          [](int64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); })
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
