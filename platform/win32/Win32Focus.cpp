// Keyboard focus and the foreground window.
#include "platform/win32/Win32Focus.h"

#include "platform/win32/Win32State.h"

using namespace win32;

// Keeps the focus handle in shared state and checks it with Find before handing it out, so a
// handle Find no longer knows reads as null; the foreground window comes instead from the windows'
// own focused flags.
HWND SetFocus(HWND hwnd)
{
    State& s = St();
    HWND old = Find(s.focus) != nullptr ? s.focus : nullptr;
    if (hwnd == nullptr || Find(hwnd) != nullptr) {
        s.focus = hwnd;
    }
    return old;
}

HWND GetFocus() { return Find(St().focus) != nullptr ? St().focus : nullptr; }

HWND GetActiveWindow()
{
    for (auto& [h, w] : St().windows) {
        if (w->focused) {
            return h;
        }
    }
    return nullptr;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return FALSE;
    }
    SDL_RaiseWindow(w->sdl);
    return TRUE;
}
