/*
 * Keeps an actor at the pointer and decides when the system cursor shows in its place. Changes of
 * picture and visibility meet in ApplySystemPointer, which acts only in the tree and only on a
 * difference from systemShown_; entering and leaving the tree set the cursor outright.
 */
#include "scene/CursorActor.h"

#include "scene/MoveWithCursor.h"
#include "scene/ResourceManager.h"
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
    // An activation event counts only when bit 0 of w2 is set; w1 then tells whether to show the
    // actor.
    if (event.GetType() == kEventActivation && (event.w2 & 1) != 0)
        SetVisible(event.w1 != 0);
    else if (event.GetType() == kEventMouseMotion)
        SetVisible(true);
    return Item::HandleEvent(event);
}

void CursorActor::OnAdded() {
    inTree_ = true;
    // Changes made outside the tree were not passed on, so the state is worked out afresh and sent
    // even if equal.
    systemShown_ = systemPointer_ && IsVisible();
    ShowSystemCursor(systemShown_);
}

void CursorActor::OnRemoved() {
    inTree_ = false;
    systemShown_ = true;
    ShowSystemCursor(true);
}

void CursorActor::SetAnim(ResAnim* anim, int loop, int cel) {
    Actor::SetAnim(anim, loop, cel);
    // Without a resource manager, any non-null picture counts as loaded.
    systemPointer_ = !anim || (gResourceManager && gResourceManager->ShowsPlaceholder(anim));
    ApplySystemPointer();
}

void CursorActor::SetVisible(bool visible) {
    // The base goes first because ApplySystemPointer reads the new visibility.
    Actor::SetVisible(visible);
    ApplySystemPointer();
}

void CursorActor::Draw(const DrawContext& context) {
    if (!systemPointer_) Actor::Draw(context);
}

void CursorActor::ApplySystemPointer() {
    if (!inTree_) return;
    const bool show = systemPointer_ && IsVisible();
    if (show == systemShown_) return;
    systemShown_ = show;
    ShowSystemCursor(show);
}
