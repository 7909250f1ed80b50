// Moves the target along the points of a way-point text ("x,y;x,y;..."),
// one leg per duration, for a number of passes (0 and 1 both mean one),
// and ends exactly on the last point; each leg ends on its point.  A text
// that yields no point leaves the target where it stands and ends at the
// first update.
#pragma once

#include <vector>

#include "scene/MoveTo.h"

class PathTo : public MoveTo {
public:
    // The mover's attributes, "loops" (0) and "wayPoints"; the first point
    // becomes the destination.
    explicit PathTo(XmlData& element);
    PathTo(const PathTo& source) = default;

    // A mover of its own kind: a look-up of plain moves (id 5) passes it by.
    bool IsA(int typeId) const override { return typeId == kTypePathTo || Mover::IsA(typeId); }
    // "wayPoints" appends points (the stored text stays), then the item's
    // names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    void Step(double t, double curved) override;
    // The destination becomes the target's position when there is no point.
    void Start() override;

    // Appends the points of the text.
    virtual void SetWayPoints(const std::wstring& text);

    const std::vector<ts::Point>& GetWayPoints() const { return wayPoints_; }
    int GetLoops() const { return loops_; }

private:
    // destination := the first point, taken out of the list; false when
    // there is none.
    bool TakeNextPoint();

    int loops_ = 0;
    std::vector<ts::Point> wayPoints_;
    std::wstring wayPointText_;
    bool hasDestination_ = false;
};
