/*
 * Implements events, timers and waits on one mutex, one condition variable and a set of live
 * handles. A waiter checks its handles under the lock, and a timer turns a passed due time into a
 * signal during that check. If nothing is signalled, the waiter sleeps until its time-out or the
 * nearest due time; setting an event or a timer wakes the sleepers to check again. Handles are
 * looked up in the live set before they are used, so a closed one is refused without being
 * dereferenced.
 */
#include "platform/dsound/WaitObjects.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <unordered_set>

namespace dsound {

using Clock = std::chrono::steady_clock;
using Ticks = std::chrono::duration<LONGLONG, std::ratio<1, 10000000>>; // 100 ns units

// One event or timer.  Every field is guarded by the shared lock.
class WaitObject {
public:
    enum class Kind { Event, Timer };

    WaitObject(Kind kind, bool manualReset, bool signalled)
        : kind(kind), manualReset(manualReset), signalled(signalled) {}

    // Turns a due time that has come into a signal and moves a periodic
    // timer on to its next due time after `now`.
    void Refresh(Clock::time_point now)
    {
        if (kind != Kind::Timer || !active || now < due)
            return;
        signalled = true;
        if (period.count() > 0) {
            // Missed periods collapse into one signal: due at 100 ms with a period of 10 and
            // checked at 135, missed is 3 and the next due time is 140, still on the original
            // grid.
            const auto missed = (now - due) / period;
            due += period * (missed + 1);
        } else {
            // Without this a one-shot timer would signal again at the next check after a wait took
            // its signal.
            active = false;
        }
    }

    const Kind kind;
    const bool manualReset;
    bool signalled;
    // Timers only.
    bool active = false;
    Clock::time_point due{};
    std::chrono::milliseconds period{0};
};

namespace {

struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::unordered_set<WaitObject*> live; // handles not yet closed
};

Shared& TheShared()
{
    static Shared shared;
    return shared;
}

// The caller must hold the lock. The handle is compared by address, so looking up a freed one does
// not read its memory.
bool IsLive(Shared& s, HANDLE h)
{
    return h && s.live.count(h) != 0;
}

HANDLE Make(WaitObject::Kind kind, bool manualReset, bool signalled)
{
    auto* object = new (std::nothrow) WaitObject(kind, manualReset, signalled);
    if (!object)
        return nullptr;
    Shared& s = TheShared();
    std::lock_guard lock(s.mutex);
    try {
        s.live.insert(object);
    } catch (const std::bad_alloc&) {
        delete object;
        return nullptr;
    }
    return object;
}

// Farthest we plan ahead: keeps every time-point sum far from overflow.
constexpr Ticks kLongestDelay = std::chrono::duration_cast<Ticks>(std::chrono::hours(24 * 365 * 10));

// Offset of 1970-01-01 from 1601-01-01 in 100 ns units.
constexpr LONGLONG kUnixEpochTicks = 116444736000000000LL;

// Both forms become a delay on the steady clock: -10000 is 1 ms ahead, and an absolute time is
// measured against the system clock once, so later changes to that clock don't move the timer.
Clock::time_point DueTime(LONGLONG value)
{
    const Clock::time_point now = Clock::now();
    Ticks delay{0};
    if (value < 0) {
        // -LLONG_MIN does not exist; anything that large is "far away" anyway.
        delay = value == std::numeric_limits<LONGLONG>::min() ? kLongestDelay : Ticks(-value);
    } else {
        const auto sinceUnix = Ticks(value - kUnixEpochTicks);
        const auto sysNow = std::chrono::duration_cast<Ticks>(
            std::chrono::system_clock::now().time_since_epoch());
        delay = sinceUnix - sysNow;
    }
    // A past absolute time gives a negative delay, raised to 0 so that the timer is due at once.
    delay = std::clamp(delay, Ticks(0), kLongestDelay);
    return now + std::chrono::duration_cast<Clock::duration>(delay);
}

} // namespace

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const char* name)
{
    if (name)
        return nullptr;
    return Make(WaitObject::Kind::Event, manualReset != 0, initialState != 0);
}

