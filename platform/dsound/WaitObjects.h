// Events, waitable timers and waits, as the audio engine's output thread
// uses them: a periodic auto-reset timer, a cancel event, and a wait for
// either with a time-out.  Handles are small objects of this library; all
// of them share one lock and one condition variable, which is plenty for the
// handful of handles a process makes.  Timers need no thread: a timer is
// signalled when the steady clock reaches its due time.
#pragma once

#include "platform/dsound/DSoundTypes.h"

namespace dsound {

class WaitObject;
using HANDLE = WaitObject*;

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Unnamed events only (name must be null, else null is returned); the
// security attributes are ignored.
HANDLE CreateEvent(void* attributes, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);

// Unnamed timers only.  A new timer is inactive and not signalled.
HANDLE CreateWaitableTimer(void* attributes, BOOL manualReset, const char* name);
// Due time in 100 ns units: negative is relative to now, positive is an
// absolute time (since 1601-01-01 UTC); a time already past signals at once.
// A period above 0 (ms) repeats the signal.  Completion routines are not
// supported (FALSE); `resume` is ignored.  Setting makes it not signalled.
BOOL SetWaitableTimer(HANDLE timer, const LARGE_INTEGER* dueTime, LONG period,
                      void* completionRoutine, void* completionArg, BOOL resume);
// Stops the timer; a signal it already gave stays until a wait takes it.
BOOL CancelWaitableTimer(HANDLE timer);

// Waits up to `milliseconds` (or INFINITE) for the first signalled handle
// (lowest index first) and returns WAIT_OBJECT_0 + its index, taking the
// signal of an auto-reset object; WAIT_TIMEOUT when none came.  Waiting for
// all handles at once is not supported: WAIT_FAILED, as for a bad handle.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Frees the object.  FALSE for a null, unknown or already closed handle.
// A handle must not be closed while another thread waits on it.
BOOL CloseHandle(HANDLE handle);

} // namespace dsound
