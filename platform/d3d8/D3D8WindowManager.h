// Whether a window manager runs on the display a window is on: only one can
// answer a request for full screen.
#pragma once

struct SDL_Window;

// True when a window manager answers on the window's display (always true
// for displays that are not X11: there the system itself manages windows).
// An X display with none, such as a bare X server, leaves a request for full
// screen unanswered, and SDL would wait for that answer each time.
bool D3D8WindowManagerRuns(SDL_Window* window);
