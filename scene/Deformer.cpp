/*
 * Runs the passes of modifiers that change a value on an actor, leaving the change itself to the
 * Show hooks. StepPasses takes the value from curved time but the end of a pass from plain time,
 * then restarts or finishes. Done comes last because it deletes the object.
 */
#include "scene/Deformer.h"

#include <cstdlib>

#include "scene/Actor.h"
#include "shell/TextUtils.h"

Deformer::Deformer(int duration, const std::wstring& cue, int cycleType, int loops)
    : Cycler(duration, cue, cycleType, loops, std::wstring()) {}

Deformer::Deformer(XmlData& element) : Cycler(element) {}

Item* Deformer::Clone(int arg) const {
    Deformer* copy = new Deformer(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

Actor* Deformer::TargetActor() const {
    Item* target = GetTarget();
    return target && target->IsA(kTypeActor) ? static_cast<Actor*>(target) : nullptr;
}

void Deformer::StepPasses(double t, double c) {
    if (cycleType_ < 1 || cycleType_ > 4) return;
    Actor* actor = TargetActor();
    if (!actor) return;
    switch (cycleType_) {
    case 1:
        ShowFraction(*actor, c);
        if (t < 1.0) return;
        if (PassEnd()) {
            Start();
            return;
        }
        ShowEnd(*actor);
        Done();
        return;
    case 2:
    case 3: {
        double f = 1.0 - c;
        // Going out, c = 0.25 gives 0.5; coming back, c = 0.75 gives 0.5 again.
        if (cycleType_ == 3) f = direction_ == 1 ? 2.0 * c : 2.0 * (1.0 - c);
        ShowFraction(*actor, f);
        if (t < 1.0) {
            // Set after the value is shown, so the way back begins with the next step.
            if (cycleType_ == 3 && t >= 0.5) direction_ = -1;
            return;
        }
        if (PassEnd()) {
            Start();
            return;
        }
        ShowStart(*actor);
        Done();
        return;
    }
    default:
        if (t < 1.0) return;
        ShowRandom(*actor);
        if (PassEnd()) {
            Start();
            return;
        }
        Done();
        return;
    }
}

double DeformerNumber(const std::wstring& value) { return std::atof(ts::ToNarrow(value).c_str()); }

int TruncateToInt(double value) {
    // Only NaN differs from itself.
    if (!(value == value)) return 0;
    // Converting a double beyond the int range is undefined, so both limits are tested before the
    // cast.
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return int(value);
}
