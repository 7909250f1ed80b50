// State::kMap: the world map screen.  It is built afresh on every visit from
// the layout of "xml/scripts/mapScript.xml" and the level's location
// records: the locations still worth a visit show their marker, spoke and
// clue counter (or wrench), the map is centred once per level, what follows
// a visit plays (a revealed scrolling location, the location just left
// fading while the map scrolls on), and then the map waits for input or
// starts the sunstone sequence or the first-visit intro.
//
// Depends on the map's placement and scroll (MinGameScriptMap.cpp), the
// game's faders and cyclers and the start-up screens' actors.
#include <algorithm>
#include <cwchar>
#include <memory>

#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameFaders.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MapScreenHelpers.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/ResAnim.h"
#include "scene/ResourceManager.h"
#include "scene/XmlData.h"
#include "shell/DebugStream.h"

namespace {

constexpr const wchar_t* kMapLayoutFile = L"xml/scripts/mapScript.xml";
constexpr const wchar_t* kMapLayoutBlock = L"mapLocationInfo";
constexpr const wchar_t* kMapShowControlsScript = L"xml/scripts/guiScript.xml:showAllMainControlsNowScript";
constexpr const wchar_t* kMapBootScript = L"xml/scripts/mapScript.xml:bootmapScript";
constexpr const wchar_t* kMapGuiScript = L"xml/scripts/guiScript.xml:mapScreenGUI";
constexpr const wchar_t* kMapRefreshButtonsScript = L"xml/scripts/guiScript.xml:refreshJournalMapButtonsMap";
constexpr const wchar_t* kMapDisableButtonsScript = L"xml/scripts/guiScript.xml:disableButtons";

constexpr int kMapScreenPriority = 5000;
// The farthest a place of the layout may lie from the map's corner, either
// way: far beyond any map, and small enough that the sums of a place and
// its offsets stay within an int.
constexpr int kMapPlaceLimit = 100000;

// A place of the layout, each coordinate held within the limit.
void GetMapPlace(XmlData& element, const wchar_t* name, ts::Point& out) {
    // Point (0, 0), the map's own corner, is passed as the fallback. The two coordinates are then
    // clamped separately, so (250000, -40) becomes (100000, -40): one wild number does not disturb
    // the other.
    element.GetPoint(name, out, ts::Point(0, 0));
    out.x = std::clamp(out.x, -kMapPlaceLimit, kMapPlaceLimit);
    out.y = std::clamp(out.y, -kMapPlaceLimit, kMapPlaceLimit);
}
// The sunstone sequence follows the map's entry after this long.
constexpr int kMapSunstoneDelayMs = 2500;

// More locations than the layout could mean: the map has nineteen.
constexpr int kMapMaxLocations = 64;
// The overlay's fixed place and the gear wheel's set-up.
const ts::Point kMapOverlayAt(126, 0);
const ts::Point kMapGearsAt(434, 328);
constexpr int kMapGearsPriority = 10000;
constexpr double kMapGearsRotation = 90.0;
// Where the wrench markers, counters and parked location objects wait.
const ts::Point kMapParkedAt(-300, -300);
// HandleMapPress and HandleMapRelease set the counters to a colour constant of their own with
// these same four values. A change here has to be made there too, or a counter changes colour at
// the first press.
const ts::Color kMapCounterColour(88, 79, 38, 255);
constexpr int kMapCounterAlign = 2;
// The badge of a place with nothing left to find: its count, none.
constexpr const wchar_t* kMapPlaceDoneMark = L"0";
// Fades of the reveal, the location just left and the black cover.
constexpr int kMapRevealFadeMs = 800;
// Shared by the marker, the spoke and the badge of the location just left, so that the three go
// out together.
constexpr int kMapLeaveFadeMs = 1800;
constexpr int kMapCoverFadeMs = 600;
// The row of sunstone glows: x = 31 n + 138 for the n-th, at y 23.
constexpr int kMapGlowStep = 31;
// The count n starts at 1, so the first glow stands at x 169, 5 px right of the first slot's 164
// in CreateMapSlots. The step has to equal that bar's 31 px, or the glows drift away from their
// slots along the row.
constexpr int kMapGlowLeft = 138;
constexpr int kMapGlowY = 23;
// Lies between the slots' 3000 and the jewel glows' 3050 in CreateMapSlots.
constexpr int kMapGlowPriority = 3025;
// The sunstone's start: centred on (475, 300).
constexpr int kMapSunstoneCentreX = 475;
constexpr int kMapSunstoneCentreY = 300;
constexpr double kMapSunstoneFxScale = 1.4;
constexpr int kMapDimAlpha = 150;
constexpr int kMapSunstoneGlowAlpha = 128;
// The first visit's overview.
constexpr double kMapOverviewScale = 0.27;
const ts::Point kMapOverviewAt(-690, -730);

// Takes null, so callers can pass list entries and optional widgets unchecked. It changes
// visibility alone: a button that must not react needs SetEnabled as well.
void MapScreenShow(Item* item, bool shown) {
    if (item) item->SetVisible(shown);
}

// "map_sunstone_glow_0%d" for n up to 9, "map_sunstone_glow_%d" above.
std::wstring MapSunstoneGlowName(int n) {
    // The format is picked at run time to pad one digit: 7 gives "map_sunstone_glow_07" and 12
    // gives "map_sunstone_glow_12". The fixed part has 18 characters, so 48 leaves ample room for
    // any int.
    wchar_t name[48];
    std::swprintf(name, 48, n <= 9 ? L"map_sunstone_glow_0%d" : L"map_sunstone_glow_%d", n);
    return name;
}

// The marker's icon of a vehicle; null for a name the map does not know.
const wchar_t* MapVehicleIcon(const std::wstring& vehicle) {
    // The names are matched exactly, case included. On null, ApplyMapLocationActivity logs the
    // name and leaves the marker's picture as it was, but the location still counts as a scrolling
    // one.
    if (vehicle == L"train") return L"train_map_icon";
    if (vehicle == L"airship") return L"airship_map_icon";
    if (vehicle == L"boat") return L"boat_map_icon";
    return nullptr;
}

// Coins and jewels are left out even when they are marked to be found, so they neither keep a
// location on the map nor raise the number on its badge.
bool MapClueStillToFind(const HOGItem& item) {
    return item.toFind && !item.found && !item.isCoin && !item.isJewel;
}

// One picture of the layout: anim from "image", priority from "priority",
// position from "position" (or the fixed `at`).
std::unique_ptr<Actor> MapLayoutPicture(XmlData& element, Item* node, const ts::Point* at) {
    // The caller owns the returned actor, while the scene node is handed a plain pointer. With a
    // null node the picture is still made but joins no scene. When `at` is given, the element's
    // "position" is not read at all.
    std::wstring image;
    int priority = -1;
    ts::Point position(0, 0);
    element.GetString(L"image", image, L"");
    element.GetInt(L"priority", priority, -1);
    if (!at) GetMapPlace(element, L"position", position);
    auto actor = std::make_unique<Actor>();
    actor->SetAnimByName(image, -1, -1);
    actor->SetPosition(at ? *at : position);
    actor->SetPriority(priority);
    if (node) node->AddChild(actor.get());
    return actor;
}

}  // namespace

