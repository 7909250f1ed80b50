// The X window behind an SDL window gets a black background pixel.
#include "platform/win32/Win32WindowBackground.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(KX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

void Win32PaintBlackBeforeFirstFrame(SDL_Window* window)
{
    if (window == nullptr) {
        return;
    }
#if defined(KX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version to learn which struct layout the caller was built
    // with, and fails if it is not filled in.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) {
        return;
    }
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || !attributes.screen) {
        return;
    }
    // Black is asked of the window's own screen because pixel values depend on it; 0 need not be
    // black.
    XSetWindowBackground(display, info.info.x11.window, BlackPixelOfScreen(attributes.screen));
    // Xlib queues requests; the flush sends this one now.
    XFlush(display);
#endif
}
