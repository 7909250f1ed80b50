// The item that shows a web view inside the scene: it injects the queued
// keyboard messages (while it is shown and enabled) and the pointer input
// inside it into the view, and
// renders the page into its surface at an update where the item is visible
// and enabled and the page changed since it was last drawn.
//
// Depends on the web core (WebCore.h) and the web-view library.  Main
// thread only.
#pragma once

#include "scene/Actor.h"

namespace webview {
class WebView;
}
namespace ts {
class Display;
}

class HtmlActor : public Actor {
public:
    HtmlActor();
    HtmlActor(const HtmlActor&) = delete;
    HtmlActor& operator=(const HtmlActor&) = delete;
    // Destroys the view, then the actor.
    ~HtmlActor() override;

    // Queued key messages to the view and the page into the surface while
    // it is shown (visible and enabled; the page only when it changed), then
    // the item's update.
    void Update() override;
    // Pointer input inside the actor goes to the view (and is marked
    // handled); a press outside takes the keyboard focus away.  The handlers
    // then answer.
    bool HandleEvent(InputEvent& event) override;

    // Makes the view and a surface of that size and format; nothing when a
    // view exists or there is no core.
    virtual void CreateView(ts::Display* display, int width, int height, int format);
    virtual void Resize(int width, int height);
    virtual webview::WebView* GetView() const { return view_; }

    bool IsFocused() const { return focused_; }

private:
    webview::WebView* view_ = nullptr;
    bool focused_ = false;
};