// The modifiers are stopped on all the actors before any list is cleared, so none is still running
// on an actor that is being destroyed. The six lists are parallel, with one index meaning one
// location in all of them, and must be emptied together.
void MinGameScript::DeleteMapLocations() {
    for (auto& item : mapItems)
        if (item) item->StopModifiers();
    for (auto& arrow : mapArrows)
        if (arrow) arrow->StopModifiers();
    for (auto& spoke : mapSpokes)
        if (spoke) spoke->StopModifiers();
    for (auto& shard : mapShardsLeft)
        if (shard) shard->StopModifiers();
    for (auto& counter : mapCluesLeft)
        if (counter) counter->StopModifiers();
    mapItems.clear();
    mapArrows.clear();
    mapSpokes.clear();
    mapShardsLeft.clear();
    mapCluesLeft.clear();
    mapLocItems.clear();
}

// Swaps the spoke's picture for the button and keeps its centre, apart from a fixed shift of 2 px
// left and 1 px down. The old size has to be read before the swap. For example, a 60 x 60 spoke at
// (100, 100) that becomes 40 x 40 moves to (100 + 30 - 20 - 2, 100 + 30 - 20 + 1) = (108, 111).
void MinGameScript::ReanchorMapSpoke(size_t index) {
    SpokeNode* spoke = index < mapSpokes.size() ? mapSpokes[index].get() : nullptr;
    if (!spoke) return;
    const ts::Point at = spoke->GetPosition();
    const int w = spoke->GetWidth(), h = spoke->GetHeight();
    spoke->SetAnimByName(L"spoke_button", -1, -1);
    const int w2 = spoke->GetWidth(), h2 = spoke->GetHeight();
    spoke->SetPosition(ts::Point(at.x + w / 2 - w2 / 2 - 2, at.y + h / 2 - h2 / 2 + 1));
    spoke->value = 1;
    // PlaceLocationItems puts the spoke at the marker's position plus this offset. Without the
    // update, the next placement would undo the move. The marker and spoke must both be in place
    // when this runs, because the offset is the difference between them.
    if (MapItem* marker = mapscreen::EntryAt(mapItems, int(index)))
        marker->spokeOffset = spoke->GetPosition() - marker->GetPosition();
}

