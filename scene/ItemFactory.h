// Makes items from XML elements by their "itemType" attribute, with their
// default constructors; the caller applies the element's attributes.  The
// base level knows the core items, the blocks level adds the stock widgets
// and falls back on the base; the game derives its own factory from the
// blocks level and installs it in gItemFactory.  Type names are
// case-sensitive.  What is made belongs to the caller.
#pragma once

#include "scene/Base.h"
#include "scene/TypeIds.h"

class Item;
class XmlData;

class ItemFactory : public Base {
public:
    bool IsA(int typeId) const override { return typeId == kTypeBase || typeId == kTypeItemFactory; }
    // "Actor", "Clock", "Item", "Label", "Button"; null (with a log line for an unknown name)
    // otherwise.
    virtual Item* Create(XmlData& element);
};

class BlocksItemFactory : public ItemFactory {
public:
    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItemFactory || typeId == kTypeBlocksItemFactory;
    }
    // "CursorActor" gives null quietly (the game makes its own cursor).
    Item* Create(XmlData& element) override;
};

// The process-wide item factory: set by the game's initialisation, cleared
// at its shutdown.
extern ItemFactory* gItemFactory;

// The process-wide factory's item for the element; null, with a log line,
// while no factory is installed.
Item* CreateItemFromXml(XmlData& element);
