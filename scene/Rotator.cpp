#include "scene/Rotator.h"

#include "scene/Actor.h"
#include "shell/Random.h"

Rotator::Rotator(XmlData& element) : Deformer(element) {}

bool Rotator::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"endRotation") {
        SetEndRotation(DeformerNumber(value));
        return true;
    }
    return Deformer::SetProperty(name, value);
}

Item* Rotator::Clone(int arg) const {
    Rotator* copy = new Rotator(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

void Rotator::Start() {
    Cycler::Start();
    if (startRotation_ == 0.0) {
        if (Actor* actor = TargetActor()) startRotation_ = actor->GetRotation();
    }
}

int Rotator::RandomHundredths() {
    const int high = ts::Rand();
    const int low = ts::Rand();
    return int(((unsigned(high) << 15) | unsigned(low)) % 36000u);
}

void Rotator::Step(double t, double c) {
    if (cycleType_ < 1 || cycleType_ > 4) return;
    Actor* actor = TargetActor();
    if (!actor) return;
    const double s = startRotation_;
    const double d = endRotation_ - s;
    switch (cycleType_) {
    case 1:
        actor->SetRotation(s + c * d);
        if (t < 1.0) return;
        if (PassEnd()) {
            Start();
            return;
        }
        actor->SetRotation(endRotation_);
        Done();
        return;
    case 2:
    case 3: {
        double f = 1.0 - c;
        if (cycleType_ == 3) f = direction_ == 1 ? 2.0 * c : 2.0 * (1.0 - c);
        actor->SetRotation(s + f * d);
        if (t < 1.0) {
            if (cycleType_ == 3 && t >= 0.5) direction_ = -1;
            return;
        }
        if (PassEnd()) {
            Start();
            return;
        }
        actor->SetRotation(s);
        Done();
        return;
    }
    default:
        if (t < 1.0) return;
        actor->SetRotation(RandomHundredths() / 100.0);
        if (PassEnd()) {
            Start();
            return;
        }
        Done();
        return;
    }
}
