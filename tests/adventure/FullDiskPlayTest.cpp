// A full disk never costs what was played: a save that cannot be written is
// held while the game runs, read in place of the older file (a Play from the
// main menu goes on from it), and written once a write succeeds again; the
// same for the players list.  A new start then reads the newer progress.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "adventure/SaveChecks.h"
#include "adventure/SaveFiles.h"
#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"
#include "tests/adventure/support/SceneDataFixture.h"

namespace {

namespace stdfs = std::filesystem;

// The user folder on a disk that can be made full: every write then fails
// as on a full disk (ENOSPC), and the previous files stay as they were.
class FillableDisk : public ts::FileSystemWin32 {
public:
    bool OpenForWrite(FileRef& file, const std::wstring& path, int flags, bool scramble) override {
        ++writesTried;
        if (!full) return FileSystemWin32::OpenForWrite(file, path, flags, scramble);
        file.Reset();
        file.Hold(std::make_unique<FullFile>());
        return true;
    }
    bool full = false;
    int writesTried = 0;

private:
    class FullFile : public ts::FileImpl {
    public:
        bool Write(const void*, std::size_t) override {
            errno = ENOSPC;
            return false;
        }
        bool Close() override { return false; }
    };
};

class FullDiskPlayTest : public adventuretest::SceneDataTest {
protected:
    void SetUp() override {
        SceneDataTest::SetUp();
        SaveFiles::ForgetHeldSaves();
        WriteScript("xml/scripts/levels.xml",
                    "<?xml version='1.0'?><data><levels><level number='1' time='300'>"
                    "<location name='phuket' set='1'/></level></levels></data>");
        WriteScript("xml/scripts/HOG_Screens/phuket.xml",
                    "<hogResources><hogitems><hogitem name='item_cup' image='item_cup'/>"
                    "<hogitem name='item_key' image='item_key'/></hogitems>"
                    "<search_sets><search_1_searches numToFind='2'><search id='item_cup'/><search id='item_key'/>"
                    "</search_1_searches></search_sets></hogResources>");
        DefineImage("gui_dark_numbers", 55, 4, 4);
        stdfs::create_directories(dataFolder() / "user/Saved Games");
        previous = ts::ActiveFileSystem();
        StartProgram();
    }
    void TearDown() override {
        script->game = nullptr;
        ts::SetActiveFileSystem(previous);
        SaveFiles::ForgetHeldSaves();
        SceneDataTest::TearDown();
    }

