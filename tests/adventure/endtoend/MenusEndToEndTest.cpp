// The real program's menus on the sample game folder: it reaches its main
// menu, a new player is named from the player list and taken, the music
// slider of the options is dragged to its end, and the exit question's yes
// leads to the exit message that ends the loop.  Input is pushed as SDL
// events at the centres of the buttons found by click id.  The files written
// are the player's, in the user folder; a second start shows her again.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <utility>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Window.h"
#include "scene/ItemLeakDetector.h"
#include "scene/RootItem.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/FrontBuffer.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::FindButton;
using e2etest::InState;
using e2etest::PushMouse;
using e2etest::PushReturnKey;
using e2etest::PushText;
using e2etest::ReadWholeFile;

class MenusRunGame : public e2etest::GuardedGame {
public:
    MenusRunGame() : GuardedGame(6000) {}
};

std::map<std::string, uintmax_t> MenusFolderSnapshot(const fs::path& folder) {
    std::map<std::string, uintmax_t> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[entry.path().string()] = entry.is_regular_file() ? entry.file_size() : 0;
    return files;
}

// The mean brightness of a box of the front buffer.
// Whether the square around the point shows the menu buttons' teal face
// (green and blue well above red), unlike the menu's picture around them.
bool MenusTealAt(const std::vector<uint32_t>& picture, const ts::Point& centre, int half) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = centre.y - half; y < centre.y + half; ++y)
        for (int x = centre.x - half; x < centre.x + half; ++x) {
            const kxtest::Rgb p = kxtest::PixelAt(picture, x, y);
            r += p.r, g += p.g, b += p.b;
            ++n;
        }
    return n && g - r > 40 * n && b - r > 40 * n;
}

// The first and last column of the row that show the sliders' sand knob
// (red well above blue, brighter than the track's rim); -1, -1 when none.
std::pair<int, int> MenusKnobOnRow(const std::vector<uint32_t>& picture, int y) {
    std::pair<int, int> span{-1, -1};
    for (int x = 380; x < 520; ++x) {
        const kxtest::Rgb p = kxtest::PixelAt(picture, x, y);
        if (p.r < 150 || p.g < 120 || p.r - p.b < 40) continue;
        if (span.first < 0) span.first = x;
        span.second = x;
    }
    return span;
}

class MenusEndToEndTest : public e2etest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        before_ = MenusFolderSnapshot(KX_GAME_DIR);
    }

    std::map<std::string, uintmax_t> before_;
};

