// The loop and a held picture: a game that holds its picture while its
// window is in the background (paused by the lost focus) is still rendered
// once each iteration, but what it renders is drawn only when the window is
// uncovered; with the focus back every frame is drawn again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/win32/Win32.h"
#include "platform/win32/Win32Window.h"
#include "shell/ApplicationWin32.h"
#include "tests/shell/ApplicationTestGame.h"

namespace {

ts::ApplicationWin32* HeldApp()
{
    return ts::ApplicationWin32::GetInstance();
}

void HeldPushWindowEvent(Uint8 kind)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(Win32GetSdlWindow(HeldApp()->GetWindowHandle()));
    e.window.event = kind;
    SDL_PushEvent(&e);
}

TEST(ApplicationHeldPicture, AHeldPictureInTheBackgroundIsStillRenderedEachIteration)
{
    AppTrace trace;
    auto* game = new AppTestGame(trace);
    game->onInitialize = [] { HeldApp()->InitDisplay(800, 600, false, true); };
    constexpr int kAway = 2, kUncovered = 6, kBack = 9, kLast = 12;
    game->onUpdate = [&](int frame) {
        if (frame == 1)
            HeldPushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        if (frame == kAway) {
            HeldPushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            HeldApp()->GetDisplayDX().SetHeldInBackground(true);  // as a game paused by the lost focus
        }
        if (frame == kUncovered - 1)
            HeldPushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
        if (frame == kBack) {
            HeldPushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            HeldApp()->GetDisplayDX().SetHeldInBackground(false);
        }
        if (frame == kLast)
            HeldApp()->Quit();
    };
    // Every frame's picture differs from the last: a pause screen that moves.
    std::vector<int> draws(kLast + 1, 0);
    game->onRender = [&](int frame) {
        ts::Display& display = HeldApp()->GetDisplayDX();
        ++draws[size_t(frame)];
        if (display.BeginScene(nullptr)) {
            const uint8_t grey = uint8_t(0x20 + frame * 8);
            display.ClearWithColor(grey, grey, grey, 0xFF);
            display.EndScene();
        }
    };
    const int drawnBefore = HeldApp()->GetDisplayDX().GetFramesDrawn();
    HeldApp()->Run(game, nullptr);
    const int drawn = HeldApp()->GetDisplayDX().GetFramesDrawn() - drawnBefore;
    HeldApp()->GetDisplayDX().SetHeldInBackground(false);
    ASSERT_EQ(trace.frames, kLast);
    // The last frame ends the loop in its update, before its render.
    for (int f = 1; f < kLast; ++f)
        EXPECT_EQ(draws[size_t(f)], 1) << "frame " << f;
    // But what is held is not drawn: the focus loss is read at frame
    // kAway + 1's start, the uncovering at kUncovered's, and the hold ends
    // in frame kBack's update, so frames kAway + 1 to kBack - 1 but the
    // uncovered one show the picture held.
    EXPECT_EQ(drawn, (kLast - 1) - (kBack - kAway - 2)) << "frames drawn";
    HeldApp()->HandleMessage(HeldApp()->GetWindowHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
    InputEvent left;
    while (HeldApp()->GetInputQueue()->TakeFirst(left)) {
    }
    EXPECT_TRUE(HeldApp()->IsActive());
}

}  // namespace
