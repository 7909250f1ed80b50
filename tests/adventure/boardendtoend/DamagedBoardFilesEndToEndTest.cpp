// The jewel board on the real loop when one of its settings files does not
// read: a damaged copy of the board's level file in the user's folder gives
// way to the game folder's intact file and the board plays; a damaged level
// file in the game folder itself cannot make a board, so the player is told
// on the game's own screen that the board cannot be played and why, and the
// game goes on past the board as a skipped one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "adventure/BoardPlayerFiles.h"
#include "adventure/app/KX3WrapperItem.h"
#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/TextBlock.h"
#include "platform/imaging/ImagingPicture.h"
#include "shell/ApplicationWin32.h"
#include "shell/TextUtils.h"
#include "tests/adventure/boardendtoend/BoardPlayer.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/support/FrontBuffer.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

using e2etest::InState;

// Bytes that read as no settings file at all.
std::string Noise(size_t size) {
    std::string bytes;
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes += char(x & 0xff);
    }
    return bytes;
}

class DamagedBoardRunGame : public e2etest::GuardedGame {
public:
    DamagedBoardRunGame() : GuardedGame(6000) {}
};

// A picture of the screen as it is now, for a person to look at: in the
// shots folder when one is given (KX_PLAYTHROUGH_SHOTS), else beside the test.
void WriteScreen(const std::string& name) {
    const char* shots = std::getenv("KX_PLAYTHROUGH_SHOTS");
    const fs::path folder = shots && *shots ? fs::path(shots) / "board" : fs::path(KX_TEST_BINARY_DIR) / "board-shots";
    fs::create_directories(folder);
    std::vector<uint32_t> picture;
    kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
    if (picture.size() != 800u * 600u) return;
    for (uint32_t& p : picture) p |= 0xff000000u;
    std::vector<std::uint8_t> png;
    if (!ImagingEncodePng(reinterpret_cast<const std::uint8_t*>(picture.data()), 800, 600, 800 * 4, png, nullptr))
        return;
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                          std::streamsize(png.size()));
}

// What the tip on the screen says while it is shown; "" when none is.
std::wstring ShownTip(MinGameScript& s) {
    TextBlock* text = s.toolTipPart3.get();
    if (!text || !s.toolTipBack || !s.toolTipBack->IsVisible() || !text->IsVisible()) return L"";
    return text->GetText();
}

// The text of the side panel's card while the board plays ("" when none
// shows).
std::wstring ShownCard(MinGameScript& s) {
    TextBlock* text = s.boardNoticeText.get();
    if (!text || !text->IsVisible() || !s.boardNoticeShown) return L"";
    return text->GetText();
}

class DamagedBoardFilesEndToEndTest : public e2etest::GameFolderTest {
protected:
    // Plays a new player's first scene, taken as won, to its board and on
    // through the steps after it.  Where the run stopped, for failures ("" when
    // it played every step).
    std::string PlayToTheBoard(std::vector<e2etest::Step> after) {
        auto* game = new DamagedBoardRunGame();
        e2etest::StepRunner run(
            e2etest::Then(e2etest::Then(e2etest::NewPlayerAnnPlays(), e2etest::GardensTakenAsWon()), std::move(after)));
        game->afterFrame = [&]() {
            MinGameScript* script = game->GetScript();
            if (!script || game->IsLoading()) return;
            run.Frame(*script);
            if (run.Done()) ts::ApplicationWin32::GetInstance()->PostQuit();
        };
        ts::ApplicationWin32::GetInstance()->Run(game, "");
        return run.Done() ? std::string() : run.Where();
    }
};

TEST_F(DamagedBoardFilesEndToEndTest, ADamagedCopyInTheUserFolderIsMovedAsideAndTheBoardPlays) {
    const fs::path copies = fs::path(BoardPlayerFiles::WriteFolder()) / "cfg";
    fs::create_directories(copies);
    std::ofstream(copies / "jewel.cfge", std::ios::binary) << Noise(6000);

    bool played = false, unavailable = true;
    const std::string where =
        PlayToTheBoard({{"the board in play", [](MinGameScript& s) { return InState(s, State::kBoardPlay); },
                         [&](MinGameScript& s) {
                             played = true;
                             unavailable = s.boardUnavailable;
                         }}});
    EXPECT_TRUE(where.empty()) << where;
    EXPECT_TRUE(played);
    EXPECT_FALSE(unavailable);
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(copies))
        aside += entry.path().filename().string().rfind("jewel.cfge.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1) << "the damaged copy is kept aside";
}

