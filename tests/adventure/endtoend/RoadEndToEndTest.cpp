// The road through a level on the real loop and the sample game folder: a
// new player starts a game and reaches level 1's journal; her scene is then
// won (the test marks it so) with two coins left, which fly to the score;
// the board cannot run here (no board library beside the test), so the
// level goes on as after a skipped board, through the sunstone reveal to
// the tally, whose count ends with its button; the shop's button leads to
// the level change and level 2's journal; leaving it for the map writes the
// save with the level and the summed score.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Window.h"
#include "shell/ApplicationWin32.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/FrontBuffer.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

class RoadRunGame : public MinGame {
public:
    static constexpr int kRoadFrameGuard = 12000;
    static constexpr auto kRoadTimeLimit = std::chrono::seconds(150);

    int Render(ts::Display* display) override {
        const int result = MinGame::Render(display);
        ++frames;
        if (afterFrame) afterFrame();
        if (frames >= kRoadFrameGuard || std::chrono::steady_clock::now() - started_ > kRoadTimeLimit)
            ts::ApplicationWin32::GetInstance()->PostQuit();
        return result;
    }

    int frames = 0;
    std::function<void()> afterFrame;

private:
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

std::string RoadReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Uint32 RoadWindowId() {
    SDL_Window* window = Win32GetSdlWindow(ts::ApplicationWin32::GetInstance()->GetWindowHandle());
    return window ? SDL_GetWindowID(window) : 0;
}

void RoadPush(SDL_Event event) { EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void RoadMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = RoadWindowId();
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.windowID = RoadWindowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    RoadPush(event);
}

void RoadType(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = RoadWindowId();
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    RoadPush(event);
}

void RoadReturnKey() {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = RoadWindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
        RoadPush(event);
    }
}

// The shown, enabled item of that click id under `item`; null when none.
Item* RoadFindButton(Item* item, int clickId) {
    if (!item || !item->Item::IsVisible()) return nullptr;
    if (item->GetClickID() == clickId && item->IsEnabled()) return item;
    for (Item* child : item->GetChildren())
        if (Item* found = RoadFindButton(child, clickId)) return found;
    return nullptr;
}

void RoadClick(MinGameScript& s, int clickId) {
    Item* button = RoadFindButton(&s, clickId);
    ASSERT_NE(button, nullptr) << "no button " << clickId;
    const ts::Rect r = button->GetScreenRect();
    const ts::Point at(r.x + r.width / 2, r.y + r.height / 2);
    RoadMouse(SDL_MOUSEMOTION, at.x, at.y);
    RoadMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    RoadMouse(SDL_MOUSEBUTTONUP, at.x, at.y);
}

bool RoadInState(MinGameScript& s, int state) { return s.GetState() == state && !s.IsChangePending(); }

struct RoadStep {
    const char* name;
    std::function<bool(MinGameScript&)> ready;
    std::function<void(MinGameScript&)> act;
};

class RoadEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[4096];
        ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
        previousFolder_ = buffer;
        ASSERT_EQ(::chdir(KX_GAME_DIR), 0);
        saved_ = fs::path(home_.path()) / "data/Tovo/KXN2/Saved Games";
        fs::create_directories(saved_);
        kxtest::WriteFileBytes((saved_ / "LatestUser.xml").string(), "<KXN2><FullScreen data=\"false\" /></KXN2>");
    }
    void TearDown() override { ASSERT_EQ(::chdir(previousFolder_.c_str()), 0); }

    AppTestHome home_;
    std::string previousFolder_;
    fs::path saved_;
};

