// The virtual cursor: while the mouse is confined (or hidden in full screen
// on a machine with several monitors) the system cursor is held at the
// window's centre and its movements steer a cursor of our own.
#include "shell/ApplicationWin32.h"

#include <algorithm>

#include "shell/DisplayDXPlatform.h"

namespace ts {

Point ApplicationWin32::GetWindowCenter() const
{
    RECT r{0, 0, 0, 0};
    GetWindowRect(GetWindowHandle(), &r);
    return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void ApplicationWin32::SetVirtualCursor(const Point& point)
{
    virtualX_ = std::clamp(point.x, 0, std::max(0, display_.GetModeWidth()));
    virtualY_ = std::clamp(point.y, 0, std::max(0, display_.GetModeHeight()));
}

bool ApplicationWin32::IsVirtualCursorActive() const
{
    return mouseConfined_ || (!cursorVisible_ && display_.IsFullScreen() && GetSystemMetrics(SM_CMONITORS) > 1);
}

void ApplicationWin32::SetMouseConfined(bool confined)
{
    if (confined == mouseConfined_ || display_.IsFullScreen())
        return;
    mouseConfined_ = confined;
    const HWND window = GetWindowHandle();
    if (confined) {
        POINT p{0, 0};
        ::GetCursorPos(&p);
        ScreenToClient(window, &p);
        SetVirtualCursor(Point(p.x, p.y));
        SetForegroundWindow(window);
        RecenterCursor();
    } else {
        POINT p{virtualX_, virtualY_};
        ClientToScreen(window, &p);
        SetCursorPos(p.x, p.y);
    }
}

void ApplicationWin32::RecenterCursor()
{
    if (!active_ || cursorVisible_)
        return;
    if (!mouseConfined_ && !(display_.IsFullScreen() && GetSystemMetrics(SM_CMONITORS) > 1))
        return;
    const Point centre = GetWindowCenter();
    POINT p{0, 0};
    ::GetCursorPos(&p);
    if (p.x != centre.x || p.y != centre.y)
        SetCursorPos(centre.x, centre.y);
}

}  // namespace ts
