// The game's settings object.
#include "shell/GameProfile.h"

#include "shell/Random.h"

GameProfile::GameProfile() : randomValue(ts::Random32()) {}

GameProfile::~GameProfile() = default;
