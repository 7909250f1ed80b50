// The sound factory: turns a patch's "PlayerType" into a new object.
#pragma once

#include <cstdint>

#include "audio/PatchHolder.h"

namespace Whorl {

// Result codes of the factory.
enum eFactoryResult : int32_t {
    kFactoryCreated = 0,        // made an object (or "EditList": none)
    kFactoryResourceType = 3,   // resources and event clips are data only
    kFactoryUnknownType = 11,   // a player type the factory does not know
};

// The hash compared for event clips.
constexpr uint32_t kEventClipHash = 0xBDFB42E6u;

// Creates the object for a player type hash; *object is null when the type
// makes none ("EditList", or a kind this build does not have yet).
int32_t CreatePlayerObject(uint32_t playerTypeHash, cIPatchHolder** object);

}  // namespace Whorl
