// The game's sound system: the framework's SoundSystem over the audio
// library.  Widgets play through gSoundSystem by wide name; the game's own
// code sends its events through SendVelaEvent.  Both roads end in
// VelaEvent, or in the sink a test installs in its place.
//
// Depends on the audio library's exported functions (audio/VelaAPI.h).
// Main thread, and once at start-up the main loading thread (the volumes).
#pragma once

#include <string>

#include "scene/SoundSystem.h"

namespace ts {
class FileSystem;
}

class SoundSystemVela : public SoundSystem {
public:
    // The longest event name that reaches the library, in bytes.
    static constexpr size_t kMaxEventName = 255;

    SoundSystemVela() = default;
    // Stops and frees the audio engine.
    ~SoundSystemVela() override;

    // Starts the audio engine on the folder (an 8-bit path) for the window.
    void Init(const char* folder, void* window);

    int Event(const char* name, double value) override;
    int Event(const char* name) override;
    // The name as 8-bit text, cut at kMaxEventName bytes.
    int Event(const wchar_t* name) override;
    void Unused() override {}

    // The 8-bit form of a wide event name: UTF-8, cut at kMaxEventName
    // bytes (never inside a character).
    static std::string NarrowEventName(const wchar_t* name);
};

// Where a test receives the game's sound events in place of the library:
// the name, and the value when the event carries one.
using VelaEventSink = void (*)(const char* name, bool hasValue, double value);
// Null (the default) sends to the audio library.
void SetVelaEventSink(VelaEventSink sink);

// The game's own sound events: a plain event by name, or one of the volume
// events ("Music Volume", "Environments Volume", "Sfx Volume") with its value
// from 0 to 1.
void SendVelaEvent(const char* name);
void SendVelaEvent(const char* name, double value);

// The folder of the audio projects: the file system's data root followed by
// "audio/", as UTF-8 (a root that cannot be read gives "audio/").
std::string AudioFolderPath(ts::FileSystem* fileSystem);

// Creates the game's sound system once per process, starts the audio on
// AudioFolderPath for the main window and installs it in gSoundSystem (again
// when a test replaced it meanwhile).  Nothing deletes it: the library's
// output ends with the process.
void StartGameAudio(ts::FileSystem* fileSystem, void* window);
