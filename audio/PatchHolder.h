// cIPatchHolder: the patch-holder part of every object the sound factory
// makes; the object refers to its patch's property set, which its project owns.
#pragma once

#include "audio/PropertySet.h"

namespace Whorl {

class cIPatchHolder {
public:
    virtual ~cIPatchHolder() = default;
    virtual void SetPatch(cPropertySet* patch) = 0;
    virtual cPropertySet* GetPatch() const = 0;
};

}  // namespace Whorl
