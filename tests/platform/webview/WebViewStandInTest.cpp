// The web-view stand-in on its own: which callbacks reach the listener and
// when, and what rendering writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/ImagingPicture.h"
#include "platform/webview/WebView.h"
#include "tests/support/TempDir.h"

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

// A PNG of `width` x `height` pixels of one B, G, R, A colour.
std::string PngOf(int width, int height, const uint8_t bgra[4]) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), bgra, bgra + 4);
    std::vector<uint8_t> png;
    EXPECT_TRUE(ImagingEncodePng(pixels.data(), width, height, width * 4, png, nullptr));
    return std::string(png.begin(), png.end());
}

TEST(WebViewStandIn, LocalPagePathsStayInsideTheBaseFolder) {
    const struct {
        const char* url;
        const char* path;  // "" when refused
    } cases[] = {
        {"file:web/page.png", "/game/web/page.png"},
        {"file:web\\page.png", "/game/web/page.png"},
        {"file:./page.png", "/game/./page.png"},
        {"file:../secret.png", ""},
        {"file:web/../../secret.png", ""},
        {"file:web\\..\\..\\secret.png", ""},
        {"file:/etc/passwd", ""},
        {"file:", ""},
        {"https://a.test/page.png", ""},
        {"web/page.png", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(webview::LocalPagePath("/game", c.url), c.path) << c.url;
}

// A local page is shown once it decodes, and only then reports itself
// loaded; one that is missing, damaged, too big or outside the game folder
// reports nothing and leaves the plain panel.
TEST(WebViewStandIn, ALocalPagePictureIsShownAndReportedLoaded) {
    kxtest::TempDir game;
    const uint8_t red[4] = {0x10, 0x20, 0xC0, 0xFF};
    kxtest::WriteFileBytes(game.path() + "/web/page.png", PngOf(6, 3, red));
    kxtest::WriteFileBytes(game.path() + "/web/broken.png", "\x89PNG not really");
    kxtest::WriteFileBytes(game.path() + "/outside.png", PngOf(2, 2, red));
    // A good picture padded past the size limit: refused before decoding.
    const std::string small = PngOf(6, 3, red);
    kxtest::WriteFileBytes(game.path() + "/web/huge.png",
                           small + std::string(webview::kMaxPageFileBytes + 1 - small.size(), '\0'));
    webview::WebCore core(0, true, 0);
    core.setBaseDirectory(game.path() + "/web");
    const struct {
        const char* url;
        bool loaded;
    } cases[] = {
        {"file:page.png", true},     {"file:missing.png", false}, {"file:broken.png", false},
        {"file:huge.png", false},    {"file:../outside.png", false}, {"https://a.test/form", true},
    };
    for (const auto& c : cases) {
        ViewPtr view(core.createWebView(8, 4, true, true, 90));
        ASSERT_TRUE(view);
        NameListener listener;
        view->setListener(&listener);
        view->setCallback("PageLoaded");
        view->loadURL(c.url, L"", "");
        EXPECT_EQ(listener.names == std::vector<std::string>{"PageLoaded"}, c.loaded) << c.url;
        EXPECT_EQ(view->hasPagePicture(), c.loaded && std::string(c.url).rfind("file:", 0) == 0) << c.url;
        std::vector<uint8_t> pixels(8 * 4 * 4, 0);
        view->render(pixels.data(), 32, 4, nullptr);
        const uint8_t* inside = &pixels[(1 * 8 + 3) * 4];   // within the 6 x 3 picture
        const uint8_t* beyond = &pixels[(1 * 8 + 6) * 4];   // right of it: the panel
        const bool shown = view->hasPagePicture();
        EXPECT_EQ(inside[2] == 0xC0 && inside[1] == 0x20 && inside[0] == 0x10, shown) << c.url;
        EXPECT_NE(beyond[2], 0xC0) << c.url;
    }
}

// A new address replaces the page that was shown.
TEST(WebViewStandIn, ANewAddressDropsTheShownPage) {
    kxtest::TempDir game;
    const uint8_t red[4] = {0x10, 0x20, 0xC0, 0xFF};
    kxtest::WriteFileBytes(game.path() + "/page.png", PngOf(8, 4, red));
    webview::WebCore core(0, true, 0);
    core.setBaseDirectory(game.path());
    ViewPtr view(core.createWebView(8, 4, true, true, 90));
    view->loadURL("file:page.png", L"", "");
    ASSERT_TRUE(view->hasPagePicture());
    view->loadURL("file:gone.png", L"", "");
    EXPECT_FALSE(view->hasPagePicture());
    std::vector<uint8_t> pixels(8 * 4 * 4, 0);
    view->render(pixels.data(), 32, 4, nullptr);
    EXPECT_NE(pixels[(1 * 8 + 3) * 4 + 2], 0xC0);
}

}  // namespace
