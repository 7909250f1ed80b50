// A reference to an item that the item's destruction clears: Get answers
// null once the item is gone.  Links are set, read and cleared on the main
// thread; an item keeps its links in an intrusive list, so setting and
// clearing take constant time.
#pragma once

class Item;

class ItemLink {
public:
    ItemLink() = default;
    explicit ItemLink(Item* item) { Set(item); }
    ItemLink(const ItemLink& other) { Set(other.item_); }
    ItemLink& operator=(const ItemLink& other) {
        if (this != &other) Set(other.item_);
        return *this;
    }
    ~ItemLink() { Set(nullptr); }

    void Set(Item* item);
    Item* Get() const { return item_; }

    // Clears every link that names the item (its destructor calls it).
    static void ClearAll(Item* item);

private:
    Item* item_ = nullptr;
    ItemLink* prev_ = nullptr;
    ItemLink* next_ = nullptr;
};
