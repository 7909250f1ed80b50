// The stateless classifier of event kinds that every root item embeds and
// every item of its tree consults while dispatching.
#pragma once

#include "scene/Base.h"
#include "scene/TypeIds.h"

class InputEvent;

class EventManager : public Base {
public:
    EventManager() : Base(L"EventManager") {}
    bool IsA(int typeId) const override { return typeId == kTypeBase || typeId == kTypeEventManager; }

    // Key down, key up and character (2, 3, 4).
    virtual bool IsKeyEvent(const InputEvent& event) const;
    // Everything but quit requests, clicks, slider values, the kinds 27 to
    // 31, clock pause or resume, edit focus, drags and toggles.
    virtual bool IsSwallowedByModal(const InputEvent& event) const;
    // Motion, button down, button up and double click (5, 6, 7, 32).
    virtual bool IsMouseEvent(const InputEvent& event) const;
};
