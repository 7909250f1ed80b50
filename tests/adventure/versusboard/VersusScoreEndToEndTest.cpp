// Whose points count on level 2's versus board: the score a person reads on
// the HUD grows with her own swaps' matches and stands still through the
// rival's turns, however much the rival matches.  Played on the real loop
// with the sample game folder and the shipped plug-in, by input only from
// Vera's saved game on (VersusRoad.h); whose turn it is is read from the
// presented picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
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
class VersusScoreGame : public e2etest::GuardedGame {
public:
    VersusScoreGame() : GuardedGame(4000, Time::kStepped, kSlowFramePeriodUs) {}
};

// The rival's turns watched before the run ends: each one matches.
constexpr int kRivalTurnsWatched = 1;
// A rival's turn shorter than this is the turn display passing on a board
// whose race was just decided, not a turn the rival plays.
constexpr int kRivalTurnFrames = 10;

// One turn of the rival as the picture showed it: the score read as it
// began and as her turn showed again, and whether a coin flew to the score
// meanwhile (a coin of her own swap, landing late).
struct RivalTurn {
    long scoreBefore = -1, scoreAfter = -1;
    int frames = 0;
    bool flight = false;
};

// A start on the same user folder as the run before it: a lock folder of
// its own, as the next process has.
void UseFreshLockFolder(const AppTestHome& home, const std::string& name) {
    const fs::path run = fs::path(home.path()) / name;
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
}

// The window manager's close of the game's window.
void PushWindowClose() {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = e2etest::GameWindowId();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    e2etest::PushEvent(close);
}

// Deals played at most: her swaps may win a deal's race before the rival
// has played a turn, and a deal whose race is over is left by closing the
// window, so that the next start deals the board again.
constexpr int kDeals = 6;

class VersusScoreEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(VersusScoreEndToEndTest, TheRivalsMatchesLeaveHerScoreAsItStands) {
    versusroad::WriteVerasFiles(saved_);
    boarde2e::BoardReader reader;
    playthrough::VersusBoardLook look;
    std::string error;
    ASSERT_TRUE(reader.Load(KX_GAME_DIR, versusroad::kBoardLevel, versusroad::kLevel, error)) << error;
    ASSERT_TRUE(look.Load(KX_GAME_DIR, versusroad::kBoardLevel, versusroad::kLevel, error)) << error;

    std::vector<RivalTurn> turns;
    long herPoints = 0;
    int drags = 0;
    auto watched = [&turns] {
        int n = 0;
        for (const RivalTurn& t : turns) n += t.frames >= kRivalTurnFrames && !t.flight && t.scoreAfter >= 0;
        return n;
    };
    for (int deal = 1; deal <= kDeals && watched() < kRivalTurnsWatched; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        // Each deal from Vera's game before the board: a race won in a deal
        // is not dealt again at the next start (it goes on to the tally).
        versusroad::WriteVerasFiles(saved_);
        UseFreshLockFolder(home_, "deal-" + std::to_string(deal));
        auto* game = new VersusScoreGame();
        boarde2e::BoardPlayer player(reader);
        playthrough::VersusBoardWatch watch(look);
        bool playing = false, rivalsTurn = false, leaving = false;
        long scoreAtStart = -1;
        std::vector<uint32_t> picture;
        e2etest::StepRunner run({versusroad::PlayVerasGame(),
                                 {"the board in play", [](MinGameScript& s) { return InState(s, State::kBoardPlay); },
                                  [&](MinGameScript& s) {
                                      scoreAtStart = versusroad::ShownScore(s);
                                      playing = true;
                                  }}});
        game->afterFrame = [&]() {
            MinGameScript* script = game->GetScript();
            if (!script || game->IsLoading() || leaving) return;
            run.Frame(*script);
            if (!playing) return;
            if (script->GetState() != State::kBoardPlay) {
                // The race is over: the next deal, if one is needed, comes
                // at the next start, from Vera's game before the board.
                if (rivalsTurn) turns.pop_back();  // cut short by the race's end
                leaving = true;
                PushWindowClose();
                return;
            }
            watch.Frame(player, fs::path());
            player.Frame();
            kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
            if (picture.size() != 800u * 600u) return;
            const bool rivals = !look.HerTurn(picture);
            const long score = versusroad::ShownScore(*script);
            if (rivals && !rivalsTurn) turns.push_back({score, -1, 0, false});
            if (rivals) {
                turns.back().frames += 1;
                turns.back().flight = turns.back().flight || versusroad::ScoreFlightUnder(script->sceneNode.get());
            }
            if (!rivals && rivalsTurn) {
                turns.back().scoreAfter = score;
                if (watched() >= kRivalTurnsWatched) {
                    leaving = true;
                    ts::ApplicationWin32::GetInstance()->PostQuit();
                }
            }
            rivalsTurn = rivals;
            herPoints = std::max(herPoints, score - scoreAtStart);
        };
        ts::ApplicationWin32::GetInstance()->Run(game, "");
        ASSERT_TRUE(run.Done()) << run.Where();
        drags += player.Drags();
    }
    for (const RivalTurn& t : turns) {
        if (t.frames < kRivalTurnFrames || t.flight || t.scoreAfter < 0) continue;
        EXPECT_EQ(t.scoreAfter, t.scoreBefore) << "the rival's turn of " << t.frames << " frames paid her";
    }
    EXPECT_GT(herPoints, 0) << "her own swaps' matches pay";
    EXPECT_GE(watched(), 1) << "no rival's turn was watched whole in " << kDeals << " deals; her drags " << drags;
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
