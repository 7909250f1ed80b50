// Tick count, sleep and thread id over the C library and the kernel, and the
// program's clock (real or stepped).
#include "platform/win32/Win32Time.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

std::uint64_t MonotonicUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
}

// The real clock reads the monotonic clock plus an offset, which grows when
// a stepped clock ran ahead of it, so the reading never goes back.
std::atomic<std::uint64_t> gRealOffsetUs{0};
std::atomic<bool> gStepped{false};
std::atomic<std::uint64_t> gSteppedUs{0};

std::uint64_t RealUs() { return MonotonicUs() + gRealOffsetUs.load(std::memory_order_acquire); }

}  // namespace

namespace win32 {

std::uint64_t ClockUs()
{
    return gStepped.load(std::memory_order_acquire) ? gSteppedUs.load(std::memory_order_acquire) : RealUs();
}

std::uint64_t ClockMs() { return ClockUs() / 1000u; }

void UseSteppedClock()
{
    if (gStepped.load(std::memory_order_acquire)) return;
    gSteppedUs.store(RealUs(), std::memory_order_release);
    gStepped.store(true, std::memory_order_release);
}

void UseRealClock()
{
    if (!gStepped.load(std::memory_order_acquire)) return;
    const std::uint64_t stepped = gSteppedUs.load(std::memory_order_acquire);
    const std::uint64_t real = RealUs();
    if (stepped > real) gRealOffsetUs.fetch_add(stepped - real, std::memory_order_acq_rel);
    gStepped.store(false, std::memory_order_release);
}

bool ClockIsStepped() { return gStepped.load(std::memory_order_acquire); }

void StepClockUs(std::uint64_t us)
{
    if (gStepped.load(std::memory_order_acquire)) gSteppedUs.fetch_add(us, std::memory_order_acq_rel);
}

void ClockSleepUs(std::int64_t us)
{
    if (us <= 0) return;
    if (gStepped.load(std::memory_order_acquire)) {
        gSteppedUs.fetch_add(static_cast<std::uint64_t>(us), std::memory_order_acq_rel);
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

}  // namespace win32

DWORD GetTickCount() { return static_cast<DWORD>(win32::ClockMs()); }

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }
