#include "scene/RootItem.h"

#include <algorithm>

#include "scene/ClockHandler.h"
#include "scene/SceneEvents.h"
#include "scene/SceneTime.h"
#include "shell/InputQueue.h"

RootItem* gRootItem = nullptr;

RootItem::RootItem() {
    SetName(L"RootItem");
    SetEventManager(&eventManager_);
    AddHandler(new ClockHandler);
}

RootItem::~RootItem() {
    // Items that asked to be deleted are deleted, not leaked.
    DeleteQueued();
    if (gRootItem == this) gRootItem = nullptr;
}

void RootItem::CacheEventManager() { SetEventManager(&eventManager_); }

void RootItem::QueueDelete(Item* item) {
    if (!item || item->deletionQueue_) return;
    item->deletionQueue_ = this;
    deletionQueue_.push_back(item);
}

void RootItem::Unqueue(Item* item) {
    auto it = std::find(deletionQueue_.begin(), deletionQueue_.end(), item);
    if (it != deletionQueue_.end()) deletionQueue_.erase(it);
}

void RootItem::DeleteQueued() {
    // Deleting one item may queue others (or take owned ones out of the
    // queue): the loop runs until the queue stays empty.
    while (!deletionQueue_.empty()) {
        Item* item = deletionQueue_.front();
        deletionQueue_.pop_front();
        item->deletionQueue_ = nullptr;
        delete item;
    }
}

void RootItem::Update() {
    if (!paused_) {
        Item::Update();
        DeleteQueued();
    }
    ProcessEventQueue();
}

bool RootItem::PostEvent(int kind, int code, int d1, int d2, const std::wstring& text1, const std::wstring& text2,
                         const std::wstring& text3) {
    InputEvent& record = eventQueue_.emplace_back();
    record.handled = false;
    record.type = kind;
    record.w1 = code;
    record.w2 = d1;
    record.w3 = d2;
    record.texts[0] = text1;
    record.texts[1] = text2;
    record.texts[2] = text3;
    record.owner = nullptr;
    return true;
}

bool RootItem::PostEventWithObject(int kind, int code, const void* object, int d2) {
    PostEvent(kind, code, 0, d2);
    SetEventObject(eventQueue_.back(), object);
    return true;
}

void RootItem::ProcessEventQueue() {
    // A dispatch that reaches here again leaves the records to this loop,
    // so the record being dispatched is never taken from under it.
    if (processingEvents_) return;
    processingEvents_ = true;
    while (!eventQueue_.empty()) {
        DispatchEvent(eventQueue_.front());
        if (!eventQueue_.empty()) eventQueue_.pop_front();
    }
    processingEvents_ = false;
}

bool RootItem::DispatchEvent(InputEvent& event) {
    if (paused_) return false;
    event.handled = false;
    if (event.GetType() == kEventButtonUp) {
        // Roll-over states are refreshed after every release.  A release
        // posted by a script has no queue to refresh; it is dispatched as is.
        if (event.owner) event.owner->PostMoveAfterRelease(event);
        const int now = SceneTimeMs();
        if (doubleClickEnabled_ && uint32_t(now) - uint32_t(lastReleaseTime_) < uint32_t(doubleClickInterval_) &&
            event.GetPoint(16).IsNear(lastRelease_.GetPoint(16), 4) && event.GetInt(12) == lastRelease_.GetInt(12)) {
            InputEvent doubleClick = event;
            doubleClick.SetType(kEventDoubleClick);
            lastRelease_ = doubleClick;
            lastReleaseTime_ = now;
            return Item::DispatchEvent(doubleClick);
        }
        lastRelease_ = event;
        lastReleaseTime_ = now;
    }
    return Item::DispatchEvent(event);
}

void RootItem::DrawRoot(ts::Display* display) {
    if (paused_) return;
    DrawContext context;
    context.display = display;
    context.alpha = GetAlpha();
    const std::vector<Item*>& children = GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->IsVisible()) children[i]->Draw(context);
    }
}
