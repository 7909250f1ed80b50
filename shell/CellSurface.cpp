/*
 * Passes locking and drawing on to the parent surface, after moving the requested rectangle by the
 * cell's origin. Without a parent, drawing does nothing and Lock fails with its outputs cleared.
 */
#include "shell/CellSurface.h"

namespace ts {

CellSurface::CellSurface(Surface* parent, const Rect& rect) : parent_(parent), rect_(rect) {}

int CellSurface::GetFormat()
{
    return parent_ ? parent_->GetFormat() : 0;
}

Rect CellSurface::ToParent(const Rect* r) const
{
    if (!r)
        return rect_;
    // Not clipped to the cell: with the cell at 64, 0, a request at 2, 3 becomes 66, 3.
    return Rect(r->x + rect_.x, r->y + rect_.y, r->width, r->height);
}

bool CellSurface::Lock(int mode, const Rect* rect, int* pitch, uint8_t** bits)
{
    if (!parent_) {
        if (pitch)
            *pitch = 0;
        if (bits)
            *bits = nullptr;
        return false;
    }
    Rect r = ToParent(rect);
    return parent_->Lock(mode, &r, pitch, bits);
}

void CellSurface::Unlock()
{
    if (parent_)
        parent_->Unlock();
}

void CellSurface::Draw(Display* display, const Rect* source, const Rect& destination)
{
    if (!parent_)
        return;
    Rect r = ToParent(source);
    parent_->Draw(display, &r, destination);
}

}  // namespace ts
