// The world map's eased scroll: moves its target in a straight line from a
// start point to an end point with a parabolic acceleration, a straight
// middle part and a parabolic deceleration, and keeps the owning game-flow
// object's map position and location items in step.  XML type
// "BezierMoveTo" (properties "a" start, "b" end); made in code by
// MinGameScript::ScrollMapTo.
#pragma once

#include <string>

#include "scene/ItemLink.h"
#include "scene/Modifier.h"
#include "shell/Point.h"

class MinGameScript;

class BezierMoveModifier : public Modifier {
public:
    // Lasts distanceTerm x the owner's time-taken multiplier + 400 ms (cut
    // to whole ms, held within 0 and the largest int); start and end are
    // the target's positions.
    BezierMoveModifier(int distanceTerm, MinGameScript* owner, Item* mapItem, const std::wstring& name,
                       const ts::Point& start, const ts::Point& end);
    // A time in ms cut to whole ms and held within 0 and the largest int (a
    // time worked out from a damaged layout or settings may lie beyond it).
    static int TimeMs(double ms);
    // The element's modifier attributes; both points (0, 0), no owner.
    explicit BezierMoveModifier(XmlData& element);

    // "a" the start point, "b" the end point ("x y"); other names go to
    // the item's.  Always true.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    // Moves along the eased curve; at t >= 1 lands exactly on the end point
    // and finishes (deleting itself).
    void Step(double t, double curved) override;
    // Cue and target removal, then off the item's list and deleted.
    void Done() override;

    // The eased progress of a curved t with the accelerate-until a,
    // decelerate-from d and time distortion k; limited to 0 .. 1.
    static double Ease(double s, double a, double d, double k);

    double startX = 0, startY = 0;
    double endX = 0, endY = 0;

private:
    // The owner (cleared when it is deleted); the curve's defaults without one.
    MinGameScript* Owner() const;

    ItemLink owner_;
    int unused_ = 0;
    ItemLink mapItem_;
};
