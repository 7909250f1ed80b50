#include "scene/CursorActor.h"

#include "scene/MoveWithCursor.h"
#include "shell/ApplicationWin32.h"
#include "shell/InputEvent.h"

namespace {

CursorActor::CursorVisibility gCursorVisibility = nullptr;

void ShowSystemCursor(bool visible) {
    if (gCursorVisibility)
        gCursorVisibility(visible);
    else
        ts::ApplicationWin32::GetInstance()->SetCursorVisible(visible);
}

}  // namespace

void CursorActor::SetCursorVisibility(CursorVisibility visibility) { gCursorVisibility = visibility; }

CursorActor::CursorActor() {
    auto* follower = new MoveWithCursor(ts::Rect(kConfineX, kConfineY, kConfineSize, kConfineSize));
    // The actor's position is the pointer's, not offset from it.
    follower->SetUseOffset(false);
    AddModifier(follower, static_cast<TimeShift*>(nullptr));
}

CursorActor::~CursorActor() {
    // The item's own destructor would leave the parent too, but no longer
    // as a cursor actor: OnRemoved would not run.
    if (Item* parent = GetParent()) parent->RemoveChild(this);
}

bool CursorActor::HandleEvent(InputEvent& event) {
    if (event.GetType() == kEventActivation && (event.w2 & 1) != 0)
        SetVisible(event.w1 != 0);
    else if (event.GetType() == kEventMouseMotion)
        SetVisible(true);
    return Item::HandleEvent(event);
}

void CursorActor::OnAdded() { ShowSystemCursor(false); }

void CursorActor::OnRemoved() { ShowSystemCursor(true); }
