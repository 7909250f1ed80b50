// Keeps the target at a fixed offset from a reference item, every update,
// until it is removed.  The reference is held through a link: once it is
// deleted, or when none was found, the target stays where it is.
#pragma once

#include "scene/ItemLink.h"
#include "scene/MoveTo.h"

class OffsetTo : public MoveTo {
public:
    // The mover's attributes and "offset" (0, 0); the reference is the item
    // named by "cue", searched from the main root item.
    explicit OffsetTo(XmlData& element);
    OffsetTo(const OffsetTo& source) = default;

    // A mover of its own kind: a look-up of plain moves (id 5) passes it by.
    bool IsA(int typeId) const override { return typeId == kTypeOffsetTo || Mover::IsA(typeId); }
    // "offset", then the item's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    void Step(double t, double curved) override;

    virtual void SetOffset(const ts::Point& offset) { offset_ = offset; }
    virtual void SetReference(Item* reference) { reference_.Set(reference); }

    Item* GetReference() const { return reference_.Get(); }
    ts::Point GetOffset() const { return offset_; }

protected:
    ItemLink reference_;
    ts::Point offset_;
};
