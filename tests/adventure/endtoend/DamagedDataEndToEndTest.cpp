// The real program on a game folder whose data file is damaged or missing:
// it tells the player so in plain words (a box, or standard error where no
// box can be shown), opens no window, and ends at once with a failure
// status, in place of a black window that runs for good.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "adventure/app/MinGame.h"
#include "shell/ApplicationWin32.h"
#include "shell/Log.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

enum class DataDamage { kCutToHalf, kLast100BytesCut, kMissing, kEmpty };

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
        app.Run(new BoundedGame(), "");
        const auto took = std::chrono::steady_clock::now() - started;
        ASSERT_EQ(::chdir(previousFolder.c_str()), 0);

        EXPECT_EQ(app.GetExitStatus(), 1) << where;
        EXPECT_LT(took, std::chrono::seconds(4)) << where << ": it ends, it does not run on";
        bool told = false;
        for (const std::wstring& line : ts::GetLogHistory())
            told = told || line.find(L"data file (data.zip, in the game's folder) is damaged or missing") !=
                               std::wstring::npos;
        EXPECT_TRUE(told) << where;
        // Nothing of the game's screens was tried without the data.
        for (const std::wstring& line : ts::GetLogHistory())
            EXPECT_EQ(line.find(L"Unable to load"), std::wstring::npos) << where;
    }
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
