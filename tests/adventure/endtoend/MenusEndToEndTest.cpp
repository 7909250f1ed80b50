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
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "adventure/app/MinGame.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Window.h"
#include "scene/ItemLeakDetector.h"
#include "scene/RootItem.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/FrontBuffer.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

// The game object with a hook after every drawn frame; a run that goes on
// too long is ended.
class MenusRunGame : public MinGame {
public:
    static constexpr int kMenusFrameGuard = 6000;
    static constexpr auto kMenusTimeLimit = std::chrono::seconds(90);

    int Render(ts::Display* display) override {
        const int result = MinGame::Render(display);
        ++frames;
        if (afterFrame) afterFrame();
        if (frames >= kMenusFrameGuard || std::chrono::steady_clock::now() - started_ > kMenusTimeLimit)
            ts::ApplicationWin32::GetInstance()->PostQuit();
        return result;
    }

    int frames = 0;
    std::function<void()> afterFrame;

private:
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

std::map<std::string, uintmax_t> MenusFolderSnapshot(const fs::path& folder) {
    std::map<std::string, uintmax_t> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[entry.path().string()] = entry.is_regular_file() ? entry.file_size() : 0;
    return files;
}

std::string MenusReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Uint32 MenusWindowId() {
    SDL_Window* window = Win32GetSdlWindow(ts::ApplicationWin32::GetInstance()->GetWindowHandle());
    return window ? SDL_GetWindowID(window) : 0;
}

void MenusPush(SDL_Event event) { EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void MenusMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = MenusWindowId();
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.windowID = MenusWindowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    MenusPush(event);
}

void MenusClickAt(const ts::Point& at) {
    MenusMouse(SDL_MOUSEMOTION, at.x, at.y);
    MenusMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    MenusMouse(SDL_MOUSEBUTTONUP, at.x, at.y);
}

void MenusType(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = MenusWindowId();
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    MenusPush(event);
}

void MenusKey(SDL_Keycode key, SDL_Scancode scan) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = MenusWindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scan;
        MenusPush(event);
    }
}

// The shown, enabled item of that click id under `item`; null when none.
Item* MenusFindButton(Item* item, int clickId) {
    if (!item || !item->Item::IsVisible()) return nullptr;
    if (item->GetClickID() == clickId && item->IsEnabled()) return item;
    for (Item* child : item->GetChildren())
        if (Item* found = MenusFindButton(child, clickId)) return found;
    return nullptr;
}

ts::Point MenusCentre(Item* item) {
    const ts::Rect r = item->GetScreenRect();
    return ts::Point(r.x + r.width / 2, r.y + r.height / 2);
}

// The mean brightness of a box of the front buffer.
int MenusBrightness(const std::vector<uint32_t>& picture, const ts::Point& centre, int half) {
    long sum = 0, n = 0;
    for (int y = centre.y - half; y < centre.y + half; ++y)
        for (int x = centre.x - half; x < centre.x + half; ++x) {
            const kxtest::Rgb p = kxtest::PixelAt(picture, x, y);
            sum += p.r + p.g + p.b;
            ++n;
        }
    return n ? int(sum / n) : 0;
}

class MenusEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[4096];
        ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
        previousFolder_ = buffer;
        ASSERT_EQ(::chdir(KX_GAME_DIR), 0);
        saved_ = fs::path(home_.path()) / "data/Tovo/KXN2/Saved Games";
        fs::create_directories(saved_);
        // A fresh player folder whose only file keeps the window at 800 x 600.
        kxtest::WriteFileBytes((saved_ / "LatestUser.xml").string(), "<KXN2><FullScreen data=\"false\" /></KXN2>");
        before_ = MenusFolderSnapshot(KX_GAME_DIR);
    }
    void TearDown() override { ASSERT_EQ(::chdir(previousFolder_.c_str()), 0); }

    AppTestHome home_;
    std::string previousFolder_;
    fs::path saved_;
    std::map<std::string, uintmax_t> before_;
};

// One step of the run: it waits for `ready`, then acts once.
struct MenusStep {
    const char* name;
    std::function<bool(MinGameScript&)> ready;
    std::function<void(MinGameScript&)> act;
};

bool MenusInState(MinGameScript& s, int state) { return s.GetState() == state && !s.IsChangePending(); }

