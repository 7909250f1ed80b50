// The freeze clock's six cyclers.  Each plays one freezing or melting step
// on the ice actor it is added to (cycle type 1, one loop, empty cue) and
// its end shows or hides the next actors of the sequence on the game-flow
// object: the switch overlay and the clock go on to their frozen loops when
// frozen, and hide again after melting.
//
// Depends on the scene's Cycler and on MinGameScript.  Main thread only.
#pragma once

#include "scene/Cycler.h"

class MinGameScript;

class FreezeCyclerBase : public Cycler {
public:
    FreezeCyclerBase(int duration, MinGameScript* owner);

protected:
    MinGameScript* owner_;
};

// Switch overlay 1 done: hide it on cel 0, show overlay 3.
class FrzSwitchFreezeCycler : public FreezeCyclerBase {
public:
    using FreezeCyclerBase::FreezeCyclerBase;
    void Done() override;
};

// Clock animation 1 done: hide it on cel 0; clock animation 2 and switch
// overlay 2 shown on cel 0, each looping until the melt stops them.
class FrzFreezeCycler : public FreezeCyclerBase {
public:
    using FreezeCyclerBase::FreezeCyclerBase;
    void Done() override;
};

// Frame bars 1 stay on their last cel.
class FrzFrameFreezeCycler : public FreezeCyclerBase {
public:
    using FreezeCyclerBase::FreezeCyclerBase;
    void Done() override;
};

// Switch overlay 3 done melting: hidden on cel 0.
class FrzSwitchMeltCycler : public FreezeCyclerBase {
public:
    using FreezeCyclerBase::FreezeCyclerBase;
    void Done() override;
};

// Clock animation 3 done melting: hidden on cel 0.
class FrzMeltCycler : public FreezeCyclerBase {
public:
    using FreezeCyclerBase::FreezeCyclerBase;
    void Done() override;
};

// Frame bars 2 stay on their last cel.
class FrzFrameMeltCycler : public FreezeCyclerBase {
public:
    using FreezeCyclerBase::FreezeCyclerBase;
    void Done() override;
};

// The endless loop of a frozen actor: its cel count times 67 ms, cycle
// type 1, the largest loop count; it runs until the actor's modifiers are
// stopped.  Added without time shift; nothing without an animation.
void StartFrozenLoop(class Actor* actor);
