// Makes the target follow the pointer, in the space of the target's
// parent, kept inside its confines (both ends allowed), at a fixed offset
// taken at the start unless told otherwise.  It runs until removed (the
// drag handler removes it when the drag ends).
#pragma once

#include "scene/Mover.h"
#include "shell/Rect.h"

class MoveWithCursor : public Mover {
public:
    // The pointer position in the main root item's space.
    using PointerSource = ts::Point (*)();

    explicit MoveWithCursor(const ts::Rect& confines);
    // The mover's attributes, "confines" (the screen) and "useOffset" (yes).
    explicit MoveWithCursor(XmlData& element);
    MoveWithCursor(const MoveWithCursor& source) = default;

    bool IsA(int typeId) const override { return typeId == kTypeMoveWithCursor || Mover::IsA(typeId); }
    // "confines", "offset", then the item's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    void Step(double t, double curved) override;
    void Start() override;

    virtual ts::Rect GetConfines() const { return confines_; }
    virtual void SetConfines(const ts::Rect& confines) { confines_ = confines; }
    virtual void SetOffset(const ts::Point& offset) { offset_ = offset; }
    virtual void SetUseOffset(bool use) { useOffset_ = use; }

    ts::Point GetOffset() const { return offset_; }

    // The shell's pointer by default; tests put their own (null restores
    // the shell's).
    static void SetPointerSource(PointerSource source);

private:
    // The pointer in the space of the target's parent.
    ts::Point PointerInParent() const;

    ts::Rect confines_;
    ts::Point offset_;
    bool useOffset_ = true;
};
