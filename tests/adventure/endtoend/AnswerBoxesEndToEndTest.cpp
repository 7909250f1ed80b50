// A box that asks for an answer keeps the input until it is answered, on
// the real loop and the sample set, by input only: the ride's start box
// over the train ride.  Tab walks only the box's OK; the side panel's
// Journal, Map and Menu behind it, clicked where they are drawn, and Escape
// (the menu button's key) do nothing; the box's OK then starts the ride and
// its clock runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/KeyFocus.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

using e2etest::ClickAt;
using e2etest::Centre;
using e2etest::FindButton;
using e2etest::FocusedClick;
using e2etest::InState;
using e2etest::PushKey;
using playthrough::Runner;

class AnswerBoxesGame : public e2etest::GuardedGame {
public:
    AnswerBoxesGame() : GuardedGame(12000) {}
};

class AnswerBoxesEndToEndTest : public e2etest::GameFolderTest {};

bool StartBoxUp(MinGameScript& s) {
    return InState(s, State::kScrollingScreen) && s.scrollDialogOpen && FindButton(&s, ClickId::kScrollingStart);
}

TEST_F(AnswerBoxesEndToEndTest, TheRidesStartBoxKeepsTheInputUntilItsOk) {
    auto* game = new AnswerBoxesGame();
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "answerboxes", std::getenv("KX_PLAYTHROUGH_SHOTS"));
    playthrough::NewPlayerToFirstMap(run, "Tess");
    playthrough::TravelTo(run, "the train ride on the map", L"monkeyRuinsCity");

    // Tab, a step at a time, round what the focus can take.
    constexpr int kTabs = 5;
    std::vector<int> focusPath;
    bool panelShown = false;
    run.Add({"the ride's start box", 3000,
             [](MinGameScript& s) { return StartBoxUp(s); },
             [&](MinGameScript& s) {
                 panelShown = FindButton(&s, ClickId::kMap) && FindButton(&s, ClickId::kJournal) &&
                              FindButton(&s, ClickId::kMenu);
                 PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
             }});
    run.Add({"Tab round the box", 300, [](MinGameScript& s) { return StartBoxUp(s) && FocusedClick() != 0; },
             [&](MinGameScript&) {
                 focusPath.push_back(FocusedClick());
                 PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
             },
             [&](MinGameScript&) { return focusPath.size() >= size_t(kTabs); }});

    // The side panel's buttons behind the box, clicked where they show.
    run.Add({"the side panel clicked", 300, [](MinGameScript& s) { return StartBoxUp(s); },
             [](MinGameScript& s) {
                 for (int id : {ClickId::kJournal, ClickId::kMap, ClickId::kMenu, ClickId::kInventoryTab2})
                     if (Item* button = FindButton(&s, id)) ClickAt(Centre(*button));
             }});
    // A second and a half later the box still stands; Escape, the menu
    // button's key, is pressed.
    int waited = 0;
    std::vector<int> statesAfterPanel;
    run.Add({"a while after the clicks", 600, [&](MinGameScript&) { return ++waited > 45; },
             [&](MinGameScript& s) {
                 statesAfterPanel.push_back(s.GetState());
                 waited = 0;
                 PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
             }});
    bool standsAfterEscape = false;
    run.Add({"a while after Escape", 600, [&](MinGameScript&) { return ++waited > 30; },
             [&](MinGameScript& s) {
                 standsAfterEscape = StartBoxUp(s);
                 if (Item* ok = FindButton(&s, ClickId::kScrollingStart)) ClickAt(Centre(*ok));
             }});
    // OK: the ride's clock runs.
    int rideTimeAtStart = -1;
    run.Add({"the ride started", 300,
             [](MinGameScript& s) { return InState(s, State::kScrollingScreen) && !s.scrollDialogOpen; },
             [&](MinGameScript& s) { rideTimeAtStart = s.scrollingTimeLeft; }});
    run.Add({"the ride's clock runs", 300,
             [&](MinGameScript& s) {
                 return InState(s, State::kScrollingScreen) && s.scrollingTimeLeft < rideTimeAtStart - 2000;
             },
             [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }});

    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading() || run.Done()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(panelShown) << "the side panel shows behind the box";
    for (int id : focusPath) EXPECT_EQ(id, ClickId::kScrollingStart) << "Tab reached a button behind the box";
    EXPECT_EQ(statesAfterPanel, std::vector<int>{State::kScrollingScreen}) << "a button behind the box acted";
    EXPECT_TRUE(standsAfterEscape) << "Escape went behind the box";
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
