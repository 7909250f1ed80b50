/*
 * Compares each mouse move with the remembered state, so a move calls OnRollOver or OnRollOut only
 * on entering or leaving the opaque area. Without a target a move changes nothing.
 */
#include "scene/RollOverHandler.h"

#include "shell/InputEvent.h"

void RollOverHandler::OnMouseMove(InputEvent& event) {
    Item* target = GetTarget();
    if (!target) return;
    const bool over = target->IsOpaqueAt(event.GetPoint(8));
    if (over && !rolledOver_)
        OnRollOver(event);
    else if (!over && rolledOver_)
        OnRollOut(event);
}

void RollOverHandler::OnRollOver(InputEvent&) {
    rolledOver_ = true;
    if (GetTarget()) GetTarget()->SetRolledOver(true);
}

void RollOverHandler::OnRollOut(InputEvent&) {
    rolledOver_ = false;
    if (GetTarget()) GetTarget()->SetRolledOver(false);
}
