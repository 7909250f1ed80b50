// Back from full screen, the display's window has its frame again, on a real
// X server: the window system refuses frame changes while a window is full
// screen, so the frame must be set after the window has left it.  The
// offscreen driver keeps no frames at all, so the check runs this test
// executable again, in a process of its own, on a virtual X server (Xvfb,
// installed with the build's packages) with SDL's x11 driver.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/win32/Win32.h"
#include "shell/DisplayDX.h"
#include "tests/shell/VirtualXServer.h"

namespace {

constexpr const char* kFrameChildVariable = "KX_DISPLAY_X11_CHILD";

// The child's check: a window, full screen, a window again.
TEST(DisplayFrameX11Child, TheWindowBackFromFullScreenIsFramedAndInsideTheScreen) {
    if (!std::getenv(kFrameChildVariable)) GTEST_SKIP() << "run by DisplayFrameX11 on its own X server";
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "x11");
    auto display = std::make_unique<ts::DisplayDX>();
    ASSERT_TRUE(display->Init(800, 600, false, true, false));
    SDL_Window* window = Win32GetSdlWindow(display->GetWindowHandle());
    ASSERT_NE(window, nullptr);
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) << "framed at the start";
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    ASSERT_TRUE(display->SetFullScreen(800, 600, true));
    {
        // This bare server has no window manager to grant full screen: the
        // window covers the screen itself, without a frame.
        int x = -1, y = -1, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(x, screen.x);
        EXPECT_EQ(y, screen.y);
        EXPECT_EQ(w, screen.w);
        EXPECT_EQ(h, screen.h);
        EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS);
    }
    ASSERT_TRUE(display->SetFullScreen(800, 600, false));
    SDL_PumpEvents();
    const Uint32 flags = SDL_GetWindowFlags(window);
    EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN);
    EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS) << "the frame is back";
    int x = -1, y = -1, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_TRUE(x >= screen.x && y >= screen.y && x + w <= screen.x + screen.w && y + h <= screen.y + screen.h)
        << x << ", " << y << " in " << screen.w << " x " << screen.h;
    display.reset();
}

// The display's start puts nothing on the screen: the window is black by
// itself, and the first picture shown is the game's first frame, whose first
// copy to the window (a software renderer compiles its shaders then) runs
// while the loading has begun.  A reset still shows its cleared picture.
TEST(DisplayFrameX11Child, TheStartPresentsNothingAndTheFirstFramePresentsOnce) {
    if (!std::getenv(kFrameChildVariable)) GTEST_SKIP() << "run by DisplayFrameX11 on its own X server";
    struct StartCase {
        const char* what;
        bool fullScreen;
    };
    const StartCase cases[] = {{"windowed", false}, {"full screen", true}};
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto display = std::make_unique<ts::DisplayDX>();
        ASSERT_TRUE(display->Init(800, 600, c.fullScreen, true, false));
        Direct3DDevice8* device = display->GetDevice();
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->TestWindowPresents(), 0) << "the start showed a picture";
        ASSERT_TRUE(display->BeginScene(nullptr));
        display->EndScene();
        EXPECT_EQ(device->TestWindowPresents(), 1) << "the first frame";
        // A switch resets the device: the cleared picture shows at once.
        ASSERT_TRUE(display->SetFullScreen(800, 600, !c.fullScreen));
        EXPECT_EQ(device->TestWindowPresents(), 2) << "the reset's black picture";
        display.reset();
    }
}

TEST(DisplayFrameX11, BackFromFullScreenTheWindowHasItsFrame) {
    if (std::getenv(kFrameChildVariable)) GTEST_SKIP() << "the child run";
    if (!kxtest::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
    kxtest::VirtualXServer server;
    ASSERT_TRUE(server.Started()) << "the virtual X server did not start";
    EXPECT_TRUE(server.RunSelf("DisplayFrameX11Child.*", kFrameChildVariable, "1"))
        << "the check on the X server failed (output above)";
}

}  // namespace
