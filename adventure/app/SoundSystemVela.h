// The game's sound system: the framework's SoundSystem over the audio
// library.  Widgets play through gSoundSystem by wide name; the game's own
// code calls SendGameSound.  Both roads end in that one event function
// (adventure/content/GameSound.h), whose observers the tests install.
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

// The folder of the audio projects: the file system's data root followed by
// "audio/", as UTF-8 (a root that cannot be read gives "audio/").
std::string AudioFolderPath(ts::FileSystem* fileSystem);

// Creates the game's sound system once per process, starts the audio on
// AudioFolderPath for the main window and installs it in gSoundSystem (again
// when a test replaced it meanwhile).  Nothing deletes it: the library's
// output ends with the process.
void StartGameAudio(ts::FileSystem* fileSystem, void* window);

// True when the audio library was started and no sound device is open: the
// library reports nothing back, but the device it opens is the one user of
// SDL's audio subsystem in this program, and a device that could not open
// (no sound card, no driver) leaves that subsystem down.  A program without
// the library (the tests) has no say here: false.
bool GameAudioHasNoDevice();
