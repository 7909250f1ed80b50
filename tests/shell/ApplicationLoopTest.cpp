#include <gtest/gtest.h>

#include <chrono>

#include <SDL.h>

#include "platform/win32/Win32.h"
#include "platform/win32/Win32Window.h"
#include "shell/ApplicationWin32.h"
#include "shell/FrameCap.h"
#include "shell/DisplayPresence.h"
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
    // The player's quit is logged as the exception it travelled as, without
    // a box; it is the normal end (a zero exit status).
    EXPECT_EQ(log.Count("exception: quit : 'empty'"), 1);
    EXPECT_EQ(log.Count("exception"), 1);
    EXPECT_EQ(App()->GetExitStatus(), 0);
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
    // Without a display the box is written to the error stream.
    ::testing::internal::CaptureStderr();
    App()->Run(game, nullptr);
    const std::string box = ::testing::internal::GetCapturedStderr();
    // The box and the log say the same: the kind, then the message quoted.
    const char* text = "error : 'Only one game instance can be launched at the same time!'";
    EXPECT_NE(box.find(std::string("error: ") + text + "\n"), std::string::npos) << box;
    EXPECT_EQ(trace.calls, Expected({"Initialize", "Shutdown", "DeleteSelf"}));
    EXPECT_EQ(log.Count(std::string("exception: ") + text), 1);
    EXPECT_EQ(log.Count("exception"), 1);
    EXPECT_EQ(App()->GetExitStatus(), 1) << "a refused start ends with an error status";
}

TEST(ApplicationLoop, WithoutADisplayTheGameSaysSoAndEndsWithAnErrorStatus)
{
    struct Case {
        const char* x11;
        const char* wayland;
        const char* driver;
        bool display;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},
        {"", "", "", false},
        {":0", nullptr, nullptr, true},
        {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "offscreen", true},  // a driver chosen on purpose
    };
    for (const Case& c : cases)
        EXPECT_EQ(ts::HasDisplay(c.x11, c.wayland, c.driver), c.display) << (c.x11 ? c.x11 : "-");

    // The session's own variables, cleared for the run.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
        ::unsetenv(names[i]);
    }
    AppTestHome home;
    testfiles::LogWatch log;
    AppTrace trace;
    auto* game = new AppTestGame(trace);
    game->onInitialize = [] { App()->InitDisplay(800, 600, false, true); };
    App()->Run(game, nullptr);
    for (int i = 0; i < 3; ++i)
        if (had[i])
            ::setenv(names[i], saved[i].c_str(), 1);
    EXPECT_EQ(trace.calls, Expected({"Initialize", "Shutdown", "DeleteSelf"}));
    EXPECT_EQ(log.Count("There is no display to show the game on"), 1);
    EXPECT_EQ(App()->GetExitStatus(), 1);
    EXPECT_EQ(App()->GetWindowHandle(), nullptr) << "no window was opened";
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
        // No rate of the game's own: the display's 1/60 s, from the first
        // frame's end to the last one's start.
        {0, 10, 8 * 16, 5000},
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

// Without a frame rate of the game's own, every loop keeps to the display's
// period, off-screen too: an idle game takes no more frames than it shows.
TEST(ApplicationLoop, EveryLoopIsPacedToTheDisplayPeriod)
{
    int64_t now = 0;
    std::vector<int64_t> sleeps;
    App()->SetFrameCap(ts::FrameCap([&] { return now; },
                                    [&](int64_t us) {
                                        sleeps.push_back(us);
                                        now += us;
                                    }));
    AppTrace trace;
    auto* game = new AppTestGame(trace);
    constexpr int kFrames = 10;
    constexpr int64_t kWorkUs = 4000;  // each frame's own work
    game->onUpdate = [&](int frame) {
        now += kWorkUs;
        if (frame == kFrames)
            App()->Quit();
    };
    App()->Run(game, nullptr);
    App()->SetFrameCap(ts::FrameCap());
    EXPECT_EQ(trace.frames, kFrames);
    // The first frame starts the schedule; every later one waits out the
    // rest of its period (the last ends the loop in its update).
    ASSERT_EQ(sleeps.size(), size_t(kFrames - 2));
    for (int64_t us : sleeps)
        EXPECT_EQ(us, ts::FrameCap::kDefaultPeriodUs - kWorkUs);
}

