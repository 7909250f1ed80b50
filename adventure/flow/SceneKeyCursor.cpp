// The scene key cursor (SceneKeyCursor.h): its spots, their press points and
// its keys, over the game script's own pointer handling and the screens'
// keyboard focus (scene/KeyFocus.h, adventure/flow/KeyAnswers.h).
#include "adventure/flow/SceneKeyCursor.h"

#include <algorithm>
#include <cstdlib>

#include "adventure/content/GameItems.h"
#include "adventure/content/HogScreen.h"
#include "adventure/content/ScrollingLayerState.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/KeyFocus.h"
#include "scene/RootItem.h"
#include "shell/InputEvent.h"

namespace {

// The picture of the scene and the ride: the panel at the left and the
// frame take no search.
constexpr int kSpotPictureLeft = 153;
constexpr int kSpotPictureRight = 794;
constexpr int kSpotPictureTop = 6;
constexpr int kSpotPictureBottom = 594;
// A scene's object takes a press above this alpha, a ride's at any drawn
// pixel: a point this solid suits both.
constexpr int kSpotSolidAlpha = 60;
// A picture that covers this much of the screen or more is the scene's
// backdrop, not a thing of it.
constexpr long kSpotBackdropArea = 800L * 600L / 4;
// Press points are looked for on a grid of this pitch over the spot.
constexpr int kSpotGridPitch = 3;
// Pointer fields of a made press, and the buttons.
constexpr int kSpotPointField = 8;
constexpr int kSpotScreenPointField = 16;
constexpr int kSpotLeftButton = 1;
constexpr int kSpotRightButton = 3;

// The item and every item above it are shown.
bool CursorIsShown(const Item* item) {
    if (!item || !item->IsVisible()) return false;
    for (const Item* up = item->GetParent(); up; up = up->GetParent())
        if (!up->Item::IsVisible()) return false;
    return true;
}

bool CursorIsBackdrop(const Item* item) {
    const ts::Rect r = item->GetScreenRect();
    return long(r.width) * long(r.height) >= kSpotBackdropArea;
}

bool CursorInPicture(const ts::Point& p) {
    return p.x >= kSpotPictureLeft && p.x <= kSpotPictureRight && p.y >= kSpotPictureTop && p.y <= kSpotPictureBottom;
}

int CursorAlphaAt(const Item* item, const ts::Point& p) {
    const auto* actor = dynamic_cast<const Actor*>(item);
    return actor ? actor->GetAlphaAt(p) : (item->IsOpaqueAt(p) ? 255 : 0);
}

bool CursorOnRide(const MinGameScript& s) { return s.GetState() == State::kScrollingScreen; }

// The things of the picture in the order they are drawn, lowest first: a
// scene's objects, or a ride's passing items (layer by layer, each pair's
// two items and then its copies).
std::vector<const Item*> CursorPictureThings(MinGameScript& s) {
    std::vector<const Item*> things;
    if (CursorOnRide(s)) {
        for (const ScrollingLayerState* layer : s.scrollingLayers) {
            if (!layer) continue;
            for (size_t i = 0; i < layer->itemPairs.size(); ++i) {
                things.push_back(layer->itemPairs[i].first.get());
                things.push_back(layer->itemPairs[i].second.get());
                if (i < layer->spawnedCopies.size())
                    for (const auto& copy : layer->spawnedCopies[i]) things.push_back(copy.get());
            }
        }
    } else {
        for (const auto& item : s.sceneItems) things.push_back(item.get());
    }
    things.erase(std::remove(things.begin(), things.end(), nullptr), things.end());
    // Within the picture a higher priority draws later; the list's order
    // holds among equals.
    std::stable_sort(things.begin(), things.end(),
                     [](const Item* a, const Item* b) { return a->GetPriority() < b->GetPriority(); });
    return things;
}

// Whether a thing drawn above `spot` is solid at the point.
bool CursorCoveredAt(const std::vector<const Item*>& things, const Item* spot, const ts::Point& p) {
    const auto at = std::find(things.begin(), things.end(), spot);
    if (at == things.end()) return false;
    for (auto above = at + 1; above != things.end(); ++above)
        if (CursorIsShown(*above) && CursorAlphaAt(*above, p) > kSpotSolidAlpha) return true;
    return false;
}

// The middle a person aims at: an object's own centre when it has one.
ts::Point CursorAimOf(const Item* spot) {
    const ts::Rect r = spot->GetScreenRect();
    if (const auto* object = dynamic_cast<const HOGItem*>(spot);
        object && (object->centre.x != 0 || object->centre.y != 0))
        return ts::Point(r.x + object->centre.x, r.y + object->centre.y);
    return ts::Point(r.x + r.width / 2, r.y + r.height / 2);
}

bool CursorIsSearchObject(const Item* spot) {
    if (const auto* object = dynamic_cast<const HOGItem*>(spot)) return object->toFind;
    if (const auto* passing = dynamic_cast<const SSSItem*>(spot)) return passing->texts[SSSItem::kTypeText] == L"item";
    return true;
}

void CursorAddSceneSpots(MinGameScript& s, std::vector<Item*>& spots) {
    if (s.loseShown || s.levelComplete || s.levelCompleteShown) return;
    for (const auto& item : s.sceneItems) {
        if (!item || item->found || item->collected || !CursorIsShown(item.get()) || CursorIsBackdrop(item.get())) continue;
        spots.push_back(item.get());
    }
    if (Item* fly = s.pieceSourceActor.Get(); fly && s.pieceStep < 0 && CursorIsShown(fly)) spots.push_back(fly);
    if (Item* logo = s.logoItem.get(); logo && CursorIsShown(logo)) spots.push_back(logo);
}

void CursorAddRideSpots(MinGameScript& s, std::vector<Item*>& spots) {
    if (s.scrollDialogOpen || s.loseShown) return;
    auto add = [&spots](SSSItem* item) {
        if (!item || !CursorIsShown(item) || item->flags[SSSItem::kFoundFlag] || item->flags[SSSItem::kCollectedFlag]) return;
        if (item->texts[SSSItem::kTypeText] != L"item") return;
        spots.push_back(item);
    };
    for (ScrollingLayerState* layer : s.scrollingLayers) {
        if (!layer) continue;
        for (size_t i = 0; i < layer->itemPairs.size(); ++i) {
            add(layer->itemPairs[i].first.get());
            add(layer->itemPairs[i].second.get());
            if (i < layer->spawnedCopies.size())
                for (const auto& copy : layer->spawnedCopies[i]) add(copy.get());
        }
    }
}

KeyFocus::Scope CursorScopeOf(const std::vector<Item*>& items, Item* root) {
    KeyFocus::Scope scope;
    scope.root = root;
    scope.extra = items;
    return scope;
}

bool CursorIsSpot(const std::vector<Item*>& spots, const Item* item) {
    return item && std::find(spots.begin(), spots.end(), item) != spots.end();
}

// The game's pointer handling sees the pointer come to the point: the
// held object and a dark scene's light follow it.
void CursorPointerTo(MinGameScript& s, const ts::Point& at) {
    InputEvent move;
    move.SetType(kEventMouseMotion);
    move.SetPoint(kSpotPointField, at);
    move.SetPoint(kSpotScreenPointField, at);
    s.HandleEvent(move);
}

// A press and a release of the button at the point, through the game's
// own pointer handling.
void CursorClickAt(MinGameScript& s, const ts::Point& at, int button) {
    CursorPointerTo(s, at);
    InputEvent press;
    press.SetType(kEventButtonDown);
    press.SetPoint(kSpotPointField, at);
    press.SetPoint(kSpotScreenPointField, at);
    press.w2 = button;
    s.HandleEvent(press);
    InputEvent release = press;
    release.SetType(kEventButtonUp);
    s.HandleEvent(release);
}

// The cursor comes onto the spot: the pointer's followers go with it.
void CursorArrive(MinGameScript& s, Item* spot) {
    ts::Point at;
    if (spot && SceneKeyCursor::PressPoint(s, spot, at)) CursorPointerTo(s, at);
}

// The focus goes onto that one item.
void CursorFocusOn(KeyFocus& focus, Item* item) { focus.Step(CursorScopeOf({item}, nullptr), 1); }

bool CursorIsInventorySlot(const Item* item) {
    const int id = item ? item->GetClickID() : 0;
    return id == ClickId::kInventorySlot1 || id == ClickId::kInventorySlot2 || id == ClickId::kInventorySlot3;
}

// The spot pressed: a click at its press point.  A spot that the press took
// out of play hands the cursor on to the spot after it.
void CursorPressSpot(MinGameScript& s, KeyFocus& focus, Item* spot) {
    ts::Point at;
    if (!SceneKeyCursor::PressPoint(s, spot, at)) return;
    const std::vector<Item*> before = KeyFocus::Targets(CursorScopeOf(SceneKeyCursor::Spots(s), nullptr));
    Item* after = nullptr;
    const auto it = std::find(before.begin(), before.end(), spot);
    if (it != before.end() && before.size() > 1) after = it + 1 == before.end() ? before.front() : *(it + 1);
    CursorClickAt(s, at, kSpotLeftButton);
    const std::vector<Item*> now = SceneKeyCursor::Spots(s);
    if (CursorIsSpot(now, spot) || !CursorIsSpot(now, after)) return;
    CursorFocusOn(focus, after);
    CursorArrive(s, after);
}

}  // namespace

