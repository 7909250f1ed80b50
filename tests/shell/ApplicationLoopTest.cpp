#include <gtest/gtest.h>

#include <chrono>

#include "shell/ApplicationWin32.h"
#include "shell/Clock.h"
#include "shell/Exception.h"
#include "shell/InputQueue.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/shell/FileTestSupport.h"

namespace {

ts::ApplicationWin32* App()
{
    return ts::ApplicationWin32::GetInstance();
}

std::vector<std::string> Expected(std::initializer_list<const char*> calls)
{
    return std::vector<std::string>(calls.begin(), calls.end());
}

TEST(ApplicationLoop, EventsPostedDuringTheHandOverWaitForTheNextIteration)
{
    AppTrace trace;
    auto* game = new AppTestGame(trace);
    game->onStart = [] {
        App()->GetInputQueue()->Post(kEventWheel, 1);
        App()->GetInputQueue()->Post(kEventWheel, 2);
    };
    game->onEvent = [](InputEvent& e) {
        if (e.w1 == 1)
            App()->GetInputQueue()->Post(kEventWheel, 3);
    };
    // WM_QUIT posted in the second render: the third iteration still runs
    // whole before the loop returns.
    game->onRender = [](int frame) {
        if (frame == 2)
            App()->PostQuit();
    };
    EXPECT_EQ(App()->Run(game, "-test"), 1);
    EXPECT_EQ(trace.calls, Expected({"Initialize", "Start", "Event 8:1", "Event 8:2", "Update", "Render",
                                     "Event 8:3", "Update", "Render", "Update", "Render", "Shutdown",
                                     "DeleteSelf"}));
    EXPECT_EQ(App()->GetGame(), nullptr);
    EXPECT_STREQ(App()->GetCommandLine(), "-test");
    EXPECT_NE(App()->GetMainThreadId(), 0u);
}

TEST(ApplicationLoop, QuitFromAnEventEndsTheLoopThenShutsDown)
{
    testfiles::LogWatch log;
    AppTrace trace;
    auto* game = new AppTestGame(trace);
    game->onStart = [] {
        App()->GetInputQueue()->Post(kEventQuitRequest);
        App()->GetInputQueue()->Post(kEventWheel, 5);
    };
    game->onEvent = [](InputEvent& e) {
        if (e.type == kEventQuitRequest)
            App()->Quit();
    };
    App()->Run(game, nullptr);
    EXPECT_EQ(trace.calls, Expected({"Initialize", "Start", "Event 9:0", "Shutdown", "DeleteSelf"}));
    EXPECT_EQ(log.Count("exception: quit : 'empty'"), 1);
    // The event after the quit stays queued.
    InputEvent left;
    ASSERT_TRUE(App()->GetInputQueue()->TakeFirst(left));
    EXPECT_EQ(left.w1, 5);
}

TEST(ApplicationLoop, SecondInstanceIsRefusedAndTheGameStillShutsDown)
{
    AppTestHome home;
    testfiles::LogWatch log;
    AppTrace trace;
    auto* game = new AppTestGame(trace);
    game->onInitialize = [] {
        App()->SingleInstance("KXN2-loop-test");
        App()->SingleInstance("KXN2-loop-test");  // the second holder
    };
    App()->Run(game, nullptr);
    EXPECT_EQ(trace.calls, Expected({"Initialize", "Shutdown", "DeleteSelf"}));
    EXPECT_EQ(log.Count("exception: error : 'Only one game instance can be launched at the same time!'"), 1);
}

TEST(ApplicationLoop, FrameCapSpacesIterations)
{
    struct Case {
        int fps;
        int frames;
        int minMs;
        int maxMs;
    } cases[] = {
        // Each wait ends 33 ms after the previous one; the first is measured
        // from time 0 of the process clock, so only the later three are whole.
        {30, 5, 3 * 33 - 2, 5000},
        {0, 40, 0, 1000},            // no cap: never sleeps
    };
    for (const Case& c : cases) {
        AppTrace trace;
        auto* game = new AppTestGame(trace);
        const int frames = c.frames;
        game->onUpdate = [frames](int frame) {
            if (frame == frames)
                App()->Quit();
        };
        App()->SetTargetFps(c.fps);
        const int start = ts::GetTimeMs();
        App()->Run(game, nullptr);
        const int elapsed = ts::GetTimeMs() - start;
        App()->SetTargetFps(0);
        EXPECT_EQ(trace.frames, c.frames);
        EXPECT_GE(elapsed, c.minMs) << c.fps;
        EXPECT_LE(elapsed, c.maxMs) << c.fps;
    }
}

TEST(ApplicationLoop, DebugOverlayHandsTimingTextToTheDisplay)
{
    AppTrace trace;
    auto* game = new AppTestGame(trace);
    game->onUpdate = [](int frame) {
        if (frame == 3)
            App()->PostQuit();
    };
    App()->SetDebugOverlay(true);
    App()->Run(game, nullptr);
    App()->SetDebugOverlay(false);
    const std::wstring text = App()->GetDisplayDX().GetDebugText();
    EXPECT_EQ(text.rfind(L"fps: ", 0), 0u) << ts::ToNarrow(text);
    EXPECT_NE(text.find(L" cursor: 0 0"), std::wstring::npos);
    EXPECT_NE(text.find(L"\n Cycle time ms: "), std::wstring::npos);
    EXPECT_NE(text.find(L"\n Render time ms: "), std::wstring::npos);
    EXPECT_NE(text.find(L"\n cursor pos: "), std::wstring::npos);
}

}  // namespace
