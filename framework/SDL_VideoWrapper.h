// SDL_VideoWrapper: the engine's one source of SDL events and the owner of
// the display's switches.  So far the stand-alone side only: events come
// straight from SDL's own queue.
#pragma once

#include <SDL.h>

class SDL_VideoWrapper {
 public:
  // The next event, as SDL_PollEvent: 1 with the event copied, 0 when none.
  static int SDL_PollEvent(SDL_Event* event);
  // Stretch the picture on wide screens (from the game setting
  // "stretchwidescreen").
  static void ForceStretch(int on) { _forceStretch = on; }

  static int _forceStretch;
};
