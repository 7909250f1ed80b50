// A board's points count for the deal that is won.  On the real loop, the
// sample game folder and the shipped plug-in, a new player's won scene leads
// to level 1's board, which the player plays by input until it has paid
// some points; then Escape, the pause menu's Main menu and Play: the game
// resumes from the save the leaving wrote (on the map here, as the scene
// was won by the test, not by finds the save keeps).  The deal left gives
// its points back: the score on the main menu and the resumed game's score
// are the score from before the board.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/boardendtoend/BoardPlayer.h"
#include "tests/adventure/boardendtoend/BoardReader.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace boardleftpoints {

using boarde2e::BoardPlayer;
using boarde2e::BoardReader;
using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

class LeftPointsGame : public e2etest::GuardedGame {
public:
    LeftPointsGame() : GuardedGame(60000) {}
};

class BoardLeftPointsEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(BoardLeftPointsEndToEndTest, ADealLeftForTheMainMenuGivesItsPointsBack) {
    BoardReader reader;
    std::string error;
    ASSERT_TRUE(reader.Load(KX_GAME_DIR, 1, 1, error)) << error;

    auto* game = new LeftPointsGame();
    BoardPlayer player(reader);
    bool playing = false;
    int scoreBeforeBoard = -1, dealPoints = -1, scoreOnMenu = -1, resumedScore = -1, resumedBoardScore = 0;

    e2etest::StepRunner run(e2etest::Then(e2etest::Then(e2etest::NewPlayerAnnPlays(), e2etest::GardensTakenAsWon()), {
        {"the board in play", [](MinGameScript& s) { return InState(s, State::kBoardPlay); },
         [&](MinGameScript& s) {
             scoreBeforeBoard = s.totalScore - s.boardScore;
             playing = true;
         }},
        // The player swaps until the deal has paid; the board is then
        // left by the pause menu.
        {"the deal paid",
         [&](MinGameScript& s) { return InState(s, State::kBoardPlay) && s.boardScore > 0 && !player.Busy(); },
         [&](MinGameScript& s) {
             playing = false;
             dealPoints = s.boardScore;
             e2etest::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
         }},
        {"the pause menu", [](MinGameScript& s) { return FindButton(&s, ClickId::kPauseMainMenu) != nullptr; },
         [](MinGameScript& s) { ClickButton(s, ClickId::kPauseMainMenu); }},
        {"the main menu", [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
         [&](MinGameScript& s) {
             scoreOnMenu = s.totalScore;
             ClickButton(s, ClickId::kPlay);
         }},
        {"the game resumed",
         [](MinGameScript& s) {
             return !s.levels.empty() && ((InState(s, State::kMap) && s.mapReady) || InState(s, State::kBoardPlay));
         },
         [&](MinGameScript& s) {
             resumedScore = s.totalScore;
             resumedBoardScore = s.GetState() == State::kBoardPlay ? s.boardScore : 0;
             ts::ApplicationWin32::GetInstance()->PostQuit();
         }},
    }));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        if (playing && script->GetState() == State::kBoardPlay) player.Frame();
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    std::string lastStates;
    for (size_t i = run.statesSeen.size() > 16 ? run.statesSeen.size() - 16 : 0; i < run.statesSeen.size(); ++i)
        lastStates += " " + std::to_string(run.statesSeen[i]);
    ASSERT_TRUE(run.Done()) << run.Where() << "; the last states" << lastStates << "; drags " << player.Drags();
    EXPECT_GT(dealPoints, 0);
    // Off the board the deal's points are gone from the score, and from the
    // save the leaving wrote, which the resumed game reads (a board dealt
    // again counts only what its own deal has paid so far).
    EXPECT_EQ(scoreOnMenu, scoreBeforeBoard) << "the left deal's " << dealPoints << " points stayed";
    EXPECT_EQ(resumedScore - resumedBoardScore, scoreBeforeBoard)
        << "the resumed game keeps the left deal's " << dealPoints << " points";
}

}  // namespace boardleftpoints

#endif  // KX_HAS_SAMPLE_SET
