// The world map: the location table, the eased scroll to a map point, the
// placement of the locations' items and arrows, and the slot bar.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "adventure/content/BezierMoveModifier.h"
#include "adventure/content/XmlWalk.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Res.h"
#include "scene/ResAnim.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "shell/FileSystem.h"

namespace {

// The level list, read for its count before the first level load.
constexpr const wchar_t* kMapLevelListPath = L"xml/scripts/levels.xml";
constexpr int kFirstLocationId = 5001;
constexpr const wchar_t* kLocationNames[] = {
    L"tajMahalGardens",     L"monkeyRuinsCity",       L"shangriLaValley",
    L"angkorWatExt",        L"angkorWatInt",          L"phuket",
    L"stoneAgeVillage",     L"ayersRockExt",          L"ayersRockInt",
    L"chineseJunk",         L"shanghaiBackAlley",     L"greatWallOfChina",
    L"vladivostok",         L"transSiberianExpress",  L"himejiCastle",
    L"cavernOfTheTerracottaWarriors", L"underwaterPyramidCityExt", L"underwaterPyramidCityInt",
    L"undergroundRuinsOfLemuria"};
constexpr int kLocationCount = int(std::size(kLocationNames));

// The screen centre a scroll brings its map point to.
constexpr int kCentreX = 400;
constexpr int kCentreY = 300;
// The shortest scroll distance used for the timing.
constexpr int kMinScrollDistance = 100;
// The map's window (the hole in the screen's surround) and, along its
// edges inside it, the lane the arrows stand in.  A place shows only when
// its marker (its medallion and its name) lies whole inside the window
// less that lane: nothing of it is cut by the frame, and no arrow lies over
// it.  A place beyond that stands off the map: it is not drawn, and its
// arrow at the window's edge leads to it.
constexpr int kWindowLeft = 165, kWindowRight = 778, kWindowTop = 147, kWindowBottom = 539;
constexpr int kArrowLane = 30;
constexpr int kViewLeft = kWindowLeft + kArrowLane, kViewRight = kWindowRight - kArrowLane;
constexpr int kViewTop = kWindowTop + kArrowLane, kViewBottom = kWindowBottom - kArrowLane;
// Where the arrows stand (their top left corners): on the window's edges,
// half over the frame, and in its corners.
constexpr int kArrowLeftX = 155, kArrowRightX = 762, kArrowTopY = 145, kArrowBottomY = 523;
const ts::Point kParked(-100, -100);
// Where the parts of a place that stands off the map wait, far off screen
// (the clue counter is a screen-wide text drawn 400 px left of its point).
const ts::Point kStandingOff(-2000, -2000);
// A scrolling-scene location draws no spoke.
const ts::Point kNoSpoke(9999, 9999);
// Alpha above which the overlay frame holds a press.
constexpr int kOpaqueAlpha = 200;
// The slot bar's cel rate.
constexpr int kSlotCelTime = 67;
constexpr int kSlotLoops = 999999;

template <class T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

// A Cycler over all of the actor's cels, 67 ms each, looping.
void AddLoopingCycler(Actor* actor) {
    ResAnim* anim = actor->GetAnim();
    const int cels = anim ? anim->GetCels() : 0;
    if (cels <= 0) return;
    actor->AddModifier(new Cycler(cels * kSlotCelTime, L"", 1, kSlotLoops, L""), static_cast<TimeShift*>(nullptr));
}

}  // namespace

int MinGameScript::GetLocationId(const std::wstring& name) {
    for (int i = 0; i < kLocationCount; ++i)
        if (name == kLocationNames[i]) return kFirstLocationId + i;
    return -1;
}

bool MinGameScript::IsLocationName(const std::wstring& name, int id) {
    const int index = id - kFirstLocationId;
    return index >= 0 && index < kLocationCount && name == kLocationNames[index];
}

int MinGameScript::ScrollMapTo(int x, int y) {
    const ts::Point from = mapActor ? mapActor->GetPosition() : ts::Point(mapPositionX, mapPositionY);
    // Map points come from the layout and may lie anywhere in int: the
    // position and the distance are worked out wide and held within int,
    // the distance within half of it (the scroll takes twice the distance).
    const auto held = [](long long v, long long limit) {
        return int(std::clamp<long long>(v, -limit, limit));
    };
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    mapPositionX = held(static_cast<long long>(kCentreX) - x, kIntMax);
    mapPositionY = held(static_cast<long long>(kCentreY) - y, kIntMax);
    const long long dx = std::llabs(static_cast<long long>(from.x) - mapPositionX);
    const long long dy = std::llabs(static_cast<long long>(from.y) - mapPositionY);
    const int d = held(std::max(dx, dy), kIntMax / 2);
    const int r = std::max(d, kMinScrollDistance);
    if (mapActor) {
        auto* scroll = new BezierMoveModifier(2 * r, this, mapActor.get(), L"", from,
                                              ts::Point(mapPositionX, mapPositionY));
        mapActor->AddModifier(scroll, static_cast<TimeShift*>(nullptr));
    }
    return r;
}