TEST_F(RoadEndToEndTest, AWonSceneTheSkippedBoardTheTallyTheShopAndTheNextLevel) {
    auto* game = new RoadRunGame();
    size_t step = 0;
    int settle = 0;
    std::vector<int> statesSeen;
    int scoreBeforeScene = -1, expectedScore = -1;
    bool boardUnavailable = false;
    int levelAfterShop = -1;
    std::vector<RoadStep> steps = {
        {"main menu", [](MinGameScript& s) { return RoadInState(s, 105) && RoadFindButton(&s, 2058); },
         [](MinGameScript& s) { RoadClick(s, 2058); }},
        {"player list", [](MinGameScript& s) { return RoadInState(s, 111) && RoadFindButton(&s, 2066); },
         [](MinGameScript& s) { RoadClick(s, 2066); }},
        {"name entry", [](MinGameScript& s) { return RoadInState(s, 113); },
         [](MinGameScript&) {
             RoadType("A");
             RoadType("n");
             RoadType("n");
             RoadReturnKey();
         }},
        {"back in the list", [](MinGameScript& s) { return RoadInState(s, 111) && RoadFindButton(&s, 2077); },
         [](MinGameScript& s) { RoadClick(s, 2077); }},
        {"play", [](MinGameScript& s) { return RoadInState(s, 105) && s.playerName == L"Ann" && RoadFindButton(&s, 2001); },
         [](MinGameScript& s) { RoadClick(s, 2001); }},
        // Level 1's journal: the scene is taken as won from here, with two
        // coins in the purse and the tips off.
        {"level 1's journal", [](MinGameScript& s) { return RoadInState(s, 164) && s.currentLevel == 1; },
         [&](MinGameScript& s) {
             s.levelCompleteShown = true;
             s.itemsLeft = 0;
             s.advItemFinished = true;
             for (auto& record : s.levelItems)
                 if (record) record->dragonFlyFound = true;
             s.coins = 2;
             s.toolTipsEnabled = false;
             scoreBeforeScene = s.totalScore;
             s.SetState(176, 0);
         }},
        {"the reveal", [](MinGameScript& s) { return RoadInState(s, 189); },
         [&](MinGameScript& s) {
             boardUnavailable = s.boardUnavailable;
             expectedScore = scoreBeforeScene + 2 * 25 + 500 * s.hints + s.timeLeft / 1000 +
                             3 * s.freezeTimeRemaining / 1000;
         }},
        {"the tally counted", [](MinGameScript& s) {
             return RoadInState(s, 170) && s.scoreExitButtonText == L"true" && RoadFindButton(&s, 2055);
         },
         [](MinGameScript& s) { RoadClick(s, 2055); }},
        {"the shop", [](MinGameScript& s) { return RoadInState(s, 205) && RoadFindButton(&s, 2015); },
         [](MinGameScript& s) { RoadClick(s, 2015); }},
        {"level 2's journal", [](MinGameScript& s) { return RoadInState(s, 164) && s.currentLevel == 2; },
         [&](MinGameScript& s) {
             levelAfterShop = s.currentLevel;
             s.SetState(165, 0);
         }},
        {"the map", [](MinGameScript& s) { return RoadInState(s, 136); },
         [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }},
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
        if (++settle < 20) return;
        settle = 0;
        steps[step].act(*script);
        ++step;
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_EQ(step, steps.size()) << "stopped before: " << (step < steps.size() ? steps[step].name : "")
                                  << "; states " << ::testing::PrintToString(statesSeen);
    EXPECT_TRUE(boardUnavailable);
    EXPECT_EQ(levelAfterShop, 2);
    for (int state : {176, 177, 187, 178, 184, 189, 195, 170, 171, 172, 205, 206, 209})
        EXPECT_NE(std::find(statesSeen.begin(), statesSeen.end(), state), statesSeen.end()) << state;
    const std::string save = RoadReadFile(saved_ / "Ann.xml");
    EXPECT_NE(save.find("<_currentLevel data=\"2\""), std::string::npos) << save.substr(0, 400);
    EXPECT_NE(save.find("<_totalScore data=\"" + std::to_string(expectedScore) + "\""), std::string::npos)
        << expectedScore << " " << save.substr(0, 800);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
