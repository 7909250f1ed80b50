// A tiled frame that the user can drag (window and dialog backgrounds).
#pragma once

#include "scene/TiledActor.h"

class TiledBackground : public TiledActor {
public:
    // Adds its DragHandler.
    TiledBackground();
    ~TiledBackground() override = default;

    bool IsA(int typeId) const override { return typeId == kTypeTiledBackground || TiledActor::IsA(typeId); }
};
