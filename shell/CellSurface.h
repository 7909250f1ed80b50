// A rectangular window into another surface (one frame of an animation
// strip): everything is forwarded to the parent with translated coordinates.
#pragma once

#include "shell/Rect.h"
#include "shell/Surface.h"

namespace ts {

class CellSurface : public Surface {
public:
    // Holds one reference of the parent for its whole life.
    CellSurface(Surface* parent, const Rect& rect);

    bool IsHardware() override { return false; }
    int GetWidth() override { return rect_.width; }
    int GetHeight() override { return rect_.height; }
    int GetFormat() override;
    bool Lock(int mode, const Rect* rect, int* pitch, uint8_t** bits) override;
    void Unlock() override;
    void Draw(Display* display, const Rect* source, const Rect& destination) override;

    Surface* GetParent() const { return parent_.Get(); }
    const Rect& GetRect() const { return rect_; }

private:
    // `r` (the whole cell when null) in the parent's coordinates.
    Rect ToParent(const Rect* r) const;

    RefPtr<Surface> parent_;
    Rect rect_;
};

}  // namespace ts
