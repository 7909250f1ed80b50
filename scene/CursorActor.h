// An actor that stands in for the system mouse cursor: a MoveWithCursor
// keeps it on the pointer, the system cursor is hidden while the actor is
// in the tree, and the actor hides when the pointer leaves the window and
// shows again at the next motion.  The game makes it in code; the item
// factory refuses it.
//
// A pointer picture that could not be loaded (no picture, or the
// placeholder that names the missing one) is not drawn: the system's own
// pointer stands in for it, shown while the actor would be.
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
    void SetAnim(ResAnim* anim, int loop, int cel) override;
    void SetVisible(bool visible) override;
    void Draw(const DrawContext& context) override;

    // Whether the system's pointer stands in for the picture.
    bool UsesSystemPointer() const { return systemPointer_; }

    // Tests put their own (null restores the application's).
    static void SetCursorVisibility(CursorVisibility visibility);

    // The confines of the pointer mover (x, y, width, height).
    static constexpr int kConfineX = -100;
    static constexpr int kConfineY = -100;
    static constexpr int kConfineSize = 1000;

private:
    // In the tree: the system cursor shown exactly when the system pointer
    // stands in and the actor is visible (told only when that changes).
    void ApplySystemPointer();

    bool systemPointer_ = false;
    bool inTree_ = false;
    bool systemShown_ = true;
};
