// The world map's per-location items, filled and placed by the map screen in
// the order of its location entries: the location record, the location and
// its arrow, the spoke, the shards-left marker and the clues-left text.
#pragma once

#include <string>

#include "scene/Actor.h"
#include "scene/TextBlock.h"
#include "shell/Point.h"

// One record per map location.
class MapLocItem {
public:
    MapLocItem() = default;
    virtual ~MapLocItem() = default;

    std::wstring locationName;        // "locationName"
    std::wstring scrollingSceneName;  // empty for a hidden-object location
    bool shown = false;
    // Clues still to find there, plus one for a dragonfly still to catch.
    int clueCount = 0;
};

// Whether a screen point (main root coordinates) lies inside the item's own
// rectangle, through its transforms.
bool IsScreenPointInside(const Item* item, const ts::Point& screenPoint);

// The arrow pointing to a map location that lies off screen.
class MapArrowItem : public Actor {
public:
    MapArrowItem() = default;

    using Actor::HitTest;
    // The screen point inside the arrow's own rectangle.
    bool HitTest(ts::Point screenPoint) { return IsScreenPointInside(this, screenPoint); }

    std::wstring imageName;  // "arrowImage"
    int value = 0;
    ts::Point point;
    int priority = 700;      // "arrowPriority"
};

// One location of the world map; its points are in map coordinates.
class MapItem : public Actor {
public:
    MapItem() = default;

    using Actor::HitTest;
    bool HitTest(ts::Point screenPoint) { return IsScreenPointInside(this, screenPoint); }

    std::wstring textA;                 // "HOGIconImage"
    int hogClickId = 0;                 // "HOGClickID"
    ts::Point hiddenObjectMapPoint;     // "HOGMapLocation"
    std::wstring textB;                 // "SSSIconImage"
    int value = 0;                      // "SSSClickID"
    ts::Point scrollingSceneMapPoint;   // "SSSMapLocation"
    int priority = 700;
    ts::Point spokeOffset;              // "HOGSpokeLocation"
    ts::Point pointA;
    ts::Point pointB;
};

// The spoke drawn from a hidden-object location.
class SpokeNode : public Actor {
public:
    SpokeNode() = default;

    int value = 0;
};

// The marker of jewel-board shards left; its offset from the spoke.
class MapShardLeft : public Actor {
public:
    MapShardLeft() = default;

    ts::Point offset;  // "shardLocation"
};

// The text of clues left; its offset from the spoke.
class MapCluesLeftText : public TextBlock {
public:
    MapCluesLeftText() = default;

    ts::Point offset;  // "cluesLeftLocation"
};
