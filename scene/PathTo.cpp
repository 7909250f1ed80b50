#include "scene/PathTo.h"

#include "scene/XmlData.h"
#include "shell/TextUtils.h"

PathTo::PathTo(XmlData& element) : MoveTo(element) {
    element.GetInt(L"loops", loops_, 0);
    element.GetString(L"wayPoints", wayPointText_, std::wstring());
    SetWayPoints(wayPointText_);
    hasDestination_ = TakeNextPoint();
}

bool PathTo::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"wayPoints") {
        SetWayPoints(value);
        return true;
    }
    return MoveTo::SetProperty(name, value);
}

Item* PathTo::Clone(int arg) const {
    PathTo* copy = new PathTo(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

void PathTo::SetWayPoints(const std::wstring& text) {
    std::vector<std::wstring> parts;
    ts::Split(text, parts, L";", false);
    for (const std::wstring& part : parts) wayPoints_.push_back(ts::ParsePoint(part));
}

bool PathTo::TakeNextPoint() {
    if (wayPoints_.empty()) return false;
    destination_ = wayPoints_.front();
    wayPoints_.erase(wayPoints_.begin());
    return true;
}

void PathTo::Start() {
    // Without any point there is nowhere to go: the path ends where the
    // target stands.
    if (!hasDestination_) hasDestination_ = TakeNextPoint();
    if (!hasDestination_) {
        if (Item* target = GetTarget()) destination_ = target->GetPosition();
    }
    MoveTo::Start();
}

void PathTo::Step(double t, double curved) {
    if (!hasDestination_) {
        // No point to go to: the path is over where the target stands.
        Done();  // deletes this mover
        return;
    }
    if (t < 1.0) {
        MoveAlong(curved);
        return;
    }
    if (wayPoints_.empty()) {
        --loops_;
        if (loops_ <= 0 || wayPointText_.empty()) {
            if (Item* target = GetTarget()) target->SetPosition(destination_);
            Done();  // deletes this mover
            return;
        }
        SetWayPoints(wayPointText_);
    }
    // The leg ends on its point, whatever the frame times: the next leg
    // starts from there.
    if (Item* target = GetTarget()) target->SetPosition(destination_);
    if (!TakeNextPoint()) {
        if (Item* target = GetTarget()) target->SetPosition(destination_);
        Done();
        return;
    }
    Start();
}
