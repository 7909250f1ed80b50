// Moves the target in a straight line from where it started to the
// destination over the duration (curves that leave 0 .. 1 carry it past and
// back), lands it exactly on the destination and deletes itself.
#pragma once

#include "scene/Mover.h"

class MoveTo : public Mover {
public:
    MoveTo(int duration, const std::wstring& cue, const ts::Point& destination);
    explicit MoveTo(XmlData& element);
    MoveTo(const MoveTo& source) = default;

    bool IsA(int typeId) const override { return typeId == kTypeMoveTo || Mover::IsA(typeId); }
    Item* Clone(int arg) const override;
    void Step(double t, double curved) override;

protected:
    // The position part of the step, without the ending.
    void MoveAlong(double curved);
};