// A game folder of links to the sample one, with its own "cfg" folder where
// one file of the board's holds the given bytes.
class DamagedGameFolder {
public:
    DamagedGameFolder(const fs::path& at, const std::string& file, const std::string& bytes) : root_(at) {
        fs::create_directories(root_ / "cfg");
        for (const auto& entry : fs::directory_iterator(KX_GAME_DIR))
            if (entry.path().filename() != "cfg") fs::create_symlink(entry.path(), root_ / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(fs::path(KX_GAME_DIR) / "cfg"))
            if (entry.path().filename() != file)
                fs::create_symlink(entry.path(), root_ / "cfg" / entry.path().filename());
        std::ofstream(root_ / "cfg" / file, std::ios::binary) << bytes;
    }
    ~DamagedGameFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

TEST_F(DamagedBoardFilesEndToEndTest, ALevelFileThatDoesNotReadIsToldAndTheBoardIsSkipped) {
    DamagedGameFolder folder(fs::path(home_.path()) / "game", "jewel.cfg", Noise(9000));
    ASSERT_EQ(::chdir(folder.Root().c_str()), 0);

    std::wstring told;
    int toldIn = -1, after = -1, shownFrames = 0;
    bool skipped = false;
    const std::string where = PlayToTheBoard({
        // Past the board, on the first screen that can show it, a note.
        {"the note after the board",
         [&](MinGameScript& s) {
             if (s.GetState() == State::kBoardPlay) return false;
             if (s.boardUnavailable) skipped = true;
             told = ShownTip(s);
             // Once it has popped in (a second of frames).
             shownFrames = told.empty() ? 0 : shownFrames + 1;
             return shownFrames > 30 && e2etest::FindButton(&s, ClickId::kToolTipDone);
         },
         [&](MinGameScript& s) {
             toldIn = s.GetState();
             WriteScreen("10-board-not-set-up-note.png");
             e2etest::ClickButton(s, ClickId::kToolTipDone);
         }},
        {"the tally",
         [](MinGameScript& s) {
             return InState(s, State::kScoreTally) && ShownTip(s).empty() &&
                    e2etest::FindButton(&s, ClickId::kFinishTally);
         },
         [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kFinishTally); }},
        {"the game goes on",
         [](MinGameScript& s) {
             return InState(s, State::kUpgradeShop) || InState(s, State::kJournal) || InState(s, State::kMap);
         },
         [&](MinGameScript& s) { after = s.GetState(); }},
    });
    EXPECT_TRUE(where.empty()) << where;
    EXPECT_TRUE(skipped) << "the board counts as skipped";
    EXPECT_EQ(told, L"The jewel board was skipped: one of its files (cfg/jewel.cfg, in the game's folder) is damaged. "
                    L"Please install the game again.");
    EXPECT_EQ(toldIn, State::kScoreTally) << "the board's reveal is over before the note";
    EXPECT_NE(after, -1);
    EXPECT_EQ(told.find(L"Some of the game's files are damaged"), std::wstring::npos)
        << "the board's own note tells of the damage: " << ts::ToNarrow(told);
}

// The board's texts cut to half: the board plays all the same, and after it
// the player is told once that part of the game's files is damaged.
TEST_F(DamagedBoardFilesEndToEndTest, ABoardFileCutToHalfIsToldOnceAfterTheBoard) {
    const std::string texts = e2etest::ReadWholeFile(fs::path(KX_GAME_DIR) / "cfg/strings.cfg");
    ASSERT_GT(texts.size(), 1000u);
    // Cut near its half, inside a line's key (a cut inside a value leaves a
    // line the reader can use: the file would read as whole).
    const size_t lineStart = texts.rfind('\n', texts.size() / 2) + 1;
    DamagedGameFolder folder(fs::path(home_.path()) / "game", "strings.cfg", texts.substr(0, lineStart + 3));
    ASSERT_EQ(::chdir(folder.Root().c_str()), 0);

    std::wstring told;
    int notesShown = 0;
    bool played = false, tipWasShown = false;
    const std::string where = PlayToTheBoard({
        // The board plays on, and its damaged file is told on the side
        // panel's card beside it; then the player leaves the board.
        {"the note on the board",
         [&](MinGameScript& s) {
             if (!InState(s, State::kBoardPlay) || !e2etest::FindButton(&s, ClickId::kBoardSkip)) return false;
             played = true;
             told = ShownCard(s);
             return !told.empty();
         },
         [&](MinGameScript& s) {
             WriteScreen("11-damaged-files-note.png");
             boarde2e::ClickSkipButton(s);
         }},
        {"the leave question", [](MinGameScript& s) { return boarde2e::LeaveQuestionShown(s); },
         [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kLeaveBoardYes); }},
        // The tally and the screens after it: the note is not told again.
        {"the tally",
         [&](MinGameScript& s) {
             const bool shown = !ShownTip(s).empty();
             if (shown && !tipWasShown) ++notesShown;
             tipWasShown = shown;
             return InState(s, State::kScoreTally) && !shown && e2etest::FindButton(&s, ClickId::kFinishTally);
         },
         [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kFinishTally); }},
        {"the game goes on",
         [&](MinGameScript& s) {
             const bool shown = !ShownTip(s).empty();
             if (shown && !tipWasShown) ++notesShown;
             tipWasShown = shown;
             return InState(s, State::kUpgradeShop) || InState(s, State::kJournal) || InState(s, State::kMap);
         },
         [](MinGameScript&) {}},
    });
    EXPECT_TRUE(where.empty()) << where;
    EXPECT_TRUE(played);
    EXPECT_EQ(told, L"Some of the game's files are damaged, so part of what the game shows or plays may be missing. "
                    L"Please install the game again.");
    EXPECT_EQ(notesShown, 0) << "the note is told once, on the board, and not again after it";
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
