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

double DeformerNumber(const std::wstring& value) { return std::atof(ts::ToNarrow(value).c_str()); }

int TruncateToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return int(value);
}
