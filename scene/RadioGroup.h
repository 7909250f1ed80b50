// An invisible item whose children are toggle buttons (or clickable labels)
// told apart by their click ids; it keeps exactly the last clicked one
// selected and pressed.
#pragma once

#include "scene/Item.h"
#include "scene/ItemLink.h"

class RadioGroup : public Item {
public:
    RadioGroup();
    RadioGroup(const RadioGroup& source);
    ~RadioGroup() override = default;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeRadioGroup;
    }
    void Draw(const DrawContext& context) override { Item::Draw(context); }
    // A toggle event (kind 39) of a child selects that child.
    bool HandleEvent(InputEvent& event) override;

    // The selected child; null before the first selection and once that
    // child is deleted or has left the group.
    virtual Item* GetSelected() const;
    // Clears every child's pressed and selected state, then selects and
    // presses the item; null keeps the selection as it was.
    virtual void Select(Item* item);
    // Select of the first child of that name; nothing when none has it.
    virtual void SelectByName(const std::wstring& name);

private:
    ItemLink selected_;
};
