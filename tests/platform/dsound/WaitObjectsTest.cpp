// Events, the periodic waitable timer and the waits of the output thread.
#include "platform/dsound/WaitObjects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using namespace dsound;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Whole milliseconds since t, rounded down, so a lower bound checked against it cannot be met
// early by rounding.
long long MsSince(Clock::time_point t)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - t).count();
}

// The output thread's pair: a cancel event and an auto-reset timer.
class WaitObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both objects are auto-reset and start unsignalled, so a satisfied wait uses up the
        // signal. The second waits in the tests below rely on that.
        cancel_ = CreateEvent(nullptr, 0, 0, nullptr);
        timer_ = CreateWaitableTimer(nullptr, 0, nullptr);
        ASSERT_NE(cancel_, nullptr);
        ASSERT_NE(timer_, nullptr);
    }
    void TearDown() override
    {
        EXPECT_EQ(CloseHandle(cancel_), 1);
        EXPECT_EQ(CloseHandle(timer_), 1);
    }

    // Due time of period × 10000 as a positive (absolute) time: long past.
    void StartPeriodic(LONG period)
    {
        LARGE_INTEGER due;
        // Due times count units of 100 ns. A period of 20 gives 200000 units, 20 ms after the
        // start of the Win32 time scale in 1601.
        due.QuadPart = LONGLONG{period} * 10000;
        ASSERT_EQ(SetWaitableTimer(timer_, &due, period, nullptr, nullptr, 0), 1);
    }

    DWORD WaitPair(DWORD ms)
    {
        // The order gives the results their meaning: WAIT_OBJECT_0 is the cancel event and
        // WAIT_OBJECT_0 + 1 a tick. When both are signalled the lower index is reported, so a
        // cancel comes before a pending tick.
        const HANDLE pair[2] = {cancel_, timer_};
        return WaitForMultipleObjects(2, pair, 0, ms);
    }

    HANDLE cancel_ = nullptr;
    HANDLE timer_ = nullptr;
};

TEST_F(WaitObjectsTest, PeriodicTimerSignalsAtOnceThenEvery20Ms)
{
    StartPeriodic(20);
    const Clock::time_point t0 = Clock::now();
    ASSERT_EQ(WaitPair(40), WAIT_OBJECT_0 + 1);
    EXPECT_LT(MsSince(t0), 15) << "a due time in the past signals at once";
    const Clock::time_point t1 = Clock::now();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(WaitPair(40), WAIT_OBJECT_0 + 1) << "tick " << i;
    const long long elapsed = MsSince(t1);
    // Ten ticks of 20 ms take about 200 ms. t1 is taken after the first wait has returned, so a
    // late wake-up there shortens the measured span, and 180 leaves room for it.
    EXPECT_GE(elapsed, 180);
    EXPECT_LT(elapsed, 600);
}

TEST_F(WaitObjectsTest, TimeOutAfter40MsWhenNothingSignals)
{
    const Clock::time_point t0 = Clock::now();
    EXPECT_EQ(WaitPair(40), WAIT_TIMEOUT);
    const long long elapsed = MsSince(t0);
    EXPECT_GE(elapsed, 40);
    EXPECT_LT(elapsed, 300);
    // A zero time-out only looks.
    const Clock::time_point t1 = Clock::now();
    EXPECT_EQ(WaitPair(0), WAIT_TIMEOUT);
    EXPECT_LT(MsSince(t1), 20);
}

