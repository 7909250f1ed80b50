// The OpenGL libraries loaded ahead, on a thread of their own, while the
// main thread connects to the window system.
#pragma once

#include <string>

// True when SDL will connect to an X server (DISPLAY is set and no other
// video driver is named) and load the system's Mesa OpenGL: no other OpenGL
// library or vendor is named.
bool Win32GraphicsPreloadHelps();

// Starts the load once a process when it helps (later calls do nothing).  Loading a
// graphics driver maps and links tens of megabytes, about as long as the
// whole connection to an X server takes; started first, the two overlap.
// Called by the display's start.
void Win32PreloadGraphicsLibraries();

// Waits until that load has ended (at once when none was started).  Called
// before SDL loads OpenGL itself, which then finds the libraries in memory.
void Win32AwaitGraphicsLibraries();

// The folder Mesa reads its drivers from: the first folder of
// LIBGL_DRIVERS_PATH, else "dri" beside the loaded OpenGL library
// `glLibrary` (a dlopen handle); empty when neither is known.
std::string Win32GraphicsDriverFolder(void* glLibrary);
