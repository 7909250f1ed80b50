// The real program on a game folder whose data file is damaged or missing:
// it tells the player so in plain words, in one box (standard error where
// no box can be shown, as in these runs), opens no window, and ends at
// once with a failure status, in place of a black window that runs for
// good.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "shell/ApplicationWin32.h"
#include "shell/Log.h"
#include "shell/TextUtils.h"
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

// A line of the log that starts a run, so that the run's own lines can be
// told from the earlier runs' in the history.
constexpr const wchar_t* kRunMarker = L"-- a damaged data run starts --\n";

// The boxes a run showed: what it wrote on standard error, less its log
// lines (the log writes every line there too).  Each box without a display
// is one "<caption>: <text>" line.
std::string BoxesShown(const std::string& standardError) {
    std::vector<std::wstring> lines = ts::GetLogHistory();
    size_t first = lines.size();
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i] == kRunMarker) {
            first = i;
            break;
        }
    std::string rest = standardError;
    size_t from = 0;
    for (size_t i = first; i < lines.size(); ++i) {
        const std::string line = ts::ToNarrow(lines[i]);
        const size_t at = rest.find(line, from);
        if (at == std::string::npos) continue;
        rest.erase(at, line.size());
        from = at;
    }
    return rest;
}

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
        ts::WriteLog(kRunMarker);
        app.Run(new BoundedGame(), "");
        const std::string boxes = BoxesShown(::testing::internal::GetCapturedStderr());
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

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
