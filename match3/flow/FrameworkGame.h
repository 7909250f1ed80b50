// The C entry points through which a host program runs the hosted game:
// start, one frame, the update test, the picture copy, event pushes and
// shut-down.  They are exported with C names; the host opens the library
// with dlopen and binds them by name.
//
// The hosted game object comes from a maker registered with
// FrameworkGame_SetGameMaker (the shipped plug-in registers the jewel
// game's when it loads, match3/entry; tests register theirs).  Without a
// maker FrameworkGame_Startup answers false.
//
// Events are native SDL 1.2 records (SDL_Event, 24 bytes on x86-64).  All
// calls come from the host's main thread.
#pragma once

#include <SDL.h>

#include <cstdint>

class Framework;

extern "C" {

using FrameworkGameMaker = Framework* (*)();

// The maker of the hosted game object (null: none).  It must answer an
// object whose IsEmbeddedInKXN2Host() is true.
void FrameworkGame_SetGameMaker(FrameworkGameMaker maker);

bool FrameworkGame_Startup();
// One pass of the frame loop; the engine's clock follows the host's time
// (milliseconds) from frame to frame (see Debug::FollowHostTime).
bool FrameworkGame_DoIt(int32_t hostTimeMs);
bool FrameworkGame_Shutdown();
// 1 when the picture changed since the last call, else 0.
int FrameworkGame_DisplayUpdated();
// Copies the picture (rows of 4-byte pixels) into dst; false without a
// picture, a destination, or a pitch that holds a row.
bool FrameworkGame_BlitDisplaySurface(void* dst, int width, int height, int pitch);
// Queues a copy of the record; the caller may reuse its buffer at once.
bool FrameworkGame_SDL_PushEvent(const SDL_Event* event);
// Hands the host's context and callback to the running game; false when no
// game runs.
bool FrameworkGame_SetSendHostEventCallback(void* context, void (*callback)(void*, int, intptr_t, intptr_t));

}  // extern "C"

// The running hosted game object, or null.
Framework* FrameworkGame_Current();
