// The background an X server paints a window with before the program draws.
#pragma once

struct SDL_Window;

// On X11, a new window is painted black by the server when it is mapped, so
// it shows black from its first moment (SDL's windows have no background:
// until the first frame they would show whatever lay beneath them).
// Elsewhere nothing is done: there a window shows nothing before its first
// frame.
void Win32PaintBlackBeforeFirstFrame(SDL_Window* window);
