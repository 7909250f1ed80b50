// Item: construction, destruction, copying and the plain state setters.
#include "scene/Item.h"

#include <algorithm>
#include <cmath>

#include "scene/ClockHandler.h"
#include "scene/EvtHandler.h"
#include "scene/ItemLink.h"
#include "scene/Modifier.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "shell/Display.h"
#include "shell/Log.h"

namespace {

// The name of an item made without one, made once: every item would
// otherwise build it twice (the literal's text, then the name's copy).
const std::wstring& DefaultItemName() {
    static const std::wstring name = L"Item";
    return name;
}

}  // namespace

Item::Item() : Base(DefaultItemName()) { InitDefaults(); }

Item::Item(const std::wstring& name) : Base(name) { InitDefaults(); }

void Item::InitDefaults() {
    width_ = gScreenWidth;
    height_ = gScreenHeight;
    CacheEventManager();
}

Item::Item(const Item& source)
    : Base(source),
      ItemLeakDetector(source),
      isOnIgnoresTrans_(source.isOnIgnoresTrans_),
      modal_(source.modal_),
      visible_(source.visible_),
      enabled_(source.enabled_),
      rolledOver_(source.rolledOver_),
      pressed_(source.pressed_),
      needsSort_(source.needsSort_),
      selected_(source.selected_),
      clickId_(source.clickId_),
      height_(source.height_),
      target_(source.target_),
      eventManager_(source.eventManager_),
      priority_(source.priority_),
      cachedContext_(source.cachedContext_),
      width_(source.width_),
      clipChildren_(source.clipChildren_),
      acceptMouse_(source.acceptMouse_),
      acceptKeys_(source.acceptKeys_),
      clipRect_(source.clipRect_),
      cue_(source.cue_),
      position_(source.position_) {
    // Base's copy keeps the creation id: a clone shares it.
}

Item* Item::Clone(int arg) const {
    Item* copy = new Item(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

void Item::CloneContentsInto(Item* copy, int arg) const {
    for (Item* child : children_) {
        if (Item* childCopy = child->Clone(arg)) copy->AddChild(childCopy);
    }
    for (Modifier* modifier : modifiers_) {
        Item* clone = modifier->Clone(arg);
        if (!clone) continue;  // a plain modifier gives no copy
        Modifier* modifierCopy = static_cast<Modifier*>(clone);
        modifierCopy->SetTarget(copy);
        modifierCopy->SetParent(copy);
        modifierCopy->modifierOwner_ = copy;
        copy->modifiers_.push_back(modifierCopy);
    }
}

Item::~Item() {
    // Links read null from here on, also from the handlers and modifiers
    // that the teardown below deletes.
    ItemLink::ClearAll(this);
    RemoveAllHandlers();
    Remove(true);
    Unlink();
}

void Item::Unlink() {
    if (handlerOwner_) {
        std::vector<EvtHandler*>& list = handlerOwner_->handlers_;
        // Every entry: the same handler may have been added twice.
        // Compared as items: this object is no longer a handler by now.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](EvtHandler* h) { return static_cast<Item*>(h) == this; }),
                   list.end());
        handlerOwner_ = nullptr;
    }
    if (modifierOwner_) {
        std::vector<Modifier*>& list = modifierOwner_->modifiers_;
        auto it = std::find_if(list.begin(), list.end(), [this](Modifier* m) { return static_cast<Item*>(m) == this; });
        if (it != list.end()) list.erase(it);
        modifierOwner_ = nullptr;
    }
    if (auxOwner_) {
        std::vector<Item*>& list = auxOwner_->auxItems_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        auxOwner_ = nullptr;
    }
    if (deletionQueue_) {
        deletionQueue_->Unqueue(this);
        deletionQueue_ = nullptr;
    }
}

void Item::TakeFromAuxList(Item* item) {
    if (!item || item->auxOwner_ != this) return;
    auxItems_.erase(std::remove(auxItems_.begin(), auxItems_.end(), item), auxItems_.end());
    item->auxOwner_ = nullptr;
}

void Item::CacheEventManager() {
    if (gRootItem) eventManager_ = gRootItem->GetOwnEventManager();
}

ts::Point Item::GetChildOrigin() const { return cachedContext_.origin + GetPosition(); }

ts::Point Item::GetPosition() const { return ts::Point(GetX(), GetY()); }

// Float to int conversion truncates toward zero; positions outside the int
// range are clamped instead of overflowing.
static int TruncateCoordinate(float v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= 2147483520.0f) return 2147483520;
    if (v <= -2147483520.0f) return -2147483520;
    return int(v);
}

int Item::GetX() const { return TruncateCoordinate(position_.x); }

int Item::GetY() const { return TruncateCoordinate(position_.y); }

int Item::GetTime() const {
    if (EvtHandler* clock = FindHandler(kTypeClockHandler)) return clock->GetTime();
    if (parent_) return parent_->GetTime();
    if (gRootItem && gRootItem != this) return gRootItem->GetTime();
    return SceneTimeMs();
}

void Item::SetAcceptInput(bool accept) {
    acceptMouse_ = accept;
    acceptKeys_ = accept;
}

void Item::SetSize(const ts::Point& size) {
    width_ = size.x;
    height_ = size.y;
}

void Item::SetPosition(const ts::Point& position) { SetPositionF(ts::PointF(float(position.x), float(position.y))); }

void Item::MoveBy(const ts::Point& offset) { SetPosition(GetPosition() + offset); }

void Item::SetPriority(int priority) {
    priority_ = priority;
    if (parent_) parent_->MarkNeedsSort();
}

void Item::SetEnabled(bool enabled) {
    enabled_ = enabled;
    OnStateChanged();
}

void Item::SetRolledOver(bool rolledOver) {
    rolledOver_ = rolledOver;
    OnStateChanged();
}

void Item::SetPressed(bool pressed) {
    pressed_ = pressed;
    OnStateChanged();
}

void Item::SetSelected(bool selected) {
    selected_ = selected;
    OnStateChanged();
}

void Item::RemoveSelf() {
    if (gRootItem) {
        gRootItem->QueueDelete(this);
        return;
    }
    // Without a root nothing can delete it safely later; say so.
    ts::WriteLog(L"RemoveSelf of " + GetName() + L" without a root item: not deleted\n");
}

void Item::PauseClock(bool pause) {
    if (EvtHandler* clock = FindHandler(kTypeClockHandler)) clock->PauseClock(pause);
}

void Item::SetClockPaused(bool pause) {
    if (EvtHandler* clock = FindHandler(kTypeClockHandler)) clock->SetClockPaused(pause);
}

void Item::ResolveString(std::wstring& out, const std::wstring& text) const {
    if (parent_)
        parent_->ResolveString(out, text);
    else
        out = text;
}
