// Tick count, sleep and thread id over the C library and the kernel.
#include "platform/win32/Win32Time.h"

#include <chrono>
#include <thread>
#include <time.h>
#include <unistd.h>

DWORD GetTickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);
}

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }
