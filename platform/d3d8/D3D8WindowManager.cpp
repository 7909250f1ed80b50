// The window manager check on X11: the root window's _NET_SUPPORTING_WM_CHECK
// names a window that names itself again while the manager runs (a manager
// that ended leaves a stale name behind).
#include "platform/d3d8/D3D8WindowManager.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(KX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The window named by `window`'s check property, or None.
Window CheckedWindow(Display* display, Window window, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data)
    named = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return named;
}

bool X11WindowManagerRuns(Display* display, int screen) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  const Window named = CheckedWindow(display, RootWindow(display, screen), check);
  if (named == None) return false;
  // A stale name points at a window that is gone: the error it raises is
  // expected, and must not end the program.
  XSync(display, False);
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
  const Window again = CheckedWindow(display, named, check);
  XSync(display, False);
  XSetErrorHandler(previous);
  return again == named;
}

}  // namespace
#endif

bool D3D8WindowManagerRuns(SDL_Window* window) {
  if (!window) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(KX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
    XWindowAttributes attributes;
    int screen = DefaultScreen(info.info.x11.display);
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) && attributes.screen)
      screen = XScreenNumberOfScreen(attributes.screen);
    return X11WindowManagerRuns(info.info.x11.display, screen);
  }
#endif
  return true;
}
