// What a player takes for a hidden object when clicking it: its solid
// pixels (alpha above 60, the same bar as the press's pixel test), the
// holes that its solid pixels close all around (a key's bow, a cup's
// handle, the gaps between a dragonfly's wings and its body: the eye fills
// them in as the object's own), and a margin of a few pixels around it, so
// that a thin part (a key's shaft) can be hit.  Also the middle of the part
// of an object that other pictures leave in sight, where a hint points.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/Point.h"

class Actor;

class ObjectShape {
public:
    enum Cell : uint8_t { kOutside = 0, kSolid = 1, kHole = 2, kMargin = 3 };
    // Pixels within this distance of a solid one are the margin.
    static constexpr int kMarginPixels = 3;
    // The press's pixel test: above this alpha a pixel is solid.
    static constexpr int kSolidAlpha = 60;

    ObjectShape() = default;
    // From one alpha value a pixel, row by row (width x height values).
    ObjectShape(int width, int height, const std::vector<uint8_t>& alpha, int margin = kMarginPixels);
    // The shape of the actor's current picture (empty without one).
    static ObjectShape Of(const Actor& actor, int margin = kMarginPixels);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The cell at a pixel of the picture; kOutside off the picture.
    Cell At(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> cells_;
};

// The alpha values of the actor's current picture, row by row; empty when
// it has none or it cannot be read.
std::vector<uint8_t> ReadPictureAlpha(const Actor& actor, int* width, int* height);

// The cell of the actor's shape under a point of the main root item's
// coordinates (kOutside off the actor).
ObjectShape::Cell ShapeCellAt(const Actor& actor, const ts::Point& screenPoint);

// The middle of what `item` shows: of its solid pixels, those that no
// actor of `above` (drawn over it) covers with a solid pixel, the one
// nearest to their mean.  In the item's own pixel coordinates; false when
// nothing of it shows (or it has no picture).  `whole`, when given, tells
// whether all of it shows.
bool VisibleMiddle(const Actor& item, const std::vector<const Actor*>& above, ts::Point* middle,
                   bool* whole = nullptr);
