// The map's pointer input: on the built map (State::kMap) a press inside the
// map's window scrolls to a location by its arrow or chooses a location
// (State::kMapToSearchScene for a hidden-object scene, State::kMapToScrolling
// for a scrolling screen) and, off the overlay, begins a drag; moves drag the
// map within its limits; releases end the drag, and in State::kMapToSearchScene
// and State::kMapToScrolling give the chosen location its normal look back.
// Presses arrive after the tooltip's dismissal; nothing here consumes an
// event.
#include "adventure/content/GameSound.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MapScreenHelpers.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/InputEvent.h"

namespace {

// The map's window: presses outside it neither choose nor drag.
constexpr int kMapWindowLeft = 165;
constexpr int kMapWindowRight = 783;
constexpr int kMapWindowTop = 147;
constexpr int kMapWindowBottom = 539;
// The pointer of a mouse event.
constexpr int kMapPointerField = 8;
// A chosen location's cel, its normal one, and its label's colour.
constexpr int kMapChosenCel = 1;
constexpr int kMapNormalCel = 0;
const ts::Color kMapLabelColour(88, 79, 38, 255);

}  // namespace

bool MinGameScript::IsInMapWindow(const ts::Point& point) {
    return point.x >= kMapWindowLeft && point.x <= kMapWindowRight && point.y >= kMapWindowTop &&
           point.y <= kMapWindowBottom;
}

void MinGameScript::HandleMapPress(InputEvent& event) {
    if (!mapReady || promoPopupOpen) return;
    const ts::Point at = event.GetPoint(kMapPointerField);
    if (!IsInMapWindow(at)) return;

    // A place that shows takes the press before any arrow (the placement
    // keeps the arrows off the places that show, but a press on a place
    // enters it at once whatever lies over it).  Only then do the arrows
    // scroll the map to their places.
    bool taken = false;
    for (size_t i = 0; i < mapLocItems.size() && !taken; ++i) {
        const MapLocItem* location = mapLocItems[i].get();
        if (!location || !location->shown) continue;
        MapItem* marker = mapscreen::EntryAt(mapItems, int(i));
        SpokeNode* spoke = mapscreen::EntryAt(mapSpokes, int(i));
        if (!(marker && marker->HitTest(at)) && !IsActorOpaqueAt(spoke, at)) continue;
        taken = true;
        const bool vehicle = !location->scrollingSceneName.empty();
        SendGameSound("Click_1");
        locationId = GetLocationId(location->locationName);
        if (marker) marker->SetCel(kMapChosenCel);
        if (spoke) spoke->SetCel(kMapChosenCel);
        if (MapShardLeft* shard = mapscreen::EntryAt(mapShardsLeft, int(i))) shard->SetAnimByName(L"map_wrench", -1, -1);
        if (MapCluesLeftText* label = mapscreen::EntryAt(mapCluesLeft, int(i))) label->SetColor(kMapLabelColour);
        if (vehicle) {
            scrollingFound = 0;
            scrollingVehicle = location->scrollingSceneName;
            SetState(State::kMapToScrolling, 0);
            chosenScrollingLocation = int(i);
        } else {
            selectedMapLocation = int(i);
            SetState(State::kMapToSearchScene, 0);
        }
        mapDragging = false;
    }
    for (size_t i = 0; i < mapLocItems.size() && !taken; ++i) {
        const MapLocItem* location = mapLocItems[i].get();
        if (!location || !location->shown) continue;
        MapArrowItem* arrow = mapscreen::EntryAt(mapArrows, int(i));
        if (!arrow || !arrow->HitTest(at)) continue;
        taken = true;
        SendGameSound("Click_1");
        if (MapItem* marker = mapscreen::EntryAt(mapItems, int(i))) {
            const bool vehicle = !location->scrollingSceneName.empty();
            const ts::Point p = vehicle ? marker->scrollingSceneMapPoint : marker->hiddenObjectMapPoint;
            ScrollMapTo(p.x, p.y);
        }
    }

    // Off the overlay a press begins a drag (a choice changes the state in
    // the next update anyway).
    if (IsActorOpaqueAt(mapOverlay.get(), at)) return;
    mapDragging = true;
    mapDragLastX = at.x;
    mapDragLastY = at.y;
    mapPressed = true;
    mapPressTimer = 0;
}

void MinGameScript::HandleMapMove(InputEvent& event) {
    if (!mapDragging || !mapReady || promoPopupOpen) return;
    const ts::Point at = event.GetPoint(kMapPointerField);
    mapPressed = true;
    mapPressTimer = 0;
    mapPositionX += at.x - mapDragLastX;
    mapPositionY += at.y - mapDragLastY;
    if (mapPositionX > mapMaxX) mapPositionX = mapMaxX;
    if (mapPositionX < mapMinX) mapPositionX = mapMinX;
    if (mapPositionY > mapMaxY) mapPositionY = mapMaxY;
    if (mapPositionY < mapMinY) mapPositionY = mapMinY;
    mapDragLastX = at.x;
    mapDragLastY = at.y;
    SetMapPosition();
    PlaceMapLocations();
}

void MinGameScript::HandleMapRelease() {
    const int state = GetState();
    if (state == State::kMap) {
        mapDragging = false;
        return;
    }
    if (state != State::kMapToSearchScene && state != State::kMapToScrolling) return;
    for (size_t i = 0; i < mapSpokes.size(); ++i) {
        SpokeNode* spoke = mapSpokes[i].get();
        if (!spoke || !spoke->IsVisible()) continue;
        spoke->SetCel(kMapNormalCel);
        if (MapItem* marker = mapscreen::EntryAt(mapItems, int(i))) marker->SetCel(kMapNormalCel);
        if (MapShardLeft* shard = mapscreen::EntryAt(mapShardsLeft, int(i))) shard->SetAnimByName(L"map_wrench", -1, -1);
        if (MapCluesLeftText* label = mapscreen::EntryAt(mapCluesLeft, int(i))) label->SetColor(kMapLabelColour);
    }
}
