// Circles the target around the destination on an ellipse of two radii,
// one turn per duration starting below the centre and moving right first,
// for a number of turns.  The direction is kept as data; the motion does
// not use it.
#pragma once

#include "scene/Mover.h"

class Orbit : public Mover {
public:
    // The mover's attributes, "direction" (1), "loops" (1), "radius" (100),
    // "xradius" and "yradius" (the radius).
    explicit Orbit(XmlData& element);
    Orbit(const Orbit& source) = default;

    bool IsA(int typeId) const override { return typeId == kTypeOrbit || Mover::IsA(typeId); }
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    void Step(double t, double curved) override;
    // Places the target at the start of the turn.
    void Start() override;

    virtual void SetDirection(int direction) { direction_ = direction; }
    virtual void SetLoops(int loops) { loops_ = loops; }
    // The angle of an hour hand: 12 at the top, 6 at the bottom.
    virtual void SetStartHour(double hour);
    virtual void SetXRadius(int radius) { xRadius_ = radius; }
    virtual void SetYRadius(int radius) { yRadius_ = radius; }
    virtual void SetRadius(int radius) { xRadius_ = yRadius_ = radius; }
    virtual void SetRadii(int x, int y) {
        xRadius_ = x;
        yRadius_ = y;
    }

    double GetStartAngle() const { return startAngle_; }
    int GetLoops() const { return loops_; }

protected:
    double direction_ = 1.0;
    int loops_ = 1;
    double startAngle_ = 0.0;
    double xRadius_ = 100.0;
    double yRadius_ = 100.0;
};
