/*
 * Moves an actor's scale between a start read from the actor and a configured end. Step hands the
 * timing to StepPasses, and the Show methods turn a fraction, either end or a random draw into a
 * SetScale call. Start has to find a target first, since it fills in the start scale they all use.
 */
#include "scene/Scaler.h"

#include <climits>

#include "scene/Actor.h"
#include "scene/XmlData.h"
#include "shell/Random.h"

namespace {

// A random offset within the range from s toward e, in hundredths.  A range
// below one hundredth has no offset to draw: the axis keeps s.
double RandomOffset(double s, double e) {
    // From 1.0 to 1.5 r is 50, so the offset is 0 to 0.49 and the end itself is not drawn; from
    // 1.5 to 1.0 it is 0 to -0.49.
    const int r = TruncateToInt((e - s) * 100.0);
    if (r == 0) return 0.0;
    // Negating INT_MIN would overflow, so it becomes INT_MAX.
    const int magnitude = r < 0 ? (r == INT_MIN ? INT_MAX : -r) : r;
    int offset = ts::Rand() % magnitude;
    if (r < 0) offset = -offset;
    return offset / 100.0;
}

}  // namespace

Scaler::Scaler(int duration, const std::wstring& cue, int cycleType, double endScaleX, double endScaleY, int loops)
    : Deformer(duration, cue, cycleType, loops), endScaleX_(endScaleX), endScaleY_(endScaleY) {
    SetName(L"Scaler");
}

Scaler::Scaler(XmlData& element) : Deformer(element) {
    element.GetDouble(L"endScaleX", endScaleX_, 1.0);
    element.GetDouble(L"endScaleY", endScaleY_, 1.0);
}

bool Scaler::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"endScaleX") {
        SetEndScaleX(DeformerNumber(value));
        return true;
    }
    if (name == L"endScaleY") {
        SetEndScaleY(DeformerNumber(value));
        return true;
    }
    return Deformer::SetProperty(name, value);
}

Item* Scaler::Clone(int arg) const {
    Scaler* copy = new Scaler(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

void Scaler::Start() {
    Cycler::Start();
    // A start X scale of 0 stands for not yet taken; both axes are read together.
    if (startScaleX_ == 0.0) {
        if (Actor* actor = TargetActor()) {
            startScaleX_ = actor->GetScaleX();
            startScaleY_ = actor->GetScaleY();
        }
    }
}

void Scaler::Step(double t, double c) { StepPasses(t, c); }

void Scaler::ShowFraction(Actor& actor, double f) {
    actor.SetScale(startScaleX_ + f * (endScaleX_ - startScaleX_), startScaleY_ + f * (endScaleY_ - startScaleY_));
}

void Scaler::ShowStart(Actor& actor) { actor.SetScale(startScaleX_, startScaleY_); }

void Scaler::ShowEnd(Actor& actor) { actor.SetScale(endScaleX_, endScaleY_); }

// Each axis has its own draw, so the proportions may change.
void Scaler::ShowRandom(Actor& actor) {
    const double ox = RandomOffset(startScaleX_, endScaleX_);
    const double oy = RandomOffset(startScaleY_, endScaleY_);
    actor.SetScale(startScaleX_ + ox, startScaleY_ + oy);
}