    // A start of the program: a file system and a game of its own, with
    // nothing held from the run before.
    void StartProgram() {
        if (script) script->game = nullptr;
        SaveFiles::ForgetHeldSaves();
        disk = std::make_unique<FillableDisk>();
        disk->SetDataRoot(ts::ToWide(dataFolder()));
        disk->SetUserRoot(ts::ToWide(dataFolder() / "user").c_str());
        ts::SetActiveFileSystem(disk.get());
        NewGameObject();
    }
    // The game object made again within one run (its files' state kept).
    void NewGameObject() {
        if (script) script->game = nullptr;
        script = std::make_unique<MinGameScript>();
        root->AddChild(script.get());
        script->saveFailedText = L"not saved";
        script->playerName = L"Ann";
        script->game = &game;
    }
    // Play: the level load that continues the player's saved game.
    void PressPlay() {
        script->currentLevel = -13;
        script->LoadLevels();
    }
    bool Found(const wchar_t* image) const {
        for (const auto& record : script->levelItems)
            for (HOGItem* item : record->items)
                if (item->image == image) return item->found;
        return false;
    }
    void Find(const wchar_t* image) {
        for (const auto& record : script->levelItems)
            for (HOGItem* item : record->items)
                if (item->image == image) item->found = true;
    }
    // The state the file on disk resumes in; -1 when none is read.
    int SavedResume() const {
        const std::string text = SaveText();
        const std::string key = "<_loadedGameState data=\"";
        const size_t at = text.find(key);
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
    }
    std::string SaveText() const {
        std::ifstream in(dataFolder() / "user/Saved Games/Ann.xml", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    MinGame game;
    std::unique_ptr<FillableDisk> disk;
    ts::FileSystem* previous = nullptr;
};

TEST_F(FullDiskPlayTest, PlayAfterAFailedSaveGoesOnAndIsWrittenOnceThereIsRoom) {
    PressPlay();
    ASSERT_TRUE(script->isNewGame);
    script->totalScore = 300;
    ASSERT_TRUE(script->SaveGame());
    const std::string old = SaveText();

    // The disk is full: she finds an object, the save fails (told once),
    // she finds another and leaves for the main menu, which saves again.
    disk->full = true;
    Find(L"item_cup");
    script->totalScore = 900;
    EXPECT_FALSE(script->SaveGame());
    Find(L"item_key");
    script->totalScore = 1200;
    EXPECT_FALSE(script->SaveGame());
    EXPECT_EQ(script->pendingNotice, L"not saved");
    EXPECT_EQ(SaveText(), old) << "the file on disk is the old one, whole";

    // Play: the game goes on from what she had, not from the old file.
    NewGameObject();
    PressPlay();
    EXPECT_FALSE(script->isNewGame);
    EXPECT_EQ(script->totalScore, 1200);
    EXPECT_TRUE(Found(L"item_cup"));
    EXPECT_TRUE(Found(L"item_key"));

    // Room again: the next write that succeeds (here the latest user's)
    // writes the held save too.
    disk->full = false;
    EXPECT_TRUE(script->SaveLatestUser());
    EXPECT_NE(SaveText(), old);

    // A new start reads the newer progress from the disk.
    StartProgram();
    PressPlay();
    EXPECT_FALSE(script->isNewGame);
    EXPECT_EQ(script->totalScore, 1200);
    EXPECT_TRUE(Found(L"item_cup"));
    EXPECT_TRUE(Found(L"item_key"));
}

// From the end of a level's last scene to the next map the game is saved as
// the board opens, as its outcome is known (the reveal) and as the tally
// books its bonuses, each resuming where a close there would; on a full
// disk each of them fails (her play since the last one is still not on the
// disk) and is told.
TEST_F(FullDiskPlayTest, TheBoardsOpeningItsWinAndTheTallyAreEachSavedAndEachFailureIsTold) {
    PressPlay();
    struct Case {
        int state;
        int resume;  // -1: the state saves nothing
    } const cases[] = {
        {State::kEnterBoard, State::kEnterBoard},
        {State::kBoardAttempt, -1},
        {State::kBoardPlay, -1},
        {State::kBoardCompleteWait, -1},
        {State::kRevealStart, State::kScoreTally},
        {State::kScoreTally, State::kAfterTally},
    };
    for (bool full : {false, true}) {
        ASSERT_TRUE(script->SaveGameResumingIn(State::kMap));
        disk->full = full;
        int onDisk = State::kMap;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.state) + (full ? ", full disk" : ""));
            script->pendingNotice.clear();  // the last note was shown
            script->totalScore += 100;
            script->MakeStateCurrent(c.state);
            ++script->stateEntries;
            script->SaveAtStep(c.state, false);
            script->SaveAtStep(c.state, true);
            if (c.resume >= 0 && !full) {
                onDisk = c.resume;
                EXPECT_NE(SaveText().find("<_totalScore data=\"" + std::to_string(script->totalScore) + "\""),
                          std::string::npos);
            }
            EXPECT_EQ(SavedResume(), onDisk);
            EXPECT_EQ(script->pendingNotice, full && c.resume >= 0 ? L"not saved" : L"");
        }
        disk->full = false;
    }
    // Without a player nothing is saved.
    script->playerName.clear();
    const int tried = disk->writesTried;
    script->SaveAtStep(State::kScoreTally, true);
    EXPECT_EQ(disk->writesTried, tried);
}

// A save the full disk refused is written again every two seconds of game
// time while the game runs: room made meanwhile saves the game without the
// player doing anything, and she is told it is saved again.
TEST_F(FullDiskPlayTest, RoomMadeWhileTheGamePlaysOnSavesTheRefusedSaveAtTheNextTry) {
    PressPlay();
    script->saveWrittenText = L"saved again";
    script->totalScore = 300;
    ASSERT_TRUE(script->SaveGameResumingIn(State::kMap));
    disk->full = true;
    script->totalScore = 900;
    ASSERT_FALSE(script->SaveGameResumingIn(State::kScoreTally));
    ASSERT_EQ(script->pendingNotice, L"not saved");
    script->pendingNotice.clear();  // shown

    // Still full: one try every two seconds, not one a frame; none told.
    const int t = 50000;
    const int tried = disk->writesTried;
    for (int now = t; now < t + MinGameScript::kHeldSaveRetryMs * 2; now += 33) script->RetryHeldSaves(now);
    EXPECT_GE(disk->writesTried, tried + 1);
    EXPECT_LE(disk->writesTried, tried + 2 * 3) << "at most two tries of the three held files";
    EXPECT_EQ(script->pendingNotice, L"");
    EXPECT_EQ(SavedResume(), State::kMap) << "the old file, whole";

    // Room: the next try writes it, and she is told once.
    disk->full = false;
    int now = t + MinGameScript::kHeldSaveRetryMs * 2;
    for (int end = now + MinGameScript::kHeldSaveRetryMs + 33; now < end; now += 33) script->RetryHeldSaves(now);
    EXPECT_EQ(SavedResume(), State::kScoreTally);
    EXPECT_NE(SaveText().find("<_totalScore data=\"900\""), std::string::npos);
    EXPECT_FALSE(SaveFiles::HasHeldSaves(*disk));
    EXPECT_EQ(script->pendingNotice, L"saved again");
    script->pendingNotice.clear();
    const int afterWrite = disk->writesTried;
    for (int end = now + 3 * MinGameScript::kHeldSaveRetryMs; now < end; now += 33) script->RetryHeldSaves(now);
    EXPECT_EQ(disk->writesTried, afterWrite) << "nothing held: nothing written";
    EXPECT_EQ(script->pendingNotice, L"");

    // A later save that succeeds after a failure that was shown tells it too;
    // one whose failure was never shown tells nothing.
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        disk->full = true;
        ++script->stateEntries;
        EXPECT_FALSE(script->SaveGame());
        if (shown) script->pendingNotice.clear();
        disk->full = false;
        EXPECT_TRUE(script->SaveGame());
        EXPECT_EQ(script->pendingNotice, shown ? L"saved again" : L"not saved");
        script->pendingNotice.clear();
    }
}

