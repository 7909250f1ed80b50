// Shared pieces of the scene tests: a hand-driven clock, a main root item
// per test, and items and handlers that record what reaches them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/EvtHandler.h"
#include "scene/Item.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "shell/Display.h"
#include "shell/InputEvent.h"

// The scene time the tests set by hand.
inline int gFakeNow = 1000;
inline int FakeNow() { return gFakeNow; }

// An 800 x 600 screen, the hand-driven clock at 1000 and a new main root
// item, unpaused.
inline RootItem* InstallMainRoot() {
    gScreenWidth = 800;
    gScreenHeight = 600;
    gFakeNow = 1000;
    SetSceneTimeSource(&FakeNow);
    RootItem* root = new RootItem;
    gRootItem = root;
    root->SetPaused(false);
    return root;
}

// Deletes the main root item and leaves the hand-driven clock.
inline void RemoveMainRoot(RootItem* root) {
    delete root;
    gRootItem = nullptr;
    SetSceneTimeSource(nullptr);
}

// A main root item, unpaused, on the hand-driven clock.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { root = InstallMainRoot(); }
    void TearDown() override { RemoveMainRoot(root); }

    RootItem* root = nullptr;
};

// Appends "<name>:<what>" lines to a shared trace.
using Trace = std::vector<std::wstring>;

class TraceItem : public Item {
public:
    TraceItem(const std::wstring& name, Trace* trace, int priority = 0) : Item(name), trace_(trace) {
        SetPriority(priority);
    }
    void Update() override {
        if (trace_) trace_->push_back(GetName() + L":update");
        if (onUpdate) onUpdate();
        Item::Update();
    }
    void Draw(const DrawContext& context) override {
        if (trace_) trace_->push_back(GetName() + L":draw");
        lastDisplay = context.display;
        Item::Draw(context);
    }
    bool HandleEvent(InputEvent& event) override {
        if (trace_) trace_->push_back(GetName() + L":event" + std::to_wstring(event.GetType()));
        if (answer) return true;
        return Item::HandleEvent(event);
    }

    std::function<void()> onUpdate;
    bool answer = false;  // HandleEvent answers true
    ts::Display* lastDisplay = nullptr;

private:
    Trace* trace_;
};

// A handler that records the kinds it sees and may consume button presses.
class TraceHandler : public EvtHandler {
public:
    explicit TraceHandler(std::vector<int>* kinds) : kinds_(kinds) {}
    void OnMouseDown(InputEvent& event) override {
        if (kinds_) kinds_->push_back(event.GetType());
        if (consumePress) event.handled = true;
    }
    void OnMouseUp(InputEvent& event) override {
        if (kinds_) kinds_->push_back(event.GetType());
    }
    void OnKeyDown(InputEvent& event) override {
        if (kinds_) kinds_->push_back(event.GetType());
    }
    void OnMouseMove(InputEvent& event) override {
        if (kinds_) kinds_->push_back(event.GetType());
    }

    bool consumePress = false;

private:
    std::vector<int>* kinds_;
};

// Counts its own destruction.
class CountedItem : public Item {
public:
    CountedItem(const std::wstring& name, int* deaths) : Item(name), deaths_(deaths) {}
    ~CountedItem() override { ++*deaths_; }

private:
    int* deaths_;
};

inline InputEvent MakeEvent(int kind, int w1 = 0, int w2 = 0, int w3 = 0, int w4 = 0, int w5 = 0) {
    InputEvent e;
    e.type = kind;
    e.w1 = w1;
    e.w2 = w2;
    e.w3 = w3;
    e.w4 = w4;
    e.w5 = w5;
    return e;
}

// A button release of `button` at (x, y), as the shell's queue posts it.
inline InputEvent Release(int button, int x, int y) { return MakeEvent(kEventButtonUp, 0, button, 0, x, y); }
