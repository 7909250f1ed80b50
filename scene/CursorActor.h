// An actor that stands in for the system mouse cursor: a MoveWithCursor
// keeps it on the pointer, the system cursor is hidden while the actor is
// in the tree, and the actor hides when the pointer leaves the window and
// shows again at the next motion.  The game makes it in code; the item
// factory refuses it.
#pragma once

#include "scene/Actor.h"

class CursorActor : public Actor {
public:
    // Shows or hides the system cursor; the application's by default.
    using CursorVisibility = void (*)(bool visible);

    CursorActor();
    // Leaves the tree first, so that the system cursor comes back.
    ~CursorActor() override;

    bool IsA(int typeId) const override { return typeId == kTypeCursorActor || Actor::IsA(typeId); }
    bool HandleEvent(InputEvent& event) override;
    void OnAdded() override;
    void OnRemoved() override;

    // Tests put their own (null restores the application's).
    static void SetCursorVisibility(CursorVisibility visibility);

    // The confines of the pointer mover (x, y, width, height).
    static constexpr int kConfineX = -100;
    static constexpr int kConfineY = -100;
    static constexpr int kConfineSize = 1000;
};
