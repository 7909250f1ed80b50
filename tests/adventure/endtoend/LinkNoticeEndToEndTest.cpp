// The main menu's link on a desktop whose opener finds no browser, on the
// real loop: "xdg-open" here is a script of the test that fails, as the real
// one does without a browser.  The failure is told in the game's window (a
// band with the address, drawn in the picture) while frames keep coming, the
// menu still takes clicks, and the band goes by itself.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Time.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/support/FrontBuffer.h"

#ifdef KX_HAS_SAMPLE_SET

namespace linknotice {

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

ts::ApplicationWin32& App() { return *ts::ApplicationWin32::GetInstance(); }
bool NoticeShown() { return App().GetDisplayDX().GetNotice().IsShown(GetTickCount()); }

class LinkGame : public e2etest::GuardedGame {
public:
    LinkGame() : GuardedGame(3000) {}
};

class LinkNoticeEndToEndTest : public e2etest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        const std::filesystem::path bin = std::filesystem::path(home_.path()) / "bin";
        std::filesystem::create_directories(bin);
        {
            std::ofstream opener(bin / "xdg-open");
            opener << "#!/bin/sh\n# no browser here\nexit 3\n";
        }
        ASSERT_EQ(::chmod((bin / "xdg-open").c_str(), 0700), 0);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        ::setenv("PATH", (bin.string() + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", savedPath_.c_str(), 1);
        GameFolderTest::TearDown();
    }
    std::string savedPath_;
};

// The mean of each channel over a small box of the logical picture.
uint32_t BoxColour(const std::vector<uint32_t>& picture, int cx, int cy) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x) {
            const uint32_t v = picture[size_t(y) * 800 + size_t(x)];
            r += (v >> 16) & 0xff;
            g += (v >> 8) & 0xff;
            b += v & 0xff;
            ++n;
        }
    return uint32_t(r / n) << 16 | uint32_t(g / n) << 8 | uint32_t(b / n);
}

int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
    return d;
}

TEST_F(LinkNoticeEndToEndTest, ALinkThatCannotOpenIsToldInTheWindowWhileTheGameGoesOn) {
    auto* game = new LinkGame();
    int clickedAtFrame = -1, toldAtFrame = -1, goneAtFrame = -1;
    std::vector<std::wstring> lines;
    uint32_t band = 0, aboveBand = 0;
    bool quitPosted = false;
    e2etest::StepRunner run({
        {"the main menu",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kHostLink); },
         [&](MinGameScript& s) {
             clickedAtFrame = game->frames;
             ClickButton(s, ClickId::kHostLink);
         }},
        {"the notice", [](MinGameScript&) { return NoticeShown(); },
         [&](MinGameScript& s) {
             toldAtFrame = game->frames;
             lines = App().GetDisplayDX().GetNotice().Lines();
             std::vector<uint32_t> picture;
             kxtest::ReadFrontBuffer(App().GetDisplayDX(), picture);
             // The band stands along the foot of the picture, clear of the
             // screens' titles at the top (a tally's or a shop's): its left
             // end, inside its frame and left of the text, and the picture
             // just above it.
             const int bandTop = 600 - 12 - (int(lines.size()) * 20 + 20);
             band = BoxColour(picture, 44, bandTop + 6);
             aboveBand = BoxColour(picture, 44, bandTop - 12);
             ClickButton(s, ClickId::kMenuOptions);
         }},
        {"options while it is shown",
         [](MinGameScript& s) { return InState(s, State::kOptionsFromMenu) && FindButton(&s, ClickId::kOptionsClose); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kOptionsClose); }},
        {"gone by itself", [](MinGameScript& s) { return InState(s, State::kMainMenu) && !NoticeShown(); },
         [&](MinGameScript&) {
             goneAtFrame = game->frames;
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
    ASSERT_GE(clickedAtFrame, 0);
    EXPECT_GT(toldAtFrame, clickedAtFrame);
    bool named = false;
    for (const std::wstring& line : lines) named = named || line.find(L"https://example.org/") != std::wstring::npos;
    EXPECT_TRUE(named) << "the notice names the address";
    EXPECT_LT(Distance(band, 0xE8D8B0), 24) << std::hex << band << ": the band is drawn in the picture";
    EXPECT_GT(Distance(aboveBand, 0xE8D8B0), 24) << std::hex << aboveBand;
    // Shown for ten seconds of game time, a thirtieth of a second a frame.
    EXPECT_GE(goneAtFrame - toldAtFrame, 10 * 30 - e2etest::StepRunner::kSettleFrames);
}

}  // namespace linknotice

#endif  // KX_HAS_SAMPLE_SET
