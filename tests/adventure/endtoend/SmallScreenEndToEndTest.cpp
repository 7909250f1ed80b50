// The real program on a screen smaller than its picture (640 x 480): the
// player's saved choice is a window, but an 800 x 600 window cannot fit, so
// the game starts full screen, covering the screen, with the picture scaled
// to it in its shape (0.8 times, no bars) and the pointer mapped to it.  The
// clicks are pushed where a person sees the buttons on that screen (the
// button's logical centre times 0.8, worked out here, not asked of the
// display), and the picture shown is compared with the logical one through
// the same mapping.  Unticking full screen keeps it, and the options say
// why: the window would still not fit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/d3d8/Direct3D8.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/win32/Win32Monitor.h"
#include "platform/win32/Win32Window.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/support/FrontBuffer.h"

#ifdef KX_HAS_SAMPLE_SET

namespace smallscreen {

using e2etest::Centre;
using e2etest::FindButton;
using e2etest::InState;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// 640 / 800 = 480 / 600: the picture fills the screen exactly.
constexpr float kScale = 0.8f;

ts::ApplicationWin32& App() { return *ts::ApplicationWin32::GetInstance(); }
SDL_Window* GameWindow() { return Win32GetSdlWindow(App().GetWindowHandle()); }

bool CoversScreen() {
    int w = 0, h = 0, x = -1, y = -1;
    SDL_GetWindowSize(GameWindow(), &w, &h);
    SDL_GetWindowPosition(GameWindow(), &x, &y);
    return w == kScreenWidth && h == kScreenHeight && x == 0 && y == 0;
}

ts::Point OnScreen(const ts::Point& logical) {
    return ts::Point(int((float(logical.x) + 0.5f) * kScale), int((float(logical.y) + 0.5f) * kScale));
}

void ClickSeen(MinGameScript& s, int clickId) {
    Item* button = FindButton(&s, clickId);
    ASSERT_NE(button, nullptr) << "no button " << clickId;
    e2etest::ClickAt(OnScreen(Centre(*button)));
}

class SmallScreenGame : public e2etest::GuardedGame {
public:
    SmallScreenGame() : GuardedGame(6000) {}
};

class SmallScreenEndToEndTest : public e2etest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        Win32TestSetScreenSize(kScreenWidth, kScreenHeight);
        D3D8TestSetDesktopSize(kScreenWidth, kScreenHeight);
    }
    void TearDown() override {
        Win32TestSetScreenSize(0, 0);
        D3D8TestSetDesktopSize(0, 0);
        GameFolderTest::TearDown();
    }
};

TEST_F(SmallScreenEndToEndTest, TheWindowThatCannotFitStartsFullScreenAndClicksLandWhereSeen) {
    auto* game = new SmallScreenGame();
    bool quitPosted = false;
    std::vector<uint32_t> shown, logical;
    int shownWidth = 0, shownHeight = 0, aimedDifference = -1;
    bool boxAfterClick = false;
    std::wstring refusal;
    int refusalLineHeight = 0;
    bool refusalOneLine = false;
    auto menu = [](MinGameScript& s) {
        return InState(s, State::kMainMenu) && App().IsFullScreen() && CoversScreen() &&
               FindButton(&s, ClickId::kMenuOptions) && FindButton(&s, ClickId::kMenuExit);
    };
    auto optionsOpen = [](MinGameScript& s) {
        return InState(s, State::kOptionsFromMenu) && FindButton(&s, ClickId::kFullScreenCheckBox);
    };
    e2etest::StepRunner run({
        {"full-screen menu", menu,
         [](MinGameScript& s) {
             // Read on the buttons over black: the backdrop's grain is
             // softened by any scaling.
             if (Item* back = s.mainMenuScriptItem.FindItem(L"mainmenu_backdrop")) back->SetVisible(false);
             App().GetDisplayDX().GetDevice()->TestCaptureNextPresent();
         }},
        {"picture read",
         [&](MinGameScript&) {
             App().GetDisplayDX().GetDevice()->TestWindowPicture(&shownWidth, &shownHeight);
             return shownWidth > 0;
         },
         [&](MinGameScript& s) {
             const std::vector<uint32_t>& rows = App().GetDisplayDX().GetDevice()->TestWindowPicture(nullptr, nullptr);
             shown.resize(rows.size());
             for (int y = 0; y < shownHeight; ++y)  // bottom row first: turned
                 std::copy_n(&rows[size_t(shownHeight - 1 - y) * size_t(shownWidth)], shownWidth,
                             &shown[size_t(y) * size_t(shownWidth)]);
             kxtest::ReadFrontBuffer(App().GetDisplayDX(), logical);
             long difference = 0, points = 0;
             for (int y = 10; y < 600; y += 20)
                 for (int x = 10; x < 800; x += 20) {
                     const ts::Point at = OnScreen(ts::Point(x, y));
                     ASSERT_TRUE(at.x >= 0 && at.x < shownWidth && at.y >= 0 && at.y < shownHeight);
                     const uint32_t a = logical[size_t(y) * 800 + size_t(x)];
                     const uint32_t b = shown[size_t(at.y) * size_t(shownWidth) + size_t(at.x)];
                     for (int shift : {0, 8, 16})
                         difference += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
                     ++points;
                 }
             aimedDifference = int(difference / points);
             ClickSeen(s, ClickId::kMenuOptions);
         }},
        {"options", optionsOpen, [](MinGameScript& s) { ClickSeen(s, ClickId::kFullScreenCheckBox); }},
        // The box stays ticked, and the options say why.
        {"the refusal said",
         [](MinGameScript& s) {
             return InState(s, State::kOptionsFromMenu) && s.fullScreenRefusedText &&
                    s.fullScreenRefusedText->IsVisible();
         },
         [&](MinGameScript& s) {
             boxAfterClick = s.optionFullScreen;
             refusal = s.fullScreenRefusedText->GetText();
             refusalLineHeight = s.fullScreenRefusedText->GetLineHeight();
             refusalOneLine = s.fullScreenRefusedText->GetLines().size() == 1;
             ClickSeen(s, ClickId::kOptionsClose);
         }},
        // The bottom quarter of the picture is on the screen: Exit is there.
        {"still full screen", menu, [](MinGameScript& s) { ClickSeen(s, ClickId::kMenuExit); }},
        {"the quit question",
         [](MinGameScript& s) { return InState(s, State::kExitQuestion) && FindButton(&s, ClickId::kExitNo); },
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
    EXPECT_TRUE(boxAfterClick) << "the box stays ticked";
    EXPECT_NE(refusal.find(L"too small"), std::wstring::npos);
    // Seen on this screen (0.8 times) the note reads as the options' own
    // labels do: lines at least 12 px apart, capitals about 9 px high.
    EXPECT_GE(refusalLineHeight * kScreenWidth / 800, 12) << "line height " << refusalLineHeight;
    EXPECT_TRUE(refusalOneLine) << "the note keeps to one line between the boxes and the buttons";
    EXPECT_EQ(shownWidth, kScreenWidth);
    EXPECT_EQ(shownHeight, kScreenHeight);
    EXPECT_GE(aimedDifference, 0);
    EXPECT_LT(aimedDifference, 6) << "the picture is drawn where a person sees it (mean difference per point)";
}

}  // namespace smallscreen

#endif  // KX_HAS_SAMPLE_SET
