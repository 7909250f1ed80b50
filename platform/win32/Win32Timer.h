// Window timers: WM_TIMER is made when the queue holds nothing else and a
// timer is due, so several missed periods give one message.
#pragma once

#include "platform/win32/Win32Types.h"

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// With a window, the id names the timer and a second call with the same
// window and id restarts it.  Without a window a new id is returned.
// Periods below 10 ms become 10 ms.  Returns 0 for a window that does not exist.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
