/*
 * Sorts an unhandled event to the callback of its kind, provided the target and its ancestors are
 * visible and enabled.
 */
#include "scene/EvtHandler.h"

#include "scene/SceneEvents.h"
#include "shell/InputEvent.h"

EvtHandler::EvtHandler() : Item(L"EventHandler") {}

bool EvtHandler::HandleEvent(InputEvent& event) {
    if (event.handled || !IsTargetActive()) return false;
    switch (event.GetType()) {
    case kEventKeyDown: OnKeyDown(event); break;
    case kEventMouseMotion: OnMouseMove(event); break;
    case kEventButtonDown: OnMouseDown(event); break;
    case kEventButtonUp:
    case kEventDoubleClick: OnMouseUp(event); break;
    default: break;
    }
    // Reached after the callback too, even when that has just marked the event handled.
    return Item::HandleEvent(event);
}

bool EvtHandler::IsTargetActive() const {
    for (const Item* item = GetTarget(); item; item = item->GetParent()) {
        if (!item->IsVisible() || !item->IsEnabled()) return false;
    }
    return true;
}
