// Makes its target behave like a button: a press on an opaque pixel
// presses it, a release on an opaque pixel of the pressed target clicks it
// (OnClick, or OnDoubleClick for the root's double click), and a key equal
// to a Button's key equivalent posts the button's click through the main
// root item without running OnClick.  Roll-over comes from the base.
#pragma once

#include "scene/RollOverHandler.h"

class ButtonHandler : public RollOverHandler {
public:
    ButtonHandler() : RollOverHandler(nullptr, 2) {}

    bool IsA(int typeId) const override {
        return typeId == kTypeButtonHandler || RollOverHandler::IsA(typeId);
    }
    void OnKeyDown(InputEvent& event) override;
    void OnMouseDown(InputEvent& event) override;
    void OnMouseUp(InputEvent& event) override;
};
