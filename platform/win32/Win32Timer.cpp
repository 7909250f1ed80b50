// Window timers, checked by PeekMessageW when nothing else is queued.
#include "platform/win32/Win32Timer.h"

#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32State.h"
#include "platform/win32/Win32Time.h"

#include <algorithm>

namespace {

// The platform's shortest period.
constexpr UINT kMinimumPeriodMs = 10;

}  // namespace

namespace win32 {

// Here 0 also stands for "nothing found yet". That works because a due time is the clock plus a
// period of at least 10, so it is not 0.
Uint64 NextTimerDue()
{
    Uint64 best = 0;
    for (const Timer& t : St().timers) {
        if (best == 0 || t.due < best) {
            best = t.due;
        }
    }
    return best;
}

// Takes the first due timer in list order, not the one longest overdue. A due timer that the
// filter rejects stays due, and without remove the same timer can be returned again.
bool TakeTimer(Uint64 now, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, MSG* out)
{
    for (Timer& t : St().timers) {
        if (t.due > now) {
            continue;
        }
        MSG m = MakeMsg(t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc));
        if (!Matches(m, hwnd, filterMin, filterMax)) {
            continue;
        }
        *out = m;
        // A 100 ms timer due at 1000 but taken at 1350 is next due at 1450.
        if (remove) {
            // Missed periods are not made up: one message, then a full period.
            t.due = now + t.period;
        }
        return true;
    }
    return false;
}

void KillWindowTimers(HWND hwnd)
{
    auto& v = St().timers;
    v.erase(std::remove_if(v.begin(), v.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
            v.end());
}

}  // namespace win32

using namespace win32;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    State& s = St();
    if (hwnd != nullptr && Find(hwnd) == nullptr) {
        return 0;
    }
    UINT period = std::max(elapseMs, kMinimumPeriodMs);
    Uint64 now = win32::ClockMs();
    for (Timer& t : s.timers) {
        // Without a window, id 0 matches nothing and makes a new timer, while a nonzero id
        // restarts the windowless timer that has it.
        if (t.hwnd == hwnd && t.id == id && (hwnd != nullptr || id != 0)) {
            t.period = period;
            t.due = now + period;
            t.proc = proc;
            return hwnd != nullptr ? (id != 0 ? id : 1) : id;
        }
    }
    Timer t;
    t.hwnd = hwnd;
    // A new windowless timer takes its id from the counter and ignores the one passed in, so the
    // caller must keep the returned id for KillTimer.
    t.id = hwnd != nullptr ? id : s.nextTimerId++;
    t.period = period;
    t.due = now + period;
    t.proc = proc;
    s.timers.push_back(t);
    return hwnd != nullptr ? (id != 0 ? id : 1) : t.id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& v = St().timers;
    auto it = std::find_if(v.begin(), v.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == v.end()) {
        return FALSE;
    }
    v.erase(it);
    return TRUE;
}
