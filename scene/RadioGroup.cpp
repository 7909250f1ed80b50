#include "scene/RadioGroup.h"

#include "scene/SceneEvents.h"
#include "shell/InputEvent.h"

RadioGroup::RadioGroup() { SetName(L"RadioGroup"); }

// A copy (Clone) has clones of the children, not the originals: it starts
// without a selection.
RadioGroup::RadioGroup(const RadioGroup& source) : Item(source) {}

Item* RadioGroup::GetSelected() const {
    Item* item = selected_.Get();
    return (item && item->GetParent() == this) ? item : nullptr;
}

void RadioGroup::Select(Item* item) {
    // Over a copy: a child's state change runs widget code that may touch
    // the child list.
    const std::vector<Item*> children = GetChildren();
    for (Item* child : children) {
        child->SetPressed(false);
        child->SetSelected(false);
    }
    if (!item) return;
    item->SetPressed(true);
    item->SetSelected(true);
    selected_.Set(item);
}

void RadioGroup::SelectByName(const std::wstring& name) {
    for (Item* child : GetChildren())
        if (child->GetName() == name) {
            Select(child);
            return;
        }
}

bool RadioGroup::HandleEvent(InputEvent& event) {
    if (event.GetType() == kEventToggle) {
        for (Item* child : GetChildren())
            if (child->GetClickID() == event.w1) {
                Select(child);
                event.handled = true;
                return false;
            }
    }
    return Item::HandleEvent(event);
}
