#include "audio/EngineMessageBox.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Whorl {

namespace {

constexpr const char* kCaption = "Whorl Framework Message";

// On X11 SDL may show the box from a forked child, which holds copies of
// every descriptor of the program (its single-instance lock among them).
// Such a child is made to end with the program, so a program that dies
// under the box leaves nothing held behind.
std::atomic<bool> g_showingBox{false};
std::atomic<pid_t> g_boxParent{0};

void BoxChildEndsWithProgram() {
    if (!g_showingBox.load(std::memory_order_relaxed)) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != g_boxParent.load(std::memory_order_relaxed)) ::_exit(1);
}

bool NamesHeadlessDriver(const char* list) {
    return list && (std::strstr(list, "offscreen") || std::strstr(list, "dummy"));
}

bool CanShowBox() {
    if (NamesHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && NamesHeadlessDriver(SDL_GetCurrentVideoDriver())) return false;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

void ShowEngineMessageBox(const char* text) {
    if (CanShowBox()) {
        static const int registered = ::pthread_atfork(nullptr, nullptr, &BoxChildEndsWithProgram);
        (void)registered;
        g_boxParent.store(::getpid());
        g_showingBox.store(true);
        // Over the program's window when it has the focus, so that a full
        // screen window does not hide the box.
        SDL_Window* over = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetKeyboardFocus() : nullptr;
        const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kCaption, text, over);
        g_showingBox.store(false);
        if (shown == 0) return;
    }
    const size_t length = std::strlen(text);
    std::fprintf(stderr, "%s: %s%s", kCaption, text, (length == 0 || text[length - 1] != '\n') ? "\n" : "");
    std::fflush(stderr);
}

}  // namespace Whorl
