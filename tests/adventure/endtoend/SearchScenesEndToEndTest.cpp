// The search scenes on the real loop and the sample game folder: once the
// level data is loaded the map is asked for (136); a press on a hidden-object
// location leads through 149 to the scene (156), an item is found by a
// click at its place and the map button asks for 176; then a scrolling
// location is taken (152 to 154), its start dialog's OK starts the ride, the
// clock runs out into the result (155), whose OK leads through 163 and 198
// back to the map, which reveals the location's hidden-object icon.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Window.h"
#include "scene/ItemLeakDetector.h"
#include "scene/RootItem.h"
#include "shell/ApplicationWin32.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

class SearchRunGame : public MinGame {
public:
    static constexpr int kSearchFrameGuard = 8000;
    static constexpr auto kSearchTimeLimit = std::chrono::seconds(120);

    int Render(ts::Display* display) override {
        const int result = MinGame::Render(display);
        ++frames;
        if (afterFrame) afterFrame();
        if (frames >= kSearchFrameGuard || std::chrono::steady_clock::now() - started_ > kSearchTimeLimit)
            ts::ApplicationWin32::GetInstance()->PostQuit();
        return result;
    }

    int frames = 0;
    std::function<void()> afterFrame;

private:
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

void SearchPush(SDL_Event event) { EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void SearchClickAt(const ts::Point& at) {
    SDL_Window* window = Win32GetSdlWindow(ts::ApplicationWin32::GetInstance()->GetWindowHandle());
    const Uint32 id = window ? SDL_GetWindowID(window) : 0;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = at.x;
    motion.motion.y = at.y;
    SearchPush(motion);
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event button{};
        button.type = type;
        button.button.windowID = id;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        button.button.clicks = 1;
        button.button.x = at.x;
        button.button.y = at.y;
        SearchPush(button);
    }
}

// The shown, enabled item of that click id under `item`; null when none.
Item* SearchFindButton(Item* item, int clickId) {
    if (!item || !item->Item::IsVisible()) return nullptr;
    if (item->GetClickID() == clickId && item->IsEnabled()) return item;
    for (Item* child : item->GetChildren())
        if (Item* found = SearchFindButton(child, clickId)) return found;
    return nullptr;
}

ts::Point SearchCentre(const Item& item) {
    const ts::Rect r = item.GetScreenRect();
    return ts::Point(r.x + r.width / 2, r.y + r.height / 2);
}

int SearchMapIndex(const MinGameScript& s, const wchar_t* name) {
    for (size_t i = 0; i < s.mapLocItems.size(); ++i)
        if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == name) return static_cast<int>(i);
    return -1;
}

bool SearchSettled(MinGameScript& s, int state) { return s.GetState() == state && !s.IsChangePending(); }

// A listed object of the scene whose middle lies in the picture and takes
// the press there.
HOGItem* SearchFindable(MinGameScript& s) {
    for (auto& item : s.sceneItems) {
        if (!item || !item->toFind || item->found || item->collected || item->isCoin || item->isJewel) continue;
        if (!item->Item::IsVisible() || item->GetParent() != s.sceneNode.get()) continue;
        const ts::Point c = SearchCentre(*item);
        if (c.x < 160 || c.x > 790 || c.y < 10 || c.y > 590) continue;
        bool listed = false;
        for (auto& line : s.searchListLines) listed = listed || (line && line->GetText() == item->name);
        if (!listed || !item->IsOpaqueAt(c)) continue;
        // Nothing in front of it at its middle.
        bool covered = false;
        for (auto& other : s.sceneItems)
            if (other && other.get() != item.get() && other->GetParent() == s.sceneNode.get() &&
                other->Item::IsVisible() && other->GetPriority() >= item->GetPriority() && other->IsOpaqueAt(c))
                covered = true;
        if (!covered) return item.get();
    }
    return nullptr;
}

struct SearchStep {
    const char* name;
    std::function<bool(MinGameScript&)> ready;
    std::function<void(MinGameScript&)> act;
};

class SearchScenesEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[4096];
        ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
        previousFolder_ = buffer;
        ASSERT_EQ(::chdir(KX_GAME_DIR), 0);
        const fs::path saved = fs::path(home_.path()) / "data/Tovo/KXN2/Saved Games";
        fs::create_directories(saved);
        kxtest::WriteFileBytes((saved / "LatestUser.xml").string(), "<KXN2><FullScreen data=\"false\" /></KXN2>");
    }
    void TearDown() override { ASSERT_EQ(::chdir(previousFolder_.c_str()), 0); }

    AppTestHome home_;
    std::string previousFolder_;
};

