// The millisecond counter wraps after about 24.8 days as a signed number:
// double clicks and pausable clocks measure across the wrap as anywhere else.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "SceneTestSupport.h"
#include "scene/GameTime.h"

namespace {

class TimeWrap : public SceneTest {};

// Moves the hand-driven clock on, wrapping as the real counter does.
void Advance(int ms) { gFakeNow = int(uint32_t(gFakeNow) + uint32_t(ms)); }

TEST_F(TimeWrap, DoubleClicksAcrossTheWrap) {
    const struct {
        const char* name;
        int first;  // time of the first release
        int gap;    // milliseconds to the second
        std::vector<int> kinds;
    } cases[] = {
        {"just before the top", INT_MAX - 100, 50, {7, 32}},
        {"across the top", INT_MAX - 100, 200, {7, 32}},
        {"across the top, too slow", INT_MAX - 100, 600, {7, 7}},
        {"across zero", -100, 200, {7, 32}},
        {"across zero, too slow", -100, 500, {7, 7}},
    };
    for (const auto& c : cases) {
        std::vector<int> kinds;
        Item target;
        target.AddHandler(new TraceHandler(&kinds));
        root->AddChild(&target);
        root->SetDoubleClickEnabled(true);
        Advance(100000);  // far from the previous case's release
        gFakeNow = c.first;
        InputEvent first = Release(1, 40, 40);
        root->DispatchEvent(first);
        Advance(c.gap);
        InputEvent second = Release(1, 40, 40);
        root->DispatchEvent(second);
        EXPECT_EQ(kinds, c.kinds) << c.name;
        root->RemoveChild(&target);
    }
}

TEST_F(TimeWrap, AStoppedClockResumesAcrossTheWrap) {
    GameTime clock;
    gFakeNow = INT_MAX - 100;
    clock.Stop();
    const int stoppedAt = clock.Time();
    Advance(1000);  // the counter wraps while the clock stands
    EXPECT_EQ(clock.Time(), stoppedAt);
    clock.Start();
    Advance(300);
    EXPECT_EQ(uint32_t(clock.Time()) - uint32_t(stoppedAt), 300u);
    clock.Stop();
    Advance(50);
    EXPECT_EQ(uint32_t(clock.Time()) - uint32_t(stoppedAt), 300u);

    // A running clock that was never stopped shows the counter itself.
    GameTime fresh;
    EXPECT_EQ(fresh.Time(), gFakeNow);
}

}  // namespace
