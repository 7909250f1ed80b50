// The adventure objects of the search scene: the object carried on the
// pointer, its use on the scene's target by pixel overlap (the object's
// opaque pixels against the target's own hit test, both read from the
// images' CPU-side pixels), the right use, the wrong use with its tip, the
// miss and the drop; the press on the target without an object; the
// inventory strip on the wheel; the flashlight and the fog that follow the
// pointer.  None of it consumes an event.  Main thread only.
#include <algorithm>
#include <memory>

#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/RootItem.h"
#include "shell/InputEvent.h"
#include "shell/TextUtils.h"

namespace {

constexpr int kAdvRightButton = 3;
// Where a held object waits while it is not on the pointer.
const ts::Point kAdvParkedObject(-100, -100);
// The adventure tip set's records: after a wrong use, on the target.
constexpr size_t kAdvWrongUseTip = 1;
constexpr size_t kAdvTargetTip = 2;
// advTips flags: the target tip and the glitter tip have been shown.
constexpr int kAdvTargetTipFlag = 1;
constexpr int kAdvSparkleTipFlag = 2;
// The wrong-use tip stays inside this part of the screen.
constexpr int kAdvTipLeft = 180;
constexpr int kAdvTipRight = 770;
constexpr int kAdvTipTop = 30;
constexpr int kAdvTipBottom = 570;
const ts::Point kAdvTipDoneOffset(178, 86);
const ts::Point kAdvTipTextOffset(12, 10);
// The location whose flashlight goes out when its object is used.
constexpr int kAdvFlashlightLocation = 5009;
constexpr int kAdvFlashlightOutMs = 1500;
// The flashlight overlay follows the pointer's x clamped to this range.
constexpr int kAdvFlashlightMinX = 160;
constexpr int kAdvFlashlightMaxX = 800;
const ts::Point kAdvFlashlightOffset(675, 650);
// A fog particle covers this square from its position; it thins by this
// much per move and goes at or below the last alpha.
constexpr int kAdvFogSize = 400;
constexpr int kAdvFogThinning = 2;
constexpr int kAdvFogLastAlpha = 5;

bool AdvWheelState(int state) {
    return state == State::kMap || state == State::kScrollingScreen || state == State::kSearchScene ||
           state == State::kJournal || state == State::kScoreTally || state == State::kBoardPlay;
}

}  // namespace

bool MinGameScript::ObjectOverlapsTarget(const Actor& object, const Item& target) {
    const ts::Rect area = object.GetScreenRect();
    const int width = object.GetWidth();
    const int height = object.GetHeight();
    for (int dx = 0; dx < width; ++dx) {
        for (int dy = 0; dy < height; ++dy) {
            const ts::Point p(area.x + dx, area.y + dy);
            if (object.GetAlphaAt(p) >= 1 && target.IsOpaqueAt(p)) return true;
        }
    }
    return false;
}

void MinGameScript::DropHeldObject(bool forgetId) {
    holdingObject = false;
    if (heldObjectActor) heldObjectActor->SetVisible(false);
    if (forgetId) heldObjectId = -1;
    cursor.SetVisible(true);
    cursor.SetAlpha(255);
    ShowInventory();
}

void MinGameScript::UseHeldObject(int button, const ts::Point& press) {
    if (button == kAdvRightButton) {
        DropHeldObject(false);
        return;
    }
    HOGItem* hit = nullptr;
    if (heldObjectActor) {
        for (const std::unique_ptr<HOGItem>& item : sceneItems) {
            if (!item || item->image != advTargetName) continue;
            if (ObjectOverlapsTarget(*heldObjectActor, *item)) {
                hit = item.get();
                break;
            }
        }
    }
    if (!hit) {
        SendGameSound("incorrect_use_adventure_object");
        DropHeldObject(true);
        return;
    }

    if (heldObjectId != requiredObjectId) {
        SendGameSound("incorrect_use_adventure_object");
        DropHeldObject(true);
        if (!advTips || advTips->tips.size() <= kAdvWrongUseTip || !toolTipBack) return;
        LayoutToolTip(advTips->tips[kAdvWrongUseTip]);
        for (Actor* part : {static_cast<Actor*>(toolTipPart2.get()), static_cast<Actor*>(toolTipPart4.get()),
                            static_cast<Actor*>(toolTipPart6.get())})
            if (part) part->SetVisible(false);
        const int w = toolTipBack->GetWidth();
        const int h = toolTipBack->GetHeight();
        ts::Point at = press;
        if (press.x + w > kAdvTipRight) at.x = kAdvTipRight - w;
        if (press.x < kAdvTipLeft) at.x = kAdvTipLeft;
        if (press.y + h > kAdvTipBottom) at.y = kAdvTipBottom - h;
        if (press.y + h < kAdvTipTop) at.y = kAdvTipTop;
        toolTipBack->SetPosition(at);
        if (toolTipPart5) toolTipPart5->SetPosition(at + kAdvTipDoneOffset);
        if (toolTipPart3) toolTipPart3->SetPosition(at + kAdvTipTextOffset);
        ShowToolTip(true, false, true, false, true, false);
        return;
    }

    // The right object: it leaves the inventory and the target plays.
    const int used = heldObjectId;
    inventory.erase(std::remove_if(inventory.begin(), inventory.end(),
                                   [used](const AdvItemRecord* entry) { return entry && entry->id == used; }),
                    inventory.end());
    if (long(inventory.size()) <= long(inventoryTop) + 3 && inventoryTop > 0) inventoryTop -= 1;
    LayoutInventorySlots();
    if (inventorySlotSpare) inventorySlotSpare->SetVisible(false);
    ShowInventory();
    sceneInputLocked = true;
    holdingObject = false;
    advItemFinished = true;
    heldObjectId = -1;
    if (heldObjectActor) heldObjectActor->SetVisible(false);
    cursor.SetVisible(true);
    cursor.SetAlpha(255);
    hit->AddModifier(new AdvCycler(PlayOnceDuration(hit), this), static_cast<TimeShift*>(nullptr));
    if (locationId == kAdvFlashlightLocation && flashlightActive && flashlightOverlay)
        flashlightOverlay->AddModifier(new Fader(kAdvFlashlightOutMs, std::wstring(), 0, 1, 1),
                                       static_cast<TimeShift*>(nullptr));
    if (!advTargetSound.empty()) SendGameSound(ts::ToNarrow(advTargetSound).c_str());
}

