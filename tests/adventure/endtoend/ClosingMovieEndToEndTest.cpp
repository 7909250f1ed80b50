// The closing movie on the real loop and the sample game folder, left to
// play untouched: from the last level's tally (entered from the map with the
// level taken as played) "continue" ends the game; the movie shows each of
// its pictures in turn, from the first to the last (the closing words, then
// what Play does now), and goes on to the main menu by itself.  With
// KX_PLAYTHROUGH_SHOTS=<folder> each picture is written there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/MyFlashPlayer.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"

#ifdef KX_HAS_SAMPLE_SET

namespace closingmovie {

namespace fs = std::filesystem;

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

class ClosingMovieGame : public e2etest::GuardedGame {
public:
    ClosingMovieGame() : GuardedGame(12000) {}
};

using ClosingMovieEndToEndTest = e2etest::GameFolderTest;

TEST_F(ClosingMovieEndToEndTest, TheClosingMoviePlaysEveryPictureThenTheMainMenuComes) {
    auto* game = new ClosingMovieGame();
    const char* shots = std::getenv("KX_PLAYTHROUGH_SHOTS");
    std::vector<int> framesShown;
    int frameCount = -1;
    e2etest::StepRunner run(e2etest::Then(e2etest::NewPlayerAnnPlays(), {
        {"level 1's journal",
         [](MinGameScript& s) { return InState(s, State::kJournal) && FindButton(&s, ClickId::kMap); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kMap); }},
        // The map's tip keeps the input until its OK.
        {"the map's tip",
         [](MinGameScript& s) {
             return InState(s, State::kMap) && s.mapReady &&
                    (!s.tutorialTipBusy || (!s.tipSuppressed && FindButton(&s, ClickId::kToolTipDone)));
         },
         [](MinGameScript& s) {
             if (s.tutorialTipBusy) ClickButton(s, ClickId::kToolTipDone);
         }},
        {"the map", [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy; },
         [](MinGameScript& s) {
             s.currentLevel = int(s.levels.size());
             s.toolTipsEnabled = false;
             s.SetState(State::kScoreTally, 0);
         }},
        {"the last tally",
         [](MinGameScript& s) { return InState(s, State::kScoreTally) && FindButton(&s, ClickId::kFinishTally); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kFinishTally); }},
        {"the main menu after the movie",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
         [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }},
    }));
    // A picture is on the screen from the frame after the movie moved to it.
    int shotDue = -1;
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        if (shots && shotDue >= 0)
            playthrough::WriteShownPicture(fs::path(shots) / ("closing-movie-" + std::to_string(shotDue + 1) + ".png"));
        shotDue = -1;
        if (script->GetState() == State::kClosingMovie && script->closingMovie) {
            const int frame = script->closingMovie->GetPlayerValue();
            frameCount = script->closingMovie->GetPlayerCount();
            if (framesShown.empty() || framesShown.back() != frame) {
                framesShown.push_back(frame);
                shotDue = frame;
            }
        }
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    ASSERT_TRUE(run.Done()) << run.Where();
    // More than a picture: the closing words come after the first, and the
    // last is reached before the main menu.
    ASSERT_GE(frameCount, 3);
    std::vector<int> every;
    for (int i = 0; i < frameCount; ++i) every.push_back(i);
    EXPECT_EQ(framesShown, every) << "the movie did not show each of its pictures in turn";
}

}  // namespace closingmovie

#endif  // KX_HAS_SAMPLE_SET
