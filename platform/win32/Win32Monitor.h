// Monitors and system metrics.  Monitors are SDL's video displays; the first
// is the primary one.
#pragma once

#include "platform/win32/Win32Types.h"

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;
constexpr int CCHDEVICENAME = 32;

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;

struct MONITORINFOEXW : MONITORINFO {
    WCHAR szDevice[CCHDEVICENAME];
};

typedef BOOL (*MONITORENUMPROC)(HMONITOR, HDC, LPRECT, LPARAM);

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
// cbSize must be sizeof (MONITORINFO) or sizeof (MONITORINFOEXW).
BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);
// Only the whole desktop is enumerated (no device context, no clip).
BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CYMENU = 15;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXSIZEFRAME = 32;
constexpr int SM_CYSIZEFRAME = 33;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;

// The fixed frame sizes of this build's windows.
constexpr int kWin32CaptionHeight = 22;
constexpr int kWin32FixedFrame = 3;
constexpr int kWin32SizeFrame = 4;
constexpr int kWin32Border = 1;
constexpr int kWin32MenuHeight = 19;

// Unknown indices give 0.
int GetSystemMetrics(int index);

// Test hook: the first monitor is a screen of this size at (0, 0), its work
// area the whole of it, as on a smaller desktop than the video driver's
// (the offscreen driver's is fixed).  0 x 0 puts the driver's back.  Main
// thread, before the windows that should see it are made.
void Win32TestSetScreenSize(int width, int height);
// The screen set by the hook for that display; false when none is set.
bool Win32TestScreenRect(int display, RECT* rect);
