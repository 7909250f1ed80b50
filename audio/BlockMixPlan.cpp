// cBlockMixPlan: the choice of a bus mixer's block path.
#include "audio/BlockMixPlan.h"

namespace WhorlMix {

cBlockMixPlan cBlockMixPlan::Choose(bool oneInputWrites, bool othersAdd, bool readBySends) {
    cBlockMixPlan plan;
    plan.clearFirst = !oneInputWrites;
    plan.onePass = !othersAdd;
    // The full path scales the buffer in place, so it always keeps it.
    plan.keepScaled = plan.onePass && readBySends;
    return plan;
}

}  // namespace WhorlMix