// A first save that fails leaves no file at all: Play still goes on from it.
TEST_F(FullDiskPlayTest, ANewPlayersUnwrittenFirstSaveIsPlayedOn) {
    disk->full = true;
    PressPlay();
    ASSERT_TRUE(script->isNewGame);
    Find(L"item_cup");
    script->totalScore = 500;
    EXPECT_FALSE(script->SaveGame());
    ASSERT_FALSE(stdfs::exists(dataFolder() / "user/Saved Games/Ann.xml"));
    NewGameObject();
    PressPlay();
    EXPECT_FALSE(script->isNewGame);
    EXPECT_EQ(script->totalScore, 500);
    EXPECT_TRUE(Found(L"item_cup"));
}

TEST_F(FullDiskPlayTest, APlayerAddedOnAFullDiskIsListedOnceThereIsRoom) {
    for (const wchar_t* name : {L"Ann", L"Bo"}) {
        script->profiles.push_back(std::make_unique<PlayerProfile>());
        script->profiles.back()->name = name;
    }
    ASSERT_TRUE(script->SaveProfiles());
    disk->full = true;
    script->profiles.push_back(std::make_unique<PlayerProfile>());
    script->profiles.back()->name = L"Cy";
    EXPECT_FALSE(script->SaveProfiles());

    // Still in this run, the list read again holds her.
    NewGameObject();
    script->LoadProfiles();
    ASSERT_EQ(script->profiles.size(), 3u);
    EXPECT_EQ(script->profiles[2]->name, L"Cy");

    disk->full = false;
    script->totalScore = 10;
    EXPECT_TRUE(script->SaveLatestUser());
    StartProgram();
    script->LoadProfiles();
    ASSERT_EQ(script->profiles.size(), 3u);
    EXPECT_EQ(script->profiles[2]->name, L"Cy");
}

// What stands on disk since the failure is newer than the held save, and a
// deleted save stays deleted: neither is written over once there is room.
TEST_F(FullDiskPlayTest, AHeldSaveNeverGoesOverANewerFileNorBringsBackADeletedOne) {
    const std::wstring path = std::wstring(SaveFiles::kFolder) + L"Ann.xml";
    const std::string newer = "<KXN2><_currentLevel data=\"1\" /><_totalScore data=\"7777\" /></KXN2>";
    struct Case {
        const char* name;
        bool removed;  // the save deleted (her player deleted); else replaced by another writer
        bool onDisk;   // a save of hers reached the disk before the failure
    } const cases[] = {{"replaced", false, true}, {"deleted", true, true}, {"deleted, never written", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stdfs::remove(dataFolder() / "user/Saved Games/Ann.xml");
        stdfs::remove(dataFolder() / "user/Saved Games/Ann.xml.bak");
        StartProgram();
        PressPlay();
        script->totalScore = 300;
        if (c.onDisk) ASSERT_TRUE(script->SaveGame());
        disk->full = true;
        script->totalScore = 900;
        EXPECT_FALSE(script->SaveGame());
        EXPECT_TRUE(SaveFiles::HasHeldSave(*disk, path));
        disk->full = false;
        if (c.removed) {
            EXPECT_EQ(SaveFiles::RemovePlayerSave(*disk, L"Ann"), c.onDisk);
        } else {
            std::ofstream(dataFolder() / "user/Saved Games/Ann.xml", std::ios::binary | std::ios::trunc) << newer;
        }
        EXPECT_FALSE(SaveFiles::HasHeldSave(*disk, path));
        EXPECT_TRUE(script->SaveLatestUser());
        if (c.removed) {
            EXPECT_FALSE(stdfs::exists(dataFolder() / "user/Saved Games/Ann.xml"));
            NewGameObject();
            EXPECT_FALSE(script->SavedGameExists());
        } else {
            EXPECT_EQ(SaveText(), newer);
        }
    }
}

}  // namespace
