/*
 * Computes the overlap and the bounding box of two rectangles in place, going through inclusive
 * edges and back to sizes.
 */
#include "shell/Rect.h"

#include <algorithm>

namespace ts {

void Rect::ClipTo(const Rect& other) {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int right = std::min(GetRight(), other.GetRight());
    const int bottom = std::min(GetBottom(), other.GetBottom());
    Set(left, top, right - left + 1, bottom - top + 1);
}

void Rect::Intersect(const Rect& other) {
    if (other.IsEmpty()) return;
    // The test also passes rectangles that only touch: for columns 0 to 9 against 10 to 19, ClipTo
    // gets left 10 and right 9, so width 0.
    if (other.x + other.width >= x && other.y + other.height >= y &&
        x + width >= other.x && y + height >= other.y) {
        ClipTo(other);
    } else {
        width = 0;
        height = 0;
    }
}

void Rect::Union(const Rect& other) {
    const int left = std::min(x, other.x);
    const int top = std::min(y, other.y);
    const int right = std::max(GetRight(), other.GetRight());
    const int bottom = std::max(GetBottom(), other.GetBottom());
    Set(left, top, right - left + 1, bottom - top + 1);
}

}  // namespace ts
