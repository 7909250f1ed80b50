// Tracks whether the pointer is over an opaque point of the target and
// sets the target's rolled-over state.  Motions are not consumed, so every
// roll-over handler under the pointer sees them.
#pragma once

#include "scene/EvtHandler.h"

class RollOverHandler : public EvtHandler {
public:
    RollOverHandler() = default;
    // The object and number are kept for the owner; nothing here reads them.
    RollOverHandler(void* object, int value) : object_(object), value_(value) {}

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeEvtHandler ||
               typeId == kTypeRollOverHandler;
    }
    void OnRollOver(InputEvent& event) override;
    void OnRollOut(InputEvent& event) override;
    void OnMouseMove(InputEvent& event) override;

    virtual void SetObject(void* object) { object_ = object; }
    virtual void SetValue(int value) { value_ = value; }

    bool IsOver() const { return rolledOver_; }

private:
    bool rolledOver_ = false;
    void* object_ = nullptr;
    int value_ = 2;
};