TEST_F(MenusEndToEndTest, ANewPlayerTheOptionsAndTheExitOnTheRealLoop) {
    auto* game = new MenusRunGame();
    bool playFace = false, playBeside = true, optionsFace = false, optionsBeside = true;
    std::wstring menuName;
    int musicAtEntry = -1;
    auto clickId = [](MinGameScript& s, int id) {
        Item* button = FindButton(&s, id);
        EXPECT_NE(button, nullptr) << "no button " << id;
        if (button) ClickAt(Centre(*button));
    };
    const int musicY = 246;
    // The music knob let go at 470: its drawn middle, the lit bar left of
    // it and the track right of it, on the row through the bar's middle.
    const int knobX = 470, musicKnobRow = 252;
    int framesAtKnob = 0;
    std::pair<int, int> knob{-1, -1};
    kxtest::Rgb litLeft{}, trackRight{}, panelRight{};
    e2etest::StepRunner run({
        {"main menu drawn",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuPlayers); },
         [&](MinGameScript& s) {
             std::vector<uint32_t> picture;
             kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
             Item* play = FindButton(&s, ClickId::kPlay);
             Item* options = FindButton(&s, ClickId::kMenuOptions);
             ASSERT_NE(play, nullptr);
             ASSERT_NE(options, nullptr);
             const ts::Rect pr = play->GetScreenRect(), orr = options->GetScreenRect();
             playFace = MenusTealAt(picture, ts::Point(pr.x + 14, pr.y + pr.height / 2), 4);
             playBeside = MenusTealAt(picture, ts::Point(pr.x - 12, pr.y + pr.height / 2), 4);
             optionsFace = MenusTealAt(picture, ts::Point(orr.x + 14, orr.y + orr.height / 2), 4);
             optionsBeside = MenusTealAt(picture, ts::Point(orr.x - 12, orr.y + orr.height / 2), 4);
             clickId(s, ClickId::kMenuPlayers);
         }},
        {"player list",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
         [&](MinGameScript& s) { clickId(s, ClickId::kNewPlayer); }},
        {"name entry", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [&](MinGameScript& s) {
             musicAtEntry = int(s.musicVolume * 100);
             PushText("A");
             PushText("n");
             PushText("n");
             PushReturnKey();
         }},
        {"back in the list",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kTakePlayer); },
         [&](MinGameScript& s) { clickId(s, ClickId::kTakePlayer); }},
        {"main menu with Ann",
         [](MinGameScript& s) {
             return InState(s, State::kMainMenu) && s.playerName == L"Ann" && FindButton(&s, ClickId::kMenuOptions);
         },
         [&](MinGameScript& s) {
             if (auto* text = dynamic_cast<TextBlock*>(s.playerDialogItem1.get())) menuName = text->GetText();
             clickId(s, ClickId::kMenuOptions);
         }},
        {"options",
         [](MinGameScript& s) { return InState(s, State::kOptionsFromMenu) && FindButton(&s, ClickId::kOptionsClose); },
         [&](MinGameScript&) {
             PushMouse(SDL_MOUSEMOTION, knobX, musicY);
             PushMouse(SDL_MOUSEBUTTONDOWN, knobX, musicY);
             PushMouse(SDL_MOUSEBUTTONUP, knobX, musicY);
         }},
        {"music let go on the bar",
         [&](MinGameScript& s) {
             return std::abs(s.musicVolume - (knobX - 387) / 100.0) < 1e-9 && !s.draggingMusicSlider &&
                    ++framesAtKnob > 2;
         },
         [&](MinGameScript&) {
             std::vector<uint32_t> picture;
             kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
             knob = MenusKnobOnRow(picture, musicKnobRow);
             litLeft = kxtest::PixelAt(picture, 420, musicKnobRow);
             trackRight = kxtest::PixelAt(picture, 488, musicKnobRow);
             panelRight = kxtest::PixelAt(picture, 488, musicY - 10);
             PushMouse(SDL_MOUSEMOTION, 437, musicY);
             PushMouse(SDL_MOUSEBUTTONDOWN, 437, musicY);
             PushMouse(SDL_MOUSEMOTION, 480, musicY);
             PushMouse(SDL_MOUSEMOTION, 560, musicY);
             PushMouse(SDL_MOUSEBUTTONUP, 560, musicY);
         }},
        {"music at its end", [](MinGameScript& s) { return s.musicVolume >= 1.0 && !s.draggingMusicSlider; },
         [&](MinGameScript& s) { clickId(s, ClickId::kOptionsClose); }},
        {"main menu again",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuExit); },
         [&](MinGameScript& s) { clickId(s, ClickId::kMenuExit); }},
        {"exit question",
         [](MinGameScript& s) { return InState(s, State::kExitQuestion) && FindButton(&s, ClickId::kExitYes); },
         [&](MinGameScript& s) { clickId(s, ClickId::kExitYes); }},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    // The menu's buttons are drawn: each shows its face, which the picture
    // beside it does not.
    EXPECT_TRUE(playFace);
    EXPECT_FALSE(playBeside);
    EXPECT_TRUE(optionsFace);
    EXPECT_FALSE(optionsBeside);
    EXPECT_EQ(menuName, L"Ann");
    // The knob comes to rest under the pointer that let it go; the bar is lit
    // up to it and its track goes on to the right of it.
    ASSERT_GE(knob.first, 0) << "no knob drawn on the music row";
    EXPECT_NEAR((knob.first + knob.second) / 2.0, knobX, 2.0) << knob.first << ".." << knob.second;
    EXPECT_GT(litLeft.g - litLeft.r, 40) << "the bar left of the knob is lit";
    EXPECT_GT(std::abs(trackRight.r - panelRight.r) + std::abs(trackRight.g - panelRight.g) +
                  std::abs(trackRight.b - panelRight.b),
              12)
        << "a track right of the knob";
    ASSERT_FALSE(run.statesSeen.empty());
    EXPECT_EQ(run.statesSeen.back(), State::kExitConfirmed) << "the exit message ends the loop";
    EXPECT_EQ(ts::ApplicationWin32::GetInstance()->GetGame(), nullptr);
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u) << "every item is gone";
    EXPECT_EQ(gRootItem, nullptr);
    EXPECT_EQ(MenusFolderSnapshot(KX_GAME_DIR), before_) << "nothing is written into the game folder";

    const std::string profiles = ReadWholeFile(saved_ / "Profiles.xml");
    EXPECT_NE(profiles.find("<_playerProfiles0__name data=\"Ann\""), std::string::npos) << profiles;
    // Named with Return, she keeps the volumes of the moment, as with OK.
    EXPECT_NE(profiles.find("<_playerProfiles0__optionsMusicVolume data=\"" + std::to_string(musicAtEntry) + "\""),
              std::string::npos)
        << profiles;
    const std::string latest = ReadWholeFile(saved_ / "LatestUser.xml");
    EXPECT_NE(latest.find("<_playerName data=\"Ann\""), std::string::npos) << latest;
    EXPECT_NE(latest.find("<_optionsMusicVolume data=\"100\""), std::string::npos) << latest;

}

