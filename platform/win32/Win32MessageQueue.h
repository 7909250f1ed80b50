// The message queue of the main thread and the window procedures.
//
// SDL2 events become window messages as PeekMessageW takes them, one SDL
// event at a time so that their order is kept.  Messages the platform sends
// rather than posts (activation, WM_SETCURSOR, the close command, power
// notices) call the window procedure from inside PeekMessageW; the others
// are returned in MSG.  Retrieval order: posted messages, input, WM_QUIT
// (once the rest is empty), then WM_TIMER and hover notices.
//
// Every call here belongs to the main thread, except PostMessageW and
// PostThreadMessageW, which any thread may call.
#pragma once

#include "platform/win32/Win32Messages.h"

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocks until a message is available; timers and hover tracking bound the wait.
BOOL WaitMessage();
// Posts WM_CHAR or WM_SYSCHAR for key downs that make control characters
// (Enter, Tab, Backspace, Esc, Ctrl+letter); printable text arrives from
// SDL's text input as WM_CHAR already.  Nonzero for every key message.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
void PostQuitMessage(int exitCode);
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The default handling: WM_CLOSE destroys the window; WM_SYSCOMMAND
// SC_CLOSE sends WM_CLOSE; Alt+F4 (WM_SYSKEYDOWN) sends SC_CLOSE;
// WM_SETCURSOR in the client area sets the class cursor when it has one;
// activation gives the window the keyboard focus.  Everything else: 0.
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
