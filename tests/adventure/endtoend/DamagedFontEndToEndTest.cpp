// One of the game's own fonts damaged in its folder: the game starts all the
// same, the player is told once on the main menu, in the general words the
// game uses for damaged files, that the game should be installed again, and
// the menu goes on answering once the note is closed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "shell/TextUtils.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

using e2etest::InState;

constexpr const wchar_t* kToldText =
    L"Some of the game's files are damaged, so part of what the game shows or plays may be missing. Please install "
    L"the game again.";

uint32_t ReadLE(const std::string& bytes, size_t at, int count) {
    uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = (v << 8) | uint8_t(bytes[at + size_t(i)]);
    return v;
}

// A game folder of links to the sample one, but with its own archive in
// which the stored bytes of one entry are damaged (as a bad disk or an
// interrupted copy leaves them).
class DamagedArchiveFolder {
public:
    DamagedArchiveFolder(const fs::path& at, const std::string& entry) : root_(at) {
        fs::create_directories(root_);
        for (const auto& e : fs::directory_iterator(KX_GAME_DIR))
            if (e.path().filename() != "data.zip") fs::create_symlink(e.path(), root_ / e.path().filename());
        std::ifstream in(fs::path(KX_GAME_DIR) / "data.zip", std::ios::binary);
        std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The entry's local header: its signature, then its name at 30.
        const std::string signature("PK\x03\x04", 4);
        size_t header = std::string::npos;
        for (size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1)) {
            const uint32_t nameLength = ReadLE(zip, at + 26, 2);
            if (zip.compare(at + 30, nameLength, entry) == 0 && nameLength == entry.size()) {
                header = at;
                break;
            }
        }
        if (header == std::string::npos) return;
        const size_t data = header + 30 + ReadLE(zip, header + 26, 2) + ReadLE(zip, header + 28, 2);
        for (size_t i = data; i < data + 16 && i < zip.size(); ++i) zip[i] = char(zip[i] ^ 0xA5);
        std::ofstream(root_ / "data.zip", std::ios::binary) << zip;
        damaged_ = true;
    }
    ~DamagedArchiveFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& Root() const { return root_; }
    bool Damaged() const { return damaged_; }

private:
    fs::path root_;
    bool damaged_ = false;
};

// What the tip on the screen says while it is shown; "" when none is.
std::wstring ShownTip(MinGameScript& s) {
    TextBlock* text = s.toolTipPart3.get();
    if (!text || !s.toolTipBack || !s.toolTipBack->IsVisible() || !text->IsVisible()) return L"";
    return text->GetText();
}

class DamagedFontRunGame : public e2etest::GuardedGame {
public:
    DamagedFontRunGame() : GuardedGame(2500) {}
};

class DamagedFontEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(DamagedFontEndToEndTest, ADamagedFontOfTheGameIsToldOnceOnTheMainMenu) {
    // The font of the player's name as she types it.
    DamagedArchiveFolder folder(fs::path(home_.path()) / "game", "fonts/fntZero14.map");
    ASSERT_TRUE(folder.Damaged());
    ASSERT_EQ(::chdir(folder.Root().c_str()), 0);

    std::wstring told;
    int shownFrames = 0, quietFrames = 0;
    std::wstring toldAgain;
    bool closed = false;
    auto* game = new DamagedFontRunGame();
    e2etest::StepRunner run({
        {"the note on the main menu",
         [&](MinGameScript& s) {
             told = InState(s, State::kMainMenu) ? ShownTip(s) : L"";
             shownFrames = told.empty() ? 0 : shownFrames + 1;
             return shownFrames > 30 && e2etest::FindButton(&s, ClickId::kToolTipDone);
         },
         [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kToolTipDone); }},
        {"the menu without a note for two seconds",
         [&](MinGameScript& s) {
             // The closing tip fades out first; a tip after that is a second note.
             const std::wstring now = ShownTip(s);
             if (now.empty()) closed = true;
             else if (closed) toldAgain = now;
             quietFrames = now.empty() && InState(s, State::kMainMenu) ? quietFrames + 1 : 0;
             return quietFrames > 60 && e2etest::FindButton(&s, ClickId::kMenuPlayers);
         },
         [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kMenuPlayers); }},
        {"the players' screen", [](MinGameScript& s) { return InState(s, State::kPlayerList); },
         [](MinGameScript&) {}},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
        if (run.Done()) ts::ApplicationWin32::GetInstance()->PostQuit();
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_EQ(told, kToldText) << ts::ToNarrow(told);
    EXPECT_EQ(toldAgain, L"") << "told once: " << ts::ToNarrow(toldAgain);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
