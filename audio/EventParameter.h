// cEventParameter: one declared argument of an event.  Its patch carries the
// argument's position as "Index"; it reacts to no property.
#pragma once

#include "audio/PatchHolder.h"

namespace Whorl {

class cEventParameter : public cPatchHolder {
public:
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override { return 0; }
};

}  // namespace Whorl
