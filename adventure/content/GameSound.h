// The one way game code sends a sound event: the 8-bit event name goes to the
// audio library's VelaEvent (which does nothing before the library has been
// started and ignores names it does not know).  An observer, when installed,
// sees every name first; the tests record the game's sounds with it.
//
// Main thread only.
#pragma once

#include <string>

// Sends the named sound event (no values); nothing reaches the audio
// library in a program that does not link it.  Names of 256 bytes or more are
// cut to 255, as the audio library's buffers expect.
void SendGameSound(const char* name);

// Sends one of the volume events ("Music Volume", "Environments Volume",
// "Sfx Volume") with its value from 0 to 1.
void SendGameSound(const char* name, double value);

// The observer that sees every name sent; null removes it.
using GameSoundObserver = void (*)(void* context, const char* name);
void SetGameSoundObserver(GameSoundObserver observer, void* context);

// The observer that sees every event sent with a value; null removes it.
using GameSoundValueObserver = void (*)(void* context, const char* name, double value);
void SetGameSoundValueObserver(GameSoundValueObserver observer, void* context);
