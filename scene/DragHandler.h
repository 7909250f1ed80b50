// Lets the user drag its target with the pointer: a press on an opaque
// pixel presses the target and keeps the press point, the first motion
// while pressed starts the drag (a MoveWithCursor on the target, kind 36),
// and the release ends it (the drop snapped to the grid anchored at the
// confines, kind 37).  No click is reported.
//
// The drag's mover belongs to the target's modifier list, which scripts
// and the game may empty meanwhile (StopModifiers, RemoveModifiersOfType):
// the handler holds it through a link that its deletion clears, and ends
// the drag only with a mover still in the target's list.
#pragma once

#include "scene/ButtonHandler.h"
#include "scene/ItemLink.h"
#include "shell/Point.h"
#include "shell/Rect.h"

class MoveWithCursor;

class DragHandler : public ButtonHandler {
public:
    // Confines: the screen (gScreenWidth x gScreenHeight at construction).
    DragHandler();

    bool IsA(int typeId) const override { return typeId == kTypeDragHandler || ButtonHandler::IsA(typeId); }
    // "confines", "confineToScreen" and "snapTo"; the rest to Item.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    void OnMouseDown(InputEvent& event) override;
    void OnMouseUp(InputEvent& event) override;
    void OnMouseMove(InputEvent& event) override;

    virtual ts::Rect GetConfines() const { return confines_; }
    virtual bool GetConfineToScreen() const { return confineToScreen_; }
    virtual int GetSnapTo() const { return snapTo_; }
    virtual void SetConfines(const ts::Rect& confines) { confines_ = confines; }
    virtual void SetConfineToScreen(bool confine) { confineToScreen_ = confine; }
    virtual void SetSnapTo(int snapTo) { snapTo_ = snapTo; }
    virtual void SetDragThreshold(int pixels) { dragThreshold_ = pixels; }
    // Snaps the drop, removes and deletes the drag's mover when it is still
    // the target's, and posts kind 37 (also without a drag).
    virtual void EndDrag();
    // Attaches the mover that makes the target follow the pointer and posts
    // kind 36.
    virtual void StartDrag(InputEvent& event);

    int GetDragThreshold() const { return dragThreshold_; }
    ts::Point GetPressPoint() const { return pressPoint_; }
    // The running drag's mover; null when none runs (also once the mover
    // has been deleted by someone else).
    MoveWithCursor* GetDragModifier() const;
    // Whether the pointer has moved by the threshold from the press point
    // since the press (measured at every motion; the drag does not wait for
    // it).
    bool HasPassedThreshold() const { return passedThreshold_; }

private:
    int dragThreshold_ = 5;
    ts::Rect confines_;
    bool confineToScreen_ = false;
    ts::Point pressPoint_;
    ItemLink dragModifier_;
    int snapTo_ = 1;
    bool passedThreshold_ = false;
};