// Each iteration updates the game once and renders it once, whatever its
// picture does and wherever its window is: in front, in the background
// (where the loop waits for the timer) or minimised.
TEST(ApplicationLoop, EveryIterationRendersOnceInFrontInTheBackgroundAndMinimised)
{
    struct Case {
        const char* name;
        // The window events of frame kAway (a desktop takes the focus from a
        // window it minimises); kBack's undo them.
        std::vector<Uint8> away;
        std::vector<Uint8> back;
        bool changing;  // each frame's picture differs from the last
        bool waits;     // the frames away wait for the loop timer
    } cases[] = {
        {"in front, a still picture", {}, {}, false, false},
        {"in front, a moving picture", {}, {}, true, false},
        {"in the background, a moving picture", {SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT_FOCUS_GAINED}, true, true},
        {"minimised, a still picture", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
         {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, false, true},
        {"minimised, a moving picture", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
         {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, true, true},
    };
    constexpr int kAway = 2, kBack = 7, kLast = 10;
    auto push = [](Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(Win32GetSdlWindow(App()->GetWindowHandle()));
        e.window.event = kind;
        SDL_PushEvent(&e);
    };
    for (const Case& c : cases) {
        AppTrace trace;
        auto* game = new AppTestGame(trace);
        game->onInitialize = [] { App()->InitDisplay(800, 600, false, true); };
        std::vector<int> updateMs(kLast + 1, 0);
        game->onUpdate = [&](int frame) {
            updateMs[size_t(frame)] = ts::GetTimeMs();
            if (frame == 1)
                push(SDL_WINDOWEVENT_FOCUS_GAINED);
            if (frame == kAway)
                for (Uint8 kind : c.away)
                    push(kind);
            if (frame == kBack)
                for (Uint8 kind : c.back)
                    push(kind);
            if (frame == kLast)
                App()->Quit();
        };
        std::vector<int> renders(kLast + 1, 0);
        game->onRender = [&](int frame) {
            ts::Display& display = App()->GetDisplayDX();
            ++renders[size_t(frame)];
            if (display.BeginScene(nullptr)) {
                const uint8_t grey = c.changing ? uint8_t(0x20 + frame * 8) : 0x30;
                display.ClearWithColor(grey, grey, grey, 0xFF);
                display.EndScene();
            }
        };
        App()->GetDisplayDX().SetRepaintMs(UINT32_MAX);  // no repaint by time
        const int drawnBefore = App()->GetDisplayDX().GetFramesDrawn();
        App()->Run(game, nullptr);
        App()->GetDisplayDX().SetRepaintMs(ts::DisplayDX::kRepaintMs);
        ASSERT_EQ(trace.frames, kLast) << c.name;
        // The last frame ends the loop in its update, before its render.
        for (int f = 1; f < kLast; ++f)
            EXPECT_EQ(renders[size_t(f)], 1) << c.name << ": frame " << f;
        // A picture that moves is drawn each frame; a still one once (the
        // first frame of the new window, or one uncovered by a restore).
        const int drawn = App()->GetDisplayDX().GetFramesDrawn() - drawnBefore;
        if (c.changing)
            EXPECT_EQ(drawn, kLast - 1) << c.name;
        else
            EXPECT_LE(drawn, 3) << c.name;
        // Away is read at frame kAway + 1's start, back at kBack + 1's.
        // The timer runs on from its last tick, so on a busy machine a late
        // frame's next wait is short: the bound is half the timer's, still
        // well above the display's pace (16 ms).
        const int away = updateMs[kBack] - updateMs[kAway + 1];
        if (c.waits)
            EXPECT_GE(away, (kBack - kAway - 2) * int(ts::kLoopTimerMs) / 2) << c.name;
        else
            EXPECT_LT(away, (kBack - kAway - 1) * int(ts::kLoopTimerMs)) << c.name;
        App()->HandleMessage(App()->GetWindowHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
        InputEvent left;
        while (App()->GetInputQueue()->TakeFirst(left)) {
        }
        EXPECT_TRUE(App()->IsActive()) << c.name;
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
