// The handler that carries a pausable clock.  An item's time is the time of
// the nearest clock handler on it or above it, so pausing one freezes every
// modifier of the subtree below it.  Pauses nest.
#pragma once

#include "scene/EvtHandler.h"
#include "scene/GameTime.h"

class ClockHandler : public EvtHandler {
public:
    ClockHandler() = default;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeEvtHandler ||
               typeId == kTypeClockHandler;
    }
    int GetTime() const override { return clock_.Time(); }
    // Answers the pause broadcasts (kind 33) of other clock handlers.
    bool HandleEvent(InputEvent& event) override;
    // Asks the other clocks to pause or resume (codes 3 and 4); this clock
    // is not changed.
    void PauseClock(bool pause) override;
    // Pauses or resumes this clock, then broadcasts codes 1 and 2.
    void SetClockPaused(bool pause) override;

    virtual int GetPauseCount() const { return pauseCount_; }
    // Counts pauses; the clock runs again after as many resumes.  Surplus
    // resumes are ignored.
    virtual void Pause(bool pause);

private:
    void Broadcast(int code);

    GameTime clock_;
    int pauseCount_ = 0;
};

// An item with a clock of its own for its subtree.
class Clock : public Item {
public:
    Clock();

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeClock;
    }
    std::wstring Describe(bool withModifiers) const override;
};
