// Message boxes through SDL, or stderr where no box can be shown.
#include "platform/win32/Win32MessageBox.h"

#include "platform/win32/Win32CodePage.h"
#include "platform/win32/Win32State.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace win32;

namespace {

// SDL may show a box from a forked child of the program (on X11 it does),
// which holds copies of every descriptor the program had open, the
// single-instance lock among them.  Such a child is made to end with the
// program, so a program that dies under its box leaves no lock behind.
std::atomic<bool> gShowingBox{false};
std::atomic<pid_t> gBoxParent{0};

void BoxChildEndsWithProgram()
{
    if (!gShowingBox.load(std::memory_order_relaxed)) {
        return;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have ended before the line above.
    if (::getppid() != gBoxParent.load(std::memory_order_relaxed)) {
        ::_exit(1);
    }
}

void WatchBoxChildren()
{
    static const int registered = ::pthread_atfork(nullptr, nullptr, &BoxChildEndsWithProgram);
    (void)registered;
}

Win32NoticeSink gNoticeSink = nullptr;
void* gNoticeContext = nullptr;

// The buttons and icon bits of a box's type.
constexpr UINT kBoxButtonBits = 0x0F;
constexpr UINT kBoxIconBits = 0xF0;

bool IsInformation(UINT type)
{
    return (type & kBoxButtonBits) == MB_OK && (type & kBoxIconBits) == MB_ICONINFORMATION;
}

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
        WatchBoxChildren();
        gBoxParent.store(::getpid());
        gShowingBox.store(true);
        const int shown = SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), w != nullptr ? w->sdl : nullptr);
        gShowingBox.store(false);
        if (shown == 0) {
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

void Win32SetNoticeSink(Win32NoticeSink sink, void* context)
{
    gNoticeSink = sink;
    gNoticeContext = sink != nullptr ? context : nullptr;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    // A system box would stop the owner's loop until it is answered.
    if (gNoticeSink != nullptr && owner != nullptr && IsInformation(type) &&
        gNoticeSink(gNoticeContext, owner, text != nullptr ? text : L"", caption != nullptr ? caption : L"")) {
        return IDOK;
    }
    return ShowBox(owner, ToUtf8(text != nullptr ? text : L""), ToUtf8(caption != nullptr ? caption : L"Error"),
                   type);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return ShowBox(owner, NarrowToUtf8(text), caption != nullptr ? NarrowToUtf8(caption) : "Error", type);
}
