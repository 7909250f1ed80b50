// Hover and leave tracking for one window.
#include "platform/win32/Win32MouseTrack.h"

#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32State.h"
#include "platform/win32/Win32Time.h"

#include <cstdlib>

namespace win32 {

// Remembers where the pointer is and turns a resting pointer into one posted WM_MOUSEHOVER.
// TrackMouseEvent arms the single MouseTrack record for a window, NotePointer restarts the rest
// when the pointer strays from the anchor, and CheckMouseTrack posts the notice once the hover
// time has passed. All three share St().track, so arming it for another window drops the earlier
// window's request.
void NotePointer(Window& w, int clientX, int clientY)
{
    State& s = St();
    w.lastClient = POINT{clientX, clientY};
    POINT o = ClientOrigin(w);
    s.cursor = POINT{o.x + clientX, o.y + clientY};
    RECT f = FrameOf(w.style, w.exStyle, false);
    int cw = w.outer.right - w.outer.left - f.left - f.right;
    int ch = w.outer.bottom - w.outer.top - f.top - f.bottom;
    // This only sets the flag; a position outside the client area leaves it as it was.
    if (clientX >= 0 && clientY >= 0 && clientX < cw && clientY < ch) {
        w.mouseInside = true;
    }
    MouseTrack& t = s.track;
    // With a rectangle size of 4, an offset of 2 on either axis keeps the rest going and 3
    // restarts it from the new point.
    if (t.hwnd == w.handle && (t.flags & TME_HOVER)) {
        // Moving out of the hover rectangle starts the rest again.
        if (std::abs(clientX - t.anchor.x) > kWin32HoverRectSize / 2 ||
            std::abs(clientY - t.anchor.y) > kWin32HoverRectSize / 2) {
            t.anchor = w.lastClient;
            t.anchorTime = ClockMs();
        }
    }
}

// For a rest begun at 1000 with a hover time of 400, a call at 1399 returns 1400 and a call at
// 1400 posts the message.
Uint64 CheckMouseTrack(Uint64 now)
{
    MouseTrack& t = St().track;
    if (!(t.flags & TME_HOVER)) {
        return 0;
    }
    Window* w = Find(t.hwnd);
    if (w == nullptr || !w->mouseInside) {
        return 0;  // a motion into the window wakes the queue anyway
    }
    Uint64 due = t.anchorTime + t.hoverMs;
    if (now < due) {
        return due;
    }
    // Only the hover bit goes, so a leave request armed alongside it stays in force.
    t.flags &= ~TME_HOVER;
    Post(t.hwnd, WM_MOUSEHOVER, MouseKeyFlags(), MAKELPARAM(static_cast<WORD>(w->lastClient.x),
                                                            static_cast<WORD>(w->lastClient.y)));
    return 0;
}

}  // namespace win32

using namespace win32;

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme)
{
    if (tme == nullptr || tme->cbSize != sizeof(TRACKMOUSEEVENT)) {
        return FALSE;
    }
    MouseTrack& t = St().track;
    if (tme->dwFlags & TME_QUERY) {
        tme->dwFlags = t.hwnd != nullptr ? t.flags : 0;
        tme->hwndTrack = t.flags != 0 ? t.hwnd : nullptr;
        tme->dwHoverTime = t.hoverMs;
        return TRUE;
    }
    Window* w = Find(tme->hwndTrack);
    if (w == nullptr) {
        return FALSE;
    }
    const DWORD kinds = tme->dwFlags & (TME_HOVER | TME_LEAVE);
    // Clears just the kinds named, and succeeds even when another window holds the tracking.
    if (tme->dwFlags & TME_CANCEL) {
        if (t.hwnd == w->handle) {
            t.flags &= ~kinds;
        }
        return TRUE;
    }
    if (t.hwnd != w->handle) {
        t = MouseTrack{};
        t.hwnd = w->handle;
    }
    if (kinds & TME_HOVER) {
        t.flags |= TME_HOVER;
        t.hoverMs = tme->dwHoverTime == HOVER_DEFAULT ? kWin32DefaultHoverMs : tme->dwHoverTime;
        t.anchor = w->lastClient;
        t.anchorTime = ClockMs();
    }
    if (kinds & TME_LEAVE) {
        if (w->mouseInside) {
            t.flags |= TME_LEAVE;
        } else {
            Post(w->handle, WM_MOUSELEAVE, 0, 0);
        }
    }
    return TRUE;
}
