// Player names that are the game's own files: "Profiles", "LatestUser" and
// "highScores" beside the saves in "Saved Games", and "game", whose board
// profile would be the board's settings ("game.cfg").  In any case, the
// name entry refuses each, saying why in the name box; a player of such a
// name from before (already in the list) writes, reads, moves aside and
// deletes none of those files, and every other player's files stay as they
// were.  A "game" player keeps her own saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "adventure/BoardPlayerFiles.h"
#include "adventure/SaveFiles.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/TextBlock.h"
#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReservedReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReservedWriteBytes(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class ReservedPlayerNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saves = dir / "user/Saved Games";
        boardFolder = dir / "data/Tovo/KXN2/";
        fs::create_directories(saves);
        fs::create_directories(boardFolder);
        fs::create_directories(boardFolder + "Saved Games/KestrelCrossIII");
        fs::create_directories(dir / "game");
        files.SetDataRoot(ts::ToWide(dir / "game"));
        files.SetUserRoot(ts::ToWide(dir / "user").c_str());
        ts::SetActiveFileSystem(&files);
        BoardPlayerFiles::SetFoldersForTest(dir / "data", boardFolder);
        script = NewScript();
    }
    void TearDown() override {
        BoardPlayerFiles::SetFoldersForTest("", "");
        ts::SetActiveFileSystem(nullptr);
    }

    // A script of one level with one location, and the name entry's lines.
    std::unique_ptr<MinGameScript> NewScript() {
        auto s = std::make_unique<MinGameScript>();
        s->levels.push_back(std::make_unique<LevelEntry>());
        LevelRecord location;
        location.name = L"phuket";
        location.set = 1;
        s->levels.back()->locations.push_back(location);
        s->hogScreens.push_back(std::make_unique<HogScreenRecord>());
        s->hogScreens.back()->locationId = 5006;
        s->hogScreens.back()->items.push_back(std::make_unique<HogItemRecord>());
        s->hogScreens.back()->items.back()->image = s->hogScreens.back()->items.back()->name = L"item_a";
        s->hogScreens.back()->items.back()->type = L"object";
        s->saveFailedText = L"not saved";
        s->playerDialogItem2 = std::make_unique<TextBlock>();
        s->playerDialogItem3 = std::make_unique<TextBlock>();
        return s;
    }

    // Ann's game, the three files (each written twice, so that its backup
    // holds it too), the board's settings and Ann's board profile; the
    // reserved name stands in the players list after Ann, as a player made
    // before such names were refused.
    void WriteGameOfAnnAndListThe(const std::wstring& reserved) {
        for (int round = 0; round < 2; ++round) {
            script->profiles.clear();
            for (const std::wstring& name : {std::wstring(L"Ann"), reserved}) {
                script->profiles.push_back(std::make_unique<PlayerProfile>());
                script->profiles.back()->name = name;
            }
            ASSERT_TRUE(script->SaveProfiles());
            script->playerName = L"Ann";
            script->currentLevel = 1;
            script->totalScore = 4200;
            script->BuildLocationScene(false);
            ASSERT_TRUE(script->SaveGame());
            ASSERT_TRUE(script->SaveLatestUser());
        }
        ReservedWriteBytes(boardFolder + "game.cfg", "[game]\nhighdetail=1\n");
        ReservedWriteBytes(boardFolder + "Ann.cfg", "[state]\nlevel=3\n");
    }

    // Every file of the user folders, by path, with its bytes.
    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> all;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            if (entry.is_regular_file()) all.emplace_back(entry.path().string(), ReservedReadBytes(entry.path().string()));
        std::sort(all.begin(), all.end());
        return all;
    }

    kxtest::TempDir dir;
    std::string saves, boardFolder;
    ts::FileSystemWin32 files;
    std::unique_ptr<MinGameScript> script;
};

