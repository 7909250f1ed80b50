// The last level's board against Corwin runs out of moves: the board offers
// the round's free gold in a message box, whose button tells under the
// pointer what a charge does, and the box's button gives the board back.
// Played on the real loop with the shipped plug-in, by input only, from a
// saved game that resumes on the board; what the board shows is read from
// the presented picture.  The game folder is a copy of the sample's whose
// opponent round keeps two rows of five cells of its board: a board that a
// refill leaves without a swap to make about every other time, so that the
// run meets the end of the moves within a few swaps.  One of its cells is a
// goal lock, which never opens: neither she nor Corwin can turn the whole
// board, so the race goes on until the moves run out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/boardendtoend/BoardPlayer.h"
#include "tests/adventure/boardendtoend/BoardReader.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/playthrough/OpponentBoardLook.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

using e2etest::FindButton;
using e2etest::InState;
using playthrough::Play;
using playthrough::Runner;

constexpr int kLevel = 3;       // the adventure's level of the opponent board
constexpr int kBoardLevel = 1;  // its board's level in the board's own levels
// The tooltip's two lines on their ivory box come to some 180 x 40 pixels;
// the box's own ivory (its button's label) is there before the hover.
constexpr int kTooltipPixels = 2500;

class OutOfMovesGame : public e2etest::GuardedGame {
public:
    OutOfMovesGame() : GuardedGame(6000, Time::kStepped, kSlowFramePeriodUs) {}
};

// A settings file of the copy rewritten line by line: `edit` returns the
// line to write, or false to leave it out.
template <class Edit>
void RewriteSettings(const fs::path& file, Edit edit) {
    std::ifstream in(file);
    std::stringstream out;
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') section = line;
        if (edit(section, line)) out << line << "\n";
    }
    in.close();
    std::ofstream(file, std::ios::trunc) << out.str();
}

// The sample game folder copied to `to`, with the opponent round cut down to
// two rows of five cells, one of them a goal lock.
void CopyGameFolderWithOneRow(const fs::path& to) {
    fs::copy(KX_GAME_DIR, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    RewriteSettings(to / "cfg" / "jewel.cfg", [](const std::string& section, std::string& line) {
        // "r3row0" to "r3rowa" and the ai rows; not "r3rowoffset".
        auto row = [&line](const char* prefix) {
            const size_t n = std::char_traits<char>::length(prefix);
            return line.rfind(prefix, 0) == 0 && line.size() > n + 1 && line[n + 1] == '=';
        };
        if (section != "[level1]" || !(row("r3row") || row("ai3row"))) return true;
        // Rows 0 and 1 stay, five cells wide, with a goal lock at the end of
        // row 0; the rows above are gone.
        if (line.rfind("r3row0=", 0) == 0) line = "r3row0=1111400000000";
        else if (line.rfind("r3row1=", 0) == 0) line = "r3row1=1111100000000";
        else if (line.rfind("ai3row0=", 0) == 0) line = "ai3row0=1111000000000";
        else if (line.rfind("ai3row1=", 0) == 0) line = "ai3row1=1111100000000";
        else return false;
        return true;
    });
}

// Vera's files in "Saved Games": the player list, the last player and her
// save on the last level's board.
void WriteVerasFiles(const fs::path& saved) {
    kxtest::WriteFileBytes((saved / "LatestUser.xml").string(),
                           "<KXN2><FullScreen data=\"false\" /><_playerName data=\"Vera\" /></KXN2>");
    kxtest::WriteFileBytes((saved / "Profiles.xml").string(),
                           "<KXN2><_playerProfiles data=\"1\" /><_playerProfiles0__name data=\"Vera\" />"
                           "<_playerProfiles0__fullscreen data=\"false\" /></KXN2>");
    kxtest::WriteFileBytes((saved / "Vera.xml").string(),
                           "<KXN2><_currentLevel data=\"" + std::to_string(kLevel) +
                               "\" /><_timeLeft data=\"480000\" /><_totalScore data=\"10000\" />"
                               "<_currentHints data=\"1\" /><_launchJournalFirstTime data=\"false\" />"
                               "<_loadedGameState data=\"" + std::to_string(State::kBoardPlay) + "\" /></KXN2>");
}

class OutOfMovesEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(OutOfMovesEndToEndTest, ABoardWithoutMovesOffersItsFreeGoldInABoxWhoseButtonHasATooltip) {
    const fs::path folder = fs::path(home_.path()) / "game";
    CopyGameFolderWithOneRow(folder);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    WriteVerasFiles(saved_);
    boarde2e::BoardReader reader;
    std::string error;
    ASSERT_TRUE(reader.Load(folder, kBoardLevel, kLevel, error)) << error;
    ASSERT_EQ(reader.CellCount(), 10) << "the copy's round keeps nine cells and its goal lock";
    ASSERT_TRUE(reader.LockCell(4, 0)) << "the goal lock at the end of the bottom row";

    auto* game = new OutOfMovesGame();
    boarde2e::BoardPlayer player(reader);
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "out-of-moves", std::getenv("KX_PLAYTHROUGH_SHOTS"));
    bool playing = false;
    std::vector<uint32_t> beforeHover;
    ts::Point button(-1, -1);
    int tooltipPixels = -1;
    run.Add({"the main menu with Vera", 3000,
             [](MinGameScript& s) {
                 return InState(s, State::kMainMenu) && s.playerName == L"Vera" && FindButton(&s, ClickId::kPlay);
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }});
    run.Add({"the board in play", 3000,
             [](MinGameScript& s) {
                 return InState(s, State::kBoardPlay) && FindButton(&s, ClickId::kBoardSkip) && s.boardSkipButton &&
                        s.boardSkipButton->GetAlpha() == 255;
             },
             [&](MinGameScript&) { playing = true; }});
    // Her swaps use up the row's moves: the board says so and offers its
    // free gold.  The pointer then rests on the box's button.
    run.Add({"the free-gold offer", 3000,
             [](MinGameScript& s) {
                 return s.GetState() == State::kBoardPlay && playthrough::OfferBoxShown(playthrough::ShownPicture());
             },
             [&](MinGameScript&) {
                 playing = false;
                 beforeHover = playthrough::ShownPicture();
                 button = playthrough::OfferButton(beforeHover);
                 ASSERT_GE(button.x, 0) << "the offer shows no button";
                 e2etest::PushMouse(SDL_MOUSEMOTION, button.x - 4, button.y - 2);
                 e2etest::PushMouse(SDL_MOUSEMOTION, button.x, button.y);
             }});
    // The tooltip comes up beside the pointer: an ivory box of text.
    run.Add({"the button's tooltip", 300,
             [&](MinGameScript&) {
                 tooltipPixels = playthrough::NewIvoryNear(beforeHover, playthrough::ShownPicture(), button, 260);
                 return tooltipPixels >= kTooltipPixels;
             },
             [&](MinGameScript&) { e2etest::ClickAt(button); }});
    run.Add({"the board after the offer", 600,
             [](MinGameScript& s) {
                 return InState(s, State::kBoardPlay) && !playthrough::OfferBoxShown(playthrough::ShownPicture());
             },
             [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }});
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        if (playing && script->GetState() == State::kBoardPlay) player.Frame();
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    EXPECT_TRUE(run.Done()) << run.Where() << "\ndrags " << player.Drags() << ", tooltip pixels " << tooltipPixels
                            << "; last grid:\n"
                            << player.LastSeen().Text();
    EXPECT_GT(player.Drags(), 0) << "her swaps ran the row out of moves";
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
