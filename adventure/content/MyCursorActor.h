// The mouse pointer drawn by the loading screen's root while a loading
// thread runs: it follows the application's cursor position and hides
// (alpha 0) while the pointer is outside the window.
#pragma once

#include "scene/Actor.h"

class MyCursorActor : public Actor {
public:
    MyCursorActor() = default;

    void Update() override;
};
