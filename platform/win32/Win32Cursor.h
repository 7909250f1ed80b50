// The pointer: position, shape, visibility and capture.
//
// Screen coordinates are SDL's desktop coordinates.  With a real display the
// position is read from SDL at the time of the call; under the offscreen and
// dummy drivers it is the last position the queue saw or SetCursorPos set.
#pragma once

#include "platform/win32/Win32Types.h"

// System cursor ids for LoadCursorW.
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_HAND MAKEINTRESOURCEW(32649)

BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);

// Adds 1 (show) or takes 1 (hide) from the display count and returns it; the
// pointer shows while the count is 0 or more and a cursor is set.
int ShowCursor(BOOL show);
// Null hides the pointer over our windows.  Returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// System cursors only (instance null); null for any other name.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);

// Mouse messages go to the capture window, wherever the pointer is.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