TEST_F(MenusEndToEndTest, ANewPlayerTheOptionsAndTheExitOnTheRealLoop) {
    auto* game = new MenusRunGame();
    size_t step = 0;
    int settle = 0;
    int playBright = -1, playAbove = -1, optionsBright = -1, optionsAbove = -1;
    std::wstring menuName;
    std::vector<int> statesSeen;
    auto clickId = [](MinGameScript& s, int id) {
        Item* button = MenusFindButton(&s, id);
        EXPECT_NE(button, nullptr) << "no button " << id;
        if (button) MenusClickAt(MenusCentre(button));
    };
    const int musicY = 246;
    std::vector<MenusStep> steps = {
        {"main menu drawn", [](MinGameScript& s) { return MenusInState(s, 105) && MenusFindButton(&s, 2058); },
         [&](MinGameScript& s) {
             std::vector<uint32_t> picture;
             kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
             Item* play = MenusFindButton(&s, 2001);
             Item* options = MenusFindButton(&s, 2003);
             ASSERT_NE(play, nullptr);
             ASSERT_NE(options, nullptr);
             const ts::Rect pr = play->GetScreenRect(), orr = options->GetScreenRect();
             playBright = MenusBrightness(picture, MenusCentre(play), 4);
             playAbove = MenusBrightness(picture, ts::Point(pr.x - 12, pr.y + pr.height / 2), 4);
             optionsBright = MenusBrightness(picture, MenusCentre(options), 4);
             optionsAbove = MenusBrightness(picture, ts::Point(orr.x - 12, orr.y + orr.height / 2), 4);
             clickId(s, 2058);
         }},
        {"player list", [](MinGameScript& s) { return MenusInState(s, 111) && MenusFindButton(&s, 2066); },
         [&](MinGameScript& s) { clickId(s, 2066); }},
        {"name entry", [](MinGameScript& s) { return MenusInState(s, 113); },
         [](MinGameScript&) {
             MenusType("A");
             MenusType("n");
             MenusType("n");
             MenusKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
         }},
        {"back in the list", [](MinGameScript& s) { return MenusInState(s, 111) && MenusFindButton(&s, 2077); },
         [&](MinGameScript& s) { clickId(s, 2077); }},
        {"main menu with Ann",
         [](MinGameScript& s) { return MenusInState(s, 105) && s.playerName == L"Ann" && MenusFindButton(&s, 2003); },
         [&](MinGameScript& s) {
             if (auto* text = dynamic_cast<TextBlock*>(s.playerDialogItem1.get())) menuName = text->GetText();
             clickId(s, 2003);
         }},
        {"options", [](MinGameScript& s) { return MenusInState(s, 124) && MenusFindButton(&s, 2059); },
         [&](MinGameScript&) {
             MenusMouse(SDL_MOUSEMOTION, 437, musicY);
             MenusMouse(SDL_MOUSEBUTTONDOWN, 437, musicY);
             MenusMouse(SDL_MOUSEMOTION, 480, musicY);
             MenusMouse(SDL_MOUSEMOTION, 560, musicY);
             MenusMouse(SDL_MOUSEBUTTONUP, 560, musicY);
         }},
        {"music at its end", [](MinGameScript& s) { return s.musicVolume >= 1.0 && !s.draggingMusicSlider; },
         [&](MinGameScript& s) { clickId(s, 2059); }},
        {"main menu again", [](MinGameScript& s) { return MenusInState(s, 105) && MenusFindButton(&s, 2005); },
         [&](MinGameScript& s) { clickId(s, 2005); }},
        {"exit question", [](MinGameScript& s) { return MenusInState(s, 133) && MenusFindButton(&s, 2060); },
         [&](MinGameScript& s) { clickId(s, 2060); }},
    };
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        if (statesSeen.empty() || statesSeen.back() != script->GetState()) statesSeen.push_back(script->GetState());
        if (step >= steps.size()) return;
        if (!steps[step].ready(*script)) {
            settle = 0;
            return;
        }
        // A few frames for the screen's fades and scripts to settle.
        if (++settle < 20) return;
        settle = 0;
        steps[step].act(*script);
        ++step;
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_EQ(step, steps.size()) << "stopped before: " << (step < steps.size() ? steps[step].name : "")
                                  << "; states " << ::testing::PrintToString(statesSeen);
    // The menu's buttons are drawn: each is brighter than the picture beside it.
    EXPECT_GT(playBright, playAbove + 30);
    EXPECT_GT(optionsBright, optionsAbove + 30);
    EXPECT_EQ(menuName, L"Ann");
    ASSERT_FALSE(statesSeen.empty());
    EXPECT_EQ(statesSeen.back(), 134) << "the exit message ends the loop";
    EXPECT_EQ(ts::ApplicationWin32::GetInstance()->GetGame(), nullptr);
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u) << "every item is gone";
    EXPECT_EQ(gRootItem, nullptr);
    EXPECT_EQ(MenusFolderSnapshot(KX_GAME_DIR), before_) << "nothing is written into the game folder";

    const std::string profiles = MenusReadFile(saved_ / "Profiles.xml");
    EXPECT_NE(profiles.find("<_playerProfiles0__name data=\"Ann\""), std::string::npos) << profiles;
    EXPECT_NE(profiles.find("<_playerProfiles0__optionsMusicVolume data=\"67\""), std::string::npos) << profiles;
    const std::string latest = MenusReadFile(saved_ / "LatestUser.xml");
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
        if (quitPosted || !script || game->IsLoading() || !MenusInState(*script, 105)) return;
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
