// The display on screens of several sizes (the window layer's and the
// device's test screens): a window that cannot fit the screen's work area
// starts full screen and stays so when asked for a window; full screen
// covers the whole screen, with the picture in its shape, and pointer
// positions map back onto the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <SDL2/SDL.h>

#include "platform/d3d8/D3D8.h"
#include "platform/win32/Win32.h"
#include "shell/DisplayDX.h"

namespace {

struct ScreenCase {
    int width;
    int height;
    bool startsFullScreen;
};

class DisplayScreenSize : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        Win32TestSetScreenSize(GetParam().width, GetParam().height);
        D3D8TestSetDesktopSize(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        display.reset();
        Win32TestSetScreenSize(0, 0);
        D3D8TestSetDesktopSize(0, 0);
    }
    std::unique_ptr<ts::DisplayDX> display;
};

TEST_P(DisplayScreenSize, AWindowThatCannotFitIsFullScreenOverTheWholeScreen) {
    const ScreenCase c = GetParam();
    display = std::make_unique<ts::DisplayDX>();
    ASSERT_TRUE(display->Init(800, 600, false, true, false));
    EXPECT_EQ(display->IsFullScreen(), c.startsFullScreen);
    SDL_Window* window = Win32GetSdlWindow(display->GetWindowHandle());
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (c.startsFullScreen) {
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // A window asked for: it would not fit either.
        display->SetFullScreen(800, 600, false);
        EXPECT_TRUE(display->IsFullScreen());
        // The picture's corners and centre, through the fit that keeps its
        // shape in the screen.
        const float scale = std::min(float(c.width) / 800.0f, float(c.height) / 600.0f);
        const float ox = (float(c.width) - 800.0f * scale) / 2.0f, oy = (float(c.height) - 600.0f * scale) / 2.0f;
        for (const ts::Point& logical : {ts::Point(10, 10), ts::Point(400, 300), ts::Point(790, 590)}) {
            ts::Point back;
            display->WindowToLogical(&back, ts::Point(int(ox + (float(logical.x) + 0.5f) * scale),
                                                      int(oy + (float(logical.y) + 0.5f) * scale)));
            EXPECT_NEAR(back.x, logical.x, 1) << c.width << " x " << c.height;
            EXPECT_NEAR(back.y, logical.y, 1) << c.width << " x " << c.height;
        }
    } else {
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DisplayScreenSize,
                         ::testing::Values(ScreenCase{640, 480, true}, ScreenCase{800, 600, true},
                                           ScreenCase{720, 576, true}, ScreenCase{1024, 768, false}));

}  // namespace