// A second start (its own process: the application holds its single-instance
// lock for the process's life) on the files that the run above left: the
// main menu shows her, with her music volume.
class MenusSecondStartEndToEndTest : public MenusEndToEndTest {};

TEST_F(MenusSecondStartEndToEndTest, TheLatestPlayerIsShownWithHerVolumes) {
    kxtest::WriteFileBytes((saved_ / "LatestUser.xml").string(),
                           "<KXN2><_playerName data=\"Ann\" /><_hintsLevel data=\"2\" /><FullScreen data=\"false\" />"
                           "<_toolTipsEnabled data=\"true\" /><_optionsMusicVolume data=\"100\" />"
                           "<_optionsEnvironmentVolume data=\"67\" /><_optionsSFXVolume data=\"67\" /></KXN2>");
    kxtest::WriteFileBytes((saved_ / "Profiles.xml").string(),
                           "<KXN2><_playerProfiles data=\"1\" /><_playerProfiles0__name data=\"Ann\" />"
                           "<_playerProfiles0__fullscreen data=\"false\" /><_playerProfiles0__toolTipsOn data=\"true\" />"
                           "<_playerProfiles0__optionsMusicVolume data=\"67\" />"
                           "<_playerProfiles0__optionsEnvironmentVolume data=\"67\" />"
                           "<_playerProfiles0__optionsSFXVolume data=\"67\" /></KXN2>");
    auto* game = new MenusRunGame();
    std::wstring shownName;
    double music = -1;
    bool quitPosted = false;
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (quitPosted || !script || game->IsLoading() || !InState(*script, State::kMainMenu)) return;
        if (auto* text = dynamic_cast<TextBlock*>(script->playerDialogItem1.get())) shownName = text->GetText();
        music = script->musicVolume;
        // Once: a quit posted after the loop has ended would still be pending
        // for the next run in this process.
        quitPosted = true;
        ts::ApplicationWin32::GetInstance()->PostQuit();
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    EXPECT_EQ(shownName, L"Ann");
    EXPECT_DOUBLE_EQ(music, 1.0);
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
