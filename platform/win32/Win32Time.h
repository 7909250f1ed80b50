// Time and thread calls: tick count, sleep, thread id.
#pragma once

#include "platform/win32/Win32Types.h"

// Milliseconds of the monotonic clock, wrapping at 2^32.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);
// The kernel's id of the calling thread.
DWORD GetCurrentThreadId();
