// The quit question answered by the keyboard on the real loop and the
// sample game folder: Escape answers it as its No (back to the main menu),
// Return as its Yes (the exit message).
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace dialogkeys {

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

class KeysGame : public e2etest::GuardedGame {
public:
    KeysGame() : GuardedGame(6000, std::chrono::seconds(60)) {}
};

bool QuestionShown(MinGameScript& s) {
    return InState(s, State::kExitQuestion) && FindButton(&s, ClickId::kExitYes) && FindButton(&s, ClickId::kExitNo);
}

class DialogKeysEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(DialogKeysEndToEndTest, EscapeAndReturnAnswerTheQuitQuestion) {
    auto* game = new KeysGame();
    bool backInMenu = false, exitMessage = false;
    e2etest::StepRunner run({
        {"the main menu", [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuExit); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kMenuExit); }},
        {"the question", QuestionShown, [](MinGameScript&) { e2etest::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }},
        {"the main menu after Escape",
         [](MinGameScript& s) {
             return InState(s, State::kMainMenu) && !FindButton(&s, ClickId::kExitYes) && FindButton(&s, ClickId::kMenuExit);
         },
         [&](MinGameScript& s) {
             backInMenu = true;
             ClickButton(s, ClickId::kMenuExit);
         }},
        {"the question again", QuestionShown, [](MinGameScript&) { e2etest::PushReturnKey(); }},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
        // The exit message: the game then ends at the next press.
        if (run.Done() && script->GetState() == State::kExitConfirmed && !exitMessage) {
            exitMessage = true;
            ts::ApplicationWin32::GetInstance()->PostQuit();
        }
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(backInMenu) << "Escape answered No";
    EXPECT_TRUE(exitMessage) << "Return answered Yes";
}

}  // namespace dialogkeys

#endif  // KX_HAS_SAMPLE_SET
