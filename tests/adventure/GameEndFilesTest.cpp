// The files at the end of a game: the finished save is deleted in a way
// that a program ended midway cannot bring back (the next Play must not
// resume the finished game), and a finished game the high scores could not
// take is told to the player, also after an earlier failed save was told.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adventure/SaveFiles.h"
#include "adventure/content/HighScoreTable.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"
#include "shell/UserFolder.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The user folder of a program that ends after a number of changes on disk
// (a kill at that moment): every later change is refused and does nothing.
// Writes can be refused as on a full disk, or for the high-score table
// alone (a table file another program holds read-only).
class EndingFiles : public ts::FileSystemWin32 {
public:
    int endAfterChanges = -1;  // -1: the program does not end
    bool fullDisk = false;
    bool tableRefused = false;
    int changes = 0;

    bool RemoveFile(const std::wstring& path) override {
        if (Ended() || !UserPathExists(path, false)) return false;
        ++changes;
        return FileSystemWin32::RemoveFile(path);
    }
    bool MoveUserFile(const std::wstring& from, const std::wstring& to) override {
        if (Ended() || (tableRefused && (NamesTable(from) || NamesTable(to)))) return false;
        const bool moved = FileSystemWin32::MoveUserFile(from, to);
        changes += moved;
        return moved;
    }
    bool OpenForWrite(FileRef& file, const std::wstring& path, int flags, bool scramble) override {
        if (Ended() || fullDisk || (tableRefused && NamesTable(path))) return false;
        ++changes;
        return FileSystemWin32::OpenForWrite(file, path, flags, scramble);
    }

private:
    static bool NamesTable(const std::wstring& path) { return path.find(L"highScores") != std::wstring::npos; }
    bool Ended() const { return endAfterChanges >= 0 && changes >= endAfterChanges; }
};

class GameEndFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saves = dir / "user/Saved Games";
        fs::create_directories(saves);
        fs::create_directories(dir / "game");
        files.SetDataRoot(ts::ToWide(dir / "game"));
        files.SetUserRoot(ts::ToWide(dir / "user").c_str());
        ts::SetActiveFileSystem(&files);
        script = NewScript();
    }
    void TearDown() override { ts::SetActiveFileSystem(nullptr); }

    // A script of two levels of one location, with the notes' texts.
    static std::unique_ptr<MinGameScript> NewScript() {
        auto s = std::make_unique<MinGameScript>();
        for (int l = 0; l < 2; ++l) {
            s->levels.push_back(std::make_unique<LevelEntry>());
            LevelRecord location;
            location.name = L"phuket";
            location.set = 1;
            s->levels.back()->locations.push_back(location);
        }
        s->saveFailedText = L"not saved";
        s->playerName = L"Ann";
        return s;
    }

    // Ann's game on the last level, saved twice (her save and its backup).
    void SaveAnnOnTheLastLevel() {
        script->currentLevel = 2;
        script->totalScore = 8100;
        script->BuildLocationScene(false);
        ASSERT_TRUE(script->SaveGame());
        ASSERT_TRUE(script->SaveGame());
        ASSERT_TRUE(fs::exists(saves + "/Ann.xml"));
        ASSERT_TRUE(fs::exists(saves + "/Ann.xml.bak"));
    }

    kxtest::TempDir dir;
    std::string saves;
    EndingFiles files;
    std::unique_ptr<MinGameScript> script;
};

// The program ends after each number of changes of the game's end in turn:
// wherever it ends, the next start has no saved game for her (Play begins
// a new game), the high scores hold her finished game once, and nothing of
// the finished save is left.
TEST_F(GameEndFilesTest, AFinishedGameEndedMidwayIsRecordedOnceAndNeverResumes) {
    for (int ending = 1; ending <= 5; ++ending) {
        SCOPED_TRACE(ending);
        fs::remove_all(saves);
        fs::create_directories(saves);
        files.endAfterChanges = -1;
        script = NewScript();
        SaveAnnOnTheLastLevel();
        files.changes = 0;
        files.endAfterChanges = ending;
        script->currentLevel = 3;
        script->FinishGame();

        // The next start.
        files.endAfterChanges = -1;
        ts::UserFolder::RemoveLeftoverTemps(dir / "user");
        auto next = NewScript();
        next->SettleFinishedGames();
        EXPECT_FALSE(next->SavedGameExists()) << "Play would resume the finished game";
        int finishedRows = 0;
        for (const HighScoreEntry& row : next->LoadHighScores())
            finishedRows += row.name == L"Ann" && row.level == highscores::kFinishedLevel && row.score == 8100;
        EXPECT_EQ(finishedRows, 1);
        for (const auto& entry : fs::directory_iterator(saves)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.rfind("highScores.xml", 0), 0u) << name << " is left";
        }
        // A second start finds nothing more to settle.
        next = NewScript();
        next->SettleFinishedGames();
        finishedRows = 0;
        for (const HighScoreEntry& row : next->LoadHighScores()) finishedRows += row.name == L"Ann";
        EXPECT_EQ(finishedRows, 1);
    }
}

