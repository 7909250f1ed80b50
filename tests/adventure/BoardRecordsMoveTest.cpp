// The board's saved-game records move at start from the folder earlier
// versions kept them in (<data home>/Saved Games/Tovo/KestrelCrossIII/)
// into the game's own folder: each whole, a later record never replaced by
// an earlier one, temporary files left to the sweep, the emptied folders
// gone; across file systems too.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "adventure/BoardPlayerFiles.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary. A file that cannot be opened gives an empty string, so a
// comparison with non-empty bytes also shows that the file is there.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Writes a file with a chosen time, making its missing folders first. The stream is a temporary
// and is closed at the end of its statement, so the time is set last; a later write would replace
// it with the current time.
void Put(const fs::path& path, const std::string& bytes, fs::file_time_type at) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    fs::last_write_time(path, at);
}

// Holds the test folders for one scope. The destructor puts the empty setting back even when a
// failed ASSERT leaves the test early, so that the next test does not inherit them.
struct FoldersForTest {
    FoldersForTest(const std::string& dataHome, const std::string& writeFolder) {
        BoardPlayerFiles::SetFoldersForTest(dataHome, writeFolder);
    }
    ~FoldersForTest() { BoardPlayerFiles::SetFoldersForTest("", ""); }
};

constexpr const char* kQuest = "Ann (Quest Mode).KX3SaveGame";
constexpr const char* kTournament = "Ann (Tournament Mode).KX3SaveGame";

TEST(BoardRecordsMoveTest, FormerRecordsMoveIntoTheGamesFolderAndNeverOverALaterOne) {
    enum class There { kNothing, kEarlier, kLater };
    struct Case {
        const char* what;
        There there;              // what the game's folder holds of the quest record
        const char* questAfter;   // its bytes afterwards
    };
    const Case cases[] = {
        {"nothing there yet", There::kNothing, "former quest"},
        {"an earlier record there", There::kEarlier, "former quest"},
        {"a later record there", There::kLater, "later quest"},
    };
    const auto now = fs::file_time_type::clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kxtest::TempDir dir;
        const std::string data = dir / "data", board = dir / "data/Tovo/KXN2/";
        FoldersForTest folders(data, board);
        const fs::path former = BoardPlayerFiles::FormerRecordFolder();
        const fs::path records = BoardPlayerFiles::RecordFolder();
        EXPECT_EQ(records, fs::path(board + "Saved Games/KestrelCrossIII/"));
        EXPECT_EQ(former, fs::path(data + "/Saved Games/Tovo/KestrelCrossIII/"));
        // The former quest record is two hours old and stands between the two rivals below: three
        // hours old loses to it, one hour old wins. The tournament record has no rival and moves
        // in each case.
        Put(former / kQuest, "former quest", now - std::chrono::hours(2));
        Put(former / kTournament, "former tournament", now - std::chrono::hours(2));
        if (c.there == There::kEarlier) Put(records / kQuest, "earlier quest", now - std::chrono::hours(3));
        if (c.there == There::kLater) Put(records / kQuest, "later quest", now - std::chrono::hours(1));

        // Only records that really move are counted: with a later quest record in place just the
        // tournament one does, so 1 instead of 2.
        EXPECT_EQ(BoardPlayerFiles::MoveFormerRecords(), c.there == There::kLater ? 1 : 2);
        EXPECT_EQ(Read(records / kQuest), c.questAfter);
        EXPECT_EQ(Read(records / kTournament), "former tournament");
        // This also shows that a former record which lost to a later one is removed, since a file
        // left behind would keep its folder.
        EXPECT_FALSE(fs::exists(data + "/Saved Games")) << "the emptied former folders go";
        // The player's board files are the new place's.
        const auto paths = BoardPlayerFiles::PathsOf(L"Ann");
        EXPECT_NE(std::find(paths.begin(), paths.end(), (records / kQuest).string()), paths.end());
        EXPECT_EQ(BoardPlayerFiles::MoveFormerRecords(), 0);
    }
}

TEST(BoardRecordsMoveTest, ATemporaryFileAndAnOtherGamesFolderStay) {
    kxtest::TempDir dir;
    const std::string data = dir / "data", board = dir / "data/Tovo/KXN2/";
    FoldersForTest folders(data, board);
    const fs::path former = BoardPlayerFiles::FormerRecordFolder();
    const auto at = fs::file_time_type::clock::now();
    Put(former / (std::string(kQuest) + ".kxtmp-a1B2c3"), "half", at);
    Put(former / kQuest, "quest", at);
    // A neighbour beside the former folder: the shared parent is not empty and has to survive the
    // clean-up.
    Put(fs::path(data) / "Saved Games/Tovo/OtherGame/x.sav", "other", at);
    EXPECT_EQ(BoardPlayerFiles::MoveFormerRecords(), 1);
    EXPECT_EQ(Read(fs::path(BoardPlayerFiles::RecordFolder()) / kQuest), "quest");
    EXPECT_TRUE(fs::exists(former / (std::string(kQuest) + ".kxtmp-a1B2c3")));
    EXPECT_FALSE(fs::exists(fs::path(BoardPlayerFiles::RecordFolder()) / (std::string(kQuest) + ".kxtmp-a1B2c3")));
    EXPECT_EQ(Read(fs::path(data) / "Saved Games/Tovo/OtherGame/x.sav"), "other");
}

// The data home on a file system of its own (memory), the game's folder on
// the disk: a record is copied whole under its own time, then removed.
TEST(BoardRecordsMoveTest, ARecordMovesWholeAcrossFileSystems) {
    kxtest::TempDir dir;
    struct stat disk, memory;
    // On a single device a plain rename would do, and the copying this test is about would not be
    // reached.
    if (::stat(dir.path().c_str(), &disk) != 0 || ::stat("/dev/shm", &memory) != 0 || disk.st_dev == memory.st_dev)
        GTEST_SKIP() << "no second file system here";
    // A writable array, because mkdtemp replaces the six X characters in place.
    char pattern[] = "/dev/shm/kx-records-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // Declared before the folder setting and so destroyed after it; it also clears the memory
    // folder when an assertion ends the test early.
    struct Remove {
        std::string path;
        ~Remove() { fs::remove_all(path); }
    } removeLater{pattern};
    const std::string data = pattern, board = dir / "Tovo/KXN2/";
    FoldersForTest folders(data, board);
    const fs::path former = BoardPlayerFiles::FormerRecordFolder();
    const auto at = fs::file_time_type::clock::now() - std::chrono::hours(5);
    std::string record(8256, '\0');
    // A pattern that repeats only every 251 bytes (0, 31, 62 and so on, with 28 at index 9), so
    // that a cut, shifted or zero-filled copy does not compare equal.
    for (size_t i = 0; i < record.size(); ++i) record[i] = char(i * 31 % 251);
    Put(former / kQuest, record, at);
    EXPECT_EQ(BoardPlayerFiles::MoveFormerRecords(), 1);
    const fs::path moved = fs::path(BoardPlayerFiles::RecordFolder()) / kQuest;
    EXPECT_EQ(Read(moved), record);
    EXPECT_EQ(fs::last_write_time(moved), at) << "the record keeps its time";
    EXPECT_FALSE(fs::exists(former / kQuest));
    // Walks the whole target folder, so a copy's temporary file under whatever name would be
    // noticed.
    for (const auto& entry : fs::directory_iterator(moved.parent_path()))
        EXPECT_EQ(entry.path().filename(), kQuest) << "no temporary file is left";
}

}  // namespace
