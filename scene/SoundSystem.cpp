/*
 * Holds the global sound system pointer and forwards widget sounds to it.
 */
#include "scene/SoundSystem.h"

SoundSystem* gSoundSystem = nullptr;

void PlayWidgetSound(const std::wstring& name) {
    if (name.empty() || !gSoundSystem) return;
    gSoundSystem->Event(name.c_str());
}
