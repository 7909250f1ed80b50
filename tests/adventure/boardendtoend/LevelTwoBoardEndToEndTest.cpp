// Level 2's jewel board won by input on the real loop, the sample game
// folder and the shipped plug-in: a player whose saved game stands at level
// 2's board (every scene of the level done) takes Play on the main menu,
// the board is dealt again from the save, and the aiming board player plays
// it by pointer drags only until every cell is gold; the board reports its
// win (no leave, no lost clock), the sunstone reveal and the tally follow
// with the board's points.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/boardendtoend/BoardPlayer.h"
#include "tests/adventure/boardendtoend/BoardReader.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace leveltwo {

namespace fs = std::filesystem;

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

// Generous, yet inside the suite's limit: the board is played on wall time
// (a swap takes a few hundred milliseconds of pointer steps and the board's
// own settling).
class LevelTwoGame : public e2etest::GuardedGame {
public:
    LevelTwoGame() : GuardedGame(60000) {}
};

std::string Key(const char* name, const std::string& value) {
    return std::string("<") + name + " data=\"" + value + "\" />";
}

// The board in play as a person reads it: its skip button has faded in.
bool BoardInPlay(MinGameScript& s) {
    return InState(s, State::kBoardPlay) && FindButton(&s, ClickId::kBoardSkip) && s.boardSkipButton &&
           s.boardSkipButton->GetAlpha() == 255;
}

class LevelTwoBoardEndToEndTest : public e2etest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        // Ann, the only player and the latest, with tips off; her game saved
        // on level 2's board with the level's scenes done.
        kxtest::WriteFileBytes((saved_ / "LatestUser.xml").string(),
                               "<KXN2>" + Key("FullScreen", "false") + Key("_playerName", "Ann") +
                                   Key("_toolTipsEnabled", "false") + "</KXN2>");
        kxtest::WriteFileBytes((saved_ / "Profiles.xml").string(),
                               "<KXN2>" + Key("_playerProfiles", "1") + Key("_playerProfiles0__name", "Ann") +
                                   Key("_playerProfiles0__fullscreen", "false") +
                                   Key("_playerProfiles0__toolTipsOn", "false") + "</KXN2>");
        kxtest::WriteFileBytes((saved_ / "Ann.xml").string(),
                               "<KXN2>" + Key("_currentLevel", "2") + Key("_hintsLevel", "2") +
                                   Key("_currentHints", "2") + Key("_totalScore", "5000") +
                                   Key("_advItemFound", "true") + Key("_advItemFinished", "true") +
                                   Key("_launchJournalFirstTime", "false") + Key("_levelItems", "0") +
                                   Key("_loadedGameState", std::to_string(State::kBoardPlay)) + "</KXN2>");
        // Level 2's board is round 2 of the board's level 1.
        ASSERT_TRUE(reader_.Load(KX_GAME_DIR, 1, 2, error_)) << error_;
    }
    boarde2e::BoardReader reader_;
    std::string error_;
};

// Every cell turned gold by the player's swaps: the board says it is
// complete, never asks to leave and never runs out of time; the reveal
// and the tally follow.
TEST_F(LevelTwoBoardEndToEndTest, LevelTwosBoardIsWonByInputAndTheAdventureGoesOn) {
    ASSERT_TRUE(reader_.TilesKnown()) << "the tiles of plain, silver and gold cells are told apart";
    auto* game = new LevelTwoGame();
    boarde2e::BoardPlayer player(reader_);
    int levelAtBoard = -1, totalAtBoard = -1, boardScoreAtReveal = -1;
    bool tallySeen = false;
    int framesAtPlay = -1, framesAtComplete = -1, swapsAtComplete = -1;
    bool completeSeen = false, timeOutSeen = false, leaveAsked = false, abortSent = false;
    std::string firstTurns, lastTurns;
    const auto started = std::chrono::steady_clock::now();
    double secondsAtComplete = -1;

    e2etest::StepRunner run({
        {"the main menu with Ann",
         [](MinGameScript& s) {
             return InState(s, State::kMainMenu) && s.playerName == L"Ann" && FindButton(&s, ClickId::kPlay);
         },
         [](MinGameScript& s) { ClickButton(s, ClickId::kPlay); }},
        {"level 2's board in play", BoardInPlay,
         [&](MinGameScript& s) {
             levelAtBoard = s.currentLevel;
             totalAtBoard = s.totalScore;
             framesAtPlay = game->frames;
         }},
        {"the reveal of the won board", [](MinGameScript& s) { return s.GetState() >= State::kRevealStart; },
         [&](MinGameScript& s) {
             boardScoreAtReveal = s.boardScore;
             abortSent = s.GetBoardHost() && s.GetBoardHost()->closing;
         }},
        {"the tally", [](MinGameScript& s) { return InState(s, State::kScoreTally); },
         [&](MinGameScript& s) {
             tallySeen = true;
             ts::ApplicationWin32::GetInstance()->PostQuit();
         }},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        MinGameScript& s = *script;
        const int state = s.GetState();
        timeOutSeen = timeOutSeen || state == State::kBoardTimeOutRestart;
        leaveAsked = leaveAsked || FindButton(&s, ClickId::kLeaveBoardYes) != nullptr;
        if (state == State::kBoardCompleteWait && !completeSeen) {
            completeSeen = true;
            framesAtComplete = game->frames;
            swapsAtComplete = player.Drags();
            secondsAtComplete = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            lastTurns = player.LastSeen().TurnText();
        }
        if (framesAtPlay >= 0 && !completeSeen && state == State::kBoardPlay) {
            player.Frame();
            if (firstTurns.empty() && player.Reads() > 0) firstTurns = player.LastSeen().TurnText();
        }
        run.Frame(s);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where() << "\nframes " << game->frames << ", swaps " << player.Drags()
                            << ", reads " << player.Reads() << ", retries " << player.Retries()
                            << ", unread stills " << player.UnreadStills() << "\nlast kinds:\n"
                            << player.LastSeen().Text() << "last tiles:\n"
                            << player.LastSeen().TurnText();
    EXPECT_EQ(levelAtBoard, 2) << "the save's level";
    EXPECT_GT(totalAtBoard, 0) << "the save's score";
    // The dealt board, read from the picture: a kind in every cell, none
    // of them gold yet.
    EXPECT_EQ(player.FirstStillComplete(), 1) << "the dealt board has a kind in every cell";
    EXPECT_NE(firstTurns.find('p'), std::string::npos) << firstTurns;
    EXPECT_EQ(firstTurns.find('g'), std::string::npos) << firstTurns;
    // Won by the swaps: the board's complete, with no leave and no lost clock.
    EXPECT_TRUE(completeSeen) << "the board never reported itself complete";
    EXPECT_FALSE(timeOutSeen) << "the level's clock ran out on the board";
    EXPECT_FALSE(leaveAsked) << "the leave question was asked";
    EXPECT_FALSE(abortSent) << "the board was aborted, not won";
    EXPECT_GT(boardScoreAtReveal, 0) << "the won board's coins";
    EXPECT_TRUE(tallySeen) << "the level's tally after the reveal";
    std::printf("level 2's board: %d swaps, %d frames from play to complete, %.1f s from the start\n",
                swapsAtComplete, framesAtComplete - framesAtPlay, secondsAtComplete);
    std::printf("its last tiles read:\n%s", lastTurns.c_str());
}

}  // namespace leveltwo

#endif  // KX_HAS_SAMPLE_SET