TEST_F(WaitObjectsTest, CancelEventEndsAWaitAtOnce)
{
    std::atomic<bool> waiting{false};
    // The waiter writes result and woke without a lock; they may be read here only after join().
    DWORD result = 0;
    Clock::time_point woke;
    std::thread waiter([&] {
        waiting.store(true, std::memory_order_release);
        result = WaitPair(INFINITE);
        woke = Clock::now();
    });
    while (!waiting.load(std::memory_order_acquire))
        std::this_thread::yield();
    // The flag is raised just before the wait begins, so this pause gives the thread time to block
    // in it. Should it be slower still, the event stays signalled until the wait takes it.
    std::this_thread::sleep_for(milliseconds(20));
    const Clock::time_point set = Clock::now();
    ASSERT_EQ(SetEvent(cancel_), 1);
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_LT(std::chrono::duration_cast<milliseconds>(woke - set).count(), 100);
    // Auto-reset: the wait took the signal.
    EXPECT_EQ(WaitForSingleObject(cancel_, 0), WAIT_TIMEOUT);
}

TEST_F(WaitObjectsTest, LowestSignalledIndexWins)
{
    // The first signal comes at once and the next only a second later, so a single tick is pending
    // beside the event.
    StartPeriodic(1000);
    ASSERT_EQ(SetEvent(cancel_), 1);
    std::this_thread::sleep_for(milliseconds(2));
    // Each wait uses up only the object it reports: first the cancel event, then the tick that was
    // left pending, then nothing is left.
    EXPECT_EQ(WaitPair(0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitPair(0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitPair(0), WAIT_TIMEOUT);
}

TEST_F(WaitObjectsTest, CancelledTimerStopsTicking)
{
    StartPeriodic(20);
    ASSERT_EQ(WaitPair(40), WAIT_OBJECT_0 + 1);
    ASSERT_EQ(CancelWaitableTimer(timer_), 1);
    // 60 ms spans three periods, so a timer that still ran would end this wait.
    EXPECT_EQ(WaitPair(60), WAIT_TIMEOUT);
}

TEST_F(WaitObjectsTest, RelativeDueTimeSignalsOnceAfterTheDelay)
{
    LARGE_INTEGER due;
    due.QuadPart = -300000; // 30 ms
    const Clock::time_point t0 = Clock::now();
    ASSERT_EQ(SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, 0), 1);
    EXPECT_EQ(WaitForSingleObject(timer_, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(timer_, 1000), WAIT_OBJECT_0);
    EXPECT_GE(MsSince(t0), 29);
    EXPECT_EQ(WaitForSingleObject(timer_, 50), WAIT_TIMEOUT) << "a one-shot timer signals once";
}

TEST_F(WaitObjectsTest, ResettingATimerClearsItsSignal)
{
    StartPeriodic(20);
    std::this_thread::sleep_for(milliseconds(5));
    LARGE_INTEGER due;
    due.QuadPart = -10000000; // 1 s
    // The past due time has left a signal that no wait has taken. Setting the timer again must
    // drop it along with the old period; otherwise the 30 ms wait below would succeed at once,
    // long before the new due time.
    ASSERT_EQ(SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, 0), 1);
    EXPECT_EQ(WaitForSingleObject(timer_, 30), WAIT_TIMEOUT);
}

TEST(WaitObjects, ManualResetObjectsStaySignalled)
{
    struct Case {
        const char* name;
        BOOL manualReset;
        DWORD secondWait;
    };
    // secondWait is the result of the second of two zero time-out waits: the first one takes the
    // signal of an auto-reset object, while a manual-reset object keeps it.
    const Case cases[] = {{"auto-reset", 0, WAIT_TIMEOUT}, {"manual reset", 1, WAIT_OBJECT_0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE event = CreateEvent(nullptr, c.manualReset, 1, nullptr);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(event, 0), c.secondWait);
        EXPECT_EQ(CloseHandle(event), 1);

        HANDLE timer = CreateWaitableTimer(nullptr, c.manualReset, nullptr);
        ASSERT_NE(timer, nullptr);
        LARGE_INTEGER due;
        // Zero counts as already due, so the timer is signalled without any delay.
        due.QuadPart = 0;
        ASSERT_EQ(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, 0), 1);
        EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(timer, 0), c.secondWait);
        EXPECT_EQ(CloseHandle(timer), 1);
    }
}

