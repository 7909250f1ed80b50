/*
 * Places the target on the line between the start and destination that Mover holds, then ends the
 * pass.
 */
#include "scene/MoveTo.h"

MoveTo::MoveTo(int duration, const std::wstring& cue, const ts::Point& destination)
    : Mover(duration, cue, destination) {
    SetName(L"MoveTo");
}

MoveTo::MoveTo(XmlData& element) : Mover(element) {}

Item* MoveTo::Clone(int arg) const {
    MoveTo* copy = new MoveTo(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

// From x 100 to 300, a curved value of 0.25 gives 150 and 1.2 gives 340.
void MoveTo::MoveAlong(double curved) {
    Item* target = GetTarget();
    if (!target) return;
    const float c = float(curved);
    target->SetPositionF(ts::PointF(float(source_.x) + float(deltaX_) * c, float(source_.y) + float(deltaY_) * c));
}

// The end is judged by t, not by the curved value, which may pass 1 earlier.
void MoveTo::Step(double t, double curved) {
    if (t >= 1.0) {
        if (Item* target = GetTarget()) target->SetPosition(destination_);
        Done();  // deletes this mover
        return;
    }
    MoveAlong(curved);
}
