// The mouse pointer drawn by the loading screen's root while a loading
// thread runs: it follows the application's cursor position and hides
// (alpha 0) while the pointer is outside the window.  A pointer picture
// that could not be loaded is not drawn (the system pointer stands in).
#pragma once

#include "scene/Actor.h"

class MyCursorActor : public Actor {
public:
    MyCursorActor() = default;

    void Update() override;
    void Draw(const DrawContext& context) override;
};
