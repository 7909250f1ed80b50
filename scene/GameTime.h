// A pausable millisecond clock on top of the scene time.  A new clock runs
// with start 0, so until it is first stopped it shows the scene time itself:
// all clocks that were never stopped agree.
#pragma once

class GameTime {
public:
    GameTime() = default;
    virtual ~GameTime() = default;

    // Resumes a stopped clock.
    virtual void Start();
    // Freezes the clock at its current time.
    virtual void Stop();
    virtual bool Stopped() const { return !running_; }
    virtual int Time() const;

private:
    int accumulated_ = 0;
    bool running_ = true;
    int start_ = 0;
};
