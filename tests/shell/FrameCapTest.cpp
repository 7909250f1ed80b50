// The loop's pace on a clock of the test's own: frames that come early wait
// for the rest of the period, late frames wait for nothing and start a new
// schedule, a swap that already waits for the display adds no wait.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/win32/Win32Time.h"
#include "shell/Clock.h"
#include "shell/FrameCap.h"

namespace {

TEST(FrameCap, FramesComeNoFasterThanThePeriod)
{
    struct Case {
        const char* what;
        std::vector<int64_t> frameCosts;  // microseconds each frame takes before Pace
        std::vector<int64_t> waits;       // what Pace sleeps after each
    } cases[] = {
        {"an idle menu: 1 ms frames wait out the rest", {1000, 1000, 1000}, {0, 15667, 15667}},
        {"a busy scene: 20 ms frames never wait", {20000, 20000, 20000}, {0, 0, 0}},
        {"a swap that waits for the display: nothing is added", {16667, 16667, 16667}, {0, 0, 0}},
        {"one late frame starts a new schedule", {1000, 30000, 1000}, {0, 0, 15667}},
        {"a mix", {1000, 10000, 16000}, {0, 6667, 667}},
    };
    for (const Case& c : cases) {
        int64_t now = 0;
        std::vector<int64_t> slept;
        ts::FrameCap cap([&] { return now; },
                         [&](int64_t us) {
                             slept.push_back(us);
                             now += us;
                         });
        std::vector<int64_t> waits;
        for (int64_t cost : c.frameCosts) {
            now += cost;
            waits.push_back(cap.Pace());
        }
        EXPECT_EQ(waits, c.waits) << c.what;
        for (int64_t us : slept)
            EXPECT_GT(us, 0) << c.what << ": a wait of nothing is no sleep";
    }
}

TEST(FrameCap, AnIdleSecondHasSixtyFrames)
{
    int64_t now = 0;
    ts::FrameCap cap([&] { return now; }, [&](int64_t us) { now += us + 50; });  // sleeps overshoot a little
    int frames = 0;
    while (now < 1000000) {
        now += 800;  // an idle frame
        cap.Pace();
        ++frames;
    }
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
}

// On the program's stepped clock the loop's own cap (its default clock and
// sleep) is what moves the game's time: a period a frame, however long the
// frames take in real time, and the shell's millisecond timer goes with it.
TEST(FrameCap, OnTheSteppedClockEachFrameMovesTheGameTimeOnePeriod)
{
    struct SteppedForTheTest {
        SteppedForTheTest() { win32::UseSteppedClock(); }
        ~SteppedForTheTest() { win32::UseRealClock(); }
    } stepped;
    ts::FrameCap cap;
    const auto realStart = std::chrono::steady_clock::now();
    EXPECT_EQ(cap.Pace(), 0) << "the first frame starts the schedule";
    const std::uint64_t start = win32::ClockUs();
    const int startMs = ts::GetTimeMs();
    for (int frame = 1; frame <= 120; ++frame) {
        EXPECT_EQ(cap.Pace(), ts::FrameCap::kDefaultPeriodUs) << frame;
        ASSERT_EQ(win32::ClockUs() - start, std::uint64_t(frame) * ts::FrameCap::kDefaultPeriodUs) << frame;
    }
    // Two seconds of game time (less the timer's truncation) ...
    EXPECT_NEAR(ts::GetTimeMs() - startMs, 2000, 2);
    // ... without two seconds of sleeping.
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::milliseconds(1000));
}

}  // namespace
