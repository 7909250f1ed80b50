// The high-resolution clock: milliseconds since the timer base taken at
// start-up, and sleeping.  Both go by the program's clock
// (platform/win32/Win32Time.h): real, or stepped by a test, when a sleep
// moves the clock on instead of waiting.
#pragma once

#include <cstdint>

namespace ts {

// Takes the timer base and frequency.  Runs once during static
// initialisation; calling it again restarts the base.
void InitTimer();
// Milliseconds since the timer base, truncated, low 32 bits.
int GetTimeMs();
// Suspends the calling thread for the given milliseconds (<= 0: yields).
void SleepMs(int ms);

// The raw counter behind GetTimeMs and its frequency (ticks per second), for
// code that measures in ticks (the main loop's frame cap uses GetTimeMs).
int64_t QueryCounter();
int64_t QueryFrequency();

}  // namespace ts
