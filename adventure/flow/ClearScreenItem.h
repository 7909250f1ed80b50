// Empties a screen's item as it leaves: its effects stopped, and each of its
// items emptied the same way and taken off it (the items themselves belong
// to whoever made them).
#pragma once

#include <vector>

#include "scene/Item.h"

inline void ClearScreenItem(Item& item) {
    item.StopModifiers();
    const std::vector<Item*> children = item.GetChildren();
    for (Item* child : children) {
        if (!child) continue;
        ClearScreenItem(*child);
        item.RemoveChild(child);
    }
}
