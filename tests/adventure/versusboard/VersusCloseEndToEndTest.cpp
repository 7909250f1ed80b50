// A race on level 2's versus board cut off by an end signal during the
// rival's turn, or once the board is won: the game ends at once.  A race
// cut off before its outcome is dealt again at the next start, which tells
// so in its band and has taken back what the cut-off deal had paid; a board
// already won is not played again: the next start goes on to the tally,
// whose board line holds the points the board paid.  Played on the real
// loop with the sample game folder and the shipped plug-in, by input only
// from Vera's saved game on (VersusRoad.h).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Time.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/boardendtoend/BoardPlayer.h"
#include "tests/adventure/boardendtoend/BoardReader.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/playthrough/VersusBoardLook.h"
#include "tests/adventure/versusboard/VersusRoad.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

using e2etest::InState;

// At the slowest machine's pace: the same race in fewer frames.
class VersusGame : public e2etest::GuardedGame {
public:
    VersusGame() : GuardedGame(6000, Time::kStepped, kSlowFramePeriodUs) {}
};

// A start on the same user folder as the run before it: a lock folder of
// its own, as the next process has.
void UseFreshLockFolder(const AppTestHome& home, const char* name) {
    const fs::path run = fs::path(home.path()) / name;
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
}

class VersusCloseEndToEndTest : public e2etest::GameFolderTest {};

// Frames of the rival's turn shown before the signal: a second of the
// run's game time.
constexpr int kRivalFramesAtTheSignal = 20;

// Where a race is cut off, as a person sees it: the rival's turn shown
// (her figure darkened) once the deal has paid her swaps, which on this
// board is the rival thinking or moving, or her cascade having won the
// race; or the sunstone breaking out over the won board.
struct Moment {
    const char* name;
    bool (*now)(MinGameScript& s, bool rivalsTurn, int rivalFrames);
};
const Moment kMoments[] = {
    {"the rival's turn",
     [](MinGameScript&, bool, int rivalFrames) { return rivalFrames == kRivalFramesAtTheSignal; }},
    {"the sunstone over the won board",
     [](MinGameScript& s, bool, int) { return s.sunstoneReveal && s.sunstoneReveal->Item::IsVisible(); }},
};

TEST_F(VersusCloseEndToEndTest, AnEndSignalEndsAtOnceAndARaceStartsOverButAWonBoardGoesOnToTheTally) {
    boarde2e::BoardReader reader;
    playthrough::VersusBoardLook look;
    std::string error;
    ASSERT_TRUE(reader.Load(KX_GAME_DIR, versusroad::kBoardLevel, versusroad::kLevel, error)) << error;
    ASSERT_TRUE(look.Load(KX_GAME_DIR, versusroad::kBoardLevel, versusroad::kLevel, error)) << error;
    int runNumber = 0;
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.name);
        versusroad::WriteVerasFiles(saved_);
        UseFreshLockFolder(home_, ("run-" + std::to_string(++runNumber)).c_str());
        auto* game = new VersusGame();
        boarde2e::BoardPlayer player(reader);
        playthrough::VersusBoardWatch watch(look);
        bool playing = false, ended = false;
        int rivalFrames = 0, stateAtEnd = -1;
        long paidAtEnd = -1;
        std::chrono::steady_clock::time_point endedAt;
        std::vector<uint32_t> picture;
        e2etest::StepRunner run({versusroad::PlayVerasGame(),
                                 {"the board in play", [](MinGameScript& s) { return InState(s, State::kBoardPlay); },
                                  [&](MinGameScript&) { playing = true; }}});
        game->afterFrame = [&]() {
            MinGameScript* script = game->GetScript();
            if (!script || game->IsLoading() || ended) return;
            run.Frame(*script);
            if (!playing) return;
            if (script->GetState() == State::kBoardPlay) {
                watch.Frame(player, fs::path());
                player.Frame();
            }
            kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
            const bool rivals = picture.size() == 800u * 600u && !look.HerTurn(picture);
            rivalFrames = rivals ? rivalFrames + 1 : 0;
            const long paid = versusroad::ShownScore(*script) - versusroad::kScoreBeforeBoard;
            if (player.Drags() >= 1 && paid > 0 && moment.now(*script, rivals, rivalFrames)) {
                stateAtEnd = script->GetState();
                paidAtEnd = paid;
                ended = true;
                endedAt = std::chrono::steady_clock::now();
                ::raise(SIGTERM);
            }
        };
        ts::ApplicationWin32::GetInstance()->Run(game, "");
        const auto took = std::chrono::steady_clock::now() - endedAt;
        ASSERT_TRUE(run.Done()) << run.Where();
        ASSERT_TRUE(ended) << "the moment never came; drags " << player.Drags();
        EXPECT_LT(took, std::chrono::milliseconds(250)) << "the game ran on after the signal, in state " << stateAtEnd;
        EXPECT_EQ(ts::ApplicationWin32::GetInstance()->GetGame(), nullptr) << "the loop ended";

        // The next start: Play deals the board again, its band tells so,
        // and the score is the one from before the board.
        UseFreshLockFolder(home_, ("run-" + std::to_string(++runNumber)).c_str());
        auto* again = new VersusGame();
        bool bandShown = false;
        int stateAfter = -1;
        long scoreAfter = -1, boardAfter = -1;
        e2etest::StepRunner second(
            {versusroad::PlayVerasGame(),
             {"the game resumed",
              [&](MinGameScript& s) {
                  // Told on the side panel's card beside the board.
                  bandShown = bandShown || (s.boardNoticeShown && s.boardNoticeText &&
                                            s.boardNoticeText->GetText().find(L"starts over") != std::wstring::npos);
                  return InState(s, State::kBoardPlay) || InState(s, State::kScoreTally);
              },
              [&](MinGameScript& s) {
                  stateAfter = s.GetState();
                  // The tally hides the side panel's score: its own total
                  // counts up to the game's score.
                  scoreAfter = s.GetState() == State::kScoreTally ? long(s.totalScore) : versusroad::ShownScore(s);
                  boardAfter = s.boardScore;
                  ts::ApplicationWin32::GetInstance()->PostQuit();
              }}});
        again->afterFrame = [&]() {
            MinGameScript* script = again->GetScript();
            if (script && !again->IsLoading() && !second.Done()) second.Frame(*script);
        };
        ts::ApplicationWin32::GetInstance()->Run(again, "");
        ASSERT_TRUE(second.Done()) << second.Where();
        const bool raceOver = stateAtEnd != State::kBoardPlay && stateAtEnd != State::kBoardAttempt &&
                              stateAtEnd != State::kBoardTimeOutRestart;
        if (!raceOver) {
            EXPECT_EQ(stateAfter, State::kBoardPlay) << "cut off in state " << stateAtEnd;
            EXPECT_TRUE(bandShown) << "the board's note that it starts over";
            EXPECT_EQ(scoreAfter, versusroad::kScoreBeforeBoard) << "the cut-off deal had paid " << paidAtEnd;
        } else {
            EXPECT_EQ(stateAfter, State::kScoreTally) << "the won board, cut off in state " << stateAtEnd;
            EXPECT_FALSE(bandShown) << "a won board does not start over";
            EXPECT_GE(boardAfter, paidAtEnd) << "the tally's board line holds what the board paid";
            EXPECT_GE(scoreAfter, versusroad::kScoreBeforeBoard + boardAfter);
        }
    }
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
