// The question on leaving a jewel board ("Skip this board?") answered by the
// keyboard on the real loop: level 1's scene is taken as won (as the road's
// run does) so that its board starts, the tests' scripted board standing in
// for the plug-in; the skip button asks the
// question, Escape answers No and the board plays on, and asked again,
// Return answers Yes and the board is left for the reveal.
#include <gtest/gtest.h>

#include <SDL.h>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "host/FrameworkGameAbi.h"
#include "tests/adventure/boardendtoend/BoardPlayer.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/support/FakeBoard.h"

#ifdef KX_HAS_SAMPLE_SET

namespace boardquestionkeys {

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

class BoardKeysGame : public e2etest::GuardedGame {
public:
    BoardKeysGame() : GuardedGame(20000) {}
};

class BoardQuestionKeysEndToEndTest : public e2etest::GameFolderTest {
protected:
    void TearDown() override {
        board_.Detach();
        GameFolderTest::TearDown();
    }
    adventuretest::FakeBoard board_;
};

bool BoardPlaying(MinGameScript& s) {
    return InState(s, State::kBoardPlay) && !s.exitDialogOpen && FindButton(&s, ClickId::kBoardSkip);
}

TEST_F(BoardQuestionKeysEndToEndTest, EscapeAndReturnAnswerTheSkipQuestion) {
    auto* game = new BoardKeysGame();
    bool playedOnAfterEscape = false;
    bool quitPosted = false;
    e2etest::StepRunner run(e2etest::Then(e2etest::Then(e2etest::NewPlayerAnnPlays(), e2etest::GardensTakenAsWon()), {
        {"the board host",
         [&](MinGameScript& s) { return InState(s, State::kEnterBoard) && s.GetBoardHost() && board_.Attach(); },
         [&](MinGameScript&) {
             board_.Script(0, kHostEventBoardGone);
             board_.Script(kHostUserPlayBoard, kHostEventPlayStarts);
         }},
        {"the board", BoardPlaying, [](MinGameScript& s) { boarde2e::ClickSkipButton(s); }},
        {"the question", [](MinGameScript& s) { return boarde2e::LeaveQuestionShown(s); },
         [](MinGameScript&) { e2etest::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }},
        {"the board after No", BoardPlaying,
         [&](MinGameScript& s) {
             playedOnAfterEscape = true;
             boarde2e::ClickSkipButton(s);
         }},
        {"the question again", [](MinGameScript& s) { return boarde2e::LeaveQuestionShown(s); },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"the board left", [](MinGameScript& s) { return s.GetState() == State::kRevealStart; },
         [&](MinGameScript&) {
             quitPosted = true;
             ts::ApplicationWin32::GetInstance()->PostQuit();
         }},
    }));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (quitPosted || !script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(playedOnAfterEscape) << "Escape answered No";
    for (int state : run.statesSeen) EXPECT_NE(state, State::kPauseMenu) << "Escape opened the pause menu";
}

}  // namespace boardquestionkeys

#endif  // KX_HAS_SAMPLE_SET
