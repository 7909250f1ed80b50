// ShellExecuteW for the "open" verb on web addresses.
//
// Only "open" of an http: or https: address without parameters is done: the
// address goes, as one argument, to xdg-open started through posix_spawnp
// (no shell, platform/urlopen), and the child is reaped on a helper thread.  Anything else is
// refused, so no outside text can name a program or a file to run.
#pragma once

#include <string>

#include "platform/win32/Win32Types.h"

// Results of 32 or less are errors.
constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
constexpr INT_PTR SE_ERR_NOASSOC = 31;

HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, int showCommand);

// True for an http: or https: address (scheme case-insensitive) with a
// host after "//" and no control characters or blanks (platform/urlopen).
bool Win32IsWebAddress(const wchar_t* text);

// A web address that ShellExecuteW started to open but whose opener ended in
// failure (no browser took it), oldest first, once each; false when none.
bool Win32TakeFailedOpen(std::wstring* address);
