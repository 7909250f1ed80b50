// Message boxes through SDL, or stderr where no box can be shown.
#include "platform/win32/Win32MessageBox.h"

#include "platform/win32/Win32CodePage.h"
#include "platform/win32/Win32State.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace win32;

namespace {

bool NamesHeadlessDriver(const char* list)
{
    return list != nullptr && (std::strstr(list, "offscreen") != nullptr || std::strstr(list, "dummy") != nullptr);
}

// A box can be shown only with a display and a real video driver.
bool CanShowBox()
{
    if (NamesHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) {
        return false;
    }
    if (St().videoReady && HeadlessVideo()) {
        return false;
    }
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if (!((x != nullptr && *x) || (wl != nullptr && *wl))) {
        return false;
    }
    // A box before the first window (a refused second start) needs video up.
    return St().videoReady || (EnsureVideo() && !HeadlessVideo());
}

int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    switch (type & 0xF0) {
    case MB_ICONERROR: flags = SDL_MESSAGEBOX_ERROR; break;
    case MB_ICONWARNING: flags = SDL_MESSAGEBOX_WARNING; break;
    default: break;
    }
    if (CanShowBox()) {
        Window* w = Find(owner);
        if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), w != nullptr ? w->sdl : nullptr) == 0) {
            return IDOK;
        }
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return IDOK;
}

bool ValidUtf8(const char* s)
{
    int len = static_cast<int>(std::strlen(s));
    if (len == 0) {
        return true;
    }
    std::wstring tmp(static_cast<size_t>(len), L'\0');
    int n = MultiByteToWideChar(CP_UTF8, 0, s, len, tmp.data(), len);
    tmp.resize(static_cast<size_t>(n > 0 ? n : 0));
    return n > 0 && tmp.find(static_cast<wchar_t>(0xFFFD)) == std::wstring::npos;
}

std::string NarrowToUtf8(LPCSTR s)
{
    if (s == nullptr) {
        return std::string();
    }
    if (ValidUtf8(s)) {
        return s;
    }
    std::wstring w;
    for (const char* p = s; *p; ++p) {
        w += Win32Cp1252ToWide(static_cast<unsigned char>(*p));
    }
    return ToUtf8(w);
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    return ShowBox(owner, ToUtf8(text != nullptr ? text : L""), ToUtf8(caption != nullptr ? caption : L"Error"),
                   type);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return ShowBox(owner, NarrowToUtf8(text), caption != nullptr ? NarrowToUtf8(caption) : "Error", type);
}
