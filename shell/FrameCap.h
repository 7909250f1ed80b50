// The loop's pace when the game sets no frame rate of its own: no more frames
// than a display shows.  Where the swap waits for the display (a swap
// interval), frames already come one period apart and nothing is added;
// where it does not, the loop sleeps until one period after the previous
// frame, on the loop's clock.  It never spins.
#pragma once

#include <cstdint>
#include <functional>

namespace ts {

class FrameCap {
public:
    // Microseconds on a steady clock, and a sleep of so many microseconds.
    using Clock = std::function<int64_t()>;
    using Sleep = std::function<void(int64_t)>;

    // The display's period: 1/60 s.
    static constexpr int64_t kDefaultPeriodUs = 16667;

    FrameCap();  // the program's clock and a sleep on it
    FrameCap(Clock clock, Sleep sleep);

    void SetPeriodUs(int64_t periodUs) { periodUs_ = periodUs > 0 ? periodUs : kDefaultPeriodUs; }
    int64_t GetPeriodUs() const { return periodUs_; }

    // Called once a frame, after it was shown: sleeps for what is left of the
    // period since the previous frame.  A frame later than that starts a new
    // schedule (no catching up).  Returns the microseconds slept.
    int64_t Pace();
    // Forgets the previous frame (after a pause of the loop).
    void Restart() { started_ = false; }

private:
    Clock clock_;
    Sleep sleep_;
    int64_t periodUs_ = kDefaultPeriodUs;
    int64_t due_ = 0;
    bool started_ = false;
};

}  // namespace ts
