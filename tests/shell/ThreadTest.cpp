// Worker threads: start, poll, stop, restart and a start that fails.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <system_error>

#include "shell/Clock.h"
#include "shell/Log.h"
#include "shell/Thread.h"

namespace {

// Runs until released, counting its runs.
class GatedThread : public ts::Thread {
public:
    // The order matters: Stop waits for Run, and Run loops until released, so stopping first would
    // hang. Both happen here because Run uses members of this class, which are gone once this
    // destructor ends.
    ~GatedThread() override {
        Release();
        Stop();
    }
    int Run() override {
        while (!release_.load()) ts::SleepMs(1);
        // Counted before Run returns, so a test that has seen the thread become inactive reads the
        // final count.
        runs_.fetch_add(1);
        SetResult(7);
        return 7;
    }
    void Release() { release_ = true; }
    void Hold() { release_ = false; }
    int Runs() const { return runs_.load(); }

private:
    // Atomic because the test's thread and the worker both use it without a lock.
    std::atomic<bool> release_{false};
    std::atomic<int> runs_{0};
};

// Polls with a deadline, so a thread that never ends fails the test instead of hanging it.
bool WaitUntilInactive(const ts::Thread& t, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (t.IsActive()) {
        if (std::chrono::steady_clock::now() > until) return false;
        ts::SleepMs(1);
    }
    return true;
}

TEST(Thread, StartRunsUntilDoneThenStop) {
    GatedThread t;
    EXPECT_FALSE(t.IsRunning());
    ASSERT_TRUE(t.Start());
    // The gate is still closed, so the worker cannot finish before these checks.
    EXPECT_TRUE(t.IsRunning());
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.GetResult(), 0);
    EXPECT_FALSE(t.Start());  // already running: nothing
    t.Release();
    ASSERT_TRUE(WaitUntilInactive(t, 5000));
    // A count of 1 also shows that the refused second Start caused no extra run.
    EXPECT_EQ(t.Runs(), 1);
    EXPECT_EQ(t.GetResult(), 7);
    t.Stop();
    EXPECT_EQ(t.GetResult(), -1);
    t.Stop();  // released already: nothing
    EXPECT_EQ(t.GetResult(), -1);
}

TEST(Thread, StopWaitsForRun) {
    GatedThread t;
    ASSERT_TRUE(t.Start());
    // Stop blocks this thread, so another one must open the gate. Had Stop returned without
    // waiting, the count below could still be 0.
    std::thread releaser([&] {
        ts::SleepMs(50);
        t.Release();
    });
    t.Stop();
    EXPECT_EQ(t.Runs(), 1);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.GetResult(), -1);
    releaser.join();
}

TEST(Thread, FinishedThreadStartsAgain) {
    GatedThread t;
    t.Release();
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(WaitUntilInactive(t, 5000));
    // No Stop comes between the two starts: a finished run is enough to start again.
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(WaitUntilInactive(t, 5000));
    EXPECT_EQ(t.Runs(), 2);
}

TEST(Thread, StopOfANeverStartedThreadChangesNothing) {
    GatedThread t;
    const int before = t.GetResult();
    t.Stop();
    EXPECT_EQ(t.GetResult(), before);
    EXPECT_EQ(t.GetStatus(), 0);
    EXPECT_EQ(t.HandleMessage(ts::ThreadMessage{3, L"a", L"b"}), 0);
}

TEST(Thread, BaseRunSetsResultZero) {
    ts::Thread t;
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(WaitUntilInactive(t, 5000));
    EXPECT_EQ(t.GetResult(), 0);
}

// Throws the kind of error std::thread throws when the system cannot create a thread.
std::thread FailingLauncher(void (*)(ts::Thread*), ts::Thread*) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

TEST(Thread, FailedStartIsReportedAndNotLeftRunning) {
    ts::SetThreadLauncher(&FailingLauncher);
    GatedThread t;
    t.Release();
    const bool started = t.Start();
    // Restored before the checks, because a failed ASSERT leaves the test and later tests would
    // inherit the failing launcher.
    ts::SetThreadLauncher(nullptr);

    EXPECT_FALSE(started);
    EXPECT_FALSE(t.IsRunning());  // a poll of IsActive ends
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(t.Runs(), 0);
    const auto history = ts::GetLogHistory();
    ASSERT_FALSE(history.empty());
    EXPECT_NE(history.back().find(L"could not be started"), std::wstring::npos) << ts::GetLogHistory().back().size();

    // With the normal launcher back it starts.
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(WaitUntilInactive(t, 5000));
    EXPECT_EQ(t.Runs(), 1);
}

}  // namespace
