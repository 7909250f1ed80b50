// The maker's promotion by input, on the sample game folder: a new game's
// first map shows the promotion's pop-up with its text, and its OK puts it
// away; the first scene hides the maker's logo; a click on it starts its
// sparkle and pulse, and the response page, a page of the game folder,
// comes on screen; Escape closes it (and only it), the logo is gone and the
// player's save keeps the promotion found.  The next start goes on from
// that save, and the scene shows no logo and the map no pop-up.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "adventure/app/HtmlActor.h"
#include "adventure/app/MinGame.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameItems.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/imaging/ImagingPicture.h"
#include "platform/webview/WebView.h"
#include "scene/Actor.h"
#include "scene/ResAnim.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"
#include "tests/support/FrontBuffer.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::FindButton;
using e2etest::InState;
using playthrough::Runner;

class PromotionRunGame : public e2etest::GuardedGame {
public:
    PromotionRunGame() : GuardedGame(12000) { putAwayPromotion = false; }
};

// The scene's logo where a person sees it: on the scene, shown, enabled.
bool LogoOnScene(MinGameScript& s) {
    Actor* logo = s.logoItem.get();
    return logo && logo->GetParent() == s.sceneNode.get() && logo->Item::IsVisible() && logo->IsEnabled();
}

// A point of the logo that is drawn (its pixels are not see-through).
bool LogoPoint(MinGameScript& s, ts::Point& at) {
    Actor* logo = s.logoItem.get();
    if (!LogoOnScene(s)) return false;
    const ts::Rect r = logo->GetScreenRect();
    for (int y = r.y + r.height / 4; y < r.y + r.height; y += 2)
        for (int x = r.x + r.width / 4; x < r.x + r.width; x += 2)
            if (logo->IsOpaqueAt(ts::Point(x, y))) return at = ts::Point(x, y), true;
    return false;
}

// The sparkle that the logo's click starts: an "item_sparkle" on the scene
// whose play-once ends by showing the page.
Actor* LogoSparkle(MinGameScript& s) {
    if (!s.sceneNode) return nullptr;
    for (Item* child : s.sceneNode->GetChildren()) {
        auto* actor = dynamic_cast<Actor*>(child);
        if (!actor || !actor->GetAnim() || actor->GetAnim()->GetId() != L"item_sparkle") continue;
        for (Modifier* m : actor->GetModifiers())
            if (dynamic_cast<myMarketingCycler*>(m)) return actor;
    }
    return nullptr;
}

// The share of a grid of the screen's pixels that show the page's own
// picture (each channel within a few steps).
double PageShare(const std::vector<uint32_t>& screen, const ImagingPicture& page) {
    int same = 0, all = 0;
    for (int y = 8; y < 600 && y < page.height; y += 16)
        for (int x = 8; x < 800 && x < page.width; x += 16) {
            const uint8_t* p = &page.pixels[size_t(y) * size_t(page.Pitch()) + size_t(x) * 4];
            const kxtest::Rgb got = kxtest::PixelAt(screen, x, y);
            ++all;
            if (std::abs(got.b - p[0]) <= 6 && std::abs(got.g - p[1]) <= 6 && std::abs(got.r - p[2]) <= 6) ++same;
        }
    return all ? double(same) / all : 0.0;
}

// A start on the same user folder as the run before it: a lock folder of
// its own, as the next process has.
void PromotionFreshLockFolder(const AppTestHome& home, const char* name) {
    const fs::path run = fs::path(home.path()) / name;
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
}

void PromotionWindowClose() {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = e2etest::GameWindowId();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    e2etest::PushEvent(close);
}

class PromotionEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(PromotionEndToEndTest, TheLogoOpensThePageWhoseCloseIsSavedAndKeepsTheLogoAway) {
    ImagingPicture page;
    {
        const std::string bytes = e2etest::ReadWholeFile("web/response.png");
        ASSERT_TRUE(ImagingDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), page, nullptr))
            << "the sample's response page";
    }

    auto* game = new PromotionRunGame();
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "promotion", nullptr);
    // The pop-up, as the first map's intro leaves it: its four parts shown
    // at full strength, its text the promotion's.
    struct PopUp {
        bool seen = false;
        bool partsShown = false;
        std::wstring text, message;
    } popUp;
    run.onScreen = [&](MinGameScript& s, const char* step, bool) {
        if (std::string(step) != "the promotion's pop-up" || popUp.seen) return false;
        popUp.seen = true;
        popUp.partsShown = true;
        for (Item* item : {static_cast<Item*>(s.promoPopupLogo.get()), static_cast<Item*>(s.promoPopupBack.get()),
                           static_cast<Item*>(s.promoPopupText.get()), static_cast<Item*>(s.promoPopupButton.get())}) {
            auto* part = dynamic_cast<Actor*>(item);
            popUp.partsShown = popUp.partsShown && part && part->Item::IsVisible() && part->IsEnabled() &&
                               part->GetAlpha() == 255;
        }
        if (auto* text = dynamic_cast<TextBlock*>(s.promoPopupText.get())) popUp.text = text->GetText();
        popUp.message = s.marketingText;
        return false;
    };
    playthrough::NewPlayerToFirstMap(run, "Pia");
    playthrough::TravelTo(run, "the gardens on the map", L"tajMahalGardens");

    ts::Point logoAt;
    ts::Rect logoRect;
    run.Add({"the scene's logo", 3000,
             [&](MinGameScript& s) { return e2etest::ScenePlays(s) && LogoPoint(s, logoAt); },
             [&](MinGameScript& s) {
                 logoRect = s.logoItem->GetScreenRect();
                 // A tip that opened meanwhile goes first, with its OK.
                 if (Item* ok = FindButton(&s, ClickId::kToolTipDone)) ClickAt(Centre(*ok));
                 ClickAt(logoAt);
             },
             [](MinGameScript& s) { return s.logoAnimating; }});
    ts::Point sparkleAt(-1, -1);
    bool scenePausedForLogo = false;
    run.Add({"the logo's sparkle", 60, [](MinGameScript& s) { return LogoSparkle(s) != nullptr; },
             [&](MinGameScript& s) {
                 sparkleAt = LogoSparkle(s)->GetPosition();
                 scenePausedForLogo = s.logoAnimating;
             }});
    double shareBefore = 1.0, shareShown = 0.0;
    std::string pageUrl;
    bool pagePicture = false, logoGoneWhileShown = false;
    run.Add({"the response page", 600,
             [](MinGameScript& s) {
                 HtmlActor* html = s.GetHtmlActor();
                 return html && html->IsVisible() && html->IsEnabled() && s.IsWebPageShown() && !s.logoAnimating;
             },
             [&](MinGameScript& s) {
                 std::vector<uint32_t> screen;
                 kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), screen);
                 shareShown = PageShare(screen, page);
                 webview::WebView* view = s.GetHtmlActor()->GetView();
                 pageUrl = view ? view->getURL() : "";
                 pagePicture = view && view->hasPagePicture();
                 logoGoneWhileShown = !s.logoItem->Item::IsVisible();
                 // Escape, as the page says: it closes the page alone.
                 e2etest::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
             }});
    bool foundAtClose = false;
    int stateAtClose = -1;
    bool closed = false;
    const fs::path save = saved_ / "Pia.xml";
    run.Add({"the page closed", 120,
             [](MinGameScript& s) { return !s.IsWebPageShown() && !s.GetHtmlActor()->IsVisible(); },
             [&](MinGameScript& s) {
                 std::vector<uint32_t> screen;
                 kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), screen);
                 shareBefore = PageShare(screen, page);
                 foundAtClose = s.marketingHasBeenFound;
                 stateAtClose = s.GetState();
                 EXPECT_FALSE(LogoOnScene(s)) << "the logo stays away once the page has been closed";
                 // The window closed in the scene: the game in progress is saved.
                 PromotionWindowClose();
                 closed = true;
             }});
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (script && !game->IsLoading() && !closed) run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    ASSERT_TRUE(run.Done()) << run.Where();

    EXPECT_TRUE(popUp.seen);
    EXPECT_TRUE(popUp.partsShown);
    EXPECT_FALSE(popUp.message.empty());
    EXPECT_EQ(popUp.text, popUp.message);
    EXPECT_EQ(sparkleAt, ts::Point(logoRect.x + logoRect.width / 2 - 90, logoRect.y + logoRect.height / 2 - 108));
    EXPECT_TRUE(scenePausedForLogo);
    EXPECT_TRUE(logoGoneWhileShown) << "the logo's pulse ends by hiding it";
    EXPECT_EQ(pageUrl, "file:web/response.png");
    EXPECT_TRUE(pagePicture);
    EXPECT_GT(shareShown, 0.9) << "the page's picture is what the screen shows";
    EXPECT_LT(shareBefore, 0.5) << "the scene is back once the page is closed";
    EXPECT_TRUE(foundAtClose);
    EXPECT_EQ(stateAtClose, State::kSearchScene) << "the Escape that closed the page paused nothing";
    const std::string saved = e2etest::ReadWholeFile(save);
    EXPECT_NE(saved.find("<_marketingHasBeenFound data=\"true\""), std::string::npos) << save;

    // The next start goes on from the save: the map shows no pop-up, and
    // the scene no logo.
    PromotionFreshLockFolder(home_, "run-promotion-2");
    auto* again = new PromotionRunGame();
    Runner second(fs::path(KX_TEST_BINARY_DIR) / "promotion", nullptr);
    second.Add({"the main menu at the next start", 3000,
                [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
                [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }});
    bool popUpAgain = true, foundAfterLoad = false;
    second.Add({"the map at the next start", 6000,
                [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && !s.IsChangePending(); },
                [&](MinGameScript& s) {
                    popUpAgain = s.promoPopupOpen || FindButton(&s, ClickId::kPromotionOk) != nullptr;
                    foundAfterLoad = s.marketingHasBeenFound;
                    if (Item* ok = FindButton(&s, ClickId::kToolTipDone)) ClickAt(Centre(*ok));
                }});
    playthrough::TravelTo(second, "the gardens again", L"tajMahalGardens");
    bool logoAgain = true;
    second.Add({"the scene at the next start", 3000, [](MinGameScript& s) { return e2etest::ScenePlays(s); },
                [&](MinGameScript& s) {
                    logoAgain = LogoOnScene(s) || (s.logoItem && s.logoItem->Item::IsVisible());
                    ts::ApplicationWin32::GetInstance()->PostQuit();
                }});
    again->afterFrame = [&]() {
        MinGameScript* script = again->GetScript();
        if (script && !again->IsLoading() && !second.Done()) second.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(again, "");
    ASSERT_TRUE(second.Done()) << second.Where();
    EXPECT_TRUE(foundAfterLoad);
    EXPECT_FALSE(popUpAgain);
    EXPECT_FALSE(logoAgain);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
