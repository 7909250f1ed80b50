#include "scene/KeyFocus.h"

#include <algorithm>

#include "scene/Actor.h"
#include "scene/Button.h"
#include "scene/ColorRect.h"
#include "scene/EvtHandler.h"
#include "scene/Item.h"
#include "scene/TypeIds.h"

namespace {

// The ring: the palette's gold, its two-pixel border this far outside the
// item (a pixel of what lies behind shows between), and the edge of ink
// two pixels further out; drawn above the item's own children.
constexpr ts::Color kRingColour(242, 193, 78, 255);
constexpr ts::Color kRingEdgeColour(43, 42, 51, 230);
constexpr ts::Color kRingFill(0, 0, 0, 0);
constexpr int kRingMargin = 3;
constexpr int kRingEdgeMargin = 5;
constexpr int kRingPriority = 1 << 30;

// An item a click could press: enabled, drawn, with a button handler and a
// click id (an item made without one answers -1: its press tells nobody, as
// a logo drawn as a button).  A drag handler is a button handler that
// reports no click (a slider's knob, a scroll bar's thumb): an item with
// only that is dragged, never pressed.
bool IsPressable(const Item* item) {
    if (item->GetClickID() <= 0 || !item->IsVisible()) return false;
    for (const EvtHandler* handler : item->GetHandlers())
        if (handler->IsA(kTypeButtonHandler) && !handler->IsA(kTypeDragHandler)) return true;
    return false;
}

// The pressable items under `item` in the order a click meets them: the
// last child first, each child's subtree before the child.  Returns true
// once a modal item is passed: nothing below it is reached.
bool Collect(Item* item, std::vector<Item*>& out) {
    // As a click's dispatch: a disabled item or one that refuses the mouse
    // keeps it from its subtree; a hidden one draws nothing to click.
    if (!item->IsEnabled() || !item->GetAcceptMouse() || !item->Item::IsVisible()) return false;
    const std::vector<Item*> children = item->GetChildren();
    for (size_t i = children.size(); i-- > 0;)
        if (Collect(children[i], out)) return true;
    if (IsPressable(item)) out.push_back(item);
    return item->IsModal();
}

// The pictures drawn under `item`, topmost first, as an item's pictures
// cover what lies below: texts are left out (a caption may lie on a button
// without being its child).
void CollectPictures(Item* item, std::vector<Item*>& out) {
    if (!item->Item::IsVisible()) return;
    const std::vector<Item*> children = item->GetChildren();
    for (size_t i = children.size(); i-- > 0;) CollectPictures(children[i], out);
    if (item->IsA(kTypeActor) && !item->IsA(kTypeLabel) && !item->IsA(kTypeTextBlock) && item->IsVisible())
        out.push_back(item);
}

bool IsWithin(const Item* item, const Item* ancestor) {
    for (const Item* at = item; at; at = at->GetParent())
        if (at == ancestor) return true;
    return false;
}

// The button's middle and four points halfway to its corners.
std::vector<ts::Point> SamplePoints(const Item* item) {
    const ts::Rect r = item->GetScreenRect();
    const int cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    return {ts::Point(cx, cy), ts::Point(r.x + r.width / 4, r.y + r.height / 4),
            ts::Point(r.x + 3 * r.width / 4, r.y + r.height / 4), ts::Point(r.x + r.width / 4, r.y + 3 * r.height / 4),
            ts::Point(r.x + 3 * r.width / 4, r.y + 3 * r.height / 4)};
}

// A button is hidden when pictures drawn over it that are larger than it
// (a panel, a screen opened above its own) cover each of its sample points.
// A picture of its own size or smaller lies on it as its look (a check
// box's tick, a badge) and is clicked through.
bool IsCovered(const Item* button, const std::vector<Item*>& pictures) {
    const auto at = std::find(pictures.begin(), pictures.end(), button);
    if (at == pictures.end()) return false;
    const ts::Rect own = button->GetScreenRect();
    std::vector<const Item*> covers;
    for (auto above = pictures.begin(); above != at; ++above) {
        const ts::Rect r = (*above)->GetScreenRect();
        if (!IsWithin(*above, button) && r.width > own.width && r.height > own.height) covers.push_back(*above);
    }
    for (const ts::Point& point : SamplePoints(button)) {
        bool covered = false;
        for (size_t i = 0; i < covers.size() && !covered; ++i) covered = covers[i]->IsOpaqueAt(point);
        if (!covered) return false;
    }
    return true;
}

bool NamesKey(const Item* item, int keyCode) {
    const auto* button = dynamic_cast<const Button*>(item);
    if (!button || keyCode == 0) return false;
    for (int i = 0; i < 3; ++i)
        if (button->GetKeyEquivalent(i) == keyCode) return true;
    return false;
}

ts::Point Middle(const Item* item) {
    const ts::Rect r = item->GetScreenRect();
    return ts::Point(r.x + r.width / 2, r.y + r.height / 2);
}

// Reading order: rows from the top, each row from the left.  An item joins
// the row of the item above it in the order when its middle lies within
// that row's first item's height.
void SortReadingOrder(std::vector<Item*>& items) {
    std::stable_sort(items.begin(), items.end(), [](Item* a, Item* b) { return Middle(a).y < Middle(b).y; });
    size_t rowStart = 0;
    while (rowStart < items.size()) {
        const ts::Rect first = items[rowStart]->GetScreenRect();
        const int rowBottom = first.y + std::max(first.height, 1);
        size_t rowEnd = rowStart + 1;
        while (rowEnd < items.size() && Middle(items[rowEnd]).y < rowBottom) ++rowEnd;
        std::stable_sort(items.begin() + std::ptrdiff_t(rowStart), items.begin() + std::ptrdiff_t(rowEnd),
                         [](Item* a, Item* b) { return Middle(a).x < Middle(b).x; });
        rowStart = rowEnd;
    }
}

}  // namespace

