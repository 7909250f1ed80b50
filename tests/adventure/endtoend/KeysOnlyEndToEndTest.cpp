// The first start played into the first scene by keys alone, on the real
// loop and the sample game: Tab brings the focus to Play on the main menu
// and Return presses it; the first player's name is typed and taken with
// Return; the focus goes to the journal's close button and Space presses
// it; on the map Return answers the tip, Tab brings the focus to the
// gardens and Return goes in.  Every focus asked for shows on its item,
// and no pointer event is sent.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "adventure/content/MapItems.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/KeyFocus.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace keysonlytest {

using e2etest::FindButton;
using e2etest::InState;
using e2etest::PushKey;

class KeysOnlyGame : public e2etest::GuardedGame {
public:
    KeysOnlyGame() : GuardedGame(6000) {}
};

class KeysOnlyEndToEndTest : public e2etest::GameFolderTest {};

Item* Focused() { return keyanswers::TheKeyFocus().Focused(); }

// The gardens' marker on the map, or null.
Item* GardensMarker(MinGameScript& s) {
    for (size_t i = 0; i < s.mapLocItems.size() && i < s.mapItems.size(); ++i)
        if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == L"tajMahalGardens") return s.mapItems[i].get();
    return nullptr;
}

// Tab until the focus is on `target`, one press a frame and at most 30:
// true once it is there (and shows).
class TabTo {
public:
    bool operator()(Item* target) {
        if (!target) return false;
        if (Focused() == target) {
            shown = shown && KeyFocus::IsShownOn(target);
            return true;
        }
        if (presses < 30) {
            ++presses;
            PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
        }
        return false;
    }
    int presses = 0;
    bool shown = true;
};

TEST_F(KeysOnlyEndToEndTest, TheFirstStartReachesTheFirstSceneByKeys) {
    auto* game = new KeysOnlyGame();
    TabTo toPlay, toClose, toGardens;
    bool quitPosted = false;
    e2etest::StepRunner run({
        {"Play focused on the main menu",
         [&](MinGameScript& s) { return InState(s, State::kMainMenu) && toPlay(FindButton(&s, ClickId::kPlay)); },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"the first player's name", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [](MinGameScript&) {
             for (const char* c : {"K", "a", "y"}) e2etest::PushText(c);
             e2etest::PushReturnKey();
         }},
        {"close focused on level 1's journal",
         [&](MinGameScript& s) {
             return InState(s, State::kJournal) && s.currentLevel == 1 && s.playerName == L"Kay" &&
                    toClose(FindButton(&s, ClickId::kJournalBack));
         },
         [](MinGameScript&) { PushKey(SDLK_SPACE, SDL_SCANCODE_SPACE); }},
        {"the map's tip",
         [](MinGameScript& s) {
             return InState(s, State::kMap) && s.mapReady && s.tutorialTipBusy && FindButton(&s, ClickId::kToolTipDone);
         },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"the gardens focused on the map",
         [&](MinGameScript& s) {
             return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy && toGardens(GardensMarker(s));
         },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"the gardens' scene", [](MinGameScript& s) { return InState(s, State::kSearchScene); },
         [&](MinGameScript&) {
             quitPosted = true;
             ts::ApplicationWin32::GetInstance()->PostQuit();
         }},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (quitPosted || !script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(toPlay.shown && toClose.shown && toGardens.shown) << "each focus shows on its item";
    EXPECT_GT(toClose.presses, 0);
    EXPECT_GT(toGardens.presses, 0);
}

}  // namespace keysonlytest

#endif  // KX_HAS_SAMPLE_SET
