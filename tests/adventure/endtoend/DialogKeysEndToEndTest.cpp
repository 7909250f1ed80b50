// The menus' questions on the real loop and the sample game folder: the
// quit question answered by the keyboard (Escape as its No, back to the
// main menu; Return as its Yes, the exit message), and the delete-player
// question read on its panel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/ScreenCheck.h"
#include "tests/support/FrontBuffer.h"

#ifdef KX_HAS_SAMPLE_SET

namespace dialogkeys {

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

// Bounds both tests: a run whose awaited screen never comes is given up after 6000 frames, and the
// step list then tells where it stood.
class KeysGame : public e2etest::GuardedGame {
public:
    KeysGame() : GuardedGame(6000) {}
};

// The state alone is not enough: both answer buttons must be found too, so a key is pushed only at
// a question that can be answered. Both question steps of the quit test wait on this.
bool QuestionShown(MinGameScript& s) {
    return InState(s, State::kExitQuestion) && FindButton(&s, ClickId::kExitYes) && FindButton(&s, ClickId::kExitNo);
}

class DialogKeysEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(DialogKeysEndToEndTest, EscapeAndReturnAnswerTheQuitQuestion) {
    // Handed to Run below and not touched after it returns. The callbacks hold the test's locals
    // by reference, which works because Run returns before those locals go.
    auto* game = new KeysGame();
    bool backInMenu = false, exitMessage = false;
    e2etest::StepRunner run({
        {"the main menu", [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuExit); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kMenuExit); }},
        {"the question", QuestionShown, [](MinGameScript&) { e2etest::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }},
        {"the main menu after Escape",
         [](MinGameScript& s) {
             // The Yes button must be gone as well, so a menu with the question still standing
             // over it does not count as the way back.
             return InState(s, State::kMainMenu) && !FindButton(&s, ClickId::kExitYes) && FindButton(&s, ClickId::kMenuExit);
         },
         [&](MinGameScript& s) {
             // Set in the step's action, so it stays false unless the menu came back after Escape.
             backInMenu = true;
             ClickButton(s, ClickId::kMenuExit);
         }},
        {"the question again", QuestionShown, [](MinGameScript&) { e2etest::PushReturnKey(); }},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        // Goes on being called after the last step. That step only pushes Return, so the run
        // cannot end on Done alone: the frames must continue until the game has taken the key and
        // changed state.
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

// The question names the player in a text that reads against its panel
// (contrast 4.5 or more) and stands inside it.
TEST_F(DialogKeysEndToEndTest, TheDeleteQuestionReadsOnItsPanel) {
    auto* game = new KeysGame();
    std::vector<std::string> faults;
    std::wstring question;
    e2etest::StepRunner run({
        {"the main menu",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuPlayers); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kMenuPlayers); }},
        {"the players", [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kNewPlayer); }},
        {"the name entry", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [](MinGameScript&) {
             // One text event for each letter, as typing gives them, then Return to enter the name
             // that the question is later searched for.
             for (const char* c : {"M", "i", "r", "a"}) e2etest::PushText(c);
             e2etest::PushReturnKey();
         }},
        {"the players again",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kDeletePlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kDeletePlayer); }},
        {"the question",
         [](MinGameScript& s) {
             // Waits until the panel is fully opaque and neither item has a modifier left; a
             // picture taken during a fade would give the contrast of a passing blend.
             return InState(s, State::kDeletePlayerQuestion) && FindButton(&s, ClickId::kDeleteNo) && s.exitDialogBack &&
                    s.exitDialogBack->GetAlpha() == 255 && s.exitDialogBack->GetModifiers().empty() &&
                    s.deletePlayersItem && s.deletePlayersItem->GetModifiers().empty();
         },
         [&](MinGameScript& s) {
             // If the panel is no TextBlock, the question stays empty and the search for the name
             // below fails.
             if (auto* text = dynamic_cast<TextBlock*>(s.exitDialogBack.get())) question = text->GetText();
             std::vector<uint32_t> picture;
             // Read before the click on No, while the question is still on the screen.
             kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
             faults = screencheck::Faults(s, picture);
             ClickButton(s, ClickId::kDeleteNo);
             ts::ApplicationWin32::GetInstance()->PostQuit();
         }},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    // Needed beside the faults check: the list starts empty, so a run that never reached the
    // question would pass that one.
    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_NE(question.find(L"Mira"), std::wstring::npos);
    // Compared with an empty list, not just tested for emptiness, so a failure prints the faults
    // themselves.
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace dialogkeys

#endif  // KX_HAS_SAMPLE_SET