// Walks the layout's blocks and makes actors from the parts it knows. It appends to the location
// lists without clearing them, so DeleteMapLocations has to run first. If the document cannot be
// read, it returns with the lists as they are, and the rest of the map's entry carries on with no
// locations.
void MinGameScript::BuildMapLayout() {
    Item* node = sceneNode.get();
    XmlData* document = gResourceManager ? gResourceManager->GetXml(kMapLayoutFile) : nullptr;
    if (!document || !document->IsValid()) {
        ts::DebugStream() << L"The map's layout \"" << kMapLayoutFile << L"\" cannot be read; the map has no locations";
        return;
    }
    // The parent element holds the place in the walk: the next child is asked of the document, not
    // of the block in hand. The unique_ptr frees each child as its successor arrives, and a
    // `continue` in the body still reaches that step.
    std::unique_ptr<XmlData> block(document->CreateFromFirstChild(L""));
    for (; block; block.reset(document->CreateFromNextChild())) {
        if (block->GetElementName() != kMapLayoutBlock) continue;
        std::unique_ptr<XmlData> part(block->CreateFromFirstChild(L""));
        for (; part; part.reset(block->CreateFromNextChild())) {
            const std::wstring name = part->GetElementName();
            if (name == L"map") {
                std::wstring image;
                int priority = -1;
                part->GetString(L"image", image, L"");
                part->GetInt(L"priority", priority, -1);
                // The assignment destroys the map actor of an earlier visit. storedPosition is
                // where the new one starts; SetMapPosition moves it to mapPositionX and
                // mapPositionY later.
                mapActor = std::make_unique<Actor>();
                mapActor->SetAnimByName(image, -1, -1);
                mapActor->SetPosition(storedPosition);
                mapActor->SetPriority(priority);
                if (node) node->AddChild(mapActor.get());
            } else if (name == L"overlay") {
                // The overlay takes the fixed place, whatever position the layout gives.
                // HandleMapPress also tests its alpha: a press on an opaque part of it starts no
                // drag.
                mapOverlay = MapLayoutPicture(*part, node, &kMapOverlayAt);
            } else if (name == L"frame") {
                mapFrame = MapLayoutPicture(*part, node, nullptr);
            } else if (name == L"light_1") {
                mapItem5 = MapLayoutPicture(*part, node, nullptr);
            } else if (name == L"light_2") {
                mapItem6 = MapLayoutPicture(*part, node, nullptr);
            } else if (name == L"light_3") {
                mapItem7 = MapLayoutPicture(*part, node, nullptr);
            } else if (name == L"gears") {
                mapGears = std::make_unique<Actor>();
                mapGears->SetAnimByName(L"gear_loop", -1, -1);
                mapGears->SetPosition(kMapGearsAt);
                mapGears->SetPriority(kMapGearsPriority);
                mapGears->SetRotation(kMapGearsRotation);
                mapscreen::Loop(mapGears.get());
                if (node) node->AddChild(mapGears.get());
            } else if (name == L"location") {
                // The test comes before anything is appended, so the 64th location is taken and
                // the 65th is skipped whole. Skipping it here keeps the parallel lists at equal
                // length.
                if (int(mapLocItems.size()) >= kMapMaxLocations) {
                    ts::DebugStream() << L"The map's layout has more than " << kMapMaxLocations
                                      << L" locations; the rest are left out";
                    continue;
                }
                // One "location" element adds one entry to each of six lists, the wrench and
                // counter lists following further down. Nothing between may leave early, since the
                // other methods use one index for all six.
                mapLocItems.push_back(std::make_unique<MapLocItem>());
                mapArrows.push_back(std::make_unique<MapArrowItem>());
                mapItems.push_back(std::make_unique<MapItem>());
                mapSpokes.push_back(std::make_unique<SpokeNode>());
                // These references stay good when the vectors grow, because the lists hold
                // pointers and the objects themselves do not move.
                MapLocItem& location = *mapLocItems.back();
                MapArrowItem& arrow = *mapArrows.back();
                MapItem& marker = *mapItems.back();
                SpokeNode& spoke = *mapSpokes.back();
                if (node) {
                    node->AddChild(&spoke);
                    node->AddChild(&marker);
                    node->AddChild(&arrow);
                }
                int arrowPriority = -1;
                part->GetInt(L"arrowPriority", arrowPriority, -1);
                part->GetString(L"arrowImage", arrow.imageName, L"error");
                arrow.value = 0;
                arrow.SetAnimByName(arrow.imageName, -1, -1);
                arrow.SetPriority(arrowPriority);

                part->GetString(L"SSSIconImage", marker.textB, L"error");
                GetMapPlace(*part, L"SSSMapLocation", marker.scrollingSceneMapPoint);
                marker.SetPosition(marker.scrollingSceneMapPoint);
                part->GetInt(L"SSSClickID", marker.value, -1);
                part->GetInt(L"priority", marker.priority, -1);
                marker.SetPriority(marker.priority);
                part->GetString(L"HOGIconImage", marker.textA, L"error");
                part->GetInt(L"HOGClickID", marker.hogClickId, -1);
                GetMapPlace(*part, L"HOGMapLocation", marker.hiddenObjectMapPoint);
                // This is an offset from the marker, not a point on the map, though it is read and
                // clamped in the same way. ReanchorMapSpoke overwrites it once the spoke's picture
                // changes.
                GetMapPlace(*part, L"HOGSpokeLocation", marker.spokeOffset);
                marker.pointA = ts::Point(0, 0);
                marker.pointB = ts::Point(0, 0);
                marker.SetPosition(marker.hiddenObjectMapPoint);
                marker.SetPriority(marker.priority);
                spoke.SetPriority(marker.priority);

                part->GetString(L"locationName", location.locationName, L"");
                // A location starts hidden, and ApplyMapLocationActivity is what shows it. One
                // whose name matches no level record therefore stays off the map and takes no
                // presses.
                location.shown = false;
                location.clueCount = 0;

                mapShardsLeft.push_back(std::make_unique<MapShardLeft>());
                mapCluesLeft.push_back(std::make_unique<MapCluesLeftText>());
                MapShardLeft& shard = *mapShardsLeft.back();
                MapCluesLeftText& counter = *mapCluesLeft.back();
                shard.SetAnimByName(L"map_wrench", -1, -1);
                shard.SetPriority(marker.priority + 1);
                shard.SetPosition(kMapParkedAt);
                shard.SetVisible(false);
                counter.SetFontByName(L"BigWayfarerFont");
                counter.SetAlign(kMapCounterAlign);
                counter.SetColor(kMapCounterColour);
                counter.SetPriority(marker.priority + 1);
                counter.SetPosition(kMapParkedAt);
                counter.SetVisible(false);
                if (node) {
                    node->AddChild(&shard);
                    node->AddChild(&counter);
                }
                // Both offsets count from the spoke, not from the marker. PlaceLocationItems also
                // takes 400 px off the counter's x: with the spoke at x 500 and an offset of 12,
                // the text is placed at x 112.
                GetMapPlace(*part, L"shardLocation", shard.offset);
                GetMapPlace(*part, L"cluesLeftLocation", counter.offset);
            }
            // Any other element is left unread.
        }
    }
}

