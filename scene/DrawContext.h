// What drawing hands down the item tree.
#pragma once

#include "shell/Matrix4.h"
#include "shell/Point.h"

namespace ts {
class Display;
}

struct DrawContext {
    DrawContext() { transform.SetIdentity(); }

    // (0, 0) at the root; a plain item adds its truncated position.
    ts::Point origin;
    ts::Display* display = nullptr;
    // 0 to 255; reduced by each actor.
    int alpha = 255;
    // From the item's coordinates to the screen; identity at the root.
    Matrix4 transform;
    // 0 at the root, copied unchanged to every child.
    int user = 0;
};
