// The real program changes its window mode and size and still takes clicks
// where it draws its buttons: the options' full-screen box switches to full
// screen and back, then the window is resized (640 x 480, and 800 x 500 with
// bars beside the picture).  Every click is pushed at the window position
// where the button is drawn (its logical centre taken through the rectangle
// the frame is presented in), and must open the screen it names.  The
// offscreen driver's drawing surface does not grow past the first window, so
// the sizes stay within 800 x 600.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/PresentFit.h"
#include "platform/win32/Win32Window.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/support/FrontBuffer.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::FindButton;
using e2etest::InState;

ts::ApplicationWin32& App() { return *ts::ApplicationWin32::GetInstance(); }
SDL_Window* GameWindow() { return Win32GetSdlWindow(App().GetWindowHandle()); }

bool WindowIs(int width, int height) {
    int w = 0, h = 0;
    SDL_GetWindowSize(GameWindow(), &w, &h);
    return w == width && h == height;
}

// Where a logical point is drawn in the window now: through the fit of the
// logical picture into the back buffer (fitted full screen) and the
// rectangle the back buffer is presented in.
ts::Point DrawnAt(const ts::Point& logical) {
    const ts::WindowFit fit = App().GetDisplayDX().CurrentWindowFit();
    float bx = float(logical.x) + 0.5f, by = float(logical.y) + 0.5f;
    if (fit.scaling) {
        Vector3 back;
        Matrix4::TransformPoint(back, Vector3(bx, by, 0.0f), fit.fitTransform);
        bx = back.x;
        by = back.y;
    }
    const PresentRect to =
        D3D8PresentRect(fit.backWidth, fit.backHeight, fit.drawableWidth, fit.drawableHeight, fit.keepAspect);
    const float px = float(to.x) + bx * float(to.width) / float(fit.backWidth);
    const float py = float(to.y) + by * float(to.height) / float(fit.backHeight);
    return ts::Point(int(px * float(fit.windowWidth) / float(fit.drawableWidth)),
                     int(py * float(fit.windowHeight) / float(fit.drawableHeight)));
}

void ClickDrawn(MinGameScript& s, int clickId) {
    Item* button = FindButton(&s, clickId);
    ASSERT_NE(button, nullptr) << "no button " << clickId;
    ClickAt(DrawnAt(Centre(*button)));
}

// The mean of red + green + blue over a box of a picture of the given width
// held top row first.
int BoxBrightness(const std::vector<uint32_t>& picture, int width, int cx, int cy, int half) {
    long sum = 0, n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            const uint32_t v = picture[size_t(y) * size_t(width) + size_t(x)];
            sum += long((v >> 16) & 0xff) + long((v >> 8) & 0xff) + long(v & 0xff);
            ++n;
        }
    return int(sum / n);
}

class WindowModeRunGame : public e2etest::GuardedGame {
public:
    WindowModeRunGame() : GuardedGame(8000) {}
};

class WindowModeEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(WindowModeEndToEndTest, ClicksLandWhereButtonsAreDrawnAfterModeAndSizeChanges) {
    auto* game = new WindowModeRunGame();
    int fullScreenWidth = 0, fullScreenHeight = 0;
    bool quitPosted = false;
    // The 800 x 500 window's picture (top row first) and the logical one.
    std::vector<uint32_t> shown, logical;
    int shownWidth = 0, shownHeight = 0, barBrightness = -1, aimedDifference = -1;
    auto menuIn = [](int w, int h, bool full) {
        return [=](MinGameScript& s) {
            return InState(s, State::kMainMenu) && App().IsFullScreen() == full && WindowIs(w, h) &&
                   FindButton(&s, ClickId::kMenuOptions);
        };
    };
    auto optionsOpen = [](MinGameScript& s) {
        return InState(s, State::kOptionsFromMenu) && FindButton(&s, ClickId::kFullScreenCheckBox);
    };
    auto openOptions = [](MinGameScript& s) { ClickDrawn(s, ClickId::kMenuOptions); };
    auto tickBox = [](MinGameScript& s) { ClickDrawn(s, ClickId::kFullScreenCheckBox); };
    auto closeOptions = [](MinGameScript& s) { ClickDrawn(s, ClickId::kOptionsClose); };
    e2etest::StepRunner run({
        {"windowed menu", menuIn(800, 600, false), openOptions},
        {"options", optionsOpen, tickBox},
        {"box ticked", [](MinGameScript& s) { return InState(s, State::kOptionsFromMenu) && s.optionFullScreen; },
         closeOptions},
        {"full-screen menu",
         [](MinGameScript& s) {
             return InState(s, State::kMainMenu) && App().IsFullScreen() && FindButton(&s, ClickId::kMenuOptions);
         },
         [&](MinGameScript& s) {
             SDL_GetWindowSize(GameWindow(), &fullScreenWidth, &fullScreenHeight);
             openOptions(s);
         }},
        {"options in full screen", optionsOpen, tickBox},
        {"box unticked", [](MinGameScript& s) { return InState(s, State::kOptionsFromMenu) && !s.optionFullScreen; },
         closeOptions},
        {"windowed again", menuIn(800, 600, false), [](MinGameScript&) { SDL_SetWindowSize(GameWindow(), 640, 480); }},
        {"menu at 640 x 480", menuIn(640, 480, false), openOptions},
        {"options at 640 x 480", optionsOpen, closeOptions},
        {"menu to widen", menuIn(640, 480, false), [](MinGameScript&) { SDL_SetWindowSize(GameWindow(), 800, 500); }},
        // The alignment is read on the menu's buttons over black: the menu's
        // picture has a grain that the window's scaling softens everywhere.
        {"menu at 800 x 500", menuIn(800, 500, false),
         [](MinGameScript& s) {
             if (Item* back = s.mainMenuScriptItem.FindItem(L"mainmenu_backdrop")) back->SetVisible(false);
             App().GetDisplayDX().GetDevice()->TestCaptureNextPresent();
         }},
        {"picture read", [&](MinGameScript&) {
             App().GetDisplayDX().GetDevice()->TestWindowPicture(&shownWidth, &shownHeight);
             return shownWidth > 0;
         },
         [&](MinGameScript& s) {
             const std::vector<uint32_t>& rows = App().GetDisplayDX().GetDevice()->TestWindowPicture(nullptr, nullptr);
             // Read back from the bottom row up: turned top row first.
             shown.resize(rows.size());
             for (int y = 0; y < shownHeight; ++y)
                 std::copy_n(&rows[size_t(shownHeight - 1 - y) * size_t(shownWidth)], shownWidth,
                             &shown[size_t(y) * size_t(shownWidth)]);
             kxtest::ReadFrontBuffer(App().GetDisplayDX(), logical);
             // The picture drawn in the window, sampled where each point of
             // a grid over the logical picture is aimed at.
             long difference = 0, points = 0;
             for (int y = 10; y < 600; y += 20)
                 for (int x = 10; x < 800; x += 20) {
                     const ts::Point at = DrawnAt(ts::Point(x, y));
                     ASSERT_TRUE(at.x >= 0 && at.x < shownWidth && at.y >= 0 && at.y < shownHeight);
                     const uint32_t a = logical[size_t(y) * 800 + size_t(x)];
                     const uint32_t b = shown[size_t(at.y) * size_t(shownWidth) + size_t(at.x)];
                     for (int shift : {0, 8, 16}) difference += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
                     ++points;
                 }
             aimedDifference = int(difference / points);
             barBrightness = 0;
             for (int y = 4; y < shownHeight - 4; y += 8) {
                 barBrightness = std::max(barBrightness, BoxBrightness(shown, shownWidth, 30, y, 3));
                 barBrightness = std::max(barBrightness, BoxBrightness(shown, shownWidth, shownWidth - 31, y, 3));
             }
             openOptions(s);
         }},
        {"options at 800 x 500", optionsOpen,
         [&](MinGameScript&) {
             quitPosted = true;
             App().PostQuit();
         }},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (quitPosted || !script || game->IsLoading()) return;
        run.Frame(*script);
    };
    App().Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    // Full screen took the screen's size, not the 800 x 600 window's.
    EXPECT_GT(fullScreenWidth, 0);
    EXPECT_FALSE(fullScreenWidth == 800 && fullScreenHeight == 600) << "the full-screen window kept 800 x 600";
    // At 800 x 500 the picture keeps its shape: 667 x 500 between black bars,
    // and the button is drawn where the click was aimed.
    EXPECT_EQ(shownWidth, 800);
    EXPECT_EQ(shownHeight, 500);
    EXPECT_EQ(barBrightness, 0) << "the bars beside the picture are black";
    EXPECT_GE(aimedDifference, 0);
    EXPECT_LT(aimedDifference, 6) << "the picture is drawn where the clicks are aimed (mean difference per point)";
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
