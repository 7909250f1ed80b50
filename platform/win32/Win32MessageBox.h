// Message boxes: SDL's simple message box, or a line on stderr when there is
// no display to show one on (the offscreen and dummy drivers always print, so
// tests never block).  Only the OK button is offered.
#pragma once

#include "platform/win32/Win32Types.h"

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONSTOP = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr int IDOK = 1;

// A box of information (MB_OK, MB_ICONINFORMATION) owned by a window whose
// program draws notices of its own (Win32SetNoticeSink) is shown that way:
// the call returns IDOK at once and the program's loop goes on.  Every other
// box waits for the person, as on the platform.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
// 8-bit texts: UTF-8, or the ANSI code page (1252) when not valid UTF-8.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Shows an information box's text (and caption) over the window in the
// program's own drawing; false when it cannot, and a system box is shown.
using Win32NoticeSink = bool (*)(void* context, HWND owner, LPCWSTR text, LPCWSTR caption);
// One sink at a time; null removes it.  Main thread.
void Win32SetNoticeSink(Win32NoticeSink sink, void* context);