void MinGameScript::PressTargetWithoutObject(const ts::Point& press) {
    if (!advTargetActive || advItemFinished) return;
    for (const std::unique_ptr<HOGItem>& item : sceneItems) {
        if (!item || item->image != advTargetName || !item->IsOpaqueAt(press)) continue;
        SendGameSound("incorrect_use_adventure_object");
        if (!toolTipsEnabled) continue;
        if (advTips) {
            advTips->flags[kAdvTargetTipFlag] = true;
            advTips->flags[kAdvSparkleTipFlag] = true;
        }
        glitterTipShown = true;
        if (!advTips || advTips->tips.size() <= kAdvTargetTip) continue;
        LayoutToolTip(advTips->tips[kAdvTargetTip]);
        FitToolTip(advGlitterPoint);
        ShowToolTip(true, true, true, true, true, true);
    }
}

void MinGameScript::MoveHeldObject(const ts::Point& pointer) {
    Actor* held = heldObjectActor.get();
    if (!held) return;
    if (holdingObject)
        held->SetPosition(ts::Point(pointer.x - held->GetWidth() / 2, pointer.y - held->GetHeight() / 2));
    else if (sceneNode && held->GetParent() == sceneNode.get())
        held->SetPosition(kAdvParkedObject);
}

void MinGameScript::MoveSceneEffect(const ts::Point& pointer) {
    if (!sceneEffectActive) return;
    if (flashlightActive) {
        if (flashlightOverlay)
            flashlightOverlay->SetPosition(
                ts::Point(std::clamp(pointer.x, kAdvFlashlightMinX, kAdvFlashlightMaxX) - kAdvFlashlightOffset.x,
                          pointer.y - kAdvFlashlightOffset.y));
        return;
    }
    if (!fogActive) return;
    for (auto it = fogParticles.begin(); it != fogParticles.end();) {
        Actor* particle = it->get();
        const ts::Point at = particle ? particle->GetPosition() : ts::Point(0, 0);
        const bool over = particle && at.x < pointer.x && pointer.x < at.x + kAdvFogSize && at.y < pointer.y &&
                          pointer.y < at.y + kAdvFogSize;
        if (!over) {
            ++it;
            continue;
        }
        if (particle->GetAlpha() > kAdvFogLastAlpha) {
            particle->SetAlpha(particle->GetAlpha() - kAdvFogThinning);
            ++it;
            continue;
        }
        // Gone: off the scene now, deleted after the current dispatch.
        if (Item* parent = particle->GetParent()) parent->RemoveChild(particle);
        particle->StopModifiers();
        Actor* released = it->release();
        it = fogParticles.erase(it);
        if (gRootItem)
            gRootItem->QueueDelete(released);
        else
            delete released;
    }
    if (fogParticles.empty()) {
        sceneEffectActive = false;
        fogActive = false;
    }
}

void MinGameScript::TurnInventoryWheel(int direction) {
    if (!AdvWheelState(GetState())) return;
    if (inventoryTab != 2 || advTipShowing || advFoundStep >= 0 || holdingObject) return;
    // Shown means the arrow's flag: one still fading in counts.
    if (direction > 0 && inventoryArrowDown && inventoryArrowDown->Item::IsVisible())
        ScrollInventoryStep(true);
    else if (direction < 0 && inventoryArrowUp && inventoryArrowUp->Item::IsVisible())
        ScrollInventoryStep(false);
    SetInventoryArrows();
}

void MinGameScript::HandleAdventureObjectInput(const InputEvent& event) {
    const int kind = event.GetType();
    if (kind == kEventMouseMotion) {
        if (GetState() != State::kSearchScene) return;
        const ts::Point pointer = event.GetPoint(8);
        MoveHeldObject(pointer);
        MoveSceneEffect(pointer);
    } else if (kind == kEventWheel) {
        TurnInventoryWheel(event.w1);
    }
}
