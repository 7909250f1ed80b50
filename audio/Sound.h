// cSound: what the entry points and the engine ask of a sound object (the
// sound classes implement it).  All calls run under the engine lock.
#pragma once

#include <cstdint>

#include "audio/PatchHolder.h"
#include "audio/PropertySet.h"

namespace Whorl {

// A sample time of -1 means now.
constexpr int64_t kNow = -1;

class cSound : public cIPatchHolder {
public:
    // The declared parameters, keyed by their "Index" (null when none).
    virtual const cPropertySet* GetParameterList() = 0;
    // The values of the latest event, keyed by argument index (null when the
    // sound takes no arguments).
    virtual cPropertySet* GetArgumentSet() = 0;
    virtual int32_t Play(int64_t sampleTime) = 0;
    virtual int32_t Kill() = 0;
    // Pushes the effective mixing values down to the children and members.
    virtual int32_t PushParametersDown() = 0;
};

}  // namespace Whorl