std::vector<Item*> SceneKeyCursor::Spots(MinGameScript& script) {
    std::vector<Item*> spots;
    const int state = script.GetState();
    if (state == State::kSearchScene)
        CursorAddSceneSpots(script, spots);
    else if (state == State::kScrollingScreen)
        CursorAddRideSpots(script, spots);
    // Only what a click can reach where it shows.
    ts::Point at;
    spots.erase(std::remove_if(spots.begin(), spots.end(),
                               [&script, &at](const Item* spot) { return !PressPoint(script, spot, at); }),
                spots.end());
    return spots;
}

bool SceneKeyCursor::PressPoint(MinGameScript& script, const Item* spot, ts::Point& at) {
    if (!spot) return false;
    const ts::Rect r = spot->GetScreenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    const std::vector<const Item*> things = CursorPictureThings(script);
    const ts::Point aim = CursorAimOf(spot);
    // The grid's points nearest the aim first.
    bool found = false;
    bool foundCovered = false;
    long best = 0;
    long bestCovered = 0;
    ts::Point covered;
    for (int y = r.y + kSpotGridPitch / 2; y < r.y + r.height; y += kSpotGridPitch) {
        for (int x = r.x + kSpotGridPitch / 2; x < r.x + r.width; x += kSpotGridPitch) {
            const ts::Point p(x, y);
            if (!CursorInPicture(p) || CursorAlphaAt(spot, p) <= kSpotSolidAlpha) continue;
            const long distance = long(x - aim.x) * (x - aim.x) + long(y - aim.y) * (y - aim.y);
            if (found && distance >= best) continue;
            if (CursorCoveredAt(things, spot, p)) {
                if (!foundCovered || distance < bestCovered) {
                    foundCovered = true;
                    bestCovered = distance;
                    covered = p;
                }
                continue;
            }
            found = true;
            best = distance;
            at = p;
        }
    }
    if (found) return true;
    // An object of the search lies wholly behind props: the props let a
    // click through, so it is pressed where it lies.
    if (foundCovered && CursorIsSearchObject(spot)) {
        at = covered;
        return true;
    }
    return false;
}

