// The base of the modifiers that change how an actor looks (alpha, scale,
// rotation) rather than its cels: a cycler whose cycle type reads 1 and 2
// as one way, 3 as there and back and 4 as random, with its loop count and
// direction.  It is no cycler to a search by type.  A plain deformer steps
// cels as a cycler does.
#pragma once

#include "scene/Cycler.h"

class Actor;

class Deformer : public Cycler {
public:
    Deformer(int duration, const std::wstring& cue, int cycleType, int loops);
    // The cycler's attributes; the name "Cycler".
    explicit Deformer(XmlData& element);
    Deformer(const Deformer& source) = default;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeModifier || typeId == kTypeDeformer;
    }
    Item* Clone(int arg) const override;

protected:
    // The target when it is an actor, else null.
    Actor* TargetActor() const;
    // One pass is over: answers true while loops remain.
    bool PassEnd() { return --loops_ > 0; }

    // The passes of a deformer that moves a value from a start to an end:
    // one way forward (type 1), backward (2), there and back in one duration
    // (3) or a random value once per duration (4); other types and a target
    // that is no actor do nothing.  The value is put on the actor through
    // the Show hooks.
    void StepPasses(double t, double curved);
    // Puts the value at start + fraction * (end - start).
    virtual void ShowFraction(Actor&, double /*fraction*/) {}
    virtual void ShowStart(Actor&) {}
    virtual void ShowEnd(Actor&) {}
    // A random value for type 4.
    virtual void ShowRandom(Actor&) {}
};

// Property values of the deformers: the text as 8-bit, read with atof.
double DeformerNumber(const std::wstring& value);
// Truncated toward zero and kept in the int range (NaN gives 0).
int TruncateToInt(double value);
