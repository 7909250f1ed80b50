#include "adventure/content/WebListener.h"

#include <memory>

#include "adventure/app/HtmlActor.h"
#include "adventure/flow/MinGameScript.h"

WebListener::WebListener(HtmlActor* item, MinGameScript* owner) {
    owner_.Set(owner);
    item_.Set(item);
}

HtmlActor* WebListener::GetItem() const { return static_cast<HtmlActor*>(item_.Get()); }

MinGameScript* WebListener::GetOwner() const { return static_cast<MinGameScript*>(owner_.Get()); }

void WebListener::onCallback(webview::WebView*, const std::string& name, const std::vector<std::wstring>&) {
    MinGameScript* owner = GetOwner();
    if (!owner) return;
    if (name == "PageLoaded") {
        owner->SetPageLoaded(true);
        return;
    }
    if (name != "HtmlClose") return;

    // The page is off screen and the promotion counts as found: the scenes'
    // logo stays away from now on, in this run and after a restart.
    owner->SetWebPageShown(false);
    owner->marketingHasBeenFound = true;
    // The item is used below after the field is cleared: keep it here.
    HtmlActor* item = GetItem();
    item_.Set(nullptr);
    if (!item) return;
    item->SetVisible(false);
    item->SetEnabled(false);
    webview::WebView* view = item->GetView();
    if (view) {
        view->setCallback("HtmlClose");
        view->setCallback("PageLoaded");
    }
    // The game flow owns the new listener and keeps this one until its next
    // update, after this call has returned.
    auto next = std::make_unique<WebListener>(item, owner);
    WebListener* current = next.get();
    owner->SetWebListener(std::move(next));
    if (view) {
        view->setListener(current);
        view->loadURL(owner->GetSurveyUrl(), std::wstring(), std::string());
    }
    owner->AddChild(item);
}
