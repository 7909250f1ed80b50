// The top of an item tree, driven by the game once a frame: input events
// are dispatched first (topmost item first), then Update walks the tree,
// deletes the items queued for deletion and dispatches the events that
// items posted, then DrawRoot draws the tree in ascending priority.  The
// root also turns two quick releases of one button into a double click.
// It is created paused.  Main thread only.
#pragma once

#include <deque>
#include <string>

#include "scene/Actor.h"
#include "scene/EventManager.h"
#include "shell/InputEvent.h"

namespace ts {
class Display;
}

class RootItem : public Actor {
public:
    RootItem();
    // Deletes the items still queued for deletion, then the tree's own
    // handlers (the clock among them); the children are only detached.
    ~RootItem() override;

    // Answers like an actor.
    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeActor;
    }
    void Update() override;
    void ResolveString(std::wstring& out, const std::wstring& text) const override { out = text; }
    bool DispatchEvent(InputEvent& event) override;
    void CacheEventManager() override;

    virtual bool IsPaused() const { return paused_; }
    virtual void SetPaused(bool paused) { paused_ = paused; }
    virtual void SetDoubleClickEnabled(bool enabled) { doubleClickEnabled_ = enabled; }
    // Deletes the item after the next unpaused update, once however often
    // it was queued.
    virtual void QueueDelete(Item* item);
    virtual void DrawRoot(ts::Display* display);
    // Appends a record (w1 code, w2 d1, w3 d2) for the next
    // ProcessEventQueue.  Always true.
    virtual bool PostEvent(int kind, int code, int d1, int d2, const std::wstring& text1 = std::wstring(),
                           const std::wstring& text2 = std::wstring(), const std::wstring& text3 = std::wstring());
    // Dispatches the posted records in order, also those posted meanwhile.
    virtual void ProcessEventQueue();

    // Posts a record that carries an object (see SetEventObject).
    bool PostEventWithObject(int kind, int code, const void* object, int d2);

    EventManager* GetOwnEventManager() { return &eventManager_; }
    int GetDoubleClickInterval() const { return doubleClickInterval_; }
    bool IsDoubleClickEnabled() const { return doubleClickEnabled_; }
    size_t GetPostedCount() const { return eventQueue_.size(); }
    size_t GetDeletionQueueSize() const { return deletionQueue_.size(); }

private:
    friend class Item;

    // Takes a destroyed item out of the deletion queue.
    void Unqueue(Item* item);
    void DeleteQueued();

    bool paused_ = true;
    EventManager eventManager_;
    int doubleClickInterval_ = 500;
    // Records keep their place while later ones are appended.
    std::deque<InputEvent> eventQueue_;
    std::deque<Item*> deletionQueue_;
    InputEvent lastRelease_;
    int lastReleaseTime_ = 0;
    bool doubleClickEnabled_ = false;
    bool processingEvents_ = false;
};

// The main root item: set by the game at its initialisation, cleared at its
// shutdown (and by the root's own destructor).
extern RootItem* gRootItem;
