// Mouse hover and leave notices (TrackMouseEvent).
//
// One window is tracked at a time, as on the platform.  WM_MOUSEHOVER is
// posted once the pointer has rested inside the client area, within the
// hover rectangle, for the hover time; WM_MOUSELEAVE when it leaves the
// client area, or at once when it is outside when leave tracking is asked for.
// Each notice ends its tracking (a leave ends both); re-arm to get another.
#pragma once

#include "platform/win32/Win32Types.h"

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// The platform defaults used for HOVER_DEFAULT and the hover rectangle.
constexpr DWORD kWin32DefaultHoverMs = 400;
constexpr int kWin32HoverRectSize = 4;

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme);
