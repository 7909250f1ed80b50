// The queue: timers, WM_QUIT, posting from other threads and the default
// procedure's close path.
#include "Win32TestWindow.h"

#include <chrono>
#include <thread>

namespace {

using MessageQueue = Win32WindowTest;
using Clock = std::chrono::steady_clock;

// The cast drops fractions, so 39.9 ms counts as 39. The steady clock keeps changes of the system
// time out of the result.
long long MsSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

TEST_F(MessageQueue, TimerWakesWaitMessageWithinItsPeriod)
{
    // The k-th wake comes no sooner than k periods after SetTimer, however
    // late the test itself runs between the waits.
    auto set = Clock::now();
    ASSERT_EQ(SetTimer(hwnd, 1231, 40, nullptr), 1231u);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Log().clear();
        auto start = Clock::now();
        // WaitMessage only waits until something is there. Drain then takes the messages out and
        // fills the log.
        ASSERT_TRUE(WaitMessage());
        Drain();
        long long sinceSet = MsSince(set);
        long long ms = MsSince(start);
        auto timers = Only({WM_TIMER});
        ASSERT_EQ(timers.size(), 1u);
        EXPECT_EQ(timers[0].wParam, 1231u);
        EXPECT_EQ(timers[0].hwnd, hwnd);
        // Counted from SetTimer with 5 ms of slack, the lower bounds are 35, 75 and 115 ms for the
        // three rounds.
        EXPECT_GE(sinceSet, 40 * (round + 1) - 5);
        EXPECT_LT(ms, 400);
    }
}

TEST_F(MessageQueue, MissedPeriodsGiveOneTimerMessage)
{
    SetTimer(hwnd, 7, 20, nullptr);
    // 110 ms covers five full periods of 20 ms, yet only one WM_TIMER may be waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
    Drain();
    EXPECT_EQ(Only({WM_TIMER}).size(), 1u);
}

TEST_F(MessageQueue, KilledTimerStops)
{
    SetTimer(hwnd, 7, 20, nullptr);
    EXPECT_TRUE(KillTimer(hwnd, 7));
    // The second call finds no such timer and must say so. The 60 ms below would have held three
    // periods.
    EXPECT_FALSE(KillTimer(hwnd, 7));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    Drain();
    EXPECT_TRUE(Only({WM_TIMER}).empty());
}

TEST_F(MessageQueue, TimerOfUnknownWindowIsRefused)
{
    HWND bogus = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x7777));
    EXPECT_EQ(SetTimer(bogus, 1, 40, nullptr), 0u);
}

TEST_F(MessageQueue, QuitComesAfterPostedMessagesAndInputThenOnce)
{
    PostMessageW(hwnd, WM_USER + 1, 11, 22);
    PushKey(SDL_SCANCODE_Q, true);
    PostQuitMessage(3);
    // Drain returned 1 because it met WM_QUIT. The second Drain returns 0, so the quit request was
    // used up by the first.
    EXPECT_EQ(Drain(), 1);
    ASSERT_GE(Log().size(), 3u);
    EXPECT_EQ(Log()[0].msg, WM_USER + 1);
    EXPECT_EQ(Log()[0].wParam, 11u);
    EXPECT_EQ(Log()[0].lParam, 22);
    EXPECT_EQ(Log()[1].msg, WM_KEYDOWN);
    // Other messages may follow the key press, so WM_QUIT is looked for at the end and not at a
    // fixed index.
    EXPECT_EQ(Log().back().msg, WM_QUIT);
    EXPECT_EQ(Log().back().wParam, 3u);
    Log().clear();
    EXPECT_EQ(Drain(), 0);
}

TEST_F(MessageQueue, PeekWithoutRemovalLeavesTheMessage)
{
    PostMessageW(hwnd, WM_USER + 2, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 2);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, PostFromAnotherThreadWakesWaitMessage)
{
    SetTimer(hwnd, 99, 3000, nullptr);  // only bounds the wait if the wake fails
    std::thread poster([this] {
        // The delay gives the main thread time to be inside WaitMessage before the post arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessageW(hwnd, WM_USER + 3, 5, 6);
    });
    auto start = Clock::now();
    ASSERT_TRUE(WaitMessage());
    long long ms = MsSince(start);
    // Joining before Drain makes sure the message has been posted by the time the queue is
    // emptied.
    poster.join();
    Drain();
    // The bound lies well below the 3000 ms timer, so a wait ended by that timer fails the test.
    EXPECT_LT(ms, 1500);
    auto m = Only({WM_USER + 3});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].wParam, 5u);
}

TEST_F(MessageQueue, AltF4ReachesWmCloseThroughTheDefaultProcedure)
{
    keepOnClose = true;
    PushKey(SDL_SCANCODE_LALT, true);
    PushKey(SDL_SCANCODE_F4, true);
    Drain();
    auto m = Only({WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE});
    // The four are Alt's own WM_SYSKEYDOWN at index 0, then F4, SC_CLOSE and WM_CLOSE.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[1].msg, WM_SYSKEYDOWN);
    EXPECT_EQ(m[1].wParam, static_cast<WPARAM>(VK_F4));
    EXPECT_EQ(m[2].msg, WM_SYSCOMMAND);
    EXPECT_EQ(m[2].wParam, SC_CLOSE);
    EXPECT_EQ(m[3].msg, WM_CLOSE);
}

TEST_F(MessageQueue, DefaultCloseDestroysTheWindow)
{
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // The timer is set while the close is still pending, so the window is destroyed with a live
    // timer. The 30 ms sleep below gives that timer three periods in which to fire wrongly.
    SetTimer(hwnd, 5, 10, nullptr);
    Drain();
    EXPECT_EQ(Only({WM_DESTROY}).size(), 1u);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Win32GetSdlWindow(hwnd), nullptr);
    // A destroyed window's timers and handle are gone for good.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Log().clear();
    Drain();
    EXPECT_TRUE(Only({WM_TIMER}).empty());
    RECT r;
    EXPECT_FALSE(GetWindowRect(hwnd, &r));
    EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 5), 0);
}

TEST_F(MessageQueue, AltAloneDoesNothingInTheDefaultProcedure)
{
    PushKey(SDL_SCANCODE_LALT, true);
    PushKey(SDL_SCANCODE_LALT, false);
    Drain();
    EXPECT_TRUE(Only({WM_SYSCOMMAND, WM_CLOSE}).empty());
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(MessageQueue, KeysGoToTheFocusWindowWhenSdlNamesNone)
{
    SetFocus(hwnd);
    SDL_Event e{};
    // windowID stays zero, which names no SDL window, so only the focus set above can decide where
    // the key goes.
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_K;
    SDL_PushEvent(&e);
    Drain();
    auto m = Only({WM_KEYDOWN});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].hwnd, hwnd);
}

}  // namespace
