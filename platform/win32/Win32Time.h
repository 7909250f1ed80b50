// Time and thread calls: tick count, sleep, thread id, and the main program's
// one clock that every one of its timings reads.
#pragma once

#include <cstdint>

#include "platform/win32/Win32Types.h"

// Milliseconds of the program's clock, wrapping at 2^32.
DWORD GetTickCount();
// A real sleep of the calling thread, whatever the clock.
void Sleep(DWORD milliseconds);
// The kernel's id of the calling thread.
DWORD GetCurrentThreadId();

namespace win32 {

// The program's clock, in microseconds: the tick count, the window and hover
// timers, the shell's millisecond timer and the loop's frame cap all read
// it.  It is the monotonic clock unless a test makes it stepped: then it
// stands still until StepClockUs moves it, and a ClockSleepUs moves it
// instead of sleeping, so the loop's pace moves it by whole frames.  Its
// reading never goes back, not even when the real clock comes back.
std::uint64_t ClockUs();
std::uint64_t ClockMs();
// Holds the clock at its current reading.
void UseSteppedClock();
// Back to the monotonic clock, going on from the stepped reading.
void UseRealClock();
bool ClockIsStepped();
// Moves a stepped clock on; nothing on the real clock.
void StepClockUs(std::uint64_t us);
// A sleep on the clock: the real clock sleeps the thread, the stepped one
// moves on by as much and returns at once.
void ClockSleepUs(std::int64_t us);

}  // namespace win32
