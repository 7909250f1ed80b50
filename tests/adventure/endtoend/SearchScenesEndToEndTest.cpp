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
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Window.h"
#include "scene/ItemLeakDetector.h"
#include "scene/KeyFocus.h"
#include "scene/RootItem.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::FindButton;
using e2etest::FocusedClick;
using e2etest::InState;

class SearchRunGame : public e2etest::GuardedGame {
public:
    SearchRunGame() : GuardedGame(8000) {}
};

// How many buttons the keyboard's focus could go to on the screen shown.
size_t FocusTakers(MinGameScript& s) {
    KeyFocus::Scope scope;
    scope.root = &s;
    return KeyFocus::Targets(scope).size();
}

int SearchMapIndex(const MinGameScript& s, const wchar_t* name) {
    for (size_t i = 0; i < s.mapLocItems.size(); ++i)
        if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == name) return static_cast<int>(i);
    return -1;
}

// A listed object of the scene that a person sees and can click.
HOGItem* SearchFindable(MinGameScript& s) { return e2etest::ListedObjectOnScreen(s); }

class SearchScenesEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(SearchScenesEndToEndTest, AHiddenObjectSceneAndAScrollingRideFromTheMap) {
    auto* game = new SearchRunGame();
    HOGItem* clicked = nullptr;
    bool clickedTaken = false;
    int monkey = -1;
    bool ridePictureWithShards = true, ridePictureWithItems = false, startOkBack = true;
    std::vector<int> boxFocus;
    int framesSinceTab = 0;
    auto clickId = [](MinGameScript& s, int id) {
        Item* button = FindButton(&s, id);
        EXPECT_NE(button, nullptr) << "no button " << id;
        if (button) ClickAt(Centre(*button));
    };
    e2etest::StepRunner run({
        {"main menu", [](MinGameScript& s) { return InState(s, State::kMainMenu); },
         [](MinGameScript& s) {
             s.playerName = L"Tess";
             s.SetState(State::kLoadLevel, 0);
         }},
        // The opening movie plays to its end, which opens the journal: a map
        // asked for while it plays would be left for the journal when it ends.
        {"level data loaded, the opening movie over",
         [&](MinGameScript& s) { return !game->IsLoading() && !s.levels.empty() && InState(s, State::kJournal); },
         [](MinGameScript& s) { s.SetState(State::kMap, 0); }},
        {"map built", [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady; },
         [&](MinGameScript& s) {
             const int taj = SearchMapIndex(s, L"tajMahalGardens");
             ASSERT_GE(taj, 0);
             ClickAt(Centre(*s.mapItems[size_t(taj)]));
         }},
        {"hidden-object scene", [](MinGameScript& s) { return InState(s, State::kSearchScene) && !s.sceneInputLocked; },
         [&](MinGameScript& s) {
             clicked = SearchFindable(s);
             ASSERT_NE(clicked, nullptr) << "no findable item on screen";
             ClickAt(Centre(*clicked));
         }},
        // A tip that the find opens keeps the input until its OK.
        {"item taken", [&](MinGameScript&) { return clicked && (clicked->collected || clicked->found); },
         [&](MinGameScript& s) {
             clickedTaken = true;
             if (s.tutorialTipBusy) clickId(s, ClickId::kToolTipDone);
         }},
        {"no tip over the scene", [](MinGameScript& s) { return InState(s, State::kSearchScene) && !s.tutorialTipBusy; },
         [&](MinGameScript& s) { clickId(s, ClickId::kMap); }},
        {"scene left for the map", [](MinGameScript& s) { return s.GetState() == State::kSceneJudgement; },
         [](MinGameScript& s) { s.SetState(State::kMap, 0); }},
        {"map again", [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady; },
         [&](MinGameScript& s) {
             monkey = SearchMapIndex(s, L"monkeyRuinsCity");
             ASSERT_GE(monkey, 0);
             s.locationId = 5002;
             s.chosenScrollingLocation = monkey;
             s.scrollingVehicle = L"train";
             s.scrollingFound = 0;
             s.SetState(State::kMapToScrolling, 0);
         }},
        // The start box asks for its OK alone: the keyboard's focus goes
        // to it and stays on it, never on the panel or the buttons behind.
        {"start dialog",
         [](MinGameScript& s) {
             return InState(s, State::kScrollingScreen) && FindButton(&s, ClickId::kScrollingStart) &&
                    FocusTakers(s) > 0;
         },
         [&](MinGameScript&) { e2etest::PushKey(SDLK_TAB, SDL_SCANCODE_TAB); }},
        {"the start box's first focus", [](MinGameScript&) { return FocusedClick() != 0; },
         [&](MinGameScript&) {
             boxFocus.push_back(FocusedClick());
             e2etest::PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
         }},
        {"the start box's next focus", [&](MinGameScript&) { return ++framesSinceTab > 2; },
         [&](MinGameScript&) {
             boxFocus.push_back(FocusedClick());
             e2etest::PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
             framesSinceTab = 0;
         }},
        {"the start box's third focus", [&](MinGameScript&) { return ++framesSinceTab > 2; },
         [&](MinGameScript& s) {
             boxFocus.push_back(FocusedClick());
             clickId(s, ClickId::kScrollingStart);
         }},
        // On the ride the panel's shards tab shows the shards alone: the
        // ride's picture of its objects (the items tab's list) goes while
        // it is open and comes back with the items tab.
        {"ride running", [](MinGameScript& s) { return InState(s, State::kScrollingScreen) && !s.scrollDialogOpen; },
         [&](MinGameScript& s) { clickId(s, ClickId::kInventoryTab0); }},
        {"the shards tab on the ride",
         [](MinGameScript& s) {
             return InState(s, State::kScrollingScreen) && s.inventoryTab == 0 && FindButton(&s, ClickId::kInventoryTab1);
         },
         [&](MinGameScript& s) {
             ridePictureWithShards = s.dialogItem5.Get() && s.dialogItem5.Get()->IsVisible();
             clickId(s, ClickId::kInventoryTab1);
         }},
        {"the items tab on the ride",
         [](MinGameScript& s) { return InState(s, State::kScrollingScreen) && s.inventoryTab == 1; },
         [&](MinGameScript& s) {
             ridePictureWithItems = s.dialogItem5.Get() && s.dialogItem5.Get()->IsVisible();
             startOkBack = s.dialogItem6.Get() && s.dialogItem6.Get()->IsVisible();
             s.scrollingTimeLeft = 1;
         }},
        {"result dialog",
         [](MinGameScript& s) { return InState(s, State::kScrollingResult) && FindButton(&s, ClickId::kScrollingOk); },
         [&](MinGameScript& s) { clickId(s, ClickId::kScrollingOk); }},
        {"back on the map", [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady; },
         [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }},
    });
    bool revealed = false;
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        if (run.AtLastStep() && script->GetState() == State::kMap) {
            for (auto& record : script->levelItems)
                if (record && record->locationId == 5002 && record->scrollingVisited) revealed = true;
        }
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(clickedTaken);
    EXPECT_EQ(boxFocus, std::vector<int>(3, ClickId::kScrollingStart)) << "the focus leaves the ride's start box";
    EXPECT_FALSE(ridePictureWithShards) << "the ride's objects are drawn under the shards tab's shards";
    EXPECT_TRUE(ridePictureWithItems) << "the items tab does not bring the ride's objects back";
    EXPECT_FALSE(startOkBack) << "the items tab brings the start box's OK back";
    auto seenInOrder = [&](std::initializer_list<int> chain) {
        size_t at = 0;
        for (int state : run.statesSeen)
            if (at < chain.size() && state == *(chain.begin() + at)) ++at;
        return at == chain.size();
    };
    EXPECT_TRUE(seenInOrder({State::kMap, State::kMapToSearchScene, State::kMapToSearchSceneStop,
                             State::kMapToSearchSceneTeardown, State::kSearchScene, State::kSceneJudgement}))
        << ::testing::PrintToString(run.statesSeen);
    EXPECT_TRUE(seenInOrder({State::kMapToScrolling, State::kMapToScrollingStop, State::kMapToScrollingTeardown,
                             State::kScrollingScreen, State::kScrollingResult, State::kScrollingDone,
                             State::kScrollingRelease, State::kMap}))
        << ::testing::PrintToString(run.statesSeen);
    EXPECT_TRUE(revealed) << "the map reveals the ridden location";
    EXPECT_EQ(ts::ApplicationWin32::GetInstance()->GetGame(), nullptr);
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u) << "every item is gone";
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
