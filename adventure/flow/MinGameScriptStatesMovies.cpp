// Entering the movies, the credits and the response page.
#include <string>

#include "adventure/app/HtmlActor.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/content/MyFlashPlayer.h"
#include "adventure/content/WebListener.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/webview/WebView.h"
#include "scene/Fader.h"
#include "shell/ConfigSection.h"
#include "shell/DebugStream.h"
#include "shell/Display.h"
#include "shell/TextUtils.h"

namespace {

// Both movies fill the picture; the data paths are relative to the game
// folder (the leading "\" is the data root).
constexpr int kMovieWidth = 800;
constexpr int kMovieHeight = 600;
constexpr int kMovieMode = 3;
constexpr int kMoviePriority = 10000;
const wchar_t* const kOpeningMoviePath = L"\\images\\intro\\intro.swf";
const wchar_t* const kClosingMoviePath = L"\\images\\outro\\outro.swf";
constexpr int kCoverFadeMs = 600;
constexpr int kCreditsPriority = 56000;
constexpr int kResponsePagePriority = 550;
// A response page that has not reported "PageLoaded" by then is given up.
constexpr int kPageLoadTimeOutMs = 20000;

const wchar_t* const kShowAllMainControlsScript = L"xml/scripts/guiScript.xml:showAllMainControlsNowScript";
const wchar_t* const kBootCreditsScript = L"xml/scripts/creditsScript.xml:bootcreditsScript";

// The installation's own response page: "url" of the section "response" of
// "CFG/vendor.cfg", an http or https address or a "file:" page of the game
// folder.
const wchar_t* const kVendorFile = L"CFG/vendor.cfg";
const wchar_t* const kResponseSection = L"response";
constexpr size_t kMaxResponseAddress = 1024;

// An address the web view may load: http: or https: without blanks or
// control characters, or a "file:" page that stays inside the game folder.
bool UsableResponseAddress(const std::string& url) {
    if (url.empty() || url.size() > kMaxResponseAddress) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) return true;
    return !webview::LocalPagePath(std::string(), url).empty();
}

void CoverFadeOut(Actor* cover) {
    if (cover) cover->AddModifier(new Fader(kCoverFadeMs, L"", 0, 1, 1), static_cast<TimeShift*>(nullptr));
}

}  // namespace

std::unique_ptr<MyFlashPlayer> MinGameScript::MakeMovie(int movieNumber) {
    // The movie's end fades the black cover in.
    if (!GetGuiItem()) SetGuiItem(blackOverlay.get());
    auto movie = std::make_unique<MyFlashPlayer>(this, movieNumber);
    movie->SetDimension(ts::Point(kMovieWidth, kMovieHeight));
    movie->SetSurfaceFormat(kMovieMode);
    movie->OpenMovie(movieNumber == 1 ? kOpeningMoviePath : kClosingMoviePath);
    movie->SetVisible(true);
    movie->SetEnabled(true);
    movie->SetName(movieNumber == 1 ? L"FlashPlayer" : L"FlashPlayerOutro");
    movie->SetPosition(ts::Point(0, 0));
    movie->SetPriority(kMoviePriority);
    movie->SetLoop(0);
    movie->SetPlayerBackColor(ts::Color(255, 255, 255, 255));
    movie->PlayMovie();
    movie->SetPlayerFlag(0);
    if (sceneNode) sceneNode->AddChild(movie.get());
    return movie;
}

void MinGameScript::ReadResponsePageAddress() {
    ts::ConfigSection vendor(kVendorFile);
    if (!vendor.Load(kResponseSection)) return;
    const std::string url = ts::ToNarrow(vendor.GetString(L"url", L""));
    if (UsableResponseAddress(url))
        SetSurveyUrl(url);
    else
        ts::DebugStream() << "The response page's address in CFG/vendor.cfg is not usable; the built-in one stays.";
}

void MinGameScript::MakeResponsePage() {
    // Made once per run: later returns to the main menu keep the page.
    if (GetHtmlActor()) return;
    ReadResponsePageAddress();
    // The load's time-out starts before the load, which may report at once.
    SetPageLoaded(false);
    pageLoadTimeLeft = kPageLoadTimeOutMs;
    pageLoadLastTime = DelayClock();
    auto* page = new HtmlActor();
    // The application's display.
    page->CreateView(ts::gDisplay, kMovieWidth, kMovieHeight, kMovieMode);
    page->SetPriority(kResponsePagePriority);
    page->SetVisible(false);
    page->SetEnabled(false);
    if (webview::WebView* view = page->GetView()) {
        view->setCallback("HtmlClose");
        view->setCallback("PageLoaded");
        auto listener = std::make_unique<WebListener>(page, this);
        view->setListener(listener.get());
        SetWebListener(std::move(listener));
        view->loadURL(GetSurveyUrl(), std::wstring(), std::string());
    }
    AddChild(page);
    SetHtmlActor(page);
}

void MinGameScript::EnterMovieState(int state) {
    switch (state) {
    case State::kClosingMovie:
        HideGuiButtons();
        if (tabItemsButton) tabItemsButton->SetVisible(false);
        if (tabAdventureButton) tabAdventureButton->SetVisible(false);
        if (tabShardsButton) tabShardsButton->SetVisible(false);
        // The inventory's own parts (the jewel board's shards) go with its
        // tabs, not on to the main menu.
        HideInventoryTabs();
        UpdateJewelCounter();
        ReportAwards();
        SendGameSound("Stop Music");
        SendGameSound("Stop Environments");
        SendGameSound("Stop Sfx");
        if (closingMovie) {
            if (closingMovie->GetParent()) closingMovie->GetParent()->RemoveChild(closingMovie.get());
            closingMovie.reset();
        }
        closingMovie = MakeMovie(2);
        ShowFinalScore();
        CoverFadeOut(blackOverlay.get());
        SendGameSound("Outro_1");
        SendGameSound("Search_Screen4");
        break;
    case State::kCredits:
        ShowScreen(scriptItem3, kCreditsPriority, kBootCreditsScript);
        break;
    case State::kLeaveCredits:
        SetState(State::kCreditsClosed, 0);
        break;
    case State::kResponsePage:
        MakeResponsePage();
        SetState(State::kMainMenu, 0);
        break;
    case State::kOpeningMovie:
        if (openingMovie) {
            if (openingMovie->GetParent()) openingMovie->GetParent()->RemoveChild(openingMovie.get());
            openingMovie.reset();
        }
        openingMovie = MakeMovie(1);
        if (sceneNode) sceneNode->RunScript(kShowAllMainControlsScript, L"");
        if (blackOverlay) {
            blackOverlay->SetVisible(true);
            blackOverlay->SetAlpha(255);
            CoverFadeOut(blackOverlay.get());
        }
        SendGameSound("Intro_1");
        SendGameSound("Search_Screen4");
        break;
    case State::kAfterOpeningMovie:
        if (openingMovie) {
            openingMovie->CloseMovie();
            if (Item* parent = openingMovie->GetParent()) parent->RemoveChild(openingMovie.get());
        }
        SendGameSound("Stop Environments");
        SendGameSound("Stop Sfx");
        openingMovie.reset();
        SetState(State::kJournal, 0);
        break;
    default:
        break;
    }
}
