#include "adventure/app/HtmlActor.h"

#include "adventure/app/WebCore.h"
#include "platform/webview/WebView.h"
#include "shell/Display.h"
#include "shell/HugeSurface.h"
#include "shell/InputEvent.h"

HtmlActor::HtmlActor() = default;

HtmlActor::~HtmlActor() {
    if (view_) view_->destroy();
    view_ = nullptr;
}

void HtmlActor::CreateView(ts::Display* display, int width, int height, int format) {
    if (view_ || !gWebCore) return;
    view_ = gWebCore->createWebView(width, height, true, true, 90);
    if (!view_ || !display) return;
    RefPtr<ts::Surface> surface;
    if (ts::FitsInTexture(display, width, height))
        surface = display->CreateManagedSurface(width, height, format);
    else
        surface = RefPtr<ts::Surface>(new ts::HugeSurface(width, height, 4, format, display));
    SetSurface(surface);
}

void HtmlActor::Resize(int width, int height) {
    if (view_) view_->resize(width, height);
}

void HtmlActor::Update() {
    if (view_) {
        // Only a page on screen takes the keys: one that waits hidden or
        // disabled must not answer the Esc of the pause or the exit
        // question.  By index: a callback raised by a key may queue no
        // more, but the list is read afresh each step all the same.
        const std::vector<KeyMessage>& messages = GetKeyMessages();
        for (size_t i = 0; i < messages.size() && view_ && IsVisible() && IsEnabled(); ++i) {
            const KeyMessage m = messages[i];
            view_->injectKeyboardEvent(m.window, m.message, m.wParam, m.lParam);
        }
        // Only a page that is shown and has changed is drawn again: a hidden
        // or disabled view keeps its surface as it was.
        RefPtr<ts::Surface> surface = GetSurface();
        if (view_ && surface && IsVisible() && IsEnabled() && view_->isDirty()) {
            int pitch = 0;
            uint8_t* bits = nullptr;
            if (surface->Lock(ts::kLockWrite, nullptr, &pitch, &bits)) {
                if (bits) view_->render(bits, pitch, 4, nullptr);
                surface->Unlock();
            }
        }
    }
    Item::Update();
}

bool HtmlActor::HandleEvent(InputEvent& event) {
    const int kind = event.GetType();
    if (view_ && (kind == kEventMouseMotion || kind == kEventButtonDown || kind == kEventButtonUp)) {
        const ts::Point local = ConvertPoint(this, event.GetPoint(16), 0, 2);
        if (GetLocalRect().Contains(local)) {
            if (kind == kEventMouseMotion) {
                view_->injectMouseMove(local.x, local.y);
            } else if (kind == kEventButtonDown) {
                if (!focused_) view_->focus();
                focused_ = true;
                view_->injectMouseDown(webview::LEFT_MOUSE_BTN);
            } else {
                view_->injectMouseUp(webview::LEFT_MOUSE_BTN);
            }
            event.handled = true;
        } else if (kind == kEventButtonDown && focused_) {
            view_->unfocus();
            focused_ = false;
        }
    }
    return Item::HandleEvent(event);
}
