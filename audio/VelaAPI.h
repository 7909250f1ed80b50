// The four exported functions of the audio library.  Strings are 8-bit,
// zero-terminated and owned by the caller; nothing is reported back.
#pragma once

#define VELA_EXPORT extern "C" __attribute__((visibility("default")))

// Starts the engine on the data folder ("audio/"); window may be null.
VELA_EXPORT void VelaInit(const char* dataFolder, void* window);
// Stops output and frees the engine; safe at any time, also twice.
VELA_EXPORT void VelaShutdown();
// Fires the named event with one double per parameter the sound declares;
// "Pause" and "Unpause" stop and resume the whole output.
VELA_EXPORT void VelaEvent(const char* name, ...);
// VelaEvent with one value.
VELA_EXPORT void VelaEvent_F(const char* name, float value);

namespace Whorl {

enum eEventKind { kEventSound, kEventPause, kEventUnpause };
// The reserved names compare byte for byte ("pause" is an ordinary name).
eEventKind ClassifyEventName(const char* name);

// True between a successful VelaInit and VelaShutdown.
bool VelaIsInitialised();

}  // namespace Whorl
