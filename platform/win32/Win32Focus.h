// Keyboard focus and the foreground (active) window.
//
// The foreground window is ours while SDL reports keyboard focus on it.
#pragma once

#include "platform/win32/Win32Types.h"

// Key messages go to the focus window.  Returns the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND GetForegroundWindow();
// Raises the window and asks for focus; the activation messages follow when
// SDL reports the focus.
BOOL SetForegroundWindow(HWND hwnd);
