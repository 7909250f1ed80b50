// The listener of the exit survey's web view.  "HtmlClose" (the player
// closed the page) marks the promotion found in the player's game, hides the
// web-view item, hands the view a new listener owned by the game flow and
// loads the survey form again for the next time;
// "PageLoaded" sets the game flow's page-loaded flags.
//
// Depends on the web-view library, the web-view item and the game-flow
// object.  Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/webview/WebView.h"
#include "scene/ItemLink.h"

class HtmlActor;
class MinGameScript;

class WebListener : public webview::WebViewListener {
public:
    WebListener(HtmlActor* item, MinGameScript* owner);

    void onCallback(webview::WebView* caller, const std::string& name,
                    const std::vector<std::wstring>& args) override;

    HtmlActor* GetItem() const;
    MinGameScript* GetOwner() const;

private:
    ItemLink owner_;
    ItemLink item_;
};
