// The web-view library's interface as the game uses it (the library's own
// names): the process's web core, which makes views; a view, which renders a
// page into pixels, takes injected mouse and keyboard input and calls the
// page's registered callbacks on its listener.
//
// Our view fetches nothing from the network.  A "file:" address names a
// page of the game folder (a path relative to the core's base directory,
// never leaving it): a PNG or JPEG picture, which the view shows at its top
// left over the plain panel and which reports "PageLoaded" once decoded; a
// page that is missing, unreadable or outside the folder is not loaded and
// reports nothing.  Any other address reports "PageLoaded" at once and
// shows the plain panel.  Esc (a WM_KEYDOWN of VK_ESCAPE through
// injectKeyboardEvent) or a click (a left press and release) raises
// "HtmlClose".  A callback reaches the listener only when its name was
// registered with setCallback, as a page's script callbacks do.
//
// Depends on the image decoders (platform/imaging).  Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace webview {

class WebView;

// The notifications of a view; every one is empty unless overridden.
class WebViewListener {
public:
    WebViewListener() = default;
    WebViewListener(const WebViewListener&) = delete;
    WebViewListener& operator=(const WebViewListener&) = delete;
    virtual ~WebViewListener() = default;

    virtual void onBeginNavigation(WebView* caller, const std::string& url, const std::wstring& frameName) {}
    virtual void onBeginLoading(WebView* caller, const std::string& url, const std::wstring& frameName,
                                int statusCode, const std::wstring& mimeType) {}
    virtual void onFinishLoading(WebView* caller) {}
    // A script callback of the page: its name and its arguments.
    virtual void onCallback(WebView* caller, const std::string& name, const std::vector<std::wstring>& args) {}
    virtual void onReceiveTitle(WebView* caller, const std::wstring& title, const std::wstring& frameName) {}
};

struct WebRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum MouseButton : int { LEFT_MOUSE_BTN = 0, MIDDLE_MOUSE_BTN = 1, RIGHT_MOUSE_BTN = 2 };

// Window messages of keyboard input, as the game queues them.
constexpr unsigned kMessageKeyDown = 256;  // WM_KEYDOWN
constexpr uintptr_t kKeyEscape = 0x1B;      // VK_ESCAPE

// Largest view side: bigger requests are refused.
constexpr int kMaxViewSide = 4096;
// Largest local page file read: a bigger one is not a page of the game.
constexpr std::uintmax_t kMaxPageFileBytes = 16u << 20;

// The file of a "file:" address under `baseDirectory`; empty when the
// address is not a "file:" one, is empty, is absolute or climbs out of the
// folder with "..".
std::string LocalPagePath(const std::string& baseDirectory, const std::string& url);

class WebView {
public:
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // Draws the page into `destination` (rows `rowSpan` bytes apart, `depth`
    // 3 or 4 bytes a pixel, B, G, R[, A]), the part `rect` (all when null).
    // A render of the whole page leaves the view clean.
    void render(uint8_t* destination, int rowSpan, int depth, const WebRect* rect);
    // Whether the page changed since it was last rendered whole (a new view,
    // a page loaded, a new size).
    bool isDirty() const { return dirty_; }
    void injectMouseMove(int x, int y);
    void injectMouseDown(MouseButton button);
    void injectMouseUp(MouseButton button);
    void focus() { focused_ = true; }
    void unfocus() { focused_ = false; }
    void injectKeyboardEvent(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);
    void resize(int width, int height);
    // Destroys the view; the pointer is invalid afterwards.
    void destroy();
    void loadURL(const std::string& url, const std::wstring& frameName, const std::string& username);
    void setListener(WebViewListener* listener) { listener_ = listener; }
    WebViewListener* getListener() const { return listener_; }
    void setCallback(const std::string& name);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isFocused() const { return focused_; }
    const std::string& getURL() const { return url_; }
    // The local page's picture is shown (a "file:" address that loaded).
    bool hasPagePicture() const { return pageWidth_ > 0; }

private:
    friend class WebCore;
    WebView(int width, int height, bool transparent, std::string baseDirectory);
    ~WebView() = default;

    // Reads and decodes the local page; false when it cannot be shown.
    bool LoadLocalPage(const std::string& path);

    // Calls the listener's callback of that name when the page registered it.
    void RaiseCallback(const std::string& name);

    int width_;
    int height_;
    bool transparent_;
    bool focused_ = false;
    bool leftDown_ = false;
    bool dirty_ = true;
    WebViewListener* listener_ = nullptr;
    std::vector<std::string> callbacks_;
    std::string url_;
    std::string baseDirectory_;
    // The local page's picture: B, G, R, A rows of pageWidth_ pixels.
    std::vector<uint8_t> page_;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
};

class WebCore {
public:
    // Log level (0 none), plug-ins on, pixel format (0 B, G, R, A).
    WebCore(int logLevel, bool enablePlugins, int pixelFormat);
    WebCore(const WebCore&) = delete;
    WebCore& operator=(const WebCore&) = delete;
    ~WebCore() = default;

    void setBaseDirectory(const std::string& directory) { baseDirectory_ = directory; }
    const std::string& getBaseDirectory() const { return baseDirectory_; }
    // Once a frame; counts the calls.
    void update() { ++updates_; }
    int getUpdateCount() const { return updates_; }
    // A new view, destroyed by its destroy(); null for an unusable size.
    WebView* createWebView(int width, int height, bool transparent, bool asyncRendering, int maxAsyncRenderPerSec);

private:
    std::string baseDirectory_;
    int updates_ = 0;
};

}  // namespace webview
