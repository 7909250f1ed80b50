// The response page in play: made hidden after the start-up, with the time-out
// of its load; shown by the scene's promotion logo, when it keeps the scene's
// presses away; its close marks the promotion found, which the player's
// saved game keeps, so that the logo stays away from its scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "adventure/app/HtmlActor.h"
#include "adventure/app/WebCore.h"
#include "adventure/flow/GameFlowNames.h"
#include "platform/imaging/ImagingPicture.h"
#include "platform/webview/WebView.h"
#include "shell/FileSystem.h"
#include "shell/InputEvent.h"
#include "tests/support/TempDir.h"
#include "tests/adventure/support/SearchSceneFixture.h"
#include "tests/scene/HostingTestSupport.h"

namespace {

using adventuretest::SearchSceneTest;

constexpr int kPageLoadTimeOutMs = 20000;

class ResponsePageTest : public SearchSceneTest {
protected:
    void SetUp() override {
        SearchSceneTest::SetUp();
        PumpWebCore();
        DefineImage("logo", 1, 60, 40);
        DefineImage("cup", 1, 80, 80);
        // The promotion runs, the scene holds its logo.
        script->marketingStart = {1, 1, 2000, 0, 0, 0};
        script->marketingEnd = {1, 1, 2200, 0, 0, 0};
        script->marketingDisabled = false;
        script->logoLocationId = kTaj;
        script->logoItem = std::make_unique<Actor>();
        script->logoItem->SetAnimByName(L"logo", 0, 0);
        script->logoItem->SetPosition(ts::Point(310, 310));
        script->timeLeft = 600000;
        script->SetSurveyUrl("https://survey.test/servlet/website/ResponseForm?form=1");
    }
    void TearDown() override {
        script.reset();
        DestroyWebCore();
        PumpWebCore();
        SearchSceneTest::TearDown();
    }

    // The start-up's last state, which makes the page.
    void MakePage() {
        script->MakeStateCurrent(State::kResponsePage);
        script->EnterState();
        script->CancelDelayedState();
    }
    // One frame `ms` later on the hand clock.
    void Frame(int ms) {
        gFakeNow += ms;
        root->Update();
    }
    void Run(int ms) {
        for (int t = 0; t < ms; t += 20) Frame(20);
    }
    // A press (and its release) of the left button, through the root as
    // the window's input comes.
    void Click(int x, int y) {
        for (int kind : {kEventButtonDown, kEventButtonUp}) {
            InputEvent e;
            e.type = kind;
            e.w2 = 1;
            e.w4 = x;
            e.w5 = y;
            root->DispatchEvent(e);
        }
    }
    bool LogoShown() const {
        return script->logoItem->GetParent() == script->sceneNode.get() && script->logoItem->Item::IsVisible();
    }
    // A cup to find at (500, 200), on the scene.
    HOGItem& Cup() {
        HOGItem& cup = SceneItem(L"cup", true);
        cup.SetAnimByName(L"cup", 0, 0);
        cup.position = ts::Point(500, 200);
        cup.SetPosition(cup.position);
        script->itemsLeft = 1;
        return cup;
    }

