// An input handler: a small item attached to its target with AddHandler
// and offered every event that the target's dispatch lets through.  A
// handler consumes an event by setting its handled flag, which every later
// handler tests; it never stops the dispatch itself.
#pragma once

#include "scene/Item.h"

class EvtHandler : public Item {
public:
    EvtHandler();

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeEvtHandler;
    }
    // Ignores handled events and events for an inactive target; otherwise
    // calls the operation of the event's kind.
    bool HandleEvent(InputEvent& event) override;

    virtual void OnKeyDown(InputEvent& event) {}
    virtual void OnMouseDown(InputEvent& event) {}
    // Button up and double click.
    virtual void OnMouseUp(InputEvent& event) {}
    virtual void OnRollOver(InputEvent& event) {}
    virtual void OnRollOut(InputEvent& event) {}
    virtual void OnMouseMove(InputEvent& event) {}
    // The target and all its ancestors are visible and enabled (true
    // without a target).
    virtual bool IsTargetActive() const;
};
