// The web-view stand-in on its own: which callbacks reach the listener and
// when, and what rendering writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/webview/WebView.h"

namespace {

class NameListener : public webview::WebViewListener {
public:
    void onCallback(webview::WebView*, const std::string& name, const std::vector<std::wstring>&) override {
        names.push_back(name);
    }
    std::vector<std::string> names;
};

struct ViewDeleter {
    void operator()(webview::WebView* view) const { view->destroy(); }
};
using ViewPtr = std::unique_ptr<webview::WebView, ViewDeleter>;

TEST(WebViewStandIn, OnlyRegisteredCallbacksReachTheListener) {
    webview::WebCore core(0, true, 0);
    ViewPtr view(core.createWebView(64, 32, true, true, 90));
    ASSERT_TRUE(view);
    NameListener listener;
    view->setListener(&listener);
    view->loadURL("https://a.test/form", L"", "");
    view->injectKeyboardEvent(nullptr, 256, 0x1B, 0);
    EXPECT_TRUE(listener.names.empty()) << "nothing registered yet";

    view->setCallback("PageLoaded");
    view->setCallback("HtmlClose");
    view->setCallback("HtmlClose");
    view->loadURL("https://a.test/form", L"", "");
    view->injectKeyboardEvent(nullptr, 257, 0x1B, 0);  // a key release
    view->injectKeyboardEvent(nullptr, 256, 0x0D, 0);  // Enter
    view->injectKeyboardEvent(nullptr, 256, 0x1B, 0);  // Esc
    view->injectMouseUp(webview::LEFT_MOUSE_BTN);       // a release without a press
    view->injectMouseDown(webview::RIGHT_MOUSE_BTN);
    view->injectMouseUp(webview::RIGHT_MOUSE_BTN);
    view->injectMouseDown(webview::LEFT_MOUSE_BTN);
    view->injectMouseUp(webview::LEFT_MOUSE_BTN);       // a click
    EXPECT_EQ(listener.names, (std::vector<std::string>{"PageLoaded", "HtmlClose", "HtmlClose"}));
    EXPECT_EQ(view->getURL(), "https://a.test/form");
}

TEST(WebViewStandIn, RenderingStaysInsideTheViewAndTheRectangle) {
    webview::WebCore core(0, true, 0);
    ViewPtr view(core.createWebView(8, 4, true, true, 90));
    ASSERT_TRUE(view);
    // Rows of 40 bytes, 3 bytes a pixel: 24 written, the rest untouched.
    std::vector<uint8_t> pixels(40 * 4, 0xEE);
    view->render(pixels.data(), 40, 3, nullptr);
    for (int y = 0; y < 4; ++y) {
        EXPECT_NE(pixels[size_t(y) * 40], 0xEE);
        EXPECT_EQ(pixels[size_t(y) * 40 + 24], 0xEE) << "beyond the row";
    }
    std::vector<uint8_t> four(8 * 4 * 4, 0xEE);
    const webview::WebRect rect{6, 2, 10, 10};  // reaches past the view
    view->render(four.data(), 32, 4, &rect);
    EXPECT_EQ(four[0], 0xEE) << "outside the rectangle";
    EXPECT_EQ(four[(3 * 8 + 7) * 4 + 3], 255) << "inside";
    // A row span too small for the view, or an odd depth, writes nothing.
    std::vector<uint8_t> small(8 * 4 * 4, 0xEE);
    view->render(small.data(), 16, 4, nullptr);
    view->render(small.data(), 64, 2, nullptr);
    view->render(nullptr, 64, 4, nullptr);
    EXPECT_EQ(small, std::vector<uint8_t>(8 * 4 * 4, 0xEE));
}

TEST(WebViewStandIn, UnusableSizesMakeNoView) {
    webview::WebCore core(0, true, 0);
    EXPECT_EQ(core.createWebView(0, 10, true, true, 90), nullptr);
    EXPECT_EQ(core.createWebView(10, webview::kMaxViewSide + 1, true, true, 90), nullptr);
    ViewPtr view(core.createWebView(10, 10, true, true, 90));
    view->resize(-1, 5);
    EXPECT_EQ(view->getWidth(), 10);
    view->resize(20, 5);
    EXPECT_EQ(view->getWidth(), 20);
    EXPECT_EQ(view->getHeight(), 5);
}

}  // namespace