TEST_F(SearchScenesEndToEndTest, AHiddenObjectSceneAndAScrollingRideFromTheMap) {
    auto* game = new SearchRunGame();
    size_t step = 0;
    int settle = 0;
    std::vector<int> statesSeen;
    HOGItem* clicked = nullptr;
    bool clickedTaken = false;
    int monkey = -1;
    auto clickId = [](MinGameScript& s, int id) {
        Item* button = SearchFindButton(&s, id);
        EXPECT_NE(button, nullptr) << "no button " << id;
        if (button) SearchClickAt(SearchCentre(*button));
    };
    std::vector<SearchStep> steps = {
        {"main menu", [](MinGameScript& s) { return SearchSettled(s, 105); },
         [](MinGameScript& s) {
             s.playerName = L"Tess";
             s.SetState(216, 0);
         }},
        {"level data loaded", [&](MinGameScript& s) { return !game->IsLoading() && !s.levels.empty() && s.GetState() >= 210; },
         [](MinGameScript& s) { s.SetState(136, 0); }},
        {"map built", [](MinGameScript& s) { return SearchSettled(s, 136) && s.mapReady; },
         [&](MinGameScript& s) {
             const int taj = SearchMapIndex(s, L"tajMahalGardens");
             ASSERT_GE(taj, 0);
             SearchClickAt(SearchCentre(*s.mapItems[size_t(taj)]));
         }},
        {"hidden-object scene", [](MinGameScript& s) { return SearchSettled(s, 156) && !s.sceneInputLocked; },
         [&](MinGameScript& s) {
             clicked = SearchFindable(s);
             ASSERT_NE(clicked, nullptr) << "no findable item on screen";
             SearchClickAt(SearchCentre(*clicked));
         }},
        {"item taken", [&](MinGameScript&) { return clicked && (clicked->collected || clicked->found); },
         [&](MinGameScript& s) {
             clickedTaken = true;
             clickId(s, 2088);
         }},
        {"scene left for the map", [](MinGameScript& s) { return s.GetState() == 176; },
         [](MinGameScript& s) { s.SetState(136, 0); }},
        {"map again", [](MinGameScript& s) { return SearchSettled(s, 136) && s.mapReady; },
         [&](MinGameScript& s) {
             monkey = SearchMapIndex(s, L"monkeyRuinsCity");
             ASSERT_GE(monkey, 0);
             s.locationId = 5002;
             s.chosenScrollingLocation = monkey;
             s.scrollingVehicle = L"train";
             s.scrollingFound = 0;
             s.SetState(152, 0);
         }},
        {"start dialog", [](MinGameScript& s) { return SearchSettled(s, 154) && SearchFindButton(&s, 2022); },
         [&](MinGameScript& s) { clickId(s, 2022); }},
        {"ride running", [](MinGameScript& s) { return SearchSettled(s, 154) && !s.scrollDialogOpen; },
         [](MinGameScript& s) { s.scrollingTimeLeft = 1; }},
        {"result dialog", [](MinGameScript& s) { return SearchSettled(s, 155) && SearchFindButton(&s, 2030); },
         [&](MinGameScript& s) { clickId(s, 2030); }},
        {"back on the map", [](MinGameScript& s) { return SearchSettled(s, 136) && s.mapReady; },
         [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }},
    };
    bool revealed = false;
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        if (statesSeen.empty() || statesSeen.back() != script->GetState()) statesSeen.push_back(script->GetState());
        if (step == steps.size() - 1 && script->GetState() == 136) {
            for (auto& record : script->levelItems)
                if (record && record->locationId == 5002 && record->scrollingVisited) revealed = true;
        }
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
    EXPECT_TRUE(clickedTaken);
    auto seenInOrder = [&](std::initializer_list<int> chain) {
        size_t at = 0;
        for (int state : statesSeen)
            if (at < chain.size() && state == *(chain.begin() + at)) ++at;
        return at == chain.size();
    };
    EXPECT_TRUE(seenInOrder({136, 149, 150, 173, 156, 176})) << ::testing::PrintToString(statesSeen);
    EXPECT_TRUE(seenInOrder({152, 153, 174, 154, 155, 163, 198, 136})) << ::testing::PrintToString(statesSeen);
    EXPECT_TRUE(revealed) << "the map reveals the ridden location";
    EXPECT_EQ(ts::ApplicationWin32::GetInstance()->GetGame(), nullptr);
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u) << "every item is gone";
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
