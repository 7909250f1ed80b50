// EasingCurves: the easing curves (TimeTransform) of timed moves, scalings,
// rotations and screen transitions.  A curve answers the fraction of the way
// done at a fraction of the time.  Curves 3 to 7 are tables of 101 entries
// (entry i: the way done at i percent of the time) with a length, the entry
// from which the overshoot factor applies.  The tables are constant data.
#pragma once

using TimeTransform = int;

namespace Easing {

constexpr TimeTransform kLinear = 0;
constexpr TimeTransform kSlowStart = 1;     // logarithmic, fast end
constexpr TimeTransform kFastStart = 2;     // logarithmic, slow end
constexpr TimeTransform kSCurve = 3;        // table 3
constexpr TimeTransform kSettle = 4;        // table 4, overshoot from entry 89
constexpr TimeTransform kSettleLong = 5;    // table 4's values, overshoot from entry 82
constexpr TimeTransform kBounce = 6;        // table 6
constexpr TimeTransform kPastAndBack = 7;   // table 7
constexpr TimeTransform kSlowThenLine = 8;  // slow start for 60 %, then straight
constexpr TimeTransform kCallerTable = 1000;

constexpr int kCurveEntries = 101;

// The built-in table of a curve and its length; null (length 100) for a
// curve without one.
const double* TableFor(TimeTransform curve, int* length);

// The fraction of the way at the fraction t of the time.  Curve 0 or t ≥ 1
// answers t; a table curve without a table (unknown curve, or the caller's
// table null) answers t as well.
double Value(double t, TimeTransform curve, const double* table, double overshoot, int length);

}  // namespace Easing
