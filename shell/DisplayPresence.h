// Whether the session has a display to open the game's window on.  Started
// over ssh or from a service, the program would otherwise run with no window
// anybody can see.
#pragma once

namespace ts {

// The values of DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER (null when
// unset).  A session has a display when either display variable is set and
// not empty, or when a video driver has been named explicitly (a console or
// off-screen driver chosen on purpose).
bool HasDisplay(const char* x11Display, const char* waylandDisplay, const char* videoDriver);
// The same for this process's environment.
bool SessionHasDisplay();

// The text said when there is none.
extern const char kNoDisplayMessage[];

}  // namespace ts
