// The sound interface the widgets play through: buttons, link buttons,
// slider knobs and edit fields send their sound events by wide name to the
// process-wide gSoundSystem.  The game installs its implementation over the
// audio library; with none installed the widgets play nothing.
//
// Main thread only, like the widgets that call it.
#pragma once

#include <string>

class SoundSystem {
public:
    SoundSystem() = default;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;
    virtual ~SoundSystem() = default;

    // An event with one value (the volume events).
    virtual int Event(const char* name, double value) = 0;
    virtual int Event(const char* name) = 0;
    // The form the widgets use: the wide name, sent as 8-bit text.
    virtual int Event(const wchar_t* name) = 0;
    virtual void Unused() {}
};

// The process-wide sound system; null until the game installs one.
extern SoundSystem* gSoundSystem;

// A widget's sound: the event by wide name on gSoundSystem, only when the
// name is not empty and a sound system is installed.  The result is not
// used.
void PlayWidgetSound(const std::wstring& name);
