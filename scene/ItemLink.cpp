/*
 * Moves a link between the lists headed by each item's firstLink_; a linked node with a null prev_
 * is the head, so unlinking it must move firstLink_.
 */
#include "scene/ItemLink.h"

#include "scene/Item.h"

void ItemLink::Set(Item* item) {
    if (item == item_) return;
    if (item_) {
        if (prev_)
            prev_->next_ = next_;
        else
            item_->firstLink_ = next_;
        if (next_) next_->prev_ = prev_;
        prev_ = next_ = nullptr;
    }
    item_ = item;
    if (item_) {
        next_ = item_->firstLink_;
        if (next_) next_->prev_ = this;
        item_->firstLink_ = this;
    }
}

void ItemLink::ClearAll(Item* item) {
    ItemLink* link = item->firstLink_;
    item->firstLink_ = nullptr;
    while (link) {
        // Saved first, since the reset below wipes next_.
        ItemLink* next = link->next_;
        link->item_ = nullptr;
        link->prev_ = link->next_ = nullptr;
        link = next;
    }
}