    InstalledMemoryDisplay display;
};

TEST_F(ResponsePageTest, TheLogoShowsThePageAndItsCloseKeepsTheLogoAwayFromItsScene) {
    CreateWebCore(nullptr);
    MakePage();
    HtmlActor* page = script->GetHtmlActor();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(script->IsPageLoaded());
    HOGItem& cup = Cup();
    EnterScene(State::kSearchScene);
    ASSERT_TRUE(LogoShown());
    ASSERT_FALSE(page->IsVisible());

    // The logo pulses; its sparkle's end brings the page on screen.
    Click(320, 320);
    ASSERT_TRUE(script->logoAnimating);
    Run(3000);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_TRUE(page->IsEnabled());
    EXPECT_TRUE(script->IsWebPageShown());
    EXPECT_FALSE(script->marketingHasBeenFound);

    const int wrongBefore = script->wrongClicks;
    // A click on the page closes it, and the press does not search the
    // scene beneath.
    Click(520, 220);
    EXPECT_FALSE(cup.found || cup.collected);
    EXPECT_EQ(script->wrongClicks, wrongBefore);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_FALSE(script->IsWebPageShown());
    EXPECT_TRUE(script->marketingHasBeenFound);
    EXPECT_TRUE(script->IsPageLoaded()) << "the form is loaded again for the next time";

    // The scene takes presses again.
    Click(520, 220);
    EXPECT_TRUE(cup.found || cup.collected);

    // The scene once more: the promotion was found, the logo stays away.
    script->MakeStateCurrent(0);
    EnterScene(State::kSearchScene);
    EXPECT_FALSE(LogoShown());
    EXPECT_FALSE(script->logoItem->IsEnabled());
}

TEST_F(ResponsePageTest, TheFoundPromotionIsSavedAndReadBackAfterARestart) {
    std::filesystem::create_directories(dataFolder() / "user/Saved Games");
    script->playerName = L"Ann";
    CreateWebCore(nullptr);
    MakePage();
    Cup();
    EnterScene(State::kSearchScene);
    ASSERT_TRUE(LogoShown());
    Click(320, 320);
    Run(3000);
    ASSERT_TRUE(script->IsWebPageShown());
    Click(400, 300);
    ASSERT_TRUE(script->marketingHasBeenFound);
    ASSERT_TRUE(script->SaveGame());
    std::ifstream in(dataFolder() / "user/Saved Games/Ann.xml", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("<_marketingHasBeenFound data=\"true\""), std::string::npos) << saved;

    // A new run's game flow reads the flag back from the save.
    {
        MinGameScript fresh;
        fresh.playerName = L"Ann";
        fresh.levels.push_back(std::make_unique<LevelEntry>());
        ASSERT_FALSE(fresh.marketingHasBeenFound);
        ASSERT_TRUE(fresh.LoadGame());
        EXPECT_TRUE(fresh.marketingHasBeenFound);
    }
    // And so, continued from the save, the scene shows no logo.
    script->marketingHasBeenFound = false;
    ASSERT_TRUE(script->LoadGame());
    EXPECT_TRUE(script->marketingHasBeenFound);
    script->MakeStateCurrent(0);
    EnterScene(State::kSearchScene);
    EXPECT_FALSE(LogoShown());
}

// The installation names its own page in CFG/vendor.cfg: a page of the game
// folder or a web address.  An address that is neither (or a path that
// leaves the folder) keeps the built-in one; a local page that is missing
// never reports itself loaded, so the scene's logo does not show.
struct AddressCase {
    const char* vendor;  // the file's text; null: no file
    const char* url;     // the address loaded; null: the built-in one
    bool loaded;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << (c.vendor ? c.vendor : "no vendor file"); }

class ResponseAddressTest : public ResponsePageTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(ResponseAddressTest, TheInstallationsPageAddressComesFromTheVendorSettings) {
    const AddressCase& c = GetParam();
    std::vector<uint8_t> pixels(4 * 4 * 4, 0x80), png;
    ASSERT_TRUE(ImagingEncodePng(pixels.data(), 4, 4, 16, png, nullptr));
    kxtest::WriteFileBytes((dataFolder() / "web/page.png").string(), std::string(png.begin(), png.end()));
    if (c.vendor) kxtest::WriteFileBytes((dataFolder() / "CFG/vendor.cfg").string(), c.vendor);
    const std::string builtIn = script->GetSurveyUrl();
    CreateWebCore(ts::ActiveFileSystem());
    MakePage();
    ASSERT_NE(script->GetHtmlActor(), nullptr);
    webview::WebView* view = script->GetHtmlActor()->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getURL(), c.url ? std::string(c.url) : builtIn);
    EXPECT_EQ(script->IsPageLoaded(), c.loaded);
    EnterScene(State::kSearchScene);
    EXPECT_EQ(LogoShown(), c.loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ResponseAddressTest,
    ::testing::Values(AddressCase{nullptr, nullptr, true},
                      AddressCase{"[response]\nurl=file:web/page.png\n", "file:web/page.png", true},
                      AddressCase{"[response]\nurl=https://other.test/form?id=2\n", "https://other.test/form?id=2", true},
                      AddressCase{"[response]\nurl=file:web/missing.png\n", "file:web/missing.png", false},
                      AddressCase{"[response]\nurl=file:../page.png\n", nullptr, true},
                      AddressCase{"[response]\nurl=file:/etc/page.png\n", nullptr, true},
                      AddressCase{"[response]\nurl=javascript:alert(1)\n", nullptr, true},
                      AddressCase{"[response]\nurl=https://a.test/x y\n", nullptr, true},
                      AddressCase{"[vendor]\nname=Tovo\n", nullptr, true}));

// The scene ends while the page is up (here its clock ran out): the teardown
// hides the page, and the screens that follow take presses again.
TEST_F(ResponsePageTest, ASceneEndedWhileThePageIsUpGivesThePressesBack) {
    CreateWebCore(nullptr);
    MakePage();
    Cup();
    EnterScene(State::kSearchScene);
    Click(320, 320);
    Run(3000);
    ASSERT_TRUE(script->IsWebPageShown());
    EnterScene(State::kSceneTimeOutTeardown);
    EXPECT_FALSE(script->GetHtmlActor()->IsVisible());
    EXPECT_FALSE(script->IsWebPageShown());
    EXPECT_FALSE(script->marketingHasBeenFound) << "the page was not closed by the player";
}

// The page's load is given up after 20 seconds without "PageLoaded" (here
// no web core could be made, so the page has no view and never loads); a
// page that loaded stays loaded past that time.
TEST_F(ResponsePageTest, ThePageLoadTimesOutOnlyWhenNoLoadIsReported) {
    struct Case {
        const char* what;
        bool core;
        bool loaded;        // after the time-out's span
        bool waitIsOver;    // the wait for the load has ended
    } const cases[] = {
        {"no load reported", false, false, true},
        {"the page loaded at once", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script.reset();
        DestroyWebCore();
        PumpWebCore();
        script = std::make_unique<MinGameScript>();
        root->AddChild(script.get());
        if (c.core) CreateWebCore(nullptr);
        MakePage();
        ASSERT_NE(script->GetHtmlActor(), nullptr);
        EXPECT_EQ(script->IsSurveyPageLoaded(), c.core);
        // A second short of the time-out the wait goes on.
        Frame(1);  // the state's own frame
        for (int t = 0; t < kPageLoadTimeOutMs - 1000; t += 500) Frame(500);
        EXPECT_EQ(script->IsSurveyPageLoaded(), c.core);
        EXPECT_EQ(script->IsPageLoaded(), c.core);
        Run(1200);
        EXPECT_EQ(script->IsSurveyPageLoaded(), c.waitIsOver);
        EXPECT_EQ(script->IsPageLoaded(), c.loaded);
    }
}

}  // namespace
