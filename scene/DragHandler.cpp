#include "scene/DragHandler.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "scene/MoveWithCursor.h"
#include "scene/RootItem.h"
#include "scene/SceneEvents.h"
#include "shell/Display.h"
#include "shell/InputEvent.h"
#include "shell/TextUtils.h"

namespace {

constexpr int kDragPointField = 16;

// x snapped to the grid of `step` anchored at `origin`, halves rounding up.
// Worked in 64 bits (an anchor and a position far apart from data differ by
// more than an int holds); a grid line beyond the int range is cut to it.
int SnapToGrid(int x, int origin, int step) {
    const int64_t o = origin;
    const int64_t s = step;
    const int64_t snapped = o + s * ((int64_t(x) - o + s / 2 + 1) / s);
    return int(std::clamp<int64_t>(snapped, INT_MIN, INT_MAX));
}

}  // namespace

DragHandler::DragHandler() : confines_(0, 0, gScreenWidth, gScreenHeight) {}

bool DragHandler::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"confines") {
        confines_ = ts::ParseRect(value);
        return true;
    }
    if (name == L"confineToScreen") {
        SetConfineToScreen(ts::ParseBool(value));
        return true;
    }
    if (name == L"snapTo") {
        SetSnapTo(ts::ParseInt(value));
        return true;
    }
    return Item::SetProperty(name, value);
}

MoveWithCursor* DragHandler::GetDragModifier() const { return static_cast<MoveWithCursor*>(dragModifier_.Get()); }

void DragHandler::OnMouseDown(InputEvent& event) {
    Item* target = GetTarget();
    if (!target || !target->IsEnabled() || event.handled) return;
    const ts::Point point = event.GetPoint(kDragPointField);
    if (target->IsOpaqueAt(point)) {
        if (target->IsPressed()) return;
        target->SetPressed(true);
        pressPoint_ = point;
        passedThreshold_ = false;
        event.handled = true;
    } else {
        target->SetPressed(false);
    }
}

void DragHandler::OnMouseMove(InputEvent& event) {
    RollOverHandler::OnMouseMove(event);
    Item* target = GetTarget();
    if (!target) return;
    // The distance from the press point is measured at every motion while
    // pressed and kept for whoever wants it; the drag does not wait for it.
    const ts::Point point = event.GetPoint(kDragPointField);
    if (target->IsPressed() &&
        (std::abs(point.x - pressPoint_.x) >= dragThreshold_ || std::abs(point.y - pressPoint_.y) >= dragThreshold_))
        passedThreshold_ = true;
    if (GetDragModifier()) {
        event.handled = true;
        return;
    }
    if (!target->IsEnabled() || event.handled || !target->IsOpaqueAt(pressPoint_) || !target->IsPressed()) return;
    StartDrag(event);
    event.handled = true;
}

void DragHandler::StartDrag(InputEvent&) {
    Item* target = GetTarget();
    if (!target) return;
    if (confineToScreen_)
        confines_ = ts::Rect(0, 0, gScreenWidth - target->GetWidth(), gScreenHeight - target->GetHeight());
    MoveWithCursor* mover = new MoveWithCursor(confines_);
    dragModifier_.Set(mover);
    target->AddModifier(mover, nullptr);
    if (gRootItem) gRootItem->PostEventWithObject(kEventDragStarted, kEventDragStarted, target, target->GetClickID());
}

void DragHandler::OnMouseUp(InputEvent&) {
    Item* target = GetTarget();
    if (!target || !target->IsEnabled()) return;
    if (target->IsPressed()) EndDrag();
    target->SetPressed(false);
}

void DragHandler::EndDrag() {
    Item* target = GetTarget();
    MoveWithCursor* mover = GetDragModifier();
    dragModifier_.Set(nullptr);
    if (target && mover) {
        if (snapTo_ > 1) {
            const ts::Point p = target->GetPosition();
            target->SetPosition(ts::Point(SnapToGrid(p.x, confines_.x, snapTo_), SnapToGrid(p.y, confines_.y, snapTo_)));
        }
        // Only a mover still in the target's list is the target's to give
        // up; one taken out by someone else is theirs now.
        const std::vector<Modifier*>& list = target->GetModifiers();
        if (std::find(list.begin(), list.end(), static_cast<Modifier*>(mover)) != list.end()) {
            target->RemoveModifier(mover);
            delete mover;
        }
    }
    if (gRootItem && target) gRootItem->PostEventWithObject(kEventDragEnded, kEventDragEnded, target, target->GetClickID());
}
