/*
 * Adds a sine offset to a straight move. Both Step methods pass their angular factor and axis
 * choice to Wave, which computes each position afresh from the source, so rounding does not build
 * up from step to step.
 */
#include "scene/SineWaveMover.h"

#include <cmath>

#include "scene/AttributeNumbers.h"
#include "scene/Deformer.h"
#include "scene/XmlData.h"

SineWaveMover::SineWaveMover(XmlData& element) : Mover(element) {
    element.GetDouble(L"amplitude", amplitude_, 100.0);
    element.GetInt(L"axis", axis_, 1);
    element.GetDouble(L"polarity", polarity_, -1.0);
}

bool SineWaveMover::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"polarity") {
        // The setters take ints, so fractions such as 0.5 can come only from the XML attributes,
        // which are read as doubles.
        SetPolarity(LeadingInt(value));
        return true;
    }
    if (name == L"amplitude") {
        SetAmplitude(LeadingInt(value));
        return true;
    }
    if (name == L"axis") {
        SetAxis(value == L"x" ? 1 : 0);
        return true;
    }
    return Mover::SetProperty(name, value);
}

Item* SineWaveMover::Clone(int arg) const {
    SineWaveMover* copy = new SineWaveMover(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

void SineWaveMover::Wave(double t, double c, double factor, bool onX) {
    Item* target = GetTarget();
    // The last step sets the destination itself, so neither truncation nor the rounded angular
    // factors leave the target beside it.
    if (t >= 1.0) {
        if (target) target->SetPosition(destination_);
        Done();  // deletes this mover
        return;
    }
    if (!target) return;
    int dx = TruncateToInt(deltaX_ * c);
    int dy = TruncateToInt(deltaY_ * c);
    // For a HopTo with amplitude 100 and polarity -1, c 0.5 gives the sine of about 1.57, so w is
    // just short of -100 at the middle of the hop.
    const double w = amplitude_ * polarity_ * std::sin(factor * c);
    if (onX)
        dx = TruncateToInt(w + dx);
    else
        dy = TruncateToInt(w + dy);
    target->SetPosition(ts::Point(source_.x + dx, source_.y + dy));
}

void SineWaveMover::Step(double t, double curved) { Wave(t, curved, 6.283, axis_ != 0); }

Item* HopTo::Clone(int arg) const {
    HopTo* copy = new HopTo(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

void HopTo::Step(double t, double curved) { Wave(t, curved, 3.1415, axis_ != 1); }
