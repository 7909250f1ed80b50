// The real program on a game folder whose data file is damaged or missing:
// it tells the player so in plain words, in one box (standard error where
// no box can be shown, as in these runs), opens no window, and ends at
// once with a failure status, in place of a black window that runs for
// good.  The same holds for a readable data file with one damaged entry:
// a screen the game cannot build from it ends the game with one box that
// names the file, in place of a broken screen.
#include <gtest/gtest.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "shell/ApplicationWin32.h"
#include "shell/Log.h"
#include "shell/ShellSettings.h"
#include "shell/TextUtils.h"
#include "shell/ZipArchive.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

enum class DataDamage { kCutToHalf, kLast100BytesCut, kMissing, kEmpty };

// What the player is told, word for word.
constexpr const wchar_t* kPlainWords =
    L"The game cannot start: its data file (data.zip, in the game's folder) is damaged or missing.\n\n"
    L"Please install the game again.";

// The game, given up after a few seconds of frames should it run on.
class BoundedGame : public MinGame {
public:
    int Render(ts::Display* display) override {
        if (std::chrono::steady_clock::now() - started_ > std::chrono::seconds(5))
            ts::ApplicationWin32::GetInstance()->PostQuit();
        return MinGame::Render(display);
    }

private:
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

TEST(DamagedDataEndToEndTest, ADamagedDataFileIsToldAndEndsWithAFailure) {
    const std::string whole = std::string(KX_GAME_DIR) + "/data.zip";
    const auto size = fs::file_size(whole);
    ASSERT_GT(size, 1000u);
    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    const std::string previousFolder = buffer;

    for (const DataDamage damage : {DataDamage::kCutToHalf, DataDamage::kLast100BytesCut, DataDamage::kMissing,
                                    DataDamage::kEmpty}) {
        const std::string where = "damage " + std::to_string(int(damage));
        kxtest::TempDir folder;
        AppTestHome home;
        if (damage != DataDamage::kMissing) {
            std::ifstream in(whole, std::ios::binary);
            std::string bytes(std::istreambuf_iterator<char>(in), {});
            const size_t keep = damage == DataDamage::kCutToHalf ? bytes.size() / 2
                                : damage == DataDamage::kEmpty   ? 0
                                                                 : bytes.size() - 100;
            std::ofstream(folder / "data.zip", std::ios::binary) << bytes.substr(0, keep);
        }
        ASSERT_EQ(::chdir(folder.path().c_str()), 0);

        const auto started = std::chrono::steady_clock::now();
        ts::ApplicationWin32& app = *ts::ApplicationWin32::GetInstance();
        ::testing::internal::CaptureStderr();
        app.Run(new BoundedGame(), "");
        // What the run wrote on standard error: its log lines stay off a
        // player's terminal, so each box without a display is one
        // "<caption>: <text>" line there, and nothing is told twice.
        const std::string boxes = ::testing::internal::GetCapturedStderr();
        const auto took = std::chrono::steady_clock::now() - started;
        ASSERT_EQ(::chdir(previousFolder.c_str()), 0);

        EXPECT_EQ(app.GetExitStatus(), 1) << where;
        EXPECT_LT(took, std::chrono::seconds(4)) << where << ": it ends, it does not run on";
        bool told = false;
        for (const std::wstring& line : ts::GetLogHistory())
            told = told || line.find(L"data file (data.zip, in the game's folder) is damaged or missing") !=
                               std::wstring::npos;
        EXPECT_TRUE(told) << where;
        // One box, the plain words': none with the error's own text besides.
        EXPECT_EQ(boxes, ts::ToNarrow(std::wstring(MinGame::Title()) + L": " + kPlainWords + L"\n")) << where;
        // Nothing of the game's screens was tried without the data.
        for (const std::wstring& line : ts::GetLogHistory())
            EXPECT_EQ(line.find(L"Unable to load"), std::wstring::npos) << where;
    }
}

// ---- one damaged entry in a readable data file ------------------------------

enum class EntryDamage { kCutToHalf, kLastTenthCut, kBytesFlipped, kLeftOut };

// The game folder's data file with one entry damaged (or left out) and the
// others as they are, written plainly (the file system reads plain entries
// as it reads enciphered ones).  The names come from the archive's
// directory, the bytes from the shell's own reader.
void WriteDamagedArchive(const std::string& whole, const std::string& entry, EntryDamage damage,
                         const std::string& out) {
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(ts::ShellSettings::Get().ArchivePassword().c_str(), whole.c_str())) << whole;
    unzFile names = unzOpen64(whole.c_str());
    ASSERT_NE(names, nullptr) << whole;
    zipFile zip = zipOpen64(out.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr) << out;
    bool found = false;
    for (int at = unzGoToFirstFile(names); at == UNZ_OK; at = unzGoToNextFile(names)) {
        char name[512];
        ASSERT_EQ(unzGetCurrentFileInfo64(names, nullptr, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
        std::vector<uint8_t> read;
        const bool readable = archive.Locate(ZipArchive::LowerName(name)) && archive.ReadEntry(read);
        archive.CloseEntry();
        ASSERT_TRUE(readable) << name;
        std::string bytes(read.begin(), read.end());
        if (name == entry) {
            found = true;
            if (damage == EntryDamage::kLeftOut) continue;
            if (damage == EntryDamage::kCutToHalf) bytes.resize(bytes.size() / 2);
            if (damage == EntryDamage::kLastTenthCut) bytes.resize(bytes.size() - bytes.size() / 10);
            if (damage == EntryDamage::kBytesFlipped)
                for (size_t i = bytes.size() / 2; i < bytes.size() && i < bytes.size() / 2 + 64; ++i)
                    bytes[i] = char(~bytes[i]);
        }
        zip_fileinfo stamp{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name, &stamp, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0), ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    unzClose(names);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    ASSERT_TRUE(found) << entry << " is not in the data file";
}

// The game folder in a folder of its own: every file linked but the data
// file, which is the damaged copy.
void MakeDamagedGameFolder(const kxtest::TempDir& folder, const std::string& entry, EntryDamage damage) {
    for (const fs::directory_entry& item : fs::directory_iterator(KX_GAME_DIR))
        if (item.path().filename() != "data.zip")
            fs::create_symlink(item.path(), fs::path(folder.path()) / item.path().filename());
    WriteDamagedArchive(std::string(KX_GAME_DIR) + "/data.zip", entry, damage, folder / "data.zip");
}

struct DamagedEntry {
    const char* entry;
    EntryDamage damage;
    // Read only once the player plays (the level list): the run goes there
    // by input.
    bool readAtPlay;
    const char* brokeBefore;  // what the player met before the mend
};

const DamagedEntry kDamagedEntries[] = {
    {"xml/scripts/mainmenuScript.xml", EntryDamage::kCutToHalf, false, "a black screen for good"},
    {"xml/scripts/mapScript.xml", EntryDamage::kCutToHalf, false, "a black map"},
    {"xml/Resources.xml", EntryDamage::kLastTenthCut, false, "menu buttons without labels"},
    {"xml/scripts/levels.xml", EntryDamage::kBytesFlipped, true, "a board over the menu's backdrop"},
    {"xml/scripts/HOG_Screens/tajMahalGardens.xml", EntryDamage::kCutToHalf, false, "a scene with nothing to find"},
    {"xml/scripts/journalScript.xml", EntryDamage::kLeftOut, false, "a journal without its pages"},
};

TEST(DamagedDataEndToEndTest, AScreenThatCannotBeBuiltFromItsDataIsToldAndEndsWithAFailure) {
    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    const std::string previousFolder = buffer;

    for (const DamagedEntry& damaged : kDamagedEntries) {
        const std::string where = std::string(damaged.entry) + " (once " + damaged.brokeBefore + ")";
        kxtest::TempDir folder;
        AppTestHome home;
        ASSERT_NO_FATAL_FAILURE(MakeDamagedGameFolder(folder, damaged.entry, damaged.damage)) << where;
        const fs::path saved = fs::path(home.path()) / "data/Tovo/KXN2/Saved Games";
        fs::create_directories(saved);
        kxtest::WriteFileBytes((saved / "LatestUser.xml").string(), "<KXN2><FullScreen data=\"false\" /></KXN2>");
        ASSERT_EQ(::chdir(folder.path().c_str()), 0);

        // A run that goes on past its frames has not ended by itself.
        auto* game = new e2etest::GuardedGame(damaged.readAtPlay ? 4000 : 600);
        e2etest::StepRunner steps(e2etest::NewPlayerAnnPlays());
        if (damaged.readAtPlay)
            game->afterFrame = [&]() {
                if (MinGameScript* s = game->GetScript(); s && !game->IsLoading()) steps.Frame(*s);
            };
        ts::ApplicationWin32& app = *ts::ApplicationWin32::GetInstance();
        const auto started = std::chrono::steady_clock::now();
        ::testing::internal::CaptureStderr();
        app.Run(game, "");
        // What the run wrote on standard error: its log lines stay off a
        // player's terminal, so each box without a display is one
        // "<caption>: <text>" line there, and nothing is told twice.
        const std::string boxes = ::testing::internal::GetCapturedStderr();
        const auto took = std::chrono::steady_clock::now() - started;
        ASSERT_EQ(::chdir(previousFolder.c_str()), 0);

        EXPECT_EQ(app.GetExitStatus(), 1) << where;
        EXPECT_LT(took, std::chrono::seconds(60)) << where << ": it ends, it does not run on";
        if (damaged.readAtPlay) EXPECT_TRUE(steps.Done()) << where << ": " << steps.Where();
        // A log line names the file and what was wrong with it.
        const std::wstring named = L"The game's data file '" + ts::ToWide(damaged.entry) + L"' cannot be used: ";
        int told = 0;
        for (const std::wstring& line : ts::GetLogHistory()) told += line.find(named) != std::wstring::npos;
        EXPECT_EQ(told, 1) << where;
        // One box, in plain words, naming the file.
        const std::wstring text = L"The game cannot go on: one of its data files (" + ts::ToWide(damaged.entry) +
                                  L", in data.zip in the game's folder) is damaged or missing.\n\n"
                                  L"Please install the game again.";
        EXPECT_EQ(boxes, ts::ToNarrow(std::wstring(MinGame::Title()) + L": " + text + L"\n")) << where;
    }
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