void MinGameScript::SetMapPosition() {
    if (mapActor) mapActor->SetPosition(ts::Point(mapPositionX, mapPositionY));
}

// Where the location's marker is drawn on the screen at the map position.
static ts::Rect MarkerRect(const MinGameScript& s, const MapLocItem& location, const MapItem& item) {
    const ts::Point map(s.mapPositionX, s.mapPositionY);
    const ts::Point at =
        map + (location.scrollingSceneName.empty() ? item.hiddenObjectMapPoint : item.scrollingSceneMapPoint);
    return ts::Rect(at.x, at.y, item.GetWidth(), item.GetHeight());
}

// A shown place whose marker does not lie whole inside the map's view.
static bool StandsOff(const MinGameScript& s, size_t i) {
    const MapLocItem* location = ItemAt(s.mapLocItems, i);
    const MapItem* item = ItemAt(s.mapItems, i);
    if (!location || !location->shown || !item) return false;
    const ts::Rect r = MarkerRect(s, *location, *item);
    return r.x < kViewLeft || r.x + r.width > kViewRight || r.y < kViewTop || r.y + r.height > kViewBottom;
}

// Step 1 of the placement: the location, and for a hidden-object location
// its spoke, shards marker and clues text.  A shown place standing off the
// map has them all moved far off screen instead, in their places about its
// marker.
static void PlaceLocationItems(MinGameScript& s, size_t i, bool parkSpoke) {
    const MapLocItem* location = ItemAt(s.mapLocItems, i);
    MapItem* item = ItemAt(s.mapItems, i);
    if (!location || !item) return;
    const ts::Point at = StandsOff(s, i) ? kStandingOff : MarkerRect(s, *location, *item).GetPosition();
    if (!location->scrollingSceneName.empty()) {
        item->SetPosition(at);
        if (parkSpoke)
            if (SpokeNode* spoke = ItemAt(s.mapSpokes, i)) spoke->SetPosition(kNoSpoke);
        return;
    }
    item->SetPosition(at);
    const ts::Point spokeAt = item->GetPosition() + item->spokeOffset;
    if (SpokeNode* spoke = ItemAt(s.mapSpokes, i)) spoke->SetPosition(spokeAt);
    if (MapShardLeft* shard = ItemAt(s.mapShardsLeft, i)) shard->SetPosition(spokeAt + shard->offset);
    if (MapCluesLeftText* clues = ItemAt(s.mapCluesLeft, i))
        clues->SetPosition(ts::Point(spokeAt.x + clues->offset.x - 400, spokeAt.y + clues->offset.y));
}

void MinGameScript::PlaceMapLocations() {
    for (size_t i = 0; i < mapLocItems.size(); ++i) {
        PlaceLocationItems(*this, i, false);
        MapArrowItem* arrow = ItemAt(mapArrows, i);
        MapItem* item = ItemAt(mapItems, i);
        if (!arrow) continue;
        if (!mapLocItems[i] || !mapLocItems[i]->shown || !item) {
            arrow->SetPosition(kParked);
            continue;
        }
        const ts::Rect r = MarkerRect(*this, *mapLocItems[i], *item);
        const int cx = r.x + r.width / 2;
        const int cy = r.y + r.height / 2;
        const bool left = r.x < kViewLeft, right = r.x + r.width > kViewRight;
        const bool top = r.y < kViewTop, bottom = r.y + r.height > kViewBottom;
        ts::Point place;
        double rotation = 0;
        if (right && top) place = {kArrowRightX, kArrowTopY}, rotation = 45;
        else if (right && bottom) place = {kArrowRightX, kArrowBottomY}, rotation = 135;
        else if (right) place = {kArrowRightX, cy}, rotation = 90;
        else if (left && top) place = {kArrowLeftX, kArrowTopY}, rotation = 315;
        else if (left && bottom) place = {kArrowLeftX, kArrowBottomY}, rotation = 225;
        else if (left) place = {kArrowLeftX, cy}, rotation = 270;
        else if (top) place = {cx, kArrowTopY}, rotation = 0;
        else if (bottom) place = {cx, kArrowBottomY}, rotation = 180;
        else {
            arrow->SetVisible(false);
            arrow->SetPosition(kParked);
            continue;
        }
        arrow->SetPosition(place);
        arrow->SetRotation(rotation);
        arrow->SetVisible(true);
    }
    ApplyMapLocationVisibility();
}

void MinGameScript::ApplyMapLocationVisibility() {
    for (size_t i = 0; i < mapLocItems.size(); ++i) {
        const bool shown = mapLocItems[i] && mapLocItems[i]->shown;
        const int alpha = shown ? 255 : 0;
        if (MapItem* item = ItemAt(mapItems, i)) item->SetAlpha(alpha);
        if (SpokeNode* spoke = ItemAt(mapSpokes, i)) spoke->SetAlpha(alpha);
        if (shown) PlaceLocationItems(*this, i, true);
    }
}

