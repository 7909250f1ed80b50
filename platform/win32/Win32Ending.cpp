// The end signals and a lost display, turned into a request that the
// message pump carries out as the close of the first window.
//
// Xlib's default error handler ends the process on the first error, so a
// window destroyed under the program (a window manager's kill, or
// "xdotool windowclose") ended the game there without saving.  On X11 the
// program installs its own handlers through the X library that SDL loaded
// (looked up at run time: the program does not link X itself).
#include "platform/win32/Win32Ending.h"

#include <dlfcn.h>
#include <unistd.h>

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win32 {

namespace {

// Xlib's error record, as its error handler receives it.
struct XErrorRecord {
    int type;
    void* display;
    unsigned long resourceId;
    unsigned long serial;
    unsigned char errorCode;
    unsigned char requestCode;
    unsigned char minorCode;
};
using XErrorHandlerFn = int (*)(void* display, XErrorRecord* error);
using XIOErrorHandlerFn = int (*)(void* display);
using XSetErrorHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);
using XSetIOErrorHandlerFn = XIOErrorHandlerFn (*)(XIOErrorHandlerFn);

// The X protocol's error codes for a window or drawable that does not exist.
constexpr unsigned char kXBadWindow = 3;
constexpr unsigned char kXBadDrawable = 9;

const int kEndSignals[] = {SIGTERM, SIGHUP};

std::atomic<bool> gEndRequested{false};
std::atomic<bool> gDisplayLost{false};
std::atomic<DisplayGoneHook> gDisplayGoneHook{nullptr};
bool gInstalled = false;

// A second end signal before the pump took the first (the loop is not
// running, or hangs) ends the process as the signal would by default.
void OnEndSignal(int signal) {
    if (gEndRequested.exchange(true, std::memory_order_acq_rel)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

int OnXError(void*, XErrorRecord* error) {
    if (!error) return 0;
    if (error->errorCode == kXBadWindow || error->errorCode == kXBadDrawable) {
        if (!gDisplayLost.exchange(true, std::memory_order_acq_rel)) {
            std::fprintf(stderr, "win32: the game's window is gone (X error %d, request %d): the game ends\n",
                         int(error->errorCode), int(error->requestCode));
            NoteDisplayLost();
        }
        return 0;
    }
    // Any other error is noted and the program goes on: Xlib's default
    // would end it on the spot.
    std::fprintf(stderr, "win32: X error %d (request %d.%d) ignored\n", int(error->errorCode),
                 int(error->requestCode), int(error->minorCode));
    return 0;
}

// The connection to the X server is gone.  Xlib ends the process when this
// returns: the game's close handling runs first.
int OnXIOError(void*) {
    static std::atomic<bool> entered{false};
    gDisplayLost.store(true, std::memory_order_release);
    if (!entered.exchange(true)) {
        std::fprintf(stderr, "win32: the display is gone: the game saves and ends\n");
        if (DisplayGoneHook hook = gDisplayGoneHook.load(std::memory_order_acquire)) hook();
    }
    std::fflush(nullptr);
    ::_exit(0);
}

void InstallXHandlers() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* setError = ::dlsym(RTLD_DEFAULT, "XSetErrorHandler");
    void* setIOError = ::dlsym(RTLD_DEFAULT, "XSetIOErrorHandler");
    if (!setError || !setIOError) {
        std::fprintf(stderr, "win32: the X library's error handlers cannot be set\n");
        return;
    }
    reinterpret_cast<XSetErrorHandlerFn>(setError)(&OnXError);
    reinterpret_cast<XSetIOErrorHandlerFn>(setIOError)(&OnXIOError);
}

}  // namespace

void InstallEndHandlers() {
    if (gInstalled) return;
    gInstalled = true;
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kEndSignals) ::sigaction(signal, &action, nullptr);
    InstallXHandlers();
}

void ReleaseEndSignals() {
    for (int signal : kEndSignals) std::signal(signal, SIG_DFL);
    // A loop that runs again afterwards takes them again.
    gInstalled = false;
}

void NoteDisplayLost() {
    // No second signal is taken for this one: store, not exchange.
    gEndRequested.store(true, std::memory_order_release);
}

bool TakeEndRequest() { return gEndRequested.exchange(false, std::memory_order_acq_rel); }

bool DisplayWasLost() { return gDisplayLost.load(std::memory_order_acquire); }

bool EndRequested() { return gEndRequested.load(std::memory_order_acquire); }

void SetDisplayGoneHook(DisplayGoneHook hook) { gDisplayGoneHook.store(hook, std::memory_order_release); }

}  // namespace win32
