// A curve that reshapes a modifier's normalised time t.  The concrete
// curves (accelerate, decelerate, crest, trough, overshoot, pendulum) derive
// from this interface; it is never made itself.
#pragma once

#include "scene/Base.h"
#include "scene/TypeIds.h"

class TimeShift : public Base {
public:
    TimeShift() = default;
    bool IsA(int typeId) const override { return typeId == kTypeBase || typeId == kTypeTimeShift; }

    // A new copy of the curve, or null when it gives none.
    virtual TimeShift* Clone() const = 0;
    virtual int GetDegree() const { return degree_; }
    virtual void SetDegree(int degree) { degree_ = degree; }
    virtual double Curve(double t) const = 0;

protected:
    int degree_ = 1;
};
