// Pieces of the hosting-item and movie tests: a display whose surfaces are
// memory surfaces (so locks and pixels can be checked without GL), made the
// process's display for the test's lifetime, and a handler that records the
// kinds reaching it and answers as set.
#pragma once

#include <vector>

#include "scene/EvtHandler.h"
#include "shell/InputEvent.h"
#include "shell/MemorySurface.h"
#include "tests/support/NullDisplay.h"

class MemoryDisplay : public kxtest::NullDisplay {
public:
    MemoryDisplay() : previous_(ts::gDisplay) { ts::gDisplay = this; }
    ~MemoryDisplay() override { ts::gDisplay = previous_; }

    RefPtr<ts::Surface> CreateManagedSurface(int width, int height, int format) override {
        ++surfacesMade;
        auto* surface = new ts::MemorySurface;
        surface->Create(width, height, 4, format);
        return RefPtr<ts::Surface>(surface);
    }
    RefPtr<ts::Surface> CreateSurfaceFromImageData(const ImageData& image) override {
        RefPtr<ts::Surface> surface = CreateManagedSurface(image.width, image.height, image.format);
        ImageData target = static_cast<ts::MemorySurface*>(surface.Get())->GetImageData();
        ts::CopyPixels(image, target);
        return surface;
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
