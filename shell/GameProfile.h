// The game's settings object: one player list, two option lists and a random
// word drawn at construction.
#pragma once

#include <cstdint>

#include "shell/OptionList.h"
#include "shell/PlayerList.h"

class GameProfile {
public:
    GameProfile();
    ~GameProfile();
    GameProfile(const GameProfile&) = delete;
    GameProfile& operator=(const GameProfile&) = delete;

    ts::PlayerList players;
    ts::OptionList options;
    ts::OptionList moreOptions;
    std::uint32_t randomValue;
};
