// The output timer thread: its period, a callback that throws, and a stop
// that waits for a callback in progress.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "audio/OutputTimer.h"

namespace {

using namespace std::chrono_literals;
using Whorl::cCallbackTimer;

class Ticker : public Whorl::cIUpdate {
public:
    int32_t Update() override {
        const int n = ++ticks;
        inside.store(true);
        if (sleep.count()) std::this_thread::sleep_for(sleep);
        inside.store(false);
        if (throwEvery && n % throwEvery == 0) throw std::runtime_error("tick failed");
        return 0;
    }
    std::atomic<int> ticks{0};
    std::atomic<bool> inside{false};
    std::chrono::milliseconds sleep{0};
    int throwEvery = 0;
};

TEST(OutputTimer, TicksEveryPeriodUntilStopped) {
    Ticker ticker;
    cCallbackTimer timer;
    EXPECT_EQ(timer.Period(), 100u);
    ASSERT_EQ(timer.Setup(&ticker, 20, 10), 0);
    EXPECT_EQ(timer.Period(), 20u);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(timer.Start(), 0);
    EXPECT_EQ(timer.Start(), 1);  // one thread per timer
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(timer.Stop(), 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const int ticks = ticker.ticks.load();
    // The first tick comes at once, then one per 20 ms (loosely: a loaded
    // machine delays ticks, it never adds any).
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, static_cast<int>(ms / 20) + 2);
    EXPECT_FALSE(timer.IsRunning());
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(ticker.ticks.load(), ticks);  // nothing after Stop
}

TEST(OutputTimer, ThrowingCallbackDoesNotEndTheTicks) {
    Ticker ticker;
    ticker.throwEvery = 1;  // every tick throws
    cCallbackTimer timer;
    timer.Setup(&ticker, 5, 10);
    ASSERT_EQ(timer.Start(), 0);
    for (int i = 0; i < 200 && ticker.ticks.load() < 4; ++i) std::this_thread::sleep_for(5ms);
    timer.Stop();
    EXPECT_GE(ticker.ticks.load(), 4);
}

TEST(OutputTimer, StopWaitsForTheCallbackInProgress) {
    Ticker ticker;
    ticker.sleep = 150ms;
    auto timer = std::make_unique<cCallbackTimer>();
    timer->Setup(&ticker, 20, 10);
    ASSERT_EQ(timer->Start(), 0);
    for (int i = 0; i < 200 && !ticker.inside.load(); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(ticker.inside.load());
    const auto start = std::chrono::steady_clock::now();
    timer.reset();  // the destructor stops and joins
    EXPECT_FALSE(ticker.inside.load());
    EXPECT_EQ(ticker.ticks.load(), 1);
    // It waited for the callback, not for the 2 s confirmation limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
}

TEST(OutputTimer, StopWithoutStartAndTwice) {
    Ticker ticker;
    cCallbackTimer timer;
    EXPECT_EQ(timer.Stop(), 0);
    timer.Setup(&ticker, 20, 10);
    ASSERT_EQ(timer.Start(), 0);
    EXPECT_EQ(timer.Stop(), 0);
    EXPECT_EQ(timer.Stop(), 0);
    ASSERT_EQ(timer.Start(), 0);  // a stopped timer can start again
    for (int i = 0; i < 200 && ticker.ticks.load() < 2; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(timer.Stop(), 0);
    EXPECT_GE(ticker.ticks.load(), 2);
}

}  // namespace
