#include "adventure/flow/MinGameScript.h"

#include "adventure/app/HtmlActor.h"
#include "adventure/content/MyButton.h"
#include "adventure/content/MyFlashPlayer.h"
#include "adventure/content/WebListener.h"
#include "platform/webview/WebView.h"
#include "scene/FrameworkGameItem.h"
#include "shell/ShellSettings.h"
#include "shell/Thread.h"

const wchar_t* const MinGameScript::kAwardNames[kAwardCount] = {
    L"YoureSpecial", L"CoinPurse", L"WindowShopper", L"MasterOfIntuition", L"MasterOfTheJewelBoard",
    L"MasterOfTime", L"MasterOfTheDragonfly", L"MasterOfJewelSense", L"MasterPurchaser", L"LooseChange",
    L"HourlyWages", L"BigMoney", L"ClearSkies", L"ExpertDiver", L"OnTrack", L"TheJourneyBegins",
    L"EagleEye", L"OnTarget", L"WrappingThingsUp", L"Earn250000", L"Earn700000", L"Earn100000000"};

// What needs no game object: the name, the pointer and the scene node.  The
// defaults (volumes 0.5, tips and full screen on, no sequence skipped, not
// paused, the map scroll curve) are the fields' own.
MinGameScript::MinGameScript(MinGame* gameObject)
    : game(gameObject), sceneNode(std::make_unique<MinGameNode>()),
      surveyUrl_(ts::ShellSettings::Get().SurveyUrl()) {
    SetName(L"MinGameScript");
    cursor.SetPriority(600);
    cursor.SetAnimByName(L"pointer", -1, -1);
    AddChild(&cursor);
    sceneNode->SetPriority(500);
    AddChild(sceneNode.get());
    ClearAwards();
    if (game) StartRunningGame();
}

MinGameScript::~MinGameScript() {
    TearDown();
    // The view must not call a listener that is gone.
    if (HtmlActor* actor = GetHtmlActor()) {
        if (webview::WebView* view = actor->GetView()) {
            webview::WebViewListener* current = view->getListener();
            if (current == webListener_.get() || current == replacedWebListener_.get()) view->setListener(nullptr);
        }
        // The web view leaves its screen and goes with the main root's queue.
        if (Item* parent = actor->GetParent()) parent->RemoveChild(actor);
        actor->RemoveSelf();
        SetHtmlActor(nullptr);
    }
}

void MinGameScript::SetWebListener(std::unique_ptr<WebListener> listener) {
    replacedWebListener_ = std::move(webListener_);
    webListener_ = std::move(listener);
}

void MinGameScript::ReleaseReplacedWebListener() { replacedWebListener_.reset(); }

HtmlActor* MinGameScript::GetHtmlActor() const { return static_cast<HtmlActor*>(htmlActor_.Get()); }

void MinGameScript::SetHtmlActor(HtmlActor* actor) { htmlActor_.Set(actor); }