TEST(WaitObjects, BadHandlesAndCallsFail)
{
    HANDLE event = CreateEvent(nullptr, 0, 0, nullptr);
    HANDLE timer = CreateWaitableTimer(nullptr, 0, nullptr);
    // Closed at once, but the value is kept as a stale handle. No other object is created until
    // its last use below, so the value cannot have been given out again.
    HANDLE closed = CreateEvent(nullptr, 0, 1, nullptr);
    ASSERT_EQ(CloseHandle(closed), 1);
    EXPECT_EQ(CloseHandle(closed), 0) << "closing twice";
    EXPECT_EQ(CloseHandle(nullptr), 0);

    const HANDLE withNull[2] = {event, nullptr};
    const HANDLE withClosed[2] = {event, closed};
    const HANDLE good[2] = {event, timer};
    EXPECT_EQ(WaitForMultipleObjects(2, withNull, 0, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(2, withClosed, 0, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(0, good, 0, 0), WAIT_FAILED);
    // The array holds two handles only, so the count has to be refused before any handle is read.
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, good, 0, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(2, nullptr, 0, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(2, good, 1, 0), WAIT_FAILED) << "wait-for-all is not supported";

    LARGE_INTEGER due;
    // A valid relative time of 100 ns, so the failures below come from the other arguments.
    due.QuadPart = -1;
    EXPECT_EQ(SetEvent(timer), 0);
    EXPECT_EQ(SetEvent(closed), 0);
    EXPECT_EQ(SetWaitableTimer(event, &due, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(SetWaitableTimer(timer, nullptr, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(SetWaitableTimer(timer, &due, -1, nullptr, nullptr, 0), 0);
    // Any non-null address serves as the completion routine here, because the call must refuse it
    // and not use it.
    int routine = 0;
    EXPECT_EQ(SetWaitableTimer(timer, &due, 0, &routine, nullptr, 0), 0);
    EXPECT_EQ(CancelWaitableTimer(event), 0);
    EXPECT_EQ(CreateEvent(nullptr, 0, 0, "named"), nullptr);
    EXPECT_EQ(CreateWaitableTimer(nullptr, 0, "named"), nullptr);
    EXPECT_EQ(CloseHandle(event), 1);
    EXPECT_EQ(CloseHandle(timer), 1);
}

// The output thread as the engine runs it: ticks under a lock until the
// cancel event, then confirms through a second event.
TEST_F(WaitObjectsTest, TimerLoopTicksUntilCancelledAndConfirms)
{
    HANDLE cancelled = CreateEvent(nullptr, 0, 0, nullptr);
    ASSERT_NE(cancelled, nullptr);
    std::mutex tickLock;
    int ticks = 0;
    std::thread loop([&] {
        StartPeriodic(20);
        for (;;) {
            // Whatever is not the cancel event counts as a tick, a time-out included. The
            // confirmation is sent only once the loop is certain to do no more ticks.
            if (WaitPair(40) == WAIT_OBJECT_0) {
                SetEvent(cancelled);
                return;
            }
            std::lock_guard lock(tickLock);
            ++ticks;
        }
    });
    // On time, this covers the immediate tick and those at 20, 40, 60, 80 and 100 ms: six. The
    // bounds of 3 and 9 below allow for a busy machine.
    std::this_thread::sleep_for(milliseconds(110));
    {
        // Stop: not during a tick.
        std::lock_guard lock(tickLock);
        // The lock is taken after a wait returns, so a tick already delivered may still be counted
        // once this block ends. The next wait then reports the cancel event.
        ASSERT_EQ(CancelWaitableTimer(timer_), 1);
        ASSERT_EQ(SetEvent(cancel_), 1);
    }
    EXPECT_EQ(WaitForSingleObject(cancelled, 2000), WAIT_OBJECT_0);
    loop.join();
    // Read without the lock, since join() has ended the only other user.
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, 9);
    EXPECT_EQ(CloseHandle(cancelled), 1);
}

} // namespace
