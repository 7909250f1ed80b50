// A disk that is full from the jewel board on, played on the real loop: the
// board's first save fails and the board says so at once, on its side panel
// (x 0 to 150, where no cell of the board lies), while the player can still
// make room; room made while the board runs saves the game by itself, with
// no input, and the board says that too.  The disk is full as the whole
// process sees it: no file of it can grow (a file size limit of 0 bytes),
// and the files there stay as they were.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "host/FrameworkGameAbi.h"
#include "shell/ApplicationWin32.h"
#include "shell/TextUtils.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/FullDisk.h"
#include "tests/adventure/support/FakeBoard.h"

#ifdef KX_HAS_SAMPLE_SET

namespace fulldiskboard {

using e2etest::ClickButton;
using e2etest::FullDisk;
using e2etest::FindButton;
using e2etest::InState;

class FullDiskGame : public e2etest::GuardedGame {
public:
    FullDiskGame() : GuardedGame(2400) {}
};

class FullDiskBoardEndToEndTest : public e2etest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        // Ann's game, saved on level 1's board.
        kxtest::WriteFileBytes((saved_ / "LatestUser.xml").string(),
                               "<KXN2><_playerName data=\"Ann\" /><FullScreen data=\"false\" /></KXN2>");
        kxtest::WriteFileBytes((saved_ / "Profiles.xml").string(),
                               "<KXN2><_playerProfiles data=\"1\" /><_playerProfiles0__name data=\"Ann\" />"
                               "<_playerProfiles0__fullscreen data=\"false\" /></KXN2>");
        kxtest::WriteFileBytes((saved_ / "Ann.xml").string(), kSave);
    }
    void TearDown() override {
        board_.Detach();
        GameFolderTest::TearDown();
    }

    static constexpr const char* kSave =
        "<KXN2>\n\t<_currentLevel data=\"1\" />\n\t<_timeLeft data=\"532000\" />\n"
        "\t<_launchJournalFirstTime data=\"false\" />\n\t<_totalScore data=\"4500\" />\n"
        "\t<_loadedGameState data=\"186\" />\n</KXN2>\n";
    adventuretest::FakeBoard board_;
};

bool OnBoard(const MinGameScript& s) {
    const int state = s.GetState();
    return state == State::kEnterBoard || state == State::kBoardAttempt || state == State::kBoardPlay;
}

// A text shown on the screen (visible, not faded out) that holds `words`,
// under `item`; null when none.
TextBlock* ShownText(Item* item, const std::wstring& words) {
    if (!item || !item->Item::IsVisible()) return nullptr;
    if (item->IsA(kTypeTextBlock)) {
        auto* text = static_cast<TextBlock*>(item);
        if (text->IsVisible() && text->GetAlpha() == 255 && text->GetText().find(words) != std::wstring::npos)
            return text;
    }
    for (Item* child : item->GetChildren())
        if (TextBlock* found = ShownText(child, words)) return found;
    return nullptr;
}

// The board's cells start at x 150: left of it lies the game's side panel.
constexpr int kSidePanelRight = 150;

TEST_F(FullDiskBoardEndToEndTest, TheBoardTellsAFailedSaveBesideItAndRoomMadeSavesTheGameByItself) {
    const std::wstring failed = L"could not be saved";
    const std::wstring savedAgain = L"saved again";
    std::unique_ptr<FullDisk> full;
    ts::Rect toldAt, savedAt;
    int toldInState = 0;
    auto* game = new FullDiskGame();
    e2etest::StepRunner run({
        {"the main menu", [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
         [&](MinGameScript& s) {
             // The disk fills as she goes on with her game.
             full = std::make_unique<FullDisk>();
             ClickButton(s, ClickId::kPlay);
         }},
        {"the board opens",
         [&](MinGameScript& s) { return InState(s, State::kEnterBoard) && s.GetBoardHost() && board_.Attach(); },
         [&](MinGameScript&) {
             board_.Script(0, kHostEventBoardGone);
             board_.Script(kHostUserPlayBoard, kHostEventPlayStarts);
         }},
        {"the board tells the failed save",
         [&](MinGameScript& s) { return OnBoard(s) && ShownText(&s, failed); },
         [&](MinGameScript& s) {
             toldAt = ShownText(&s, failed)->GetScreenRect();
             toldInState = s.GetState();
             // Room is made on the disk; nothing is pressed.
             full.reset();
         }},
        {"the game is saved by itself",
         [&](MinGameScript& s) {
             const std::string save = e2etest::ReadWholeFile(saved_ / "Ann.xml");
             return OnBoard(s) && ShownText(&s, savedAgain) &&
                    save.find("<_loadedGameState data=\"" + std::to_string(State::kEnterBoard) + "\"") !=
                        std::string::npos;
         },
         [&](MinGameScript& s) {
             savedAt = ShownText(&s, savedAgain)->GetScreenRect();
             ts::ApplicationWin32::GetInstance()->PostQuit();
         }},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    full.reset();
    ASSERT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(toldInState == State::kEnterBoard || toldInState == State::kBoardAttempt ||
                toldInState == State::kBoardPlay)
        << toldInState;
    for (const ts::Rect& r : {toldAt, savedAt}) {
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, kSidePanelRight) << "the note lies clear of the board's cells";
        EXPECT_GT(r.height, 0);
        EXPECT_LE(r.y + r.height, 600);
    }
    // What was saved is the game as the board opened, read whole.
    const std::string save = e2etest::ReadWholeFile(saved_ / "Ann.xml");
    EXPECT_NE(save.find("<_totalScore data=\"4500\""), std::string::npos) << save.substr(0, 400);
    EXPECT_EQ(e2etest::ReadWholeFile(saved_ / "Ann.xml.bak"), save);
}

}  // namespace fulldiskboard

#endif  // KX_HAS_SAMPLE_SET
