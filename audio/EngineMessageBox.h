// The box in which the engine shows a message: SDL's simple message box,
// captioned "Whorl Framework Message" with an OK button, or a line on
// stderr when no box can be shown (no display, or a headless video driver
// such as "dummy" or "offscreen", so that runs without a screen never block).
#pragma once

namespace Whorl {

// Returns when the box has been closed (at once when a line was printed).
void ShowEngineMessageBox(const char* text);

}  // namespace Whorl
