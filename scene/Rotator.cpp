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
    // Taken once, at the first start with a target: a late frame that ends
    // a pass shows a turn past the end, and a start of 0 must not be taken
    // again from there.
    if (!startTaken_) {
        if (Actor* actor = TargetActor()) {
            startRotation_ = actor->GetRotation();
            startTaken_ = true;
        }
    }
}

int Rotator::RandomHundredths() {
    const int high = ts::Rand();
    const int low = ts::Rand();
    return int(((unsigned(high) << 15) | unsigned(low)) % 36000u);
}

void Rotator::Step(double t, double c) { StepPasses(t, c); }

void Rotator::ShowFraction(Actor& actor, double f) {
    actor.SetRotation(startRotation_ + f * (endRotation_ - startRotation_));
}

void Rotator::ShowStart(Actor& actor) { actor.SetRotation(startRotation_); }

void Rotator::ShowEnd(Actor& actor) { actor.SetRotation(endRotation_); }

void Rotator::ShowRandom(Actor& actor) { actor.SetRotation(RandomHundredths() / 100.0); }
