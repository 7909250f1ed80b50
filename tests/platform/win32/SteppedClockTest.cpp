// The program's clock made stepped: it stands still through real time, moves
// by exactly what is stepped, and the tick count, window timers, hover
// notices and waits go by it; back on the real clock it never goes back.
#include "Win32TestWindow.h"

#include "platform/win32/Win32Time.h"

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class SteppedClock : public Win32WindowTest {
protected:
    void SetUp() override
    {
        Win32WindowTest::SetUp();
        win32::UseSteppedClock();
    }
    void TearDown() override
    {
        win32::UseRealClock();
        Win32WindowTest::TearDown();
    }
    static void RealPause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // Timer messages of the timer id taken from the queue now.
    static size_t TimersNow(UINT_PTR id)
    {
        Log().clear();
        Drain();
        size_t n = 0;
        for (const Recorded& r : Only({WM_TIMER})) {
            n += r.wParam == id;
        }
        return n;
    }
};

TEST_F(SteppedClock, StandsStillThroughRealTimeAndMovesByWhatIsStepped)
{
    const std::uint64_t us = win32::ClockUs();
    const DWORD ticks = GetTickCount();
    RealPause(30);
    EXPECT_EQ(win32::ClockUs(), us);
    EXPECT_EQ(GetTickCount(), ticks);

    win32::StepClockUs(16667);
    EXPECT_EQ(win32::ClockUs(), us + 16667);
    // A sleep on the stepped clock is a step, and takes no real time.
    const auto before = Clock::now();
    win32::ClockSleepUs(1000000);
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_EQ(win32::ClockUs(), us + 16667 + 1000000);
    EXPECT_EQ(GetTickCount(), DWORD((us + 16667 + 1000000) / 1000));
}

TEST_F(SteppedClock, BackOnTheRealClockTheReadingNeverGoesBack)
{
    win32::StepClockUs(3600u * 1000000u);  // an hour ahead of the real clock
    const std::uint64_t stepped = win32::ClockUs();
    win32::UseRealClock();
    EXPECT_FALSE(win32::ClockIsStepped());
    const std::uint64_t first = win32::ClockUs();
    EXPECT_GE(first, stepped);
    EXPECT_LT(first - stepped, 1000000u) << "it goes on from the stepped reading";
    RealPause(20);
    EXPECT_GE(win32::ClockUs(), first + 15000) << "and runs again";
    win32::StepClockUs(5000000);
    EXPECT_LT(win32::ClockUs() - first, 5000000u) << "the real clock takes no steps";
}

TEST_F(SteppedClock, TimersFireByTheSteppedClockOnly)
{
    ASSERT_EQ(SetTimer(hwnd, 77, 40, nullptr), 77u);
    RealPause(80);
    EXPECT_EQ(TimersNow(77), 0u) << "real time is not the timer's time";
    win32::StepClockUs(39000);
    EXPECT_EQ(TimersNow(77), 0u);
    win32::StepClockUs(1000);
    EXPECT_EQ(TimersNow(77), 1u);
    // The next period is counted from the message on the same clock.
    win32::StepClockUs(39000);
    EXPECT_EQ(TimersNow(77), 0u);
    win32::StepClockUs(1000);
    EXPECT_EQ(TimersNow(77), 1u);
}

TEST_F(SteppedClock, WaitingForATimerDoesNotWaitForTheClockThatOnlyFramesMove)
{
    SetTimer(hwnd, 5, 200, nullptr);
    const auto before = Clock::now();
    EXPECT_TRUE(WaitMessage());
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(150));
    EXPECT_EQ(TimersNow(5), 0u) << "woken, but the timer is not due yet";
}

TEST_F(SteppedClock, HoverComesAfterTheHoverTimeOfTheSteppedClock)
{
    PushMotion(50, 60);
    Drain();
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof t;
    t.dwFlags = TME_HOVER;
    t.hwndTrack = hwnd;
    t.dwHoverTime = 100;
    ASSERT_TRUE(TrackMouseEvent(&t));
    RealPause(150);
    Log().clear();
    Drain();
    EXPECT_TRUE(Only({WM_MOUSEHOVER}).empty());
    win32::StepClockUs(100000);
    Log().clear();
    Drain();
    EXPECT_EQ(Only({WM_MOUSEHOVER}).size(), 1u);
}

}  // namespace
