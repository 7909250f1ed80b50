// Feeds arbitrary bytes, parsed as one XML element, to the stock widgets:
// the blocks item factory makes the element's "itemType" (an edit field
// when it names nothing), its attributes and command are applied, and the
// widget then lives a few frames in a small tree with a scroll item, gets
// typed keys, clicks and slider events, and is drawn on a display that
// draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/Actor.h"
#include "scene/Edit.h"
#include "scene/ItemFactory.h"
#include "scene/ModifierFactory.h"
#include "scene/ResAnim.h"
#include "scene/RootItem.h"
#include "scene/SceneEvents.h"
#include "scene/SceneTime.h"
#include "scene/ScrollItem.h"
#include "scene/XmlData.h"
#include "shell/InputEvent.h"
#include "shell/MemorySurface.h"
#include "tests/support/NullDisplay.h"

namespace {

int gWidgetNow = 1000;
int WidgetNow() { return gWidgetNow; }

InputEvent WidgetEvent(int kind, int w1, int w2, int w3, int w4, int w5, int w6) {
    InputEvent e;
    e.type = kind;
    e.w1 = w1;
    e.w2 = w2;
    e.w3 = w3;
    e.w4 = w4;
    e.w5 = w5;
    e.w6 = w6;
    return e;
}

// Deletes an item and its descendants (children are not owned by items).
void WidgetDeleteTree(Item* item) {
    if (!item) return;
    const std::vector<Item*> children = item->GetChildren();
    for (Item* child : children) {
        item->RemoveChild(child);
        WidgetDeleteTree(child);
    }
    delete item;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        SetSceneTimeSource(&WidgetNow);
        return true;
    }();
    (void)ready;
    static BlocksModifierFactory modifiers;
    static BlocksItemFactory items;
    gModifierFactory = &modifiers;
    gItemFactory = &items;

    XmlData element;
    if (!element.Parse(std::string(reinterpret_cast<const char*>(data), size), L"")) return 0;

    RootItem root;
    gRootItem = &root;
    root.SetPaused(false);
    Actor viewport;
    viewport.SetName(L"viewport");
    viewport.SetSize(ts::Point(300, 200));
    ScrollItem scroll;
    scroll.SetName(L"scroll");
    viewport.AddChild(&scroll);
    root.AddChild(&viewport);

    std::unique_ptr<Item> widget(items.Create(element));
    if (!widget) widget = std::make_unique<Edit>();
    scroll.AddChild(widget.get());
    widget->ApplyProperties(element, widget.get());
    std::wstring type;
    element.GetString(L"type", type, L"");
    widget->HandleCommand(type, element);
    widget->HandleCommand(L"Fade", element);

    kxtest::NullDisplay display;
    const int clickId = widget->GetClickID();
    for (int i = 0; i < 6; ++i) {
        gWidgetNow += 97;
        InputEvent events[] = {
            WidgetEvent(kEventChar, 0, 0, 0, 'a' + i, 0, 0xe9 + i),
            WidgetEvent(kEventChar, 0, 0, 0, 8, 0, 0),
            WidgetEvent(kEventKeyDown, 0, 1, 0, 275 + i % 5, 0, 0),
            WidgetEvent(kEventButtonDown, 0, 1, 0, 10 * i, 5 * i, 0),
            WidgetEvent(kEventMouseMotion, 0, 1, 20 * i, 7 * i, 0, 0),
            WidgetEvent(kEventButtonUp, 0, 1, 0, 20 * i, 7 * i, 0),
        };
        for (InputEvent& e : events) root.DispatchEvent(e);
        for (int k = 0; k < 6; ++k) root.PostEvent(kEventClick, clickId + k, 1, 0);
        root.PostEvent(kEventSliderValue, clickId, 100 * i, 0);
        root.PostEvent(kEventToggle, clickId, 1, 0);
        root.Update();
        root.DrawRoot(&display);
    }
    // A clone owns nothing of its cloned children: the harness deletes them.
    WidgetDeleteTree(widget->Clone(0));

    scroll.RemoveChild(widget.get());
    widget.reset();
    root.Update();
    viewport.RemoveChild(&scroll);
    root.RemoveChild(&viewport);
    gRootItem = nullptr;
    gItemFactory = nullptr;
    return 0;
}
