// Pieces of the hosting-item, movie and web-view tests: a display whose
// surfaces are memory surfaces (so locks and pixels can be checked without
// GL), made the process's display for the test's lifetime, and a handler
// that records the kinds reaching it and answers as set.
#pragma once

#include <vector>

#include "scene/EvtHandler.h"
#include "shell/InputEvent.h"
#include "tests/scene/ResTestSupport.h"

// The resource tests' memory display, made the process's display while it
// lives; it counts the managed surfaces it makes.
class InstalledMemoryDisplay : public restest::MemoryDisplay {
public:
    InstalledMemoryDisplay() : previous_(ts::gDisplay) { ts::gDisplay = this; }
    ~InstalledMemoryDisplay() override { ts::gDisplay = previous_; }

    RefPtr<ts::Surface> CreateManagedSurface(int width, int height, int format) override {
        ++surfacesMade;
        return restest::MemoryDisplay::CreateManagedSurface(width, height, format);
    }

    int surfacesMade = 0;

private:
    ts::Display* previous_;
};

// Records every kind offered to it and answers `answer`.
class AnsweringHandler : public EvtHandler {
public:
    explicit AnsweringHandler(std::vector<int>* kinds) : kinds_(kinds) {}
    bool HandleEvent(InputEvent& event) override {
        kinds_->push_back(event.GetType());
        return answer;
    }
    bool answer = true;

private:
    std::vector<int>* kinds_;
};