bool SceneKeyCursor::HandleKey(MinGameScript& script, int keyCode, int modifiers) {
    const int state = script.GetState();
    if (state != State::kSearchScene && state != State::kScrollingScreen) return false;
    // A tip or a question keeps the keys while it shows.
    if (!script.StandingBoxClicks().empty()) return false;
    KeyFocus& focus = keyanswers::TheKeyFocus();
    const bool holding = state == State::kSearchScene && script.holdingObject;

    if (keyCode == keyanswers::kKeyEscape) {
        if (!holding) return false;
        // As the right button: the object goes back into the inventory.
        Actor* held = script.heldObjectActor.get();
        CursorClickAt(script, held ? CursorAimOf(held) : ts::Point(0, 0), kSpotRightButton);
        return true;
    }

    const KeyFocus::KeyAction action = KeyFocus::ActionOf(keyCode, modifiers);
    if (action == KeyFocus::KeyAction::kNone) return false;
    const std::vector<Item*> spots = Spots(script);
    if (spots.empty()) return false;
    const KeyFocus::Scope onSpots = CursorScopeOf(spots, nullptr);
    // Tab goes over the screen's buttons too, but not with an object in hand.
    const KeyFocus::Scope onAll = CursorScopeOf(spots, &script);
    const bool tab = keyCode == keyanswers::kKeyTab;

    if (action == KeyFocus::KeyAction::kNext || action == KeyFocus::KeyAction::kPrevious) {
        if (!focus.Step(tab && !holding ? onAll : onSpots, action == KeyFocus::KeyAction::kNext ? 1 : -1))
            return false;
        if (CursorIsSpot(spots, focus.Focused())) CursorArrive(script, focus.Focused());
        return true;
    }

    // A press.  A button that names the key clicks itself.
    if (KeyFocus::KeyBelongsToAButton(&script, keyCode)) return false;
    Item* focused = focus.Current(holding ? onSpots : onAll);
    if (!focused) {
        // The cursor shows first.
        if (!focus.Step(onSpots, 1)) return false;
        CursorArrive(script, focus.Focused());
        return true;
    }
    if (CursorIsSpot(spots, focused)) {
        CursorPressSpot(script, focus, focused);
        return true;
    }
    if (state == State::kSearchScene && CursorIsInventorySlot(focused)) {
        // The slot's click lands at once (the scene's dispatch takes a
        // nested one), so the object is in hand before the cursor goes into
        // the picture and brings it there, off the pointer's place.
        keyanswers::PressItem(focused);
        if (gRootItem) gRootItem->ProcessEventQueue();
        if (script.holdingObject && focus.Step(onSpots, 1)) CursorArrive(script, focus.Focused());
        return true;
    }
    // Another button: the screen's focus presses it.
    return false;
}
