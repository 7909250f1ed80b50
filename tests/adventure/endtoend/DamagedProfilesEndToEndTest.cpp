// A player list damaged on disk before the game starts: the real loop
// reaches its main menu with the players of the last good copy, or, with no
// good copy left, the players of the saved games in the folder, and tells
// the player so in a note; the damaged file is kept aside.  The screens are
// written to "damaged-profiles-note.png" and "rebuilt-profiles-note.png" in
// the test's build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/content/MyButton.h"
#include "scene/ItemLeakDetector.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "shell/ImageData.h"
#include "shell/ImageLoader.h"
#include "shell/PixelFormat.h"
#include "shell/TextUtils.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/support/FrontBuffer.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

class DamagedProfilesEndToEndTest : public e2etest::GameFolderTest {
protected:
    // What the main menu showed: the note's text, the players listed, the
    // screen with the note up, whether the note's OK closed it.
    struct NoteRun {
        std::wstring note;
        std::vector<std::wstring> names;
        std::vector<uint32_t> picture;
        bool closed = false;
    };

    // Runs the real loop to the main menu's note, writes its screen to
    // `shot` in the test's build folder and closes the note with its OK.
    NoteRun RunToTheNote(const char* shot) {
        NoteRun run;
        auto* game = new e2etest::GuardedGame(3000);
        e2etest::GameClock::time_point shownAt{};
        game->afterFrame = [&]() {
            MinGameScript* s = game->GetScript();
            if (run.closed || !s || game->IsLoading() || !e2etest::InState(*s, State::kMainMenu) || !s->toolTipBack)
                return;
            if (!run.picture.empty()) {
                // The note's OK takes it away.
                if (s->toolTipBack->IsVisible()) return;
                run.closed = true;
                ts::ApplicationWin32::GetInstance()->PostQuit();
                return;
            }
            if (!s->toolTipBack->IsVisible()) return;
            // Once the note has popped in.
            const auto now = e2etest::GameClock::now();
            if (shownAt == e2etest::GameClock::time_point{}) shownAt = now;
            if (now - shownAt < std::chrono::milliseconds(800)) return;
            if (s->toolTipPart3) run.note = s->toolTipPart3->GetText();
            for (const auto& profile : s->profiles) run.names.push_back(profile->name);
            kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), run.picture);
            if (s->toolTipPart5) e2etest::ClickAt(e2etest::Centre(*s->toolTipPart5));
        };
        ts::ApplicationWin32::GetInstance()->Run(game, "");
        if (run.picture.size() == 800u * 600u) {
            std::vector<uint32_t> opaque = run.picture;
            for (uint32_t& pixel : opaque) pixel |= 0xff000000u;
            ImageData image(800, 600, 4, 800 * 4, ts::kFormatBGRA, reinterpret_cast<uint8_t*>(opaque.data()));
            std::vector<uint8_t> png;
            EXPECT_TRUE(ts::EncodePngBytes(image, png));
            kxtest::WriteFileBytes(std::string(KX_TEST_BINARY_DIR "/") + shot, std::string(png.begin(), png.end()));
        }
        return run;
    }

    std::vector<std::string> ListsAside() const {
        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(saved_))
            if (entry.path().filename().string().rfind("Profiles.xml.damaged-", 0) == 0)
                aside.push_back(e2etest::ReadWholeFile(entry.path()));
        return aside;
    }
};

TEST_F(DamagedProfilesEndToEndTest, TheMainMenuTellsThatTheListCameBack) {
    const std::string good =
        "<KXN2><_playerProfiles data=\"2\" /><_playerProfiles0__name data=\"Ann\" />"
        "<_playerProfiles1__name data=\"Bo\" /></KXN2>";
    const std::string cut = good.substr(0, 50);
    kxtest::WriteFileBytes((saved_ / "Profiles.xml.bak").string(), good);
    kxtest::WriteFileBytes((saved_ / "Profiles.xml").string(), cut);

    const NoteRun run = RunToTheNote("damaged-profiles-note.png");
    ASSERT_EQ(run.picture.size(), 800u * 600u) << "the main menu showed no note";
    EXPECT_TRUE(run.closed) << "the note's OK did not close it";
    EXPECT_NE(run.note.find(L"list of players was damaged"), std::wstring::npos) << ts::ToNarrow(run.note);
    EXPECT_EQ(run.names, (std::vector<std::wstring>{L"Ann", L"Bo"}));
    EXPECT_EQ(ListsAside(), std::vector<std::string>{cut});
    EXPECT_NE(e2etest::ReadWholeFile(saved_ / "Profiles.xml").find("data=\"Bo\""), std::string::npos);
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u);
}

// Random bytes in the list and no backup: the players with saved games are
// listed again, the note says so, and the list is written with its backup.
TEST_F(DamagedProfilesEndToEndTest, APlayersListWithNoGoodCopyIsMadeAgainFromTheSaves) {
    // Its length from the literal itself: it holds a zero byte.
    static const char kGarbage[] = "\x89\x13\xfe<KX\x00N2 random \xff\x01 bytes";
    const std::string garbage(kGarbage, sizeof kGarbage - 1);
    kxtest::WriteFileBytes((saved_ / "Profiles.xml").string(), garbage);
    for (const char* player : {"Cy", "Ann"})
        kxtest::WriteFileBytes((saved_ / (std::string(player) + ".xml")).string(),
                               "<KXN2><_currentLevel data=\"1\" /></KXN2>");

    const NoteRun run = RunToTheNote("rebuilt-profiles-note.png");
    ASSERT_EQ(run.picture.size(), 800u * 600u) << "the main menu showed no note";
    EXPECT_TRUE(run.closed) << "the note's OK did not close it";
    EXPECT_NE(run.note.find(L"made again from the players' saved games"), std::wstring::npos)
        << ts::ToNarrow(run.note);
    EXPECT_EQ(run.names, (std::vector<std::wstring>{L"Ann", L"Cy"}));
    EXPECT_EQ(ListsAside(), std::vector<std::string>{garbage});
    const std::string list = e2etest::ReadWholeFile(saved_ / "Profiles.xml");
    EXPECT_NE(list.find("data=\"Cy\""), std::string::npos) << list;
    EXPECT_EQ(e2etest::ReadWholeFile(saved_ / "Profiles.xml.bak"), list);
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
