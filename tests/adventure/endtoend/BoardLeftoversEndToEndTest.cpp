// A start sweeps the board's leftover temporary files as it does the
// adventure's: a profile's and a saved-game record's left by a run that
// ended mid-write are gone once the main menu shows; the files stay, and a
// record in the folder earlier versions used is in the game's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "adventure/BoardPlayerFiles.h"
#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

class LeftoversRunGame : public e2etest::GuardedGame {
public:
    LeftoversRunGame() : GuardedGame(3000) {}
};

class BoardLeftoversEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(BoardLeftoversEndToEndTest, TheStartSweepsTheBoardsLeftoverTemporaryFiles) {
    const std::string board = BoardPlayerFiles::WriteFolder();
    const std::string records = BoardPlayerFiles::RecordFolder();
    fs::create_directories(board);
    fs::create_directories(records);
    const std::string leftovers[] = {board + "Ann.cfg.kxtmp-a1B2c3",
                                     records + "Ann (Quest Mode).KX3SaveGame.kxtmp-Qw3rTy"};
    const std::string kept[] = {board + "Ann.cfg", records + "Ann (Quest Mode).KX3SaveGame"};
    for (const std::string& path : leftovers) std::ofstream(path) << std::string(8192, 'x');
    for (const std::string& path : kept) std::ofstream(path) << "keep";
    // A record where earlier versions kept them moves into the game's folder.
    const fs::path former = BoardPlayerFiles::FormerRecordFolder();
    fs::create_directories(former);
    std::ofstream(former / "Bo (Quest Mode).KX3SaveGame") << "Bo's record";

    auto* game = new LeftoversRunGame();
    bool menuShown = false;
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (menuShown || !script || game->IsLoading() || !e2etest::InState(*script, State::kMainMenu)) return;
        menuShown = true;
        ts::ApplicationWin32::GetInstance()->PostQuit();
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    ASSERT_TRUE(menuShown);
    for (const std::string& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
    for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(e2etest::ReadWholeFile(records + "Bo (Quest Mode).KX3SaveGame"), "Bo's record");
    EXPECT_FALSE(fs::exists(former));
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
