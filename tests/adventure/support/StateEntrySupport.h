// Helpers of the state-entry tests: a state entered at once on the hand
// clock as the test set it, and the state asked for next (at once, or
// delayed with its delay).
#pragma once

#include <gtest/gtest.h>

#include "adventure/flow/MinGameScript.h"
#include "tests/scene/SceneTestSupport.h"

namespace adventuretest {

// The state becomes current and its entry runs; the level clock is left as
// the test set it.
inline void EnterStateNow(MinGameScript& script, int state) {
    script.lastFrameTime = gFakeNow;
    script.SetState(state, 0);
    script.Update();
    ASSERT_EQ(script.GetState(), state);
}

// The state asked for at once, else -1.
inline int RequestedState(const MinGameScript& script) {
    return script.IsChangePending() ? script.GetNextState() : -1;
}

// The delayed state, else -1; *delay gets its delay from now.
inline int DelayedState(const MinGameScript& script, int* delay = nullptr) {
    if (delay) *delay = script.GetDelayDeadline() - gFakeNow;
    return script.GetDelayDeadline() > 0 ? script.GetDelayedState() : -1;
}

}  // namespace adventuretest
