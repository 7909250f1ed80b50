// ShellExecuteW "open" of web addresses through xdg-open.
#include "platform/win32/Win32Shell.h"

#include "platform/win32/Win32State.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

bool StartsWithNoCase(const wchar_t* s, const wchar_t* prefix)
{
    for (; *prefix; ++s, ++prefix) {
        if (*s == 0 || std::towlower(static_cast<wint_t>(*s)) != static_cast<wint_t>(*prefix)) {
            return false;
        }
    }
    return true;
}

bool EqualsNoCase(const wchar_t* a, const wchar_t* b)
{
    return StartsWithNoCase(a, b) && a[std::wcslen(b)] == 0;
}

HINSTANCE Result(INT_PTR v) { return reinterpret_cast<HINSTANCE>(v); }

}  // namespace

bool Win32IsWebAddress(const wchar_t* text)
{
    if (text == nullptr) {
        return false;
    }
    size_t skip = StartsWithNoCase(text, L"http://") ? 7 : StartsWithNoCase(text, L"https://") ? 8 : 0;
    if (skip == 0 || text[skip] == 0) {
        return false;
    }
    for (const wchar_t* p = text; *p; ++p) {
        if (*p <= 0x20 || *p == 0x7f || (*p >= 0x80 && *p < 0xa0)) {
            return false;
        }
    }
    return true;
}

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
    std::string url = win32::ToUtf8(file);
    char prog[] = "xdg-open";
    char* argv[] = {prog, url.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        return Result(SE_ERR_FNF);  // the caller tells the person
    }
    // The opener runs on; a helper thread collects its exit status.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return Result(42);
}
