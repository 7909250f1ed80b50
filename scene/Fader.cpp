/*
 * Moves the target actor's alpha along the deformer's curve. Start fixes the start alpha, the
 * difference and the direction, and Step applies them until the end is reached, then begins
 * another pass through Start or finishes with Done.
 */
#include "scene/Fader.h"

#include "scene/Actor.h"
#include "scene/AttributeNumbers.h"
#include "scene/XmlData.h"
#include "shell/DebugStream.h"

Fader::Fader(int duration, const std::wstring& cue, int endAlpha, int cycleType, int loops)
    : Deformer(duration, cue, cycleType, loops), endAlpha_(endAlpha) {
    SetName(L"Fader");
}

Fader::Fader(XmlData& element) : Deformer(element) {
    int value = 128;
    element.GetInt(L"endAlpha", value, 128);
    endAlpha_ = value;
}

std::wstring Fader::Describe(bool) const { return L"(Fader:  endAlpha=" + std::to_wstring(endAlpha_); }

bool Fader::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"endAlpha") {
        endAlpha_ = LeadingInt(value);
        return true;
    }
    return Deformer::SetProperty(name, value);
}

Item* Fader::Clone(int arg) const {
    Fader* copy = new Fader(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

void Fader::Start() {
    Cycler::Start();
    if (Actor* actor = TargetActor()) startAlpha_ = actor->GetAlpha();
    // From 255 to 128 the difference is -127, so type 1 becomes 2; Step picks its end test by
    // type. Type 3 is left as it is.
    delta_ = double(endAlpha_ - startAlpha_);
    if (delta_ > 0 && cycleType_ == 2) cycleType_ = 1;
    if (delta_ <= 0 && cycleType_ == 1) cycleType_ = 2;
}

void Fader::Step(double, double curved) {
    if (cycleType_ < 1 || cycleType_ > 3) {
        ts::DebugStream() << L"Invalid deformer type";
        return;
    }
    Actor* actor = TargetActor();
    if (!actor) return;
    // At half the curve from 255 to 128, -63.5 is truncated to -63 and v is 192.
    const int v = startAlpha_ + TruncateToInt(curved * delta_);
    if (cycleType_ == 1 || cycleType_ == 2) {
        if (cycleType_ == 1 ? v < endAlpha_ : v > endAlpha_) {
            actor->SetAlpha(v);
            return;
        }
        if (PassEnd()) {
            // Start reads its start value from the actor, so the alpha must be put back first or
            // the next pass would begin at the end value.
            actor->SetAlpha(startAlpha_);
            Start();
            return;
        }
        actor->SetAlpha(endAlpha_);
        Done();  // deletes this fader
        return;
    }
    if ((delta_ > 0 && v < endAlpha_) || (delta_ < 0 && v > endAlpha_) || delta_ == 0) {
        actor->SetAlpha(v);
        return;
    }
    actor->SetAlpha(endAlpha_);
    if (!PassEnd()) {
        Done();
        return;
    }
    // The next leg runs back to where this one started.
    endAlpha_ = startAlpha_;
    // The actor now holds the old end alpha, which Start takes as the new start: 255 to 128 is
    // followed by 128 to 255.
    Start();
}
