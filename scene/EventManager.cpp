/*
 * Classifies events by their kind number alone.
 */
#include "scene/EventManager.h"

#include "shell/InputEvent.h"

bool EventManager::IsKeyEvent(const InputEvent& event) const {
    const int kind = event.GetType();
    return kind == 2 || kind == 3 || kind == 4;
}

// Lists the kinds that pass a modal item; any other kind counts as swallowed. Kind 32 falls
// between the ranges and is swallowed, while 33 passes.
bool EventManager::IsSwallowedByModal(const InputEvent& event) const {
    const int kind = event.GetType();
    if (kind == 9 || kind == 24 || kind == 39) return false;
    if (kind >= 26 && kind <= 31) return false;
    if (kind >= 33 && kind <= 37) return false;
    return true;
}

bool EventManager::IsMouseEvent(const InputEvent& event) const {
    const int kind = event.GetType();
    return kind == 5 || kind == 6 || kind == 7 || kind == 32;
}
