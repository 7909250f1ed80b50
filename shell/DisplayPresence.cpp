/*
 * Judges from three environment variables alone, without trying to connect, whether a window can
 * be expected to open: SessionHasDisplay reads them and HasDisplay asks that at least one is set
 * and not empty.
 */
#include "shell/DisplayPresence.h"

#include <cstdlib>

namespace ts {

const char kNoDisplayMessage[] =
    "There is no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set). "
    "Start the game from a desktop session.";

namespace {

bool Set(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool HasDisplay(const char* x11Display, const char* waylandDisplay, const char* videoDriver)
{
    return Set(x11Display) || Set(waylandDisplay) || Set(videoDriver);
}

bool SessionHasDisplay()
{
    return HasDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"));
}

}  // namespace ts