FocusRing::FocusRing(Item& around) {
    SetName(L"focusRing");
    // In the item's own coordinates, around its rectangle; the edge in the
    // ring's.
    const ts::Rect local = around.GetLocalRect();
    SetColor(kRingFill);
    SetBorderColor(kRingColour);
    SetPosition(ts::Point(local.x - kRingMargin, local.y - kRingMargin));
    SetSize(ts::Point(local.width + 2 * kRingMargin, local.height + 2 * kRingMargin));
    SetPriority(kRingPriority);
    SetEnabled(false);
    const int out = kRingEdgeMargin - kRingMargin;
    edge_.SetColor(kRingFill);
    edge_.SetBorderColor(kRingEdgeColour);
    edge_.SetPosition(ts::Point(-out, -out));
    edge_.SetSize(ts::Point(local.width + 2 * kRingEdgeMargin, local.height + 2 * kRingEdgeMargin));
    edge_.SetEnabled(false);
    AddChild(&edge_);
    around.AddChild(this);
}

FocusRing* FocusRing::On(const Item* item) {
    if (!item) return nullptr;
    for (Item* child : item->GetChildren())
        if (auto* ring = dynamic_cast<FocusRing*>(child)) return ring;
    return nullptr;
}

KeyFocus::~KeyFocus() { Clear(); }

KeyFocus::KeyAction KeyFocus::ActionOf(int keyCode, int modifiers) {
    switch (keyCode) {
        case kKeyTab: return (modifiers & kModShift) ? KeyAction::kPrevious : KeyAction::kNext;
        case kKeyDown:
        case kKeyRight: return KeyAction::kNext;
        case kKeyUp:
        case kKeyLeft: return KeyAction::kPrevious;
        case kKeyReturn:
        case kKeyPadEnter:
        case kKeySpace: return KeyAction::kPress;
        default: return KeyAction::kNone;
    }
}

std::vector<Item*> KeyFocus::Targets(const Scope& scope) {
    std::vector<Item*> found;
    if (scope.root) Collect(scope.root, found);
    const std::vector<int>& only = scope.onlyClicks;
    if (!only.empty())
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&only](Item* item) {
                                       return std::find(only.begin(), only.end(), item->GetClickID()) == only.end();
                                   }),
                    found.end());
    const std::vector<int>& skip = scope.skipClicks;
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&skip](Item* item) {
                                   return std::find(skip.begin(), skip.end(), item->GetClickID()) != skip.end();
                               }),
                found.end());
    std::vector<Item*> pictures;
    if (!found.empty()) CollectPictures(scope.root, pictures);
    std::vector<Item*> targets;
    for (Item* item : found)
        if (!IsCovered(item, pictures)) targets.push_back(item);
    // The owner's own items join unless the focus is kept to some buttons.
    for (Item* item : scope.extra)
        if (item && only.empty() && std::find(targets.begin(), targets.end(), item) == targets.end())
            targets.push_back(item);
    SortReadingOrder(targets);
    return targets;
}

bool KeyFocus::KeyBelongsToAButton(Item* root, int keyCode) {
    std::vector<Item*> buttons;
    if (root) Collect(root, buttons);
    return std::any_of(buttons.begin(), buttons.end(), [keyCode](Item* b) { return NamesKey(b, keyCode); });
}

bool KeyFocus::Step(const Scope& scope, int step) {
    const std::vector<Item*> targets = Targets(scope);
    if (targets.empty()) {
        Clear();
        return false;
    }
    const auto at = std::find(targets.begin(), targets.end(), focused_.Get());
    const int count = int(targets.size());
    int next;
    if (at == targets.end())
        next = step > 0 ? 0 : count - 1;
    else
        next = ((int(at - targets.begin()) + (step > 0 ? 1 : -1)) % count + count) % count;
    Show(targets[size_t(next)]);
    return true;
}

Item* KeyFocus::Current(const Scope& scope) {
    Item* item = focused_.Get();
    if (!item) return nullptr;
    const std::vector<Item*> targets = Targets(scope);
    if (std::find(targets.begin(), targets.end(), item) != targets.end()) return item;
    Clear();
    return nullptr;
}

void KeyFocus::Clear() {
    ring_.reset();
    focused_.Set(nullptr);
}

void KeyFocus::FocusOn(Item* item) {
    if (item)
        Show(item);
    else
        Clear();
}

void KeyFocus::Show(Item* item) {
    if (item == focused_.Get()) return;
    Clear();
    focused_.Set(item);
    ring_ = std::make_unique<FocusRing>(*item);
}

bool KeyFocus::IsShownOn(const Item* item) { return FocusRing::On(item) != nullptr; }