// Matches the level's records to the layout's locations by name and decides for each pair whether
// it still has work, which picture it wears and what its badge says. It reads advItemFound and
// selectedMapLocation, so both must be settled before the call, and the placement that follows
// depends on the flags and scene names set here.
void MinGameScript::ApplyMapLocationActivity() {
    nextLocation = -1;
    nextLocationFound = false;
    // The location just left keeps its place on the map while it still has
    // work (a find, its dragonfly, its door with the object in hand): only a
    // location with nothing left fades out, so the map always shows a way on.
    bool leftStillActive = false;
    for (const std::unique_ptr<LevelItemsRecord>& recordPtr : levelItems) {
        if (!recordPtr) continue;
        const LevelItemsRecord& record = *recordPtr;
        for (int i = 0; i < int(mapLocItems.size()); ++i) {
            MapLocItem* location = mapLocItems[size_t(i)].get();
            if (!location || !IsLocationName(location->locationName, record.locationId)) continue;
            MapItem* marker = mapscreen::EntryAt(mapItems, i);
            SpokeNode* spoke = mapscreen::EntryAt(mapSpokes, i);
            MapShardLeft* shard = mapscreen::EntryAt(mapShardsLeft, i);
            MapCluesLeftText* counter = mapscreen::EntryAt(mapCluesLeft, i);

            bool active = false;
            location->clueCount = 0;
            for (const HOGItem* item : record.items) {
                if (!item) continue;
                if (MapClueStillToFind(*item)) {
                    active = true;
                    ++location->clueCount;
                }
                // The object in hand keeps its location active without raising the clue count, so
                // a location can be active with a count of 0.
                if (advItemFound && !advItemFinished && item->image == advTargetName) active = true;
            }
            if (record.hasDragonFly && !record.dragonFlyFound) {
                ++location->clueCount;
                active = true;
            } else if (!active && i != selectedMapLocation) {
                // A location with no work left is hidden at once, unless it is the one just left.
                // That one falls through and is shown as usual, so that EnterMapScreen has
                // something visible to fade out.
                if (counter) counter->SetText(L"");
                MapScreenShow(shard, false);
                MapScreenShow(marker, false);
                MapScreenShow(spoke, false);
                location->shown = false;
                continue;
            }
            if (i == selectedMapLocation && active) leftStillActive = true;
            // Inactive locations have already been skipped, so this takes the first active one
            // other than the location just left. First means in the order of the level's records,
            // not of the layout.
            if (!nextLocationFound && i != selectedMapLocation) {
                nextLocation = i;
                nextLocationFound = true;
            }
            // In spite of its name, isScrollingLocked is a string: the vehicle's name, or empty
            // when the location has no scrolling screen. The scrolling screen comes first, and the
            // location turns into a hidden-object one once scrollingVisited is set.
            const bool scrollingAhead = !record.scrollingVisited && !record.isScrollingLocked.empty();
            if (!mapFirstPassDone && marker) {
                mapFirstPassDone = true;
                // With a sunstone pending the map is not centred here. The point is kept in
                // sunstoneTarget instead, and the first pass counts as done either way.
                if (sunstonePending && currentLevel >= 2) {
                    sunstoneTarget = marker->hiddenObjectMapPoint;
                } else {
                    const ts::Point p = scrollingAhead ? marker->scrollingSceneMapPoint : marker->hiddenObjectMapPoint;
                    // Brings the point to the screen centre (400, 300): a place at (900, 700) on
                    // the map puts the map's corner at (-500, -400). This jumps straight there,
                    // whereas ScrollMapTo eases to the same position.
                    mapPositionX = 400 - p.x;
                    mapPositionY = 300 - p.y;
                    SetMapPosition();
                }
            }
            MapScreenShow(marker, true);
            MapScreenShow(spoke, true);
            location->shown = true;
            if (location->clueCount > 0) {
                if (counter) {
                    counter->SetText(std::to_wstring(location->clueCount));
                    counter->SetVisible(true);
                }
                MapScreenShow(shard, false);
            } else {
                // Nothing left to find there: its badge counts 0, so no
                // badge stands empty.
                if (counter) {
                    counter->SetText(kMapPlaceDoneMark);
                    counter->SetAlpha(255);
                    counter->SetVisible(true);
                }
                // With a count of 0, a location is active only through the adventure object in
                // hand, so the wrench marks the place where that object is wanted. The location
                // just left, when it has no work, shows its 0 without a wrench.
                MapScreenShow(shard, active);
            }
            if (scrollingAhead) {
                // A non-empty name is what makes this a scrolling location elsewhere:
                // PlaceLocationItems then uses the scrolling map point and parks the spoke, and
                // HandleMapPress goes to State::kMapToScrolling. The layout leaves the name empty.
                location->scrollingSceneName = record.isScrollingLocked;
                if (spoke) {
                    spoke->SetAnimByName(L"map_reveal", -1, -1);
                    mapscreen::ShowLastCel(spoke);
                }
                const wchar_t* icon = MapVehicleIcon(record.isScrollingLocked);
                if (icon && marker) marker->SetAnimByName(icon, -1, -1);
                else if (!icon)
                    ts::DebugStream() << L"\"" << record.isScrollingLocked << L" \""
                                      << L"scrolling search screen does not exist";
            } else {
                if (marker) marker->SetAnimByName(marker->textA, -1, -1);
                if (spoke) {
                    // This picture lasts until ReanchorMapSpoke swaps it for the button, and its
                    // size is the one the button is centred on.
                    spoke->SetAnimByName(L"map_reveal", -1, -1);
                    mapscreen::ShowLastCel(spoke);
                }
            }
        }
    }
    // Cleared only after the loops, which compare against it throughout. With nothing selected,
    // EnterMapScreen skips the fade of the location just left and the scroll that goes with it.
    if (leftStillActive) selectedMapLocation = -1;
}

