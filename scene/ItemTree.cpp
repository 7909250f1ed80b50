// Item: attaching and removing, ordering, update, drawing and dispatch.
//
// The update and dispatch loops work by index over the live lists and
// re-read the sizes at every step: entries appended meanwhile are visited,
// and entries removed meanwhile never leave a stale pointer behind.
#include <algorithm>
#include <vector>

#include "scene/EventManager.h"
#include "scene/EvtHandler.h"
#include "scene/Item.h"
#include "scene/Modifier.h"
#include "scene/TimeShift.h"
#include "shell/InputEvent.h"

namespace {

// Lists up to this size sort by insertion, which keeps equal priorities in
// their order.
constexpr size_t kInsertionSortLimit = 32;

bool ByPriority(const Item* a, const Item* b) { return a->GetPriority() < b->GetPriority(); }

}  // namespace

// ---- attaching -----------------------------------------------------------

void Item::AddModifier(Modifier* modifier, TimeShift* timeShift) {
    if (!modifier) {
        delete timeShift;
        return;
    }
    modifier->SetTimeShift(timeShift);
    if (std::find(modifiers_.begin(), modifiers_.end(), modifier) == modifiers_.end()) {
        modifiers_.push_back(modifier);
        modifier->modifierOwner_ = this;
    }
    modifier->SetTarget(this);
    modifier->SetParent(this);
    modifier->Start();
}

void Item::AddHandler(EvtHandler* handler) {
    if (!handler) return;
    handlers_.push_back(handler);
    handler->handlerOwner_ = this;
    handler->SetTarget(this);
}

void Item::AddChild(Item* item) {
    if (!item || item == this) return;
    if (std::find(children_.begin(), children_.end(), item) != children_.end()) return;
    if (item->GetParent() != this) {
        item->SetParent(this);
        children_.push_back(item);
        item->OnAdded();
        MarkNeedsSort();
    }
    // Arrangers lay the children out again.
    for (size_t i = 0; i < modifiers_.size(); ++i) {
        if (modifiers_[i]->IsA(kTypeArranger)) modifiers_[i]->Step(0.0, 0.0);
    }
}

void Item::AddToAuxList(Item* item) {
    if (!item) return;
    auxItems_.push_back(item);
    item->auxOwner_ = this;
}

// ---- removal -------------------------------------------------------------

void Item::RemoveChild(Item* item) {
    auto it = std::find(children_.begin(), children_.end(), item);
    if (it == children_.end()) return;
    item->SetParent(nullptr);
    children_.erase(it);
    item->OnRemoved();
}

void Item::RemoveModifier(Modifier* modifier) {
    if (!modifier) return;
    auto it = std::find(modifiers_.begin(), modifiers_.end(), modifier);
    if (it != modifiers_.end()) {
        modifiers_.erase(it);
        modifier->modifierOwner_ = nullptr;
    }
    modifier->SetTarget(nullptr);
    modifier->SetParent(nullptr);
}

void Item::StopModifiers() {
    // Taken out first: a modifier's destructor must find no list to edit.
    std::vector<Modifier*> doomed;
    doomed.swap(modifiers_);
    for (Modifier* modifier : doomed) modifier->modifierOwner_ = nullptr;
    for (Modifier* modifier : doomed) delete modifier;
}

void Item::RemoveModifiersOfType(int typeId) {
    while (Modifier* modifier = FindModifier(typeId)) {
        RemoveModifier(modifier);
        delete modifier;
    }
}

void Item::RemoveAllHandlers() {
    std::vector<EvtHandler*> doomed;
    doomed.swap(handlers_);
    for (EvtHandler* handler : doomed) handler->handlerOwner_ = nullptr;
    // A handler added twice is deleted once.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (EvtHandler* handler : doomed) delete handler;
}

void Item::RemoveHandler(EvtHandler* handler) {
    auto it = std::find(handlers_.begin(), handlers_.end(), handler);
    if (it == handlers_.end()) return;
    handlers_.erase(it);
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) handler->handlerOwner_ = nullptr;
}

void Item::RemoveHandlersOfType(int typeId) {
    std::vector<EvtHandler*> kept;
    for (EvtHandler* handler : handlers_) {
        if (handler->IsA(typeId))
            handler->handlerOwner_ = nullptr;
        else
            kept.push_back(handler);
    }
    handlers_.swap(kept);
}

void Item::Remove(bool detach) {
    StopModifiers();
    while (!children_.empty()) {
        Item* child = children_.back();
        if (!child->GetParent()) {
            // Listed without a parent link: drop it here, RemoveChild
            // would not find it.
            children_.pop_back();
            child->OnRemoved();
        }
        child->Remove(true);
        // A child whose parent link names another item is not ours to
        // take out through RemoveChild: drop the entry all the same, so
        // the loop ends.
        if (!children_.empty() && children_.back() == child) {
            children_.pop_back();
            child->OnRemoved();
        }
    }
    std::vector<Item*> doomed;
    doomed.swap(auxItems_);
    for (Item* item : doomed) item->auxOwner_ = nullptr;
    for (Item* item : doomed) delete item;
    if (detach && parent_) parent_->RemoveChild(this);
}

