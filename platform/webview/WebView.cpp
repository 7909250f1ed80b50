/*
 * Shows one page per view, either a local picture or a plain framed panel, and tells the listener
 * what happened to it. A WebCore makes each view and hands it a copy of its base directory, so a
 * directory set later reaches only later views. loadURL drops the old picture, turns a "file:"
 * address into a path, decodes it and keeps the part that fits. Then render copies those pixels,
 * or the panel where there are none. Callbacks pass through RaiseCallback, so their names must be
 * registered with setCallback before the event, or it goes unheard.
 */
#include "platform/webview/WebView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/imaging/ImagingPicture.h"

namespace webview {

namespace {

// The plain panel: a light face inside a two-pixel dark frame.
constexpr uint8_t kFace[3] = {0xD2, 0xE6, 0xF0};   // B, G, R
constexpr uint8_t kFrame[3] = {0x40, 0x30, 0x28};
constexpr int kFrameWidth = 2;

// Both sides must be 1 to 4096. createWebView answers null for anything else, and resize keeps the
// old size.
bool UsableSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxViewSide && height <= kMaxViewSide;
}

constexpr const char* kFileScheme = "file:";

}  // namespace

std::string LocalPagePath(const std::string& baseDirectory, const std::string& url) {
    if (url.rfind(kFileScheme, 0) != 0) return std::string();
    std::string relative = url.substr(std::char_traits<char>::length(kFileScheme));
    // Done before the checks below, so that "..\x" is split into parts and its ".." is seen even
    // where a backslash is an ordinary file name character.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (relative.empty() || relative[0] == '/') return std::string();
    const std::filesystem::path path(relative);
    // Whole parts are compared: "a/../b" is refused, while a name such as "a..b" passes. With base
    // "game", "file:ui\a.png" gives "game/ui/a.png".
    for (const auto& part : path)
        if (part == "..") return std::string();
    if (baseDirectory.empty()) return relative;
    return (std::filesystem::path(baseDirectory) / path).string();
}

WebCore::WebCore(int, bool, int) {}

WebView* WebCore::createWebView(int width, int height, bool transparent, bool, int) {
    if (!UsableSize(width, height)) return nullptr;
    return new WebView(width, height, transparent, baseDirectory_);
}

WebView::WebView(int width, int height, bool transparent, std::string baseDirectory)
    : width_(width), height_(height), transparent_(transparent), baseDirectory_(std::move(baseDirectory)) {}

// The destructor is private, so a view made by createWebView ends here and cannot be deleted by
// its holder.
void WebView::destroy() { delete this; }

void WebView::resize(int width, int height) {
    if (!UsableSize(width, height)) return;
    if (width != width_ || height != height_) dirty_ = true;
    width_ = width;
    height_ = height;
}

void WebView::render(uint8_t* destination, int rowSpan, int depth, const WebRect* rect) {
    if (!destination || (depth != 3 && depth != 4) || rowSpan < width_ * depth) return;
    int x0 = 0, y0 = 0, x1 = width_, y1 = height_;
    if (rect) {
        // The rectangle is cut to the view: x -5 with width 20 draws columns 0 to 14. One wholly
        // outside leaves the loops nothing to do.
        x0 = std::max(0, rect->x);
        y0 = std::max(0, rect->y);
        x1 = std::min(width_, rect->x + rect->width);
        y1 = std::min(height_, rect->y + rect->height);
    }
    for (int y = y0; y < y1; ++y) {
        uint8_t* p = destination + size_t(y) * size_t(rowSpan) + size_t(x0) * size_t(depth);
        for (int x = x0; x < x1; ++x, p += depth) {
            // With no picture loaded both page sizes are 0, so each pixel falls through to the
            // panel.
            if (x < pageWidth_ && y < pageHeight_) {
                const uint8_t* c = &page_[(size_t(y) * size_t(pageWidth_) + size_t(x)) * 4];
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
                if (depth == 4) p[3] = c[3];
                continue;
            }
            const bool frame = x < kFrameWidth || y < kFrameWidth || x >= width_ - kFrameWidth ||
                               y >= height_ - kFrameWidth;
            const uint8_t* c = frame ? kFrame : kFace;
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            if (depth == 4) p[3] = 255;
        }
    }
    // Tested on the cut rectangle, so one larger than the view also counts as a whole render; a
    // partial one leaves the view dirty.
    if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) dirty_ = false;
}

void WebView::injectMouseMove(int, int) {}

void WebView::injectMouseDown(MouseButton button) {
    if (button == LEFT_MOUSE_BTN) leftDown_ = true;
}

void WebView::injectMouseUp(MouseButton button) {
    // A release counts as a click only after a press seen by this view. The flag is cleared first,
    // so no member is touched once the listener has run.
    if (button != LEFT_MOUSE_BTN || !leftDown_) return;
    leftDown_ = false;
    RaiseCallback("HtmlClose");
}

void WebView::injectKeyboardEvent(void*, unsigned message, uintptr_t wParam, intptr_t) {
    if (message == kMessageKeyDown && wParam == kKeyEscape) RaiseCallback("HtmlClose");
}

void WebView::loadURL(const std::string& url, const std::wstring&, const std::string&) {
    url_ = url;
    dirty_ = true;
    // Cleared before loading, so a page that fails leaves the plain panel and not the previous
    // picture.
    page_.clear();
    pageWidth_ = pageHeight_ = 0;
    if (url.rfind(kFileScheme, 0) == 0) {
        // A local page reports itself loaded only once it can be shown.
        const std::string path = LocalPagePath(baseDirectory_, url);
        if (path.empty() || !LoadLocalPage(path)) return;
    }
    RaiseCallback("PageLoaded");
}

bool WebView::LoadLocalPage(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is checked before the buffer is allocated, which bounds the memory a page file can
    // claim.
    if (ec || size == 0 || size > kMaxPageFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return false;
    ImagingPicture picture;
    if (!ImagingDecode(bytes.data(), bytes.size(), picture, nullptr) || picture.width <= 0 || picture.height <= 0)
        return false;
    // Only the part inside the view is kept.
    pageWidth_ = std::min(picture.width, width_);
    // A 1024x768 picture in an 800x600 view keeps 800x600. Source rows are Pitch() bytes apart,
    // while kept rows are packed at pageWidth_ * 4, the step render relies on.
    pageHeight_ = std::min(picture.height, height_);
    page_.resize(size_t(pageWidth_) * size_t(pageHeight_) * 4);
    for (int y = 0; y < pageHeight_; ++y)
        std::copy_n(&picture.pixels[size_t(y) * size_t(picture.Pitch())], size_t(pageWidth_) * 4,
                    &page_[size_t(y) * size_t(pageWidth_) * 4]);
    return true;
}

void WebView::setCallback(const std::string& name) {
    if (std::find(callbacks_.begin(), callbacks_.end(), name) == callbacks_.end()) callbacks_.push_back(name);
}

void WebView::RaiseCallback(const std::string& name) {
    if (std::find(callbacks_.begin(), callbacks_.end(), name) == callbacks_.end()) return;
    // The listener may replace itself (and re-register callbacks) during the
    // call: nothing of the old listener or the list is used afterwards.
    if (WebViewListener* listener = listener_) listener->onCallback(this, name, std::vector<std::wstring>());
}

}  // namespace webview
