// The six time-shift curves that reshape a modifier's normalised time t
// (0 at the start of a pass, 1 at its end, growing past 1 until the
// modifier ends).  Only Accelerate and Decelerate read the degree; only
// Accelerate copies itself.  The constants 1.57075 and 6.283 are the
// curves' own, not pi / 2 and 2 pi.
#pragma once

#include "scene/TimeShift.h"

// Slow start: t squared (degree 1), cubed (2), to the fourth (3), or a
// quarter sine (0); 1 from t = 1 on.
class Accelerate : public TimeShift {
public:
    TimeShift* Clone() const override;
    double Curve(double t) const override;
};

// Slow end: the mirror of Accelerate; 1 from t = 1 on.
class Decelerate : public TimeShift {
public:
    TimeShift* Clone() const override { return nullptr; }
    double Curve(double t) const override;
};

// Fast at both ends, slow in the middle; not clamped.
class Crest : public TimeShift {
public:
    TimeShift* Clone() const override { return nullptr; }
    double Curve(double t) const override;
};

// Slow at both ends, fast in the middle; not clamped.
class Trough : public TimeShift {
public:
    TimeShift* Clone() const override { return nullptr; }
    double Curve(double t) const override;
};

// Rises past 1 to 1.2 at t = 1 / 1.4 and comes back to about 1.008 at 1.
class OverShoot : public TimeShift {
public:
    TimeShift* Clone() const override { return nullptr; }
    double Curve(double t) const override;
};

// Swings around 1 with a shrinking amplitude; 1 from t = 1 on.
class Pendulum : public TimeShift {
public:
    TimeShift* Clone() const override { return nullptr; }
    double Curve(double t) const override;
    virtual void SetFrequency(double frequency) { frequency_ = frequency; }
    double GetFrequency() const { return frequency_; }

private:
    double frequency_ = 1.5;  // swings per unit of t
};