TEST_F(ReservedPlayerNamesTest, EachIsRefusedInTheNameBoxAndTouchesNoFileOfTheGameOrOfAnn) {
    struct Case {
        const wchar_t* name;
        bool ownSave;  // her saved game is a file of her own (the board's names)
    } const cases[] = {
        {L"Profiles", false},   {L"profiles", false},   {L"PROFILES", false},   {L"LatestUser", false},
        {L"latestuser", false}, {L"LATESTUSER", false}, {L"highScores", false}, {L"HighScores", false},
        {L"highscores", false}, {L"game", true},        {L"Game", true},        {L"GAME", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ts::ToNarrow(c.name));
        fs::remove_all(dir / "user");
        fs::remove_all(dir / "data");
        SetUp();
        WriteGameOfAnnAndListThe(c.name);
        const auto before = Snapshot();

        // A new player: the name box says why the name is refused, and the
        // entry's line is emptied for another name.
        static_cast<TextBlock*>(script->playerDialogItem2.get())->SetText(std::wstring(c.name) + L"|");
        EXPECT_TRUE(SaveFiles::IsReservedPlayerName(c.name));
        EXPECT_TRUE(script->RefuseEnteredPlayerName(c.name));
        const std::wstring said = static_cast<TextBlock*>(script->playerDialogItem3.get())->GetText();
        EXPECT_NE(said.find(L"file of that name"), std::wstring::npos) << ts::ToNarrow(said);
        EXPECT_TRUE(script->playerDialogItem3->IsVisible());
        EXPECT_EQ(static_cast<TextBlock*>(script->playerDialogItem2.get())->GetText(), L"|");

        // The player from before plays: her game is saved (only the board's
        // names have a file of their own for it) and read back; a save
        // that was never hers is not read, nor moved aside as damaged.
        script = NewScript();
        script->playerName = c.name;
        script->currentLevel = 1;
        script->totalScore = 900;
        script->BuildLocationScene(false);
        EXPECT_EQ(script->SaveGame(), c.ownSave);
        script = NewScript();
        script->playerName = c.name;
        EXPECT_EQ(script->SavedGameExists() && script->LoadGame(), c.ownSave);
        if (c.ownSave) EXPECT_EQ(script->totalScore, 900);

        // She is deleted from the list.
        script = NewScript();
        script->LoadProfiles();
        script->playerName = L"Ann";
        script->playerSlots[0] = std::make_unique<TextBlock>();
        script->playerSlots[0]->SetText(c.name);
        script->playerListSelection = 1;
        script->DeleteSelectedPlayer();
        ASSERT_TRUE(script->SaveProfiles());

        // Ann's save and board profile, the latest user, the board's
        // settings and every backup are as they were, byte for byte; the
        // players list holds Ann alone, the high scores her score; nothing
        // was moved aside.
        const auto after = Snapshot();
        for (const auto& [path, bytes] : before) {
            if (path == saves + "/Profiles.xml" || path == saves + "/Profiles.xml.bak" ||
                path == saves + "/highScores.xml" || path == saves + "/highScores.xml.bak")
                continue;
            bool same = false;
            for (const auto& [afterPath, afterBytes] : after) same = same || (afterPath == path && afterBytes == bytes);
            EXPECT_TRUE(same) << path << " changed or went";
        }
        for (const auto& [path, bytes] : after) EXPECT_EQ(path.find(".damaged-"), std::string::npos) << path;
        script = NewScript();
        script->LoadProfiles();
        ASSERT_EQ(script->profiles.size(), 1u);
        EXPECT_EQ(script->profiles[0]->name, L"Ann");
        script->LoadLatestUser();
        EXPECT_EQ(script->playerName, L"Ann");
        bool annsScore = false;
        for (const HighScoreEntry& entry : script->LoadHighScores()) annsScore = annsScore || entry.name == L"Ann";
        EXPECT_TRUE(annsScore);
        EXPECT_TRUE(script->pendingNotice.empty()) << ts::ToNarrow(script->pendingNotice);
        if (c.ownSave) EXPECT_FALSE(fs::exists(saves + "/" + ts::ToNarrow(c.name) + ".xml")) << "her save went with her";
    }
}

// Names only like the game's files are ordinary players' names.
TEST_F(ReservedPlayerNamesTest, NamesOnlyLikeThemAreTaken) {
    for (const wchar_t* name : {L"Profile", L"Profiles2", L"LatestUsers", L"high Scores", L"games", L"gameb", L"GameE", L"game.cfg", L"Ann"}) {
        EXPECT_FALSE(SaveFiles::IsReservedPlayerName(name)) << ts::ToNarrow(name);
        EXPECT_TRUE(SaveFiles::IsSafePlayerName(name)) << ts::ToNarrow(name);
        EXPECT_EQ(SaveFiles::PlayerNameRefusal(name), L"") << ts::ToNarrow(name);
        EXPECT_FALSE(script->RefuseEnteredPlayerName(name)) << ts::ToNarrow(name);
    }
    EXPECT_NE(SaveFiles::PlayerNameRefusal(L"a/b"), L"") << "an unsafe name is refused too";
}

}  // namespace
