// The keyboard on the menus, on the real loop: the main menu's focus moves
// with Tab and the arrows and shows on its button, Space and Return press
// it; Escape closes the options, the help, the high scores and the name
// entry; the arrows page the help; the delete question takes Escape as its
// No and Return as its Yes.  Only keys are pressed once a screen is open.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/KeyFocus.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace keyanswerstest {

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;
using e2etest::PushKey;

// Adds only the constructor argument to GuardedGame; the afterFrame hook that the test sets and
// the GetScript and IsLoading it calls are inherited.
class KeysGame : public e2etest::GuardedGame {
public:
    KeysGame() : GuardedGame(8000) {}
};

class KeyAnswersEndToEndTest : public e2etest::GameFolderTest {};

// Reduces the focused item to its click ID so that steps can compare and store plain numbers
// rather than item pointers. 0 stands for no focus, which is why the steps that need a focus test
// for 0 first.
int Focused() {
    Item* focused = keyanswers::TheKeyFocus().Focused();
    return focused ? focused->GetClickID() : 0;
}

// The state alone is not enough: both buttons must also be found, so a step that waits on this
// does not send its key or click before the menu has them.
bool MenuShown(MinGameScript& s) {
    return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuOptions) && FindButton(&s, ClickId::kMenuHelp);
}

// Compares the whole name exactly, case included, and skips null entries in the profile list.
bool HasPlayer(MinGameScript& s, const std::wstring& name) {
    for (const auto& profile : s.profiles)
        if (profile && profile->name == name) return true;
    return false;
}

void Tab() { PushKey(SDLK_TAB, SDL_SCANCODE_TAB); }
void Escape() { PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }

// Each step is a name, a condition and an action. A condition describes the screen that the
// previous step's action should lead to, so the order of the steps is itself the check.
TEST_F(KeyAnswersEndToEndTest, TheMenusAnswerTheirKeys) {
    auto* game = new KeysGame();
    // Click IDs in the order the focus reached them: the first two come from the first Tab and the
    // Down arrow, the rest from the Tab presses on the way to Options.
    std::vector<int> focusPath;
    bool focusShown = false;
    int helpPageBefore = -1, helpPageAfter = -1;
    bool quitPosted = false;
    e2etest::StepRunner run({
        {"the menu", MenuShown, [](MinGameScript&) { Tab(); }},
        {"a focus", [](MinGameScript& s) { return MenuShown(s) && Focused() != 0; },
         [&](MinGameScript& s) {
             // Recorded before Down is pressed, because the next step waits for an ID other than
             // back(), and the step after Up waits for a return to front().
             focusPath.push_back(Focused());
             // Read here, while the focus is still on the button; the arrow pushed next moves it
             // away.
             focusShown = KeyFocus::IsShownOn(keyanswers::TheKeyFocus().Focused());
             PushKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
         }},
        {"the next focus", [&](MinGameScript& s) { return MenuShown(s) && Focused() != focusPath.back(); },
         [&](MinGameScript&) {
             focusPath.push_back(Focused());
             PushKey(SDLK_UP, SDL_SCANCODE_UP);
         }},
        {"back", [&](MinGameScript& s) { return MenuShown(s) && Focused() == focusPath.front(); },
         [&](MinGameScript&) { Tab(); }},
        // Tab on until Options has the focus, one press a step.
        {"on to the options",
         [&](MinGameScript& s) {
             // This condition also acts: while it returns false it may press Tab, and it is asked
             // again later. With no focus it presses nothing and waits.
             if (!MenuShown(s) || Focused() == 0) return false;
             if (Focused() == ClickId::kMenuOptions) return true;
             // Bounds the search. Two entries are there already, so at most 18 more Tabs go out (2
             // + 18 = 20); after that the condition only waits for Options to take the focus.
             if (focusPath.size() < 20) {
                 focusPath.push_back(Focused());
                 Tab();
             }
             return false;
         },
         [](MinGameScript&) { PushKey(SDLK_SPACE, SDL_SCANCODE_SPACE); }},
        {"the options", [](MinGameScript& s) { return InState(s, State::kOptionsFromMenu) && FindButton(&s, ClickId::kOptionsClose); },
         [](MinGameScript&) { Escape(); }},
        {"the menu after the options", MenuShown, [](MinGameScript& s) { ClickButton(s, ClickId::kMenuHelp); }},
        {"the help", [](MinGameScript& s) { return InState(s, State::kHelpFromMenu) && FindButton(&s, ClickId::kHelpClose); },
         [&](MinGameScript& s) {
             // Taken before the key goes out, since the next two steps recognise the page turn and
             // the way back by comparing with it.
             helpPageBefore = s.helpPage;
             PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
         }},
        {"a page on", [&](MinGameScript& s) { return InState(s, State::kHelpFromMenu) && s.helpPage != helpPageBefore; },
         [&](MinGameScript& s) {
             helpPageAfter = s.helpPage;
             PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT);
         }},
        {"a page back", [&](MinGameScript& s) { return InState(s, State::kHelpFromMenu) && s.helpPage == helpPageBefore; },
         [](MinGameScript&) { Escape(); }},
        {"the menu after the help", MenuShown, [](MinGameScript& s) { ClickButton(s, ClickId::kMenuHighScores); }},
        {"the high scores",
         [](MinGameScript& s) { return InState(s, State::kHighScores) && FindButton(&s, ClickId::kHighScoresClose); },
         [](MinGameScript&) { Escape(); }},
        {"the menu after the scores", MenuShown, [](MinGameScript& s) { ClickButton(s, ClickId::kMenuPlayers); }},
        {"the players", [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kNewPlayer); }},
        {"a name entry left", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [](MinGameScript&) {
             // A letter goes in first, so Escape is tried on an entry where typing has begun.
             e2etest::PushText("Z");
             Escape();
         }},
        {"the players after Escape",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kNewPlayer); }},
        {"the name entry", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [](MinGameScript&) {
             // Sent letter by letter, in order; the following steps look for exactly "Mira".
             for (const char* c : {"M", "i", "r", "a"}) e2etest::PushText(c);
             e2etest::PushReturnKey();
         }},
        {"Mira in the list",
         [](MinGameScript& s) {
             // Waits for the player as well as the button, so Delete is not clicked before Mira is
             // in the list.
             return InState(s, State::kPlayerList) && HasPlayer(s, L"Mira") && FindButton(&s, ClickId::kDeletePlayer);
         },
         [](MinGameScript& s) { ClickButton(s, ClickId::kDeletePlayer); }},
        {"the question", [](MinGameScript& s) { return InState(s, State::kDeletePlayerQuestion) && FindButton(&s, ClickId::kDeleteNo); },
         [](MinGameScript&) { Escape(); }},
        {"Mira kept",
         [](MinGameScript& s) {
             // Escape must have answered No: the list alone would also come back after a Yes, so
             // Mira's presence is what tells the two apart.
             return InState(s, State::kPlayerList) && HasPlayer(s, L"Mira") && FindButton(&s, ClickId::kDeletePlayer);
         },
         [](MinGameScript& s) { ClickButton(s, ClickId::kDeletePlayer); }},
        {"the question again",
         [](MinGameScript& s) { return InState(s, State::kDeletePlayerQuestion) && FindButton(&s, ClickId::kDeleteYes); },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"Mira deleted", [](MinGameScript& s) { return InState(s, State::kPlayerList) && !HasPlayer(s, L"Mira"); },
         [](MinGameScript&) { Escape(); }},
        {"the menu after the players", MenuShown,
         [&](MinGameScript&) {
             // Set before the quit is posted, so that a frame still run afterwards returns early
             // from the hook instead of driving the steps again.
             quitPosted = true;
             ts::ApplicationWin32::GetInstance()->PostQuit();
         }},
    });
    // Captures the test's locals by reference, which holds because Run returns before they go out
    // of scope. Frames without a script or still loading are skipped, so the conditions can use
    // the script freely.
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (quitPosted || !script || game->IsLoading()) return;
        run.Frame(*script);
    };
    // The game is not touched after this call; what the checks need was copied into locals during
    // the steps.
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    // Not fatal, so a run that stopped early still reports the checks below along with the step it
    // reached.
    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(focusShown) << "the focused button shows it";
    // Fatal, because the next line indexes the first two entries.
    ASSERT_GE(focusPath.size(), 2u);
    EXPECT_NE(focusPath[0], focusPath[1]);
    // Both start at -1, so this also fails when the run never got as far as turning a page.
    EXPECT_NE(helpPageAfter, helpPageBefore);
}

}  // namespace keyanswerstest

#endif  // KX_HAS_SAMPLE_SET
