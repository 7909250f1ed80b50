// What a player takes for a hidden object: its solid pixels, the holes they
// close all around, and a margin of a few pixels.  A clear gap open to any
// edge of the picture (an arch, a table's legs, a lamp's foot) is none of
// the object's: it lies outside.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "adventure/content/ObjectShape.h"

namespace {

constexpr int kSize = 40;
constexpr int kSide = 4;  // the frame's sides are this thick
constexpr int kGap = 12;  // an opening in the middle of one side

enum class Open { kNone, kTop, kBottom, kLeft, kRight };

// A square frame of solid pixels around a clear middle, with a gap through
// one of its sides (or none).
std::vector<uint8_t> Frame(Open open) {
    std::vector<uint8_t> alpha(size_t(kSize) * kSize, 0);
    const int gapFrom = (kSize - kGap) / 2, gapTo = gapFrom + kGap;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool side = x < kSide || y < kSide || x >= kSize - kSide || y >= kSize - kSide;
            const bool acrossGap = x >= gapFrom && x < gapTo;
            const bool downGap = y >= gapFrom && y < gapTo;
            const bool gap = (open == Open::kTop && y < kSide && acrossGap) ||
                             (open == Open::kBottom && y >= kSize - kSide && acrossGap) ||
                             (open == Open::kLeft && x < kSide && downGap) ||
                             (open == Open::kRight && x >= kSize - kSide && downGap);
            if (side && !gap) alpha[size_t(y) * kSize + size_t(x)] = 255;
        }
    return alpha;
}

TEST(ObjectShape, AFrameClosesAHoleOnlyWhenItIsClosedOnEverySide) {
    const struct {
        const char* what;
        Open open;
        int gapX, gapY;  // a pixel in the gap
        ObjectShape::Cell middle;
    } cases[] = {
        {"closed", Open::kNone, 20, 1, ObjectShape::kHole},
        {"open at the top", Open::kTop, 20, 1, ObjectShape::kOutside},
        {"open at the bottom (an arch)", Open::kBottom, 20, kSize - 2, ObjectShape::kOutside},
        {"open at the left", Open::kLeft, 1, 20, ObjectShape::kOutside},
        {"open at the right", Open::kRight, kSize - 2, 20, ObjectShape::kOutside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ObjectShape shape(kSize, kSize, Frame(c.open));
        EXPECT_EQ(shape.At(20, 20), c.middle);
        // The middle of the gap is further than the margin from its sides.
        EXPECT_EQ(shape.At(c.gapX, c.gapY), c.open == Open::kNone ? ObjectShape::kSolid : ObjectShape::kOutside);
        // Just inside a corner: the hole of the closed frame, else the margin.
        EXPECT_EQ(shape.At(kSide + 1, kSide + 1), c.open == Open::kNone ? ObjectShape::kHole : ObjectShape::kMargin);
        EXPECT_EQ(shape.At(0, 0), ObjectShape::kSolid);
    }
}

TEST(ObjectShape, TheMarginIsAFewPixelsAroundTheSolidOnesAndNothingLiesOffThePicture) {
    // One solid pixel in the middle of a clear 21 x 21 picture.
    std::vector<uint8_t> alpha(21 * 21, 0);
    alpha[10 * 21 + 10] = 255;
    const ObjectShape shape(21, 21, alpha);
    const struct {
        int x, y;
        ObjectShape::Cell cell;
    } cells[] = {
        {10, 10, ObjectShape::kSolid},  {10 + ObjectShape::kMarginPixels, 10, ObjectShape::kMargin},
        {10 + ObjectShape::kMarginPixels + 1, 10, ObjectShape::kOutside},
        {12, 12, ObjectShape::kMargin},  // within three pixels across the diagonal
        {13, 13, ObjectShape::kOutside},
        {-1, 10, ObjectShape::kOutside}, {21, 10, ObjectShape::kOutside}, {10, 21, ObjectShape::kOutside},
    };
    for (const auto& c : cells) EXPECT_EQ(shape.At(c.x, c.y), c.cell) << c.x << "," << c.y;
    // Alpha at the bar of 60 is clear, above it solid.
    EXPECT_EQ(ObjectShape(1, 1, {60}).At(0, 0), ObjectShape::kOutside);
    EXPECT_EQ(ObjectShape(1, 1, {61}).At(0, 0), ObjectShape::kSolid);
    // Fewer alpha values than pixels: no shape at all.
    const ObjectShape short_(4, 4, std::vector<uint8_t>(15, 255));
    EXPECT_EQ(short_.Width(), 0);
    EXPECT_EQ(short_.At(0, 0), ObjectShape::kOutside);
}

}  // namespace
