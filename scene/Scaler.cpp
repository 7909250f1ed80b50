#include "scene/Scaler.h"

#include <climits>

#include "scene/Actor.h"
#include "scene/XmlData.h"
#include "shell/Random.h"

namespace {

// A random offset within the range from s toward e, in hundredths.  A range
// below one hundredth has no offset to draw: the axis keeps s.
double RandomOffset(double s, double e) {
    const int r = TruncateToInt((e - s) * 100.0);
    if (r == 0) return 0.0;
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
    if (startScaleX_ == 0.0) {
        if (Actor* actor = TargetActor()) {
            startScaleX_ = actor->GetScaleX();
            startScaleY_ = actor->GetScaleY();
        }
    }
}

void Scaler::Step(double t, double c) {
    if (cycleType_ < 1 || cycleType_ > 4) return;
    Actor* actor = TargetActor();
    if (!actor) return;
    const double sx = startScaleX_, sy = startScaleY_;
    const double dx = endScaleX_ - sx, dy = endScaleY_ - sy;
    switch (cycleType_) {
    case 1:
        actor->SetScale(sx + c * dx, sy + c * dy);
        if (t < 1.0) return;
        if (PassEnd()) {
            Start();
            return;
        }
        actor->SetScale(endScaleX_, endScaleY_);
        Done();
        return;
    case 2:
    case 3: {
        double f = 1.0 - c;
        if (cycleType_ == 3) f = direction_ == 1 ? 2.0 * c : 2.0 * (1.0 - c);
        actor->SetScale(sx + f * dx, sy + f * dy);
        if (t < 1.0) {
            if (cycleType_ == 3 && t >= 0.5) direction_ = -1;
            return;
        }
        if (PassEnd()) {
            Start();
            return;
        }
        actor->SetScale(sx, sy);
        Done();
        return;
    }
    default:
        if (t < 1.0) return;
        {
            const double ox = RandomOffset(sx, endScaleX_);
            const double oy = RandomOffset(sy, endScaleY_);
            actor->SetScale(sx + ox, sy + oy);
        }
        if (PassEnd()) {
            Start();
            return;
        }
        Done();
        return;
    }
}
