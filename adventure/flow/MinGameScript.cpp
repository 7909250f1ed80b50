#include "adventure/flow/MinGameScript.h"

#include "adventure/app/HtmlActor.h"
#include "adventure/content/WebListener.h"
#include "platform/webview/WebView.h"
#include "shell/ShellSettings.h"

MinGameScript::MinGameScript() : surveyUrl_(ts::ShellSettings::Get().SurveyUrl()) {}

MinGameScript::~MinGameScript() {
    TearDown();
    // The view must not call a listener that is gone.
    if (HtmlActor* actor = GetHtmlActor()) {
        if (webview::WebView* view = actor->GetView()) {
            webview::WebViewListener* current = view->getListener();
            if (current == webListener_.get() || current == replacedWebListener_.get()) view->setListener(nullptr);
        }
    }
}

void MinGameScript::EnterState() {}

void MinGameScript::Update() {
    ReleaseReplacedWebListener();
    StateMachine::Update();
}

void MinGameScript::SetWebListener(std::unique_ptr<WebListener> listener) {
    replacedWebListener_ = std::move(webListener_);
    webListener_ = std::move(listener);
}

void MinGameScript::ReleaseReplacedWebListener() { replacedWebListener_.reset(); }

HtmlActor* MinGameScript::GetHtmlActor() const { return static_cast<HtmlActor*>(htmlActor_.Get()); }

void MinGameScript::SetHtmlActor(HtmlActor* actor) { htmlActor_.Set(actor); }
