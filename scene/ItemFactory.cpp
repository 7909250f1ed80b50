/*
 * Turns an element's "itemType" text into a newly allocated, default-constructed item.
 * CreateItemFromXml passes the element to whichever factory gItemFactory points at, and the
 * virtual Create picks the level. The blocks level compares its own names first and hands the rest
 * to the base level, which logs a name it doesn't know. A null result means that no item was made,
 * so callers have to test for it.
 */
#include "scene/ItemFactory.h"

#include "scene/Actor.h"
#include "scene/Button.h"
#include "scene/ClickableLabel.h"
#include "scene/Label.h"
#include "scene/TextBlock.h"
#include "scene/ClockHandler.h"
#include "scene/ColorRect.h"
#include "scene/Edit.h"
#include "scene/FullScreenFader.h"
#include "scene/MovieActor.h"
#include "scene/ProgressBar.h"
#include "scene/RadioGroup.h"
#include "scene/ScrollBar.h"
#include "scene/ScrollItem.h"
#include "scene/SliderKnob.h"
#include "scene/TiledActor.h"
#include "scene/TiledBackground.h"
#include "scene/XmlData.h"
#include "shell/DebugStream.h"

ItemFactory* gItemFactory = nullptr;

Item* ItemFactory::Create(XmlData& element) {
    std::wstring type;
    // An element whose type can't be read gives null without a log line, unlike an unknown name.
    if (!element.GetString(L"itemType", type, std::wstring())) return nullptr;
    if (type == L"Actor") return new Actor;
    if (type == L"Clock") return new Clock;
    if (type == L"Item") return new Item;
    if (type == L"Label") return new Label;
    if (type == L"Button") return new Button;
    ts::DebugStream() << L"unknown Item type " << type << L" could not be created.";
    return nullptr;
}

Item* BlocksItemFactory::Create(XmlData& element) {
    std::wstring type;
    if (!element.GetString(L"itemType", type, std::wstring())) return nullptr;
    // Has to be answered here: passed on to the base level, the name would be logged as unknown.
    if (type == L"CursorActor") return nullptr;
    // The stock widgets, in the order of the table.
    if (type == L"ColorRect") return new ColorRect;
    if (type == L"ClickableLabel") return new ClickableLabel;
    if (type == L"Edit") return new Edit;
    if (type == L"FullScreenFader") return new FullScreenFader;
    if (type == L"MovieActor") return new MovieActor;
    if (type == L"ProgressBar") return new ProgressBar;
    if (type == L"RadioGroup") return new RadioGroup;
    if (type == L"ScrollBar") return new ScrollBar;
    if (type == L"ScrollItem") return new ScrollItem;
    if (type == L"SliderKnob") return new SliderKnob;
    if (type == L"TextBlock") return new TextBlock;
    if (type == L"TiledBackground") return new TiledBackground;
    if (type == L"TiledActor") return new TiledActor;
    // The qualified name calls the base version directly; a plain Create would dispatch back to
    // this override and recurse without end.
    return ItemFactory::Create(element);
}

Item* CreateItemFromXml(XmlData& element) {
    if (!gItemFactory) {
        ts::DebugStream() << L"No item factory: the item element is skipped";
        return nullptr;
    }
    return gItemFactory->Create(element);
}