// ---- ordering ------------------------------------------------------------

void Item::SortChildren() {
    if (children_.size() <= kInsertionSortLimit) {
        // Moves an element only past strictly greater ones.
        for (size_t i = 1; i < children_.size(); ++i) {
            Item* item = children_[i];
            size_t j = i;
            while (j > 0 && ByPriority(item, children_[j - 1])) {
                children_[j] = children_[j - 1];
                --j;
            }
            children_[j] = item;
        }
    } else {
        std::stable_sort(children_.begin(), children_.end(), ByPriority);
    }
    needsSort_ = false;
}

// ---- update --------------------------------------------------------------

void Item::Update() {
    for (size_t i = 0; i < modifiers_.size(); ++i) modifiers_[i]->Update();
    for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i]->Update();
    if (needsSort_) SortChildren();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Update();
}

// ---- drawing -------------------------------------------------------------

void Item::Draw(const DrawContext& context) {
    if (needsSort_) SortChildren();
    cachedContext_ = context;
    DrawContext childContext = context;
    childContext.origin = GetChildOrigin();
    GetTransform().Multiply(childContext.transform, context.transform);
    if (!eventManager_) CacheEventManager();
    DrawChildren(childContext);
    // DrawChildren keeps the context it drew the children with; this item
    // keeps the one it was drawn with, so GetChildOrigin stays right.
    cachedContext_ = context;
}

void Item::DrawChildren(const DrawContext& context) {
    if (needsSort_) SortChildren();
    cachedContext_ = context;
    if (!eventManager_) CacheEventManager();
    for (size_t i = 0; i < children_.size(); ++i) {
        Item* child = children_[i];
        if (!child->IsVisible()) continue;
        if (clipChildren_) {
            const ts::Rect local = child->GetLocalRect();
            Matrix4 m;
            child->GetTransform().Multiply(m, context.transform);
            ts::Rect onScreen(int(float(local.x) + m.m[3][0]), int(float(local.y) + m.m[3][1]),
                              int(float(local.width) * m.m[0][0]), int(float(local.height) * m.m[1][1]));
            onScreen.ClipTo(clipRect_);
            if (onScreen.IsEmpty()) continue;
        }
        child->Draw(context);
    }
}

// ---- dispatch ------------------------------------------------------------

bool Item::DispatchEvent(InputEvent& event) {
    if (!IsEnabled()) return false;
    if (!eventManager_) CacheEventManager();
    if (eventManager_) {
        if (!acceptMouse_ && eventManager_->IsMouseEvent(event)) return false;
        if (!acceptKeys_ && eventManager_->IsKeyEvent(event)) return false;
    }
    // From the last child to the first, each child still in the list at
    // most once.  A handler may take children out (itself, siblings above or
    // below it) or add some; once the list has changed, the walk goes on
    // below the place it reached and passes over the children that have
    // seen the event.  Those are kept on one list per thread, nested
    // dispatches above their callers', so dispatch allocates nothing once
    // the list has grown.
    static thread_local std::vector<Item*> seen;
    const size_t mine = seen.size();
    struct Unwind {
        size_t size;
        ~Unwind() { seen.resize(size); }
    } unwind{mine};
    bool changed = false;
    for (size_t i = children_.size(); i-- > 0;) {
        Item* child = children_[i];
        if (changed && std::find(seen.begin() + static_cast<std::ptrdiff_t>(mine), seen.end(), child) != seen.end()) {
            continue;
        }
        seen.push_back(child);
        const size_t count = children_.size();
        if (child->DispatchEvent(event)) return true;
        if (children_.size() != count || children_[i] != child) {
            changed = true;
            i = std::min(i, children_.size());
        }
    }
    if (HandleEvent(event)) return true;
    if (!modal_) return false;
    return eventManager_ ? eventManager_->IsSwallowedByModal(event) : true;
}

bool Item::HandleEvent(InputEvent& event) {
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i]->HandleEvent(event)) return true;
    }
    return false;
}

// ---- lookup by type ------------------------------------------------------

EvtHandler* Item::FindHandler(int typeId) const {
    for (EvtHandler* handler : handlers_) {
        if (handler->IsA(typeId)) return handler;
    }
    return nullptr;
}

Modifier* Item::FindModifier(int typeId) const {
    for (Modifier* modifier : modifiers_) {
        if (modifier->IsA(typeId)) return modifier;
    }
    return nullptr;
}

void Item::CollectItems(std::vector<Item*>& out, int typeId) {
    if (IsA(typeId)) out.push_back(this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->CollectItems(out, typeId);
}
