// The board's temporary files that an interrupted write left behind (its
// profile's, its settings' and its saved-game records', "<file>.kxtmp-" and
// six characters) are removed at start; its files and other players' stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "adventure/BoardPlayerFiles.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(BoardLeftoversTest, TheBoardsLeftoverTemporaryFilesGoAndItsFilesStay) {
    kxtest::TempDir dir;
    const std::string data = dir / "data", board = dir / "data/Tovo/KXN2/";
    const std::string records = board + "Saved Games/KestrelCrossIII/";
    const std::string former = data + "/Saved Games/Tovo/KestrelCrossIII/";
    fs::create_directories(board + "cfg");
    fs::create_directories(board + "Saved Games");
    fs::create_directories(records);
    fs::create_directories(former);
    BoardPlayerFiles::SetFoldersForTest(data, board);
    struct Restore {
        ~Restore() { BoardPlayerFiles::SetFoldersForTest("", ""); }
    } restore;
    const std::vector<std::string> leftovers = {
        board + "Ann.cfg.kxtmp-a1B2c3",
        board + "game.cfg.kxtmp-ZZZZZZ",
        board + "cfg/contest.cfg.kxtmp-000000",
        records + "Ann (Quest Mode).KX3SaveGame.kxtmp-Qw3rTy",
        former + "Ann (Quest Mode).KX3SaveGame.kxtmp-Zx9vBn",
    };
    const std::vector<std::string> kept = {
        board + "Ann.cfg",
        board + "game.cfg",
        records + "Ann (Quest Mode).KX3SaveGame",
        board + "Notes.kxtmp-short",       // not six characters
        board + ".kxtmp-abcdef",           // no file before the marker
        data + "/Saved Games/Ann.xml.kxtmp-abcdef",  // not the board's folder
        // The main program's saves share the board's write folder: players
        // whose names hold the marker keep them.
        board + "Saved Games/Ann.kxtmp-ab.xml",
        board + "Saved Games/Ann.kxtmp-ab.xml.bak",
        board + "Saved Games/.Bo.kxtmp-.xml.finished",
        board + "Notes.kxtmp-ab.cde",  // not letters and digits
    };
    for (const std::string& path : leftovers) std::ofstream(path) << std::string(8192, 'x');
    for (const std::string& path : kept) std::ofstream(path) << "keep";

    EXPECT_EQ(BoardPlayerFiles::RemoveLeftoverTemps(), int(leftovers.size()));
    for (const std::string& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
    for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(BoardPlayerFiles::RemoveLeftoverTemps(), 0);
}

}  // namespace
