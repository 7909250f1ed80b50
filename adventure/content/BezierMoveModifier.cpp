#include "adventure/content/BezierMoveModifier.h"

#include "adventure/flow/MinGameScript.h"
#include "shell/TextUtils.h"

#include <limits>

namespace {

// The curve without an owner: the scroll values' defaults.
constexpr double kDefaultTimeTakenMultiplier = 1.8;
constexpr double kDefaultAccelerateUntil = 0.3;
constexpr double kDefaultDecelerateFrom = 0.7;
constexpr double kDefaultTimeDistortion = 1.9;
constexpr int kBaseScrollTime = 400;  // ms added to every scroll

// The distance comes from the map's layout and the multiplier from the
// settings: their product may lie beyond int.
int ScrollDuration(int distanceTerm, const MinGameScript* owner) {
    const double multiplier = owner ? owner->mapScrollTimeTakenMultiplier : kDefaultTimeTakenMultiplier;
    return BezierMoveModifier::TimeMs(distanceTerm * multiplier + kBaseScrollTime);
}

}  // namespace

BezierMoveModifier::BezierMoveModifier(int distanceTerm, MinGameScript* owner, Item* mapItem,
                                       const std::wstring& name, const ts::Point& start, const ts::Point& end)
    : Modifier(ScrollDuration(distanceTerm, owner), L""),
      startX(start.x), startY(start.y), endX(end.x), endY(end.y) {
    SetName(name);
    owner_.Set(owner);
    mapItem_.Set(mapItem);
}

int BezierMoveModifier::TimeMs(double ms) {
    if (!(ms > 0)) return 0;
    if (ms >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(ms);
}

BezierMoveModifier::BezierMoveModifier(XmlData& element) : Modifier(element) {}

bool BezierMoveModifier::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"a") {
        const ts::Point p = ts::ParsePoint(value);
        startX = p.x;
        startY = p.y;
    } else if (name == L"b") {
        const ts::Point p = ts::ParsePoint(value);
        endX = p.x;
        endY = p.y;
    } else {
        Item::SetProperty(name, value);
    }
    return true;
}

double BezierMoveModifier::Ease(double s, double a, double d, double k) {
    double e;
    if (s <= a) {
        e = k * s * s;
    } else if (s < d) {
        const double m = k * a * a;
        const double E = 1.0 - k * (1.0 - d) * (1.0 - d);
        e = m + (E - m) / (d - a) * (s - a);
    } else {
        e = 1.0 - k * (1.0 - s) * (1.0 - s);
    }
    if (e < 0.0) e = 0.0;
    if (e > 1.0) e = 1.0;
    return e;
}

MinGameScript* BezierMoveModifier::Owner() const { return static_cast<MinGameScript*>(owner_.Get()); }

void BezierMoveModifier::Step(double t, double curved) {
    Modifier::Step(t, curved);
    MinGameScript* owner = Owner();
    const double e = owner ? Ease(curved, owner->mapScrollAccelerateUntil, owner->mapScrollDecelerateFrom,
                                  owner->mapScrollTimeDistortion)
                           : Ease(curved, kDefaultAccelerateUntil, kDefaultDecelerateFrom, kDefaultTimeDistortion);
    const ts::Point eased(int(startX + e * (endX - startX)), int(startY + e * (endY - startY)));
    if (Item* target = GetTarget()) {
        target->SetPosition(t < 1.0 ? eased : ts::Point(int(endX), int(endY)));
        // A scripted scroll has no owner: only the target moves.
        if (owner) {
            // At the end the map rests on the end point whatever the curve
            // gave, so that it stands where the scroll was aimed.
            const ts::Point map = t < 1.0 ? eased : ts::Point(int(endX), int(endY));
            owner->mapPositionX = map.x;
            owner->mapPositionY = map.y;
            owner->SetMapPosition();
            if (t >= 1.0 || !owner->skipRunningSequence) owner->PlaceMapLocations();
        }
    }
    if (t >= 1.0) Done();  // deletes this modifier
}

void BezierMoveModifier::Done() { DoneAndDelete(); }
