// A player list cut short on disk before the game starts: the real loop
// reaches its main menu with the players of the last good copy and tells
// the player so in a note; the damaged file is kept aside.  The screen is
// written to "damaged-profiles-note.png" in the test's build folder.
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

class DamagedProfilesEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(DamagedProfilesEndToEndTest, TheMainMenuTellsThatTheListCameBack) {
    const std::string good =
        "<KXN2><_playerProfiles data=\"2\" /><_playerProfiles0__name data=\"Ann\" />"
        "<_playerProfiles1__name data=\"Bo\" /></KXN2>";
    const std::string cut = good.substr(0, 50);
    kxtest::WriteFileBytes((saved_ / "Profiles.xml.bak").string(), good);
    kxtest::WriteFileBytes((saved_ / "Profiles.xml").string(), cut);

    auto* game = new e2etest::GuardedGame(3000, std::chrono::seconds(60));
    std::wstring note;
    std::vector<std::wstring> names;
    std::vector<uint32_t> picture;
    std::chrono::steady_clock::time_point shownAt{};
    bool closed = false;
    game->afterFrame = [&]() {
        MinGameScript* s = game->GetScript();
        if (closed || !s || game->IsLoading() || !e2etest::InState(*s, State::kMainMenu) || !s->toolTipBack) return;
        if (!picture.empty()) {
            // The note's OK takes it away.
            if (s->toolTipBack->IsVisible()) return;
            closed = true;
            ts::ApplicationWin32::GetInstance()->PostQuit();
            return;
        }
        if (!s->toolTipBack->IsVisible()) return;
        // Once the note has popped in.
        const auto now = std::chrono::steady_clock::now();
        if (shownAt == std::chrono::steady_clock::time_point{}) shownAt = now;
        if (now - shownAt < std::chrono::milliseconds(800)) return;
        if (s->toolTipPart3) note = s->toolTipPart3->GetText();
        for (const auto& profile : s->profiles) names.push_back(profile->name);
        kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
        if (s->toolTipPart5) e2etest::ClickAt(e2etest::Centre(*s->toolTipPart5));
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    ASSERT_EQ(picture.size(), 800u * 600u) << "the main menu showed no note";
    for (uint32_t& pixel : picture) pixel |= 0xff000000u;
    ImageData image(800, 600, 4, 800 * 4, ts::kFormatBGRA, reinterpret_cast<uint8_t*>(picture.data()));
    std::vector<uint8_t> png;
    ASSERT_TRUE(ts::EncodePngBytes(image, png));
    kxtest::WriteFileBytes(KX_TEST_BINARY_DIR "/damaged-profiles-note.png", std::string(png.begin(), png.end()));

    EXPECT_TRUE(closed) << "the note's OK did not close it";
    EXPECT_NE(note.find(L"list of players was damaged"), std::wstring::npos) << ts::ToNarrow(note);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Ann", L"Bo"}));
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(saved_))
        if (entry.path().filename().string().rfind("Profiles.xml.damaged-", 0) == 0)
            aside.push_back(e2etest::ReadWholeFile(entry.path()));
    EXPECT_EQ(aside, std::vector<std::string>{cut});
    EXPECT_NE(e2etest::ReadWholeFile(saved_ / "Profiles.xml").find("data=\"Bo\""), std::string::npos);
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