void MinGameScript::CreateSunstoneGlows() {
    // The glows of an earlier visit go first, so the row holds one per
    // completed level.
    mapRevealItems.clear();
    if (currentLevel < 2) return;
    // One glow for each finished level: on level 5 there are four, at x 169, 200, 231 and 262.
    // Glow n is stored at index n - 1, so the newest is at currentLevel - 2, the index the
    // sunstone sequence uses.
    int count = currentLevel - 1;
    if (count > kMapSlotCount) {
        ts::DebugStream() << L"Level " << currentLevel << L" is past the map's " << kMapSlotCount
                          << L" sunstone slots; only those are shown";
        count = kMapSlotCount;
    }
    for (int n = 1; n <= count; ++n) {
        auto glow = std::make_unique<Actor>();
        glow->SetAnimByName(MapSunstoneGlowName(n), -1, -1);
        glow->SetPosition(ts::Point(kMapGlowStep * n + kMapGlowLeft, kMapGlowY));
        glow->SetPriority(kMapGlowPriority);
        if (sceneNode) sceneNode->AddChild(glow.get());
        mapRevealItems.push_back(std::move(glow));
    }
}

// Builds the screen in a fixed order: old locations out, layout in, activity, placement, and then
// what follows the last visit. mapReady is false from the start to the last line, so
// HandleMapPress and HandleMapMove ignore input while the lists are being rebuilt.
void MinGameScript::EnterMapScreen() {
    Item* node = sceneNode.get();

    // 1. Reset.
    mapReady = false;
    promoPopupOpen = false;
    mapDragging = false;
    DeleteMapLocations();
    UpdateItemsLeftText();
    inventoryTab = 0;
    ShowInventory();
    if (node) node->RunScript(kMapShowControlsScript, L"");
    tipVisible = false;
    tutorialTipBusy = false;
    for (Actor* part : ToolTipWidgets()) MapScreenShow(part, false);

    // 2. Nothing left in the level: straight to its board.
    bool dragonflyPending = false;
    for (const auto& record : levelItems)
        if (record && record->hasDragonFly && !record->dragonFlyFound) dragonflyPending = true;
    // All three must hold: no items left, no open adventure object (none named counts as finished)
    // and no dragonfly waiting. On this path the old locations are already gone and mapReady stays
    // false.
    if (itemsLeft < 1 && (advItemFinished || advTargetName.empty()) && !dragonflyPending) {
        SetState(State::kEnterBoard, 0);
        return;
    }

    // 3. The screen.
    ShowMapSlots();
    ShowShardsTab();
    SendGameSound("Map_Music");
    SendGameSound("Mechanical_gears_for_the_map");
    RefreshHintButton(true);
    ShowScreen(mapScriptItem, kMapScreenPriority, kMapBootScript);
    mapScriptItem.RunScript(kMapGuiScript, L"");
    MapScreenShow(inventoryBack.get(), true);
    MapScreenShow(tabShardsButton.get(), true);
    MapScreenShow(tabItemsButton.get(), true);
    MapScreenShow(tabAdventureButton.get(), true);
    if (freezeButton) {
        freezeButton->SetEnabled(false);
        freezeButton->SetVisible(true);
    }
    for (Item* item : {static_cast<Item*>(scoreDisplay.get()), static_cast<Item*>(jewelCounter.get()),
                       static_cast<Item*>(clockBack.get()), static_cast<Item*>(clockFront.get()),
                       static_cast<Item*>(clockDigit1.get()), static_cast<Item*>(clockDigit2.get()),
                       static_cast<Item*>(clockDigit3.get()), static_cast<Item*>(clockDigit4.get())})
        MapScreenShow(item, true);
    RefreshHintButton(true);
    ShowCoinIcons();

    // 4. The layout.
    BuildMapLayout();

    // 5. The adventure item is found when one of the found ones is it.
    advItemFound = false;
    // Has to come before ApplyMapLocationActivity, which needs the flag to keep the object's
    // location on the map. Null entries in the inventory are passed over.
    for (const AdvItemRecord* found : inventory)
        if (found && found->id == requiredObjectId) advItemFound = true;

    // 6. Which locations still matter.
    ApplyMapLocationActivity();

    // 7. Placement; no drag carries over.
    PlaceMapLocations();
    mapPressed = false;
    mapPressTimer = 0;

    // 8. The sunstone glows and the reveal actor.
    CreateSunstoneGlows();
    if (mapReveal && node) node->AddChild(mapReveal.get());

    // 9. A scrolling search screen was just completed.
    if (mapRevealPending) {
        // Cleared first, so the reveal plays once even if the location cannot be found. The index
        // was stored by HandleMapPress on an earlier build of the map and relies on the layout
        // giving the same order again.
        mapRevealPending = false;
        const int i = chosenScrollingLocation;
        MapLocItem* location = mapscreen::EntryAt(mapLocItems, i);
        MapItem* marker = mapscreen::EntryAt(mapItems, i);
        SpokeNode* spoke = mapscreen::EntryAt(mapSpokes, i);
        if (location && marker && spoke) {
            // The mark on the record makes later visits treat the place as a hidden-object
            // location. ApplyMapLocationActivity has already run for this visit, so the scene
            // name, marker picture and spoke have to be changed by hand below.
            for (const auto& record : levelItems)
                if (record && IsLocationName(location->locationName, record->locationId)) record->scrollingVisited = true;
            location->scrollingSceneName.clear();
            marker->SetAnimByName(marker->textA, -1, -1);
            spoke->SetAnimByName(L"spoke_button", -1, -1);
            mapscreen::ShowLastCel(spoke);
            // The placement above put the marker at its scrolling point; this moves it to the
            // hidden-object point. The reveal is then laid over the marker and the spoke centred
            // on the reveal, so the marker must move first.
            marker->SetPosition(ts::Point(mapPositionX, mapPositionY) + marker->hiddenObjectMapPoint);
            marker->SetVisible(true);
            mapscreen::Fade(marker, kMapRevealFadeMs, 255, true, true);
            spoke->SetVisible(true);
            mapscreen::Fade(spoke, kMapRevealFadeMs, 255, true, true);
            if (Actor* reveal = mapReveal.get()) {
                reveal->SetPosition(marker->GetPosition());
                reveal->SetVisible(true);
                reveal->AddModifier(new mapRevealCycler(PlayOnceDuration(reveal), this), static_cast<TimeShift*>(nullptr));
                const ts::Point r = reveal->GetPosition();
                spoke->SetPosition(ts::Point(r.x + reveal->GetWidth() / 2 - spoke->GetWidth() / 2 - 2,
                                             r.y + reveal->GetHeight() / 2 - spoke->GetHeight() / 2 + 1));
            }
            // Stored before PlaceMapLocations runs, which would otherwise return the spoke to the
            // offset it had before the reveal.
            marker->spokeOffset = spoke->GetPosition() - marker->GetPosition();
            mapscreen::Fade(mapscreen::EntryAt(mapCluesLeft, i), kMapRevealFadeMs, 255, true, true);
            SetMapPosition();
            PlaceMapLocations();
        } else {
            ts::DebugStream() << L"The revealed map location " << i << L" is not on the map";
        }
    }

    // 10. The location just left fades out; the map then scrolls on to the
    // next active location (or back to this one).
    if (selectedMapLocation >= 0) {
        const int j = selectedMapLocation;
        MapItem* marker = mapscreen::EntryAt(mapItems, j);
        // HandleMapPress passes over locations that are not shown, so this one cannot be chosen
        // while it fades. Getting here means it had no work left, as otherwise selectedMapLocation
        // would have been cleared.
        if (MapLocItem* location = mapscreen::EntryAt(mapLocItems, j)) location->shown = false;
        if (marker) {
            MapItem* next = nextLocationFound ? mapscreen::EntryAt(mapItems, nextLocation) : nullptr;
            const ts::Point target = next ? next->hiddenObjectMapPoint : marker->hiddenObjectMapPoint;
            marker->SetVisible(true);
            marker->SetAlpha(255);
            marker->AddModifier(new MapLocFader(kMapLeaveFadeMs, target, this), L"accelerate");
        }
        if (SpokeNode* spoke = mapscreen::EntryAt(mapSpokes, j)) {
            spoke->SetVisible(true);
            spoke->SetAlpha(255);
            mapscreen::Fade(spoke, kMapLeaveFadeMs, 0, false, true);
        }
        // Its badge's count goes with it.
        if (MapCluesLeftText* counter = mapscreen::EntryAt(mapCluesLeft, j)) {
            counter->SetAlpha(255);
            counter->AddModifier(new Fader(kMapLeaveFadeMs, L"", 0, 1, 1), L"accelerate");
        }
        // Cleared so that the next visit does not fade the same location again without a new
        // choice.
        selectedMapLocation = -1;
    }
    mapscreen::Fade(blackOverlay.get(), kMapCoverFadeMs, 0, false, false);
    ReportAwards();
    // Runs after the reveal step has marked its location as visited. Moved ahead of that step, it
    // would save before the mark is made.
    SaveGame();
    if (node) node->RunScript(kMapRefreshButtonsScript, L"");

    // 11. A level was just completed: the sunstone sequence.
    if (sunstonePending && currentLevel >= 2) {
        sunstonePending = false;
        skipRunningSequence = true;
        // The markers, spokes and wrenches are moved away with their locations' shown flags
        // untouched, so a later PlaceMapLocations can bring them back. The arrows are hidden
        // instead, since that method sets their visibility itself. The counters are both moved and
        // hidden, and it does not make them visible again.
        for (auto& spoke : mapSpokes)
            if (spoke) spoke->SetPosition(kMapParkedAt);
        for (auto& marker : mapItems)
            if (marker) marker->SetPosition(kMapParkedAt);
        for (auto& shard : mapShardsLeft)
            if (shard) shard->SetPosition(kMapParkedAt);
        for (auto& counter : mapCluesLeft)
            if (counter) {
                counter->SetPosition(kMapParkedAt);
                counter->SetVisible(false);
            }
        for (auto& arrow : mapArrows) MapScreenShow(arrow.get(), false);

        // The slot of the sunstone just won: finishing level 1 makes currentLevel 2 and k 0. On
        // level 5, glows 0 to 3 are dimmed and then glow 3 is hidden, leaving its place in the row
        // empty while the big sunstone is shown.
        const int k = currentLevel - 2;
        for (int i = 0; i < int(mapSlotGlows.size()); ++i) {
            Actor* glow = mapscreen::EntryAt(mapRevealItems, i);
            if (i < currentLevel - 1 && glow && glow->IsVisible()) glow->SetAlpha(kMapSunstoneGlowAlpha);
            MapScreenShow(mapscreen::EntryAt(mapSlotGlows, i), false);
            if (Actor* slotGlow = mapscreen::EntryAt(mapSlotGlitters, i)) {
                slotGlow->StopModifiers();
                slotGlow->SetVisible(false);
            }
        }
        MapScreenShow(mapscreen::EntryAt(mapRevealItems, k), false);
        // Takes back what ShowMapSlots did for this slot when it set the bracket to its last cel.
        if (Actor* frame = mapscreen::EntryAt(mapSlotBrackets, k)) frame->SetCel(0);
        MapScreenShow(mapscreen::EntryAt(mapSlotGlows, k), false);
        MapScreenShow(mapscreen::EntryAt(mapSlotGlitters, k), false);

        if (Actor* fx = sunstoneSfx.get()) {
            fx->SetScale(kMapSunstoneFxScale);
            fx->SetPosition(
                ts::Point(kMapSunstoneCentreX - fx->GetWidth() / 2, kMapSunstoneCentreY - fx->GetHeight() / 2));
            fx->SetAlpha(255);
            fx->SetVisible(true);
            mapscreen::Loop(fx);
        }
        SendGameSound("Glowing light jewel sound");
        if (Actor* sunstone = sunstoneGlow.get()) {
            const int won = currentLevel - 1;
            wchar_t anim[48];
            // The two digits are written separately to get the leading zero: 3 levels won gives
            // "map_sunstone_glow_03_big" and 12 gives "map_sunstone_glow_12_big".
            std::swprintf(anim, 48, L"map_sunstone_glow_%d%d_big", won / 10, won % 10);
            sunstone->SetAnimByName(anim, -1, -1);
            sunstone->SetScale(1.0);
            sunstone->SetAlpha(255);
            sunstone->SetVisible(true);
            // Placed after the picture is set, because the width and height used for centring are
            // those of the new picture.
            sunstone->SetPosition(ts::Point(kMapSunstoneCentreX - sunstone->GetWidth() / 2,
                                            kMapSunstoneCentreY - sunstone->GetHeight() / 2));
        }
        if (Actor* dim = mapRevealShade.get()) {
            dim->SetVisible(true);
            dim->SetAlpha(kMapDimAlpha);
        }
        for (Actor* light : {mapItem5.get(), mapItem6.get(), mapItem7.get()}) MapScreenShow(light, false);
        SetState(State::kSunstoneFlies, kMapSunstoneDelayMs);
        if (node) node->RunScript(kMapDisableButtonsScript, L"");
        for (MyButton* tab : {tabShardsButton.get(), tabItemsButton.get(), tabAdventureButton.get()})
            if (tab) tab->SetEnabled(false);
    } else if (!isNewGame) {
        // 12. An ordinary visit: the spokes become buttons at once.
        for (size_t i = 0; i < mapSpokes.size(); ++i) ReanchorMapSpoke(i);
        // The wrenches and counters hang from the spokes, whose offsets have just changed, so
        // everything is placed again.
        PlaceMapLocations();
    }

    // 13. The first map of a game zooms in from an overview.
    if (isNewGame) {
        isNewGame = false;
        if (mapActor) {
            mapActor->SetScale(kMapOverviewScale);
            // Only the actor moves: mapPositionX and mapPositionY keep the full-size position.
            // ScrollMapTo starts from the actor's own position, so a scroll begun now would set
            // out from here.
            mapActor->SetPosition(kMapOverviewAt);
        }
        currentState_ = 0;
        SetState(State::kIntroPause, 0);
        // The placement adds map points to the map's position without any scale, so at 0.27 the
        // markers, spokes, counters and arrows would not match the picture. They are hidden rather
        // than placed anew.
        for (auto& spoke : mapSpokes) MapScreenShow(spoke.get(), false);
        for (auto& marker : mapItems) MapScreenShow(marker.get(), false);
        for (auto& arrow : mapArrows) MapScreenShow(arrow.get(), false);
        for (auto& counter : mapCluesLeft) MapScreenShow(counter.get(), false);
        if (node) node->RunScript(kMapDisableButtonsScript, L"");
        for (MyButton* tab : {tabShardsButton.get(), tabItemsButton.get(), tabAdventureButton.get()})
            if (tab) tab->SetEnabled(false);
    } else if (mapActor) {
        mapActor->SetScale(1.0);
    }

    // 14. The map takes input.
    mapReady = true;
}
