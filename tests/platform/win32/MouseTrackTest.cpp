// Hover and leave notices after TrackMouseEvent.
#include "Win32TestWindow.h"

#include <chrono>

namespace {

using MouseTrack = Win32WindowTest;
using Clock = std::chrono::steady_clock;

// Checks the hover and leave notices that TrackMouseEvent arms, from arming through delivery and
// query to cancelling and refusal. Requests are built with Track, pointer movement comes in as SDL
// events through the fixture, and results are read from the log its window procedure fills. A test
// that must see a hover sets a 500 ms window timer before calling WaitFor, because WaitFor sleeps
// in WaitMessage and looks at its limit only after something has woken it.
TRACKMOUSEEVENT Track(HWND h, DWORD flags, DWORD hoverMs)
{
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof t;
    t.dwFlags = flags;
    t.hwndTrack = h;
    t.dwHoverTime = hoverMs;
    return t;
}

// Waits (as a loop in the background does) until a message of that number
// arrives or the time is up; returns the milliseconds taken, -1 on time-out.
long long WaitFor(UINT msg, int limitMs, std::vector<Recorded>* got)
{
    auto start = Clock::now();
    for (;;) {
        Win32WindowTest::Drain();
        // The whole log is scanned after each drain, so a match recorded before the call counts
        // too. Returning on the first pass that finds one keeps entries from being copied twice.
        for (const Recorded& r : Win32WindowTest::Log()) {
            if (r.msg == msg) {
                got->push_back(r);
            }
        }
        long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (!got->empty()) {
            return ms;
        }
        // Tested after the log, so a message that comes late is still returned, with a time above
        // the limit.
        if (ms > limitMs) {
            return -1;
        }
        WaitMessage();
    }
}

TEST_F(MouseTrack, HoverArrivesAfterTheHoverTimeThenLeaveOnce)
{
    SetTimer(hwnd, 1, 500, nullptr);  // bounds every wait
    PushMotion(50, 60);
    Drain();
    TRACKMOUSEEVENT t = Track(hwnd, TME_HOVER | TME_LEAVE, 80);
    ASSERT_TRUE(TrackMouseEvent(&t));
    Log().clear();
    Drain();
    EXPECT_TRUE(Only({WM_MOUSEHOVER}).empty());  // not before the hover time

    std::vector<Recorded> hover;
    long long ms = WaitFor(WM_MOUSEHOVER, 1500, &hover);
    ASSERT_GE(ms, 0) << "no hover notice";
    // The bound is below the 80 ms asked for because WaitFor starts its clock only after the
    // tracking was armed and drained.
    EXPECT_GE(ms, 60);
    ASSERT_EQ(hover.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(hover[0].lParam), 50);
    EXPECT_EQ(GET_Y_LPARAM(hover[0].lParam), 60);

    // Hover is spent; leave is still armed.
    TRACKMOUSEEVENT q = Track(nullptr, TME_QUERY, 0);
    // The query overwrites q, so its flags and window show what is still armed and not what was
    // passed in.
    ASSERT_TRUE(TrackMouseEvent(&q));
    EXPECT_EQ(q.dwFlags, TME_LEAVE);
    EXPECT_EQ(q.hwndTrack, hwnd);

    Log().clear();
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    Drain();
    EXPECT_EQ(Only({WM_MOUSELEAVE}).size(), 1u);
    Log().clear();
    PushWindowEvent(SDL_WINDOWEVENT_ENTER);
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    Drain();
    EXPECT_TRUE(Only({WM_MOUSELEAVE}).empty());  // not re-armed
}

TEST_F(MouseTrack, MovingOutOfTheHoverRectangleRestartsTheRest)
{
    PushMotion(20, 20);
    Drain();
    TRACKMOUSEEVENT t = Track(hwnd, TME_HOVER, 120);
    ASSERT_TRUE(TrackMouseEvent(&t));
    auto start = Clock::now();
    SDL_Delay(70);
    PushMotion(30, 20);  // more than half the hover rectangle away
    Drain();
    SetTimer(hwnd, 1, 500, nullptr);
    std::vector<Recorded> hover;
    ASSERT_GE(WaitFor(WM_MOUSEHOVER, 1500, &hover), 0);
    long long total = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // 70 ms before the move and a new rest of 120 ms make about 190, so 170 leaves some slack. A
    // rest counted from the first position would be due at 120.
    EXPECT_GE(total, 70 + 100);
    EXPECT_EQ(GET_X_LPARAM(hover[0].lParam), 30);
}

TEST_F(MouseTrack, LeaveIsPostedAtOnceWhenThePointerIsOutside)
{
    // No motion yet: the pointer has never been in the window.
    TRACKMOUSEEVENT t = Track(hwnd, TME_LEAVE, HOVER_DEFAULT);
    ASSERT_TRUE(TrackMouseEvent(&t));
    Drain();
    EXPECT_EQ(Only({WM_MOUSELEAVE}).size(), 1u);
}

TEST_F(MouseTrack, CancelledTrackingPostsNothing)
{
    PushMotion(20, 20);
    Drain();
    TRACKMOUSEEVENT t = Track(hwnd, TME_HOVER | TME_LEAVE, 10);
    ASSERT_TRUE(TrackMouseEvent(&t));
    TRACKMOUSEEVENT c = Track(hwnd, TME_CANCEL | TME_HOVER | TME_LEAVE, 0);
    ASSERT_TRUE(TrackMouseEvent(&c));
    // Sleeps past the 10 ms hover time, so a hover that was still armed would be due at the drain
    // below.
    SDL_Delay(30);
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    Drain();
    EXPECT_TRUE(Only({WM_MOUSEHOVER, WM_MOUSELEAVE}).empty());
}

TEST_F(MouseTrack, BadRecordsAreRefused)
{
    TRACKMOUSEEVENT t = Track(hwnd, TME_HOVER, 10);
    // The rest of the record is valid, which leaves the size as the only ground for refusal.
    t.cbSize = 4;
    EXPECT_FALSE(TrackMouseEvent(&t));
    TRACKMOUSEEVENT u = Track(reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x4444)), TME_HOVER, 10);
    EXPECT_FALSE(TrackMouseEvent(&u));
    EXPECT_FALSE(TrackMouseEvent(nullptr));
}

}  // namespace