// Her last save was the map's, before the last board and the tally; the
// game finishes higher.  Wherever the program ends during the game's end,
// the high scores hold her once, at the finished score.
TEST_F(GameEndFilesTest, AFinishedGameEndedMidwayIsRecordedAtItsFinishedScore) {
    constexpr int kFinished = 9400;
    for (int ending = 1; ending <= 8; ++ending) {
        SCOPED_TRACE(ending);
        fs::remove_all(saves);
        fs::create_directories(saves);
        files.endAfterChanges = -1;
        script = NewScript();
        SaveAnnOnTheLastLevel();
        script->totalScore = kFinished;
        files.changes = 0;
        files.endAfterChanges = ending;
        script->currentLevel = 3;
        script->FinishGame();

        // The next start, and Play resuming whatever is left of her game.
        files.endAfterChanges = -1;
        ts::UserFolder::RemoveLeftoverTemps(dir / "user");
        auto next = NewScript();
        next->SettleFinishedGames();
        if (next->SavedGameExists()) {
            ASSERT_TRUE(next->LoadGame());
            // What resumes is the finished game, which Play finishes again.
            EXPECT_EQ(next->totalScore, kFinished);
            EXPECT_EQ(next->loadedGameState, State::kAfterTally);
            next->currentLevel += 1;
            next->FinishGame();
        }
        std::vector<int> rows;
        for (const HighScoreEntry& row : next->LoadHighScores())
            if (row.name == L"Ann") rows.push_back(row.level == highscores::kFinishedLevel ? row.score : -row.score);
        EXPECT_EQ(rows, std::vector<int>{kFinished});
        EXPECT_FALSE(next->SavedGameExists());
    }
}

TEST_F(GameEndFilesTest, AFinishedGameTheHighScoresCannotTakeIsToldAndKept) {
    SaveAnnOnTheLastLevel();
    files.fullDisk = true;
    // An earlier save failed and was told.
    ASSERT_FALSE(script->SaveGame());
    ASSERT_TRUE(script->saveFailureTold);
    script->pendingNotice.clear();
    script->currentLevel = 3;
    script->FinishGame();
    EXPECT_NE(script->pendingNotice.find(L"finished game could not be recorded"), std::wstring::npos)
        << ts::ToNarrow(script->pendingNotice);
    EXPECT_TRUE(fs::exists(saves + "/Ann.xml")) << "her game is kept for another try";
    EXPECT_FALSE(fs::exists(ts::ToNarrow(ts::ToWide(saves) + L"/.Ann.xml.finished")));
}

// The high scores alone refuse her finished game while her save can be
// written: her save takes the game as it ends, which the next Play resumes
// as finished, at the same score, and finishes again once the table can
// take it.  Whether the table is still refused at that start or not.
TEST_F(GameEndFilesTest, AFinishedGameTheTableAloneRefusesResumesFinishedAtItsScore) {
    constexpr int kFinished = 9400;
    for (const bool refusedAtTheNextStart : {false, true}) {
        SCOPED_TRACE(refusedAtTheNextStart ? "still refused at the next start" : "writable at the next start");
        fs::remove_all(saves);
        fs::create_directories(saves);
        SaveFiles::ForgetHeldSaves();
        files.tableRefused = false;
        script = NewScript();
        SaveAnnOnTheLastLevel();
        script->totalScore = kFinished;
        files.tableRefused = true;
        script->currentLevel = 3;
        script->FinishGame();
        EXPECT_NE(script->pendingNotice.find(L"finished game could not be recorded"), std::wstring::npos);
        EXPECT_FALSE(fs::exists(saves + "/.Ann.xml.finished")) << "her save holds the finished game";

        // The next start (a new run holds none of the unwritten files) and Play.
        SaveFiles::ForgetHeldSaves();
        files.tableRefused = refusedAtTheNextStart;
        auto next = NewScript();
        next->SettleFinishedGames();
        ASSERT_TRUE(next->SavedGameExists());
        ASSERT_TRUE(next->LoadGame()) << "the save checks refuse what her save holds";
        EXPECT_EQ(next->totalScore, kFinished);
        EXPECT_EQ(next->loadedGameState, State::kAfterTally);
        EXPECT_EQ(next->currentLevel, 2) << "resumed after the last level's tally";
        // Play finishes it again, now that the table can take it.
        files.tableRefused = false;
        next->currentLevel += 1;
        next->FinishGame();
        EXPECT_TRUE(next->pendingNotice.empty()) << ts::ToNarrow(next->pendingNotice);
        std::vector<int> rows;
        for (const HighScoreEntry& row : next->LoadHighScores())
            if (row.name == L"Ann") rows.push_back(row.level == highscores::kFinishedLevel ? row.score : -row.score);
        EXPECT_EQ(rows, std::vector<int>{kFinished});
        EXPECT_FALSE(next->SavedGameExists());
    }
    SaveFiles::ForgetHeldSaves();
}

}  // namespace
