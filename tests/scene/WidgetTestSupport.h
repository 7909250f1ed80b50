// Shared pieces of the widget tests: a main root item with resources, an
// item that records the events posted through the root, a sound system that
// records what it is asked to play, counted synthetic pointer motions, and
// input events as the shell's queue makes them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActorTestSupport.h"
#include "scene/Button.h"
#include "scene/PointerRefresh.h"
#include "scene/SceneEvents.h"
#include "scene/SoundSystem.h"
#include "shell/InputEvent.h"

namespace widgettest {

// One posted record: kind, code, d1, d2.
struct Posted {
    int kind, code, d1, d2;
    bool operator==(const Posted& o) const { return kind == o.kind && code == o.code && d1 == o.d1 && d2 == o.d2; }
};

inline std::ostream& operator<<(std::ostream& out, const Posted& p) {
    return out << "{" << p.kind << ", " << p.code << ", " << p.d1 << ", " << p.d2 << "}";
}

// Sits below everything (lowest priority, dispatched last) and keeps every
// scene-framework event that the root dispatches.
class PostedRecorder : public Item {
public:
    PostedRecorder() : Item(L"recorder") { SetPriority(-1000000); }
    bool HandleEvent(InputEvent& event) override {
        if (event.GetType() >= 24 && event.GetType() != kEventDoubleClick) {
            posted.push_back({event.GetType(), event.w1, event.w2, event.w3});
            objects.push_back(GetEventObject(event));
        }
        return false;
    }
    void Clear() {
        posted.clear();
        objects.clear();
    }
    std::vector<Posted> posted;
    // The object each record carries (see SetEventObject).
    std::vector<const void*> objects;
};

// Records the wide names it is asked to play; `onEvent` runs inside the
// call (to look at the widgets at that moment).
class RecordingSoundSystem : public SoundSystem {
public:
    int Event(const char* name, double) override { narrow.push_back(name); return 0; }
    int Event(const char* name) override { narrow.push_back(name); return 0; }
    int Event(const wchar_t* name) override {
        played.push_back(name);
        if (onEvent) onEvent(name);
        return 0;
    }
    std::vector<std::wstring> played;
    std::vector<std::string> narrow;
    std::function<void(const std::wstring&)> onEvent;
};

inline int gSyntheticMoves = 0;
inline void CountSyntheticMove() { ++gSyntheticMoves; }

inline InputEvent Motion(int x, int y) {
    InputEvent e;
    e.type = kEventMouseMotion;
    e.w3 = x;
    e.w4 = y;
    return e;
}
inline InputEvent Press(int x, int y, int button = 1) {
    InputEvent e;
    e.type = kEventButtonDown;
    e.w2 = button;
    e.w4 = x;
    e.w5 = y;
    return e;
}
inline InputEvent Up(int x, int y, int button = 1) {
    InputEvent e = Press(x, y, button);
    e.type = kEventButtonUp;
    return e;
}
inline InputEvent KeyDown(int key) {
    InputEvent e;
    e.type = kEventKeyDown;
    e.w2 = 1;
    e.w4 = key;
    return e;
}

// Resources, a main root item with the recorder, the recording sound
// system and the counted synthetic motions.
class WidgetTest : public ActorSceneTest {
protected:
    void SetUp() override {
        ActorSceneTest::SetUp();
        root->AddChild(&recorder);
        gSoundSystem = &sounds;
        gSyntheticMoves = 0;
        SetSyntheticMouseMoveSink(&CountSyntheticMove);
    }
    void TearDown() override {
        SetSyntheticMouseMoveSink(nullptr);
        gSoundSystem = nullptr;
        root->RemoveChild(&recorder);
        ActorSceneTest::TearDown();
    }

    // Dispatches the input events in order through the root, then the
    // records posted meanwhile; returns those records.
    std::vector<Posted> Run(std::vector<InputEvent> events) {
        recorder.Clear();
        for (InputEvent& e : events) root->DispatchEvent(e);
        root->ProcessEventQueue();
        return recorder.posted;
    }

    PostedRecorder recorder;
    RecordingSoundSystem sounds;
};

}  // namespace widgettest
