// cCallbackTimer: the output's clock.  A thread of its own waits on a
// periodic waitable timer (or a time-out of two periods) and calls one
// cIUpdate under the timer's critical section each time; a cancel event ends
// it.  Depends on the wait objects of platform/dsound.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "audio/AudioRenderer.h"
#include "audio/Lock.h"
#include "platform/dsound/WaitObjects.h"

namespace Whorl {

class cCallbackTimer {
public:
    // Period 100 ms until Setup; creates the timer and both events.
    cCallbackTimer();
    cCallbackTimer(const cCallbackTimer&) = delete;
    cCallbackTimer& operator=(const cCallbackTimer&) = delete;
    // Stops the thread (joined), then closes the timer and the events.
    virtual ~cCallbackTimer();

    // callback is not owned.  Returns 0.
    virtual int32_t Setup(cIUpdate* callback, uint32_t periodMs, uint32_t secondValue);
    // Starts the thread; 1 when it cannot be created (or is already running).
    virtual int32_t Start();
    // Cancels the timer and ends the thread.  Waits for a callback in
    // progress to return, then joins the thread, so after Stop nothing of
    // the callback runs any more.  Called from the timer's own thread it
    // only asks the thread to end.  Returns 0.
    virtual int32_t Stop();

    uint32_t Period() const { return m_periodMs; }
    bool IsRunning() const { return m_thread.joinable(); }

private:
    // Runs on the timer thread.
    void Loop();

    uint32_t m_periodMs = 100;
    uint32_t m_secondValue = 20;  // stored, not used
    cIUpdate* m_callback = nullptr;
    cCriticalSection m_section;  // held around each callback
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    dsound::HANDLE m_timer = nullptr;
    dsound::HANDLE m_cancel = nullptr;
    dsound::HANDLE m_cancelled = nullptr;
};

}  // namespace Whorl
