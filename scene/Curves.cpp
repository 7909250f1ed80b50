/*
 * Computes each curve directly from t and the curve's own settings, keeping no state between
 * calls, so a restarted pass gives the same values again.
 */
#include "scene/Curves.h"

#include <cmath>

namespace {

constexpr double kQuarterTurn = 1.57075;
constexpr double kFullTurn = 6.283;

}  // namespace

TimeShift* Accelerate::Clone() const {
    Accelerate* copy = new Accelerate;
    copy->SetDegree(GetDegree());
    return copy;
}

double Accelerate::Curve(double t) const {
    if (t >= 1.0) return 1.0;
    switch (GetDegree()) {
    case 0: return 1.0 - std::sin(kQuarterTurn * t + kQuarterTurn);
    case 2: return t * t * t;
    case 3: return t * t * t * t;
    // Degree 1 and any degree outside 0 to 3 use the square.
    default: return t * t;
    }
}

double Decelerate::Curve(double t) const {
    if (t >= 1.0) return 1.0;
    const double u = 1.0 - t;
    switch (GetDegree()) {
    case 0: return std::sin(kQuarterTurn * t);
    case 2: return 1.0 - u * u * u;
    case 3: return 1.0 - u * u * u * u;
    default: return 1.0 - u * u;
    }
}

// Gives about -0.002 at t = 0 and 1.002 at t = 1, slightly outside 0 to 1.
double Crest::Curve(double t) const { return std::tan(2.5 * (t - 0.5)) / 6.0 + 0.5; }

double Trough::Curve(double t) const { return std::atan(6.0 * (t - 0.5)) / 2.5 + 0.5; }

double OverShoot::Curve(double t) const {
    const double d = 1.0 - 1.4 * t;
    return 1.2 * (1.0 - d * d);
}

double Pendulum::Curve(double t) const {
    if (t >= 1.0) return 1.0;
    // At t = 0 the sine is about -1, so the value starts near 0.
    return 1.0 + (1.0 - t) * std::sin(kFullTurn * (frequency_ * t - 0.25));
}