BOOL SetEvent(HANDLE event)
{
    Shared& s = TheShared();
    {
        std::lock_guard lock(s.mutex);
        if (!IsLive(s, event) || event->kind != WaitObject::Kind::Event)
            return 0;
        event->signalled = true;
    }
    // Waiters for different handles share the variable, so waking just one could pick a thread
    // that waits for something else.
    s.changed.notify_all();
    return 1;
}

HANDLE CreateWaitableTimer(void*, BOOL manualReset, const char* name)
{
    if (name)
        return nullptr;
    return Make(WaitObject::Kind::Timer, manualReset != 0, false);
}

BOOL SetWaitableTimer(HANDLE timer, const LARGE_INTEGER* dueTime, LONG period,
                      void* completionRoutine, void*, BOOL)
{
    if (!dueTime || period < 0 || completionRoutine)
        return 0;
    // Fixed before the lock is taken, so waiting for the lock doesn't push the due time back.
    const Clock::time_point due = DueTime(dueTime->QuadPart);
    Shared& s = TheShared();
    {
        std::lock_guard lock(s.mutex);
        if (!IsLive(s, timer) || timer->kind != WaitObject::Kind::Timer)
            return 0;
        timer->signalled = false;
        timer->active = true;
        timer->due = due;
        timer->period = std::chrono::milliseconds(period);
    }
    s.changed.notify_all(); // waiters recompute when to wake
    return 1;
}

BOOL CancelWaitableTimer(HANDLE timer)
{
    Shared& s = TheShared();
    std::lock_guard lock(s.mutex);
    if (!IsLive(s, timer) || timer->kind != WaitObject::Kind::Timer)
        return 0;
    // Records a due time that passed while no wait was looking; otherwise cancelling would lose
    // that signal.
    timer->Refresh(Clock::now());
    timer->active = false;
    return 1;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles || waitAll)
        return WAIT_FAILED;
    const Clock::time_point start = Clock::now();
    const bool forever = milliseconds == INFINITE;
    const Clock::time_point deadline = start + std::chrono::milliseconds(forever ? 0 : milliseconds);

    Shared& s = TheShared();
    std::unique_lock lock(s.mutex);
    // Checked once, before the loop; later passes use the handles without looking them up again.
    for (DWORD i = 0; i < count; ++i)
        if (!IsLive(s, handles[i]))
            return WAIT_FAILED;
    for (;;) {
        const Clock::time_point now = Clock::now();
        for (DWORD i = 0; i < count; ++i) {
            WaitObject* o = handles[i];
            o->Refresh(now);
            if (o->signalled) {
                if (!o->manualReset)
                    o->signalled = false;
                return WAIT_OBJECT_0 + i;
            }
        }
        // Tested after the handles, so a time-out of 0 still polls them once and a signal present
        // at the deadline wins.
        if (!forever && now >= deadline)
            return WAIT_TIMEOUT;
        // Sleep until the time-out or the next due time of a waited timer,
        // whichever comes first; SetEvent and SetWaitableTimer wake us early.
        std::optional<Clock::time_point> wake;
        if (!forever)
            wake = deadline;
        for (DWORD i = 0; i < count; ++i) {
            const WaitObject* o = handles[i];
            if (o->kind == WaitObject::Kind::Timer && o->active && (!wake || o->due < *wake))
                wake = o->due;
        }
        // A wake-up proves nothing by itself: another waiter may have taken the signal, so the
        // loop checks again.
        if (wake)
            s.changed.wait_until(lock, *wake);
        else
            s.changed.wait(lock);
    }
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &handle, 0, milliseconds);
}

BOOL CloseHandle(HANDLE handle)
{
    Shared& s = TheShared();
    {
        std::lock_guard lock(s.mutex);
        if (!IsLive(s, handle))
            return 0;
        // Once erased under the lock, the handle fails later lookups, which lets the delete run
        // outside it.
        s.live.erase(handle);
    }
    delete handle;
    return 1;
}

} // namespace dsound
