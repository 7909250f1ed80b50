/*
 * Moves the target round an ellipse centred on destination_. Start places it for a turn, Step sets
 * each position from the curved time, and at the end of a turn Step either starts the next or
 * finishes.
 */
#include "scene/Orbit.h"

#include <cmath>

#include "scene/AttributeNumbers.h"
#include "scene/Deformer.h"
#include "scene/XmlData.h"

Orbit::Orbit(XmlData& element) : Mover(element) {
    element.GetDouble(L"direction", direction_, 1.0);
    element.GetInt(L"loops", loops_, 1);
    // The common radius is read first because it is the default of the other two: radius 60 with
    // xradius 80 gives 80 and 60.
    int radius = 100;
    element.GetInt(L"radius", radius, 100);
    element.GetDouble(L"xradius", xRadius_, radius);
    element.GetDouble(L"yradius", yRadius_, radius);
}

bool Orbit::SetProperty(const std::wstring& name, const std::wstring& value) {
    const int number = LeadingInt(value);
    if (name == L"direction") {
        SetDirection(number);
    } else if (name == L"loops") {
        SetLoops(number);
    } else if (name == L"radius") {
        SetRadius(number);
    } else if (name == L"xradius") {
        SetXRadius(number);
    } else if (name == L"yradius") {
        SetYRadius(number);
    } else {
        return Mover::SetProperty(name, value);
    }
    return true;
}

Item* Orbit::Clone(int arg) const {
    Orbit* copy = new Orbit(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

void Orbit::SetStartHour(double hour) {
    while (hour > 12) hour -= 12;
    startAngle_ = (12 - hour) * 0.5235833333333334;
}

void Orbit::Start() {
    if (Item* target = GetTarget())
        target->SetPosition(ts::Point(destination_.x, TruncateToInt(destination_.y + yRadius_)));
    // Mover::Start is bypassed: Step needs only the destination, not a source and distance.
    Modifier::Start();
}

void Orbit::Step(double t, double c) {
    if (t >= 1.0) {
        // Loops 3 makes three turns; 0 or less still makes one.
        if (--loops_ > 0) {
            Start();
            return;
        }
        Done();  // deletes this mover
        return;
    }
    Item* target = GetTarget();
    if (!target) return;
    // With start angle 0, c = 0.25 gives about 1.57, the rightmost point.
    const double a = c * 6.283 + startAngle_;
    target->SetPosition(ts::Point(destination_.x + TruncateToInt(std::sin(a) * xRadius_),
                                  destination_.y + TruncateToInt(std::cos(a) * yRadius_)));
}
