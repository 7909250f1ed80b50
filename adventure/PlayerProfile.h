// One player's saved settings, an entry of "Profiles.xml".
#pragma once

#include <string>

struct PlayerProfile {
    std::wstring name;
    bool fullScreen = false;
    bool toolTipsOn = true;
    int musicVolume = 67;        // percent, 0 to 100
    int environmentVolume = 67;  // percent
    int sfxVolume = 67;          // percent
};
