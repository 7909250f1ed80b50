#include "shell/Clock.h"

#include <atomic>
#include <thread>

#include "platform/win32/Win32Time.h"

namespace ts {

namespace {

// Set once before main; read by every thread afterwards.
std::atomic<int64_t> gTimerBase{0};
std::atomic<double> gSecondsPerTick{0.0};

struct TimerStarter {
    TimerStarter() { InitTimer(); }
};
const TimerStarter gTimerStarter;

}  // namespace

// The program's clock (win32::ClockUs) in nanoseconds: real, or stepped by
// a test.
int64_t QueryCounter() { return int64_t(win32::ClockUs()) * 1000; }

int64_t QueryFrequency() { return 1000000000; }

void InitTimer() {
    const int64_t frequency = QueryFrequency();
    if (frequency <= 0) return;  // no counter: GetTimeMs stays at 0
    // 1 / frequency in full precision, stored at float precision.
    const float perTick = float(1.0 / double(frequency));
    gSecondsPerTick.store(double(perTick), std::memory_order_relaxed);
    gTimerBase.store(QueryCounter(), std::memory_order_release);
}

int GetTimeMs() {
    const int64_t base = gTimerBase.load(std::memory_order_acquire);
    const double perTick = gSecondsPerTick.load(std::memory_order_relaxed);
    const int64_t ms = int64_t(double(QueryCounter() - base) * perTick * 1000.0);
    return int(uint32_t(uint64_t(ms)));
}

void SleepMs(int ms) {
    if (ms <= 0) {
        std::this_thread::yield();
        return;
    }
    win32::ClockSleepUs(int64_t(ms) * 1000);
}

}  // namespace ts
