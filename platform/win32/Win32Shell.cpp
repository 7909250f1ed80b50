// ShellExecuteW "open" of web addresses through xdg-open.
#include "platform/win32/Win32Shell.h"

#include "platform/urlopen/UrlOpener.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace {

// Hands web addresses to urlopen and refuses other requests with an error code. ShellExecuteW
// checks the verb, then the parameters and the address, and only then starts the opener.
bool StartsWithNoCase(const wchar_t* s, const wchar_t* prefix)
{
    // Only s is lowered, so prefix must already be lower case. A shorter s fails at its
    // terminator, before anything past it is read.
    for (; *prefix; ++s, ++prefix) {
        if (*s == 0 || std::towlower(static_cast<wint_t>(*s)) != static_cast<wint_t>(*prefix)) {
            return false;
        }
    }
    return true;
}

bool EqualsNoCase(const wchar_t* a, const wchar_t* b)
{
    // The prefix match shows that a is at least as long as b, so the index is at most a's
    // terminator.
    return StartsWithNoCase(a, b) && a[std::wcslen(b)] == 0;
}

HINSTANCE Result(INT_PTR v) { return reinterpret_cast<HINSTANCE>(v); }

}  // namespace

bool Win32IsWebAddress(const wchar_t* text) { return urlopen::IsWebAddress(text); }

bool Win32TakeFailedOpen(std::wstring* address) { return urlopen::TakeFailedOpen(address); }

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR, int)
{
    if (verb == nullptr || !EqualsNoCase(verb, L"open")) {
        std::fprintf(stderr, "win32: ShellExecuteW: only the \"open\" verb is supported\n");
        return Result(SE_ERR_NOASSOC);
    }
    if ((parameters != nullptr && *parameters) || !Win32IsWebAddress(file)) {
        std::fprintf(stderr, "win32: ShellExecuteW: only http and https addresses are opened\n");
        return Result(SE_ERR_ACCESSDENIED);
    }
    if (urlopen::Open(file) != urlopen::Result::kOpened) {
        return Result(SE_ERR_FNF);  // the caller tells the person
    }
    return Result(42);
}