void MinGameScript::HideMapSlots() {
    for (auto* list : {&mapSlots, &mapSlotBrackets, &mapSlotGlitters, &mapSlotGlows})
        for (auto& actor : *list) {
            if (!actor) continue;
            actor->SetVisible(false);
            actor->SetEnabled(false);
            // The glows behind the jewels keep their modifiers.
            if (list != &mapSlotGlows) actor->StopModifiers();
        }
}

bool MinGameScript::IsActorOpaqueAt(const Actor* actor, const ts::Point& point) const {
    if (!actor) return false;
    const ts::Point local = ConvertPointInTree(point, gRootItem, actor, false);
    if (local.x < 0 || local.y < 0 || local.x >= actor->GetWidth() || local.y >= actor->GetHeight()) return false;
    return actor->GetAlphaAt(point) > kOpaqueAlpha;
}

void MinGameScript::CreateMapSlots() {
    struct Bar {
        std::vector<std::unique_ptr<Actor>>* list;
        const wchar_t* anim;
        int priority, x, y;
        bool looping;
    };
    const Bar bars[] = {{&mapSlots, L"map_slot", 3000, 164, 22, false},
                        {&mapSlotGlows, L"map_behind_jewel_glow", 3050, 153, 15, false},
                        {&mapSlotGlitters, L"map_sunstone_topglitter", 3080, 154, 12, true},
                        {&mapSlotBrackets, L"map_slot_brackets", 3100, 162, 22, true}};
    for (const Bar& bar : bars) {
        bar.list->clear();
        for (int i = 0; i < kMapSlotCount; ++i) {
            auto actor = std::make_unique<Actor>();
            actor->SetAnimByName(bar.anim, -1, -1);
            actor->SetPriority(bar.priority);
            actor->SetPosition(ts::Point(bar.x + 31 * i, bar.y));
            if (bar.looping) AddLoopingCycler(actor.get());
            if (sceneNode) sceneNode->AddChild(actor.get());
            bar.list->push_back(std::move(actor));
        }
    }
    HideMapSlots();
}

int MinGameScript::GameLevelCount() const {
    if (!levels.empty()) return int(levels.size());
    // Before the first level load: the level list's own count.  A list that
    // is not there leaves the count unknown here: the level load tells of
    // it (asked for, a missing list would be noted as damaged data).
    if (!gResourceManager) return 0;
    XmlData* document = nullptr;
    if (auto* cached = dynamic_cast<ResXml*>(gResourceManager->FindLoaded(kMapLevelListPath)))
        document = cached->GetXml();
    if (!document) {
        ts::FileSystem* files = ts::ActiveFileSystem();
        ts::ByteVector bytes;
        if (!files || !files->ReadAll(bytes, kMapLevelListPath) || bytes.empty()) return 0;
        document = gResourceManager->GetXml(kMapLevelListPath);
    }
    if (!document || !document->IsValid()) return 0;
    int count = 0;
    ForEachChildElement(*document, [&](const std::wstring& name, XmlData& child) {
        if (name != L"levels") return;
        ForEachChildElement(child, [&](const std::wstring& levelName, XmlData&) { count += levelName == L"level"; });
    });
    return count;
}

void MinGameScript::ShowMapSlots() {
    HideMapSlots();
    // One slot for each level the game has (all of them when the count is
    // unknown).
    const int levelCount = GameLevelCount();
    const size_t shown = levelCount > 0 ? size_t(std::min(levelCount, kMapSlotCount)) : mapSlots.size();
    for (size_t i = 0; i < mapSlots.size() && i < shown; ++i) {
        Actor* slot = mapSlots[i].get();
        if (!slot) continue;
        slot->SetVisible(true);
        slot->SetEnabled(true);
    }
    // The finished levels, but never past the lists (a saved game may name
    // any level).
    for (int i = 0; i < currentLevel - 1; ++i) {
        Actor* bracket = ItemAt(mapSlotBrackets, size_t(i));
        Actor* glow = ItemAt(mapSlotGlows, size_t(i));
        Actor* glitter = ItemAt(mapSlotGlitters, size_t(i));
        if (!bracket && !glow && !glitter) break;
        if (bracket) {
            bracket->SetVisible(true);
            bracket->SetEnabled(true);
            const int cels = bracket->GetAnim() ? bracket->GetAnim()->GetCels() : 0;
            bracket->SetCel(cels - 1);
        }
        if (glow) {
            glow->SetVisible(true);
            glow->SetEnabled(true);
        }
        if (glitter) {
            glitter->SetVisible(true);
            glitter->SetEnabled(true);
            AddLoopingCycler(glitter);
        }
    }
}
