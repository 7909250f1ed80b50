// Monitors (SDL video displays) and system metrics.
#include "platform/win32/Win32Monitor.h"

#include "platform/win32/Win32State.h"

#include <cstdio>
#include <algorithm>
#include <cwchar>

using namespace win32;

namespace {

// Brings video up when needed. Failure counts as no displays, so callers' loops simply do not run.
int DisplayCount()
{
    if (!EnsureVideo()) {
        return 0;
    }
    int n = SDL_GetNumVideoDisplays();
    return n > 0 ? n : 0;
}

// Monitor handles are display index + 1, so that null means none.
HMONITOR HandleOf(int index) { return reinterpret_cast<HMONITOR>(static_cast<ULONG_PTR>(index + 1)); }

// Undoes HandleOf against the present display count: with two displays, handles 1 and 2 give 0 and
// 1, and 3 gives -1.
int IndexOf(HMONITOR m)
{
    auto v = reinterpret_cast<ULONG_PTR>(m);
    if (v == 0 || v > static_cast<ULONG_PTR>(DisplayCount())) {
        return -1;
    }
    return static_cast<int>(v - 1);
}

// Both are positive while a test screen is set and both 0 otherwise.
int gTestScreenWidth = 0;
int gTestScreenHeight = 0;

// Turns SDL's position and size into edges, the right and bottom ones exclusive: x 1920 with width
// 1280 becomes 1920 to 3200. A test screen replaces both the full and the work area.
RECT Bounds(int index, bool work)
{
    RECT test{};
    if (Win32TestScreenRect(index, &test)) {
        return test;
    }
    SDL_Rect r{};
    int rc = work ? SDL_GetDisplayUsableBounds(index, &r) : SDL_GetDisplayBounds(index, &r);
    if (rc != 0) {
        return RECT{0, 0, 0, 0};
    }
    return RECT{r.x, r.y, r.x + r.w, r.y + r.h};
}

// Shared area, 0 for rectangles that only touch. Both sides must be tested, since two negative
// ones would multiply to a positive area.
long long Overlap(const RECT& a, const RECT& b)
{
    long long w = static_cast<long long>(std::min(a.right, b.right)) - std::max(a.left, b.left);
    long long h = static_cast<long long>(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared gap, enough for comparing without a root. Gaps of 10 across and 5 down give 125; an axis
// on which the rectangles overlap adds 0.
long long Distance(const RECT& a, const RECT& b)
{
    long long dx = a.right <= b.left ? b.left - a.right : b.right <= a.left ? a.left - b.right : 0;
    long long dy = a.bottom <= b.top ? b.top - a.bottom : b.bottom <= a.top ? a.top - b.bottom : 0;
    return dx * dx + dy * dy;
}

}  // namespace

// One size that is not positive clears both.
void Win32TestSetScreenSize(int width, int height)
{
    const bool set = width > 0 && height > 0;
    gTestScreenWidth = set ? width : 0;
    gTestScreenHeight = set ? height : 0;
}

// A null rect only asks whether the hook covers that display.
bool Win32TestScreenRect(int display, RECT* rect)
{
    if (gTestScreenWidth <= 0 || gTestScreenHeight <= 0 || display != 0) {
        return false;
    }
    if (rect != nullptr) {
        *rect = RECT{0, 0, gTestScreenWidth, gTestScreenHeight};
    }
    return true;
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags)
{
    int n = DisplayCount();
    if (rect == nullptr || n == 0) {
        return nullptr;
    }
    // A rectangle without area still belongs where its corner lies.
    RECT r = *rect;
    // Right and bottom edges are exclusive, so an empty rectangle would overlap nothing; it is
    // widened to one pixel.
    if (r.right <= r.left) r.right = r.left + 1;
    if (r.bottom <= r.top) r.bottom = r.top + 1;
    int best = -1;
    long long bestArea = 0;
    for (int i = 0; i < n; ++i) {
        long long a = Overlap(r, Bounds(i, false));
        // Strictly greater, so the lower index wins a tie and a monitor without overlap is never
        // chosen.
        if (a > bestArea) {
            best = i;
            bestArea = a;
        }
    }
    if (best >= 0) {
        return HandleOf(best);
    }
    if (flags == MONITOR_DEFAULTTOPRIMARY) {
        return HandleOf(0);
    }
    if (flags == MONITOR_DEFAULTTONEAREST) {
        // -1 marks that no distance is known yet. At least one display exists here, so best is set
        // by the first pass.
        long long bestDist = -1;
        for (int i = 0; i < n; ++i) {
            long long d = Distance(r, Bounds(i, false));
            if (bestDist < 0 || d < bestDist) {
                best = i;
                bestDist = d;
            }
        }
        return HandleOf(best);
    }
    return nullptr;
}

HMONITOR MonitorFromPoint(POINT pt, DWORD flags)
{
    // A one-pixel square, so a point on a shared edge has one owner: x 1920 belongs to the screen
    // starting there, not the one ending there.
    RECT r{pt.x, pt.y, pt.x + 1, pt.y + 1};
    return MonitorFromRect(&r, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags)
{
    Window* w = Find(hwnd);
    if (w == nullptr) {
        // Without a window there is no position to measure from, so the nearest flag also gives
        // the primary monitor.
        return flags == MONITOR_DEFAULTTONULL || DisplayCount() == 0 ? nullptr : HandleOf(0);
    }
    return MonitorFromRect(&w->outer, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info)
{
    int i = IndexOf(monitor);
    if (i < 0 || info == nullptr ||
        (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
        return FALSE;
    }
    info->rcMonitor = Bounds(i, false);
    info->rcWork = Bounds(i, true);
    info->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize == sizeof(MONITORINFOEXW)) {
        // Valid only because cbSize says that the caller passed the larger structure.
        auto* ex = static_cast<MONITORINFOEXW*>(info);
        std::swprintf(ex->szDevice, CCHDEVICENAME, L"\\\\.\\DISPLAY%d", i + 1);
    }
    return TRUE;
}

BOOL EnumDisplayMonitors(HDC, LPCRECT clip, MONITORENUMPROC proc, LPARAM data)
{
    if (proc == nullptr) {
        return FALSE;
    }
    int n = DisplayCount();
    for (int i = 0; i < n; ++i) {
        RECT r = Bounds(i, false);
        if (clip != nullptr) {
            if (Overlap(r, *clip) == 0) {
                continue;
            }
            // The callback gets the part of the monitor inside the clip, not the whole monitor.
            r = RECT{std::max(r.left, clip->left), std::max(r.top, clip->top),
                     std::min(r.right, clip->right), std::min(r.bottom, clip->bottom)};
        }
        if (!proc(HandleOf(i), nullptr, &r, data)) {
            break;
        }
    }
    return TRUE;
}

int GetSystemMetrics(int index)
{
    // These answers are constants and come first, so asking for them does not start video.
    switch (index) {
    case SM_CYCAPTION: return kWin32CaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return kWin32Border;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return kWin32FixedFrame;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME: return kWin32SizeFrame;
    case SM_CYMENU: return kWin32MenuHeight;
    case SM_MOUSEPRESENT: return 1;
    case SM_SWAPBUTTON: return 0;
    default: break;
    }
    int n = DisplayCount();
    if (n == 0) {
        return 0;
    }
    RECT primary = Bounds(0, false);
    RECT all = primary;
    for (int i = 1; i < n; ++i) {
        RECT r = Bounds(i, false);
        // Grows to enclose every display. A primary at 0 to 1920 with a second at -1280 to 0 gives
        // a left edge of -1280 and a width of 3200.
        all = RECT{std::min(all.left, r.left), std::min(all.top, r.top),
                   std::max(all.right, r.right), std::max(all.bottom, r.bottom)};
    }
    switch (index) {
    case SM_CXSCREEN: return primary.right - primary.left;
    case SM_CYSCREEN: return primary.bottom - primary.top;
    case SM_XVIRTUALSCREEN: return all.left;
    case SM_YVIRTUALSCREEN: return all.top;
    case SM_CXVIRTUALSCREEN: return all.right - all.left;
    case SM_CYVIRTUALSCREEN: return all.bottom - all.top;
    case SM_CMONITORS: return n;
    default: return 0;
    }
}
