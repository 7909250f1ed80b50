#include "scene/ButtonHandler.h"

#include "scene/Button.h"
#include "scene/RootItem.h"
#include "scene/SceneEvents.h"
#include "shell/InputEvent.h"

namespace {

// Input-event fields read here.
constexpr int kKeyCodeField = 3;
constexpr int kButtonNumberField = 12;
constexpr int kPressPointField = 16;

}  // namespace

void ButtonHandler::OnKeyDown(InputEvent& event) {
    Item* target = GetTarget();
    if (!target || !target->IsA(kTypeButton)) return;
    const Button* button = static_cast<const Button*>(target);
    const int key = event.GetInt(kKeyCodeField);
    if (key == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (key == button->GetKeyEquivalent(i)) {
            // A key click: no OnClick, so no toggle and no sound; the key
            // stays unhandled for whoever else wants it.
            if (gRootItem) gRootItem->PostEvent(kEventClick, target->GetClickID(), 0, 0);
            return;
        }
    }
}

void ButtonHandler::OnMouseDown(InputEvent& event) {
    Item* target = GetTarget();
    if (!target) return;
    if (target->IsOpaqueAt(event.GetPoint(kPressPointField))) {
        target->SetPressed(true);
        event.handled = true;
    } else if (!target->IsSelected()) {
        target->SetPressed(false);
    }
}

void ButtonHandler::OnMouseUp(InputEvent& event) {
    Item* target = GetTarget();
    if (!target) return;
    if (target->IsPressed() && target->IsOpaqueAt(event.GetPoint(kPressPointField))) {
        const int button = event.GetInt(kButtonNumberField);
        if (event.GetType() == kEventDoubleClick)
            target->OnDoubleClick(button);
        else
            target->OnClick(button);
        event.handled = true;
    }
    // A release elsewhere after a press leaves a push button unpressed
    // without a click.
    if (target->IsA(kTypeButton) && !static_cast<Button*>(target)->IsToggle() && target->IsPressed() &&
        !target->IsSelected())
        target->SetPressed(false);
}
