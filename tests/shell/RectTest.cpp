// Rectangles and points: inclusive edges, clipping, intersection and union.
#include <gtest/gtest.h>

#include "shell/Color.h"
#include "shell/Rect.h"

using ts::Point;
using ts::Rect;

namespace {

void ExpectRect(const Rect& r, int x, int y, int w, int h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

TEST(Rect, EdgesAndContains) {
    // The edges are the last pixels inside: 10 + 5 - 1 = 14 and 20 + 3 - 1 = 22. Column 15 and row
    // 23 are therefore already outside.
    const Rect r(10, 20, 5, 3);
    EXPECT_EQ(r.GetRight(), 14);
    EXPECT_EQ(r.GetBottom(), 22);
    struct Case { Point p; bool inside; } cases[] = {
        {{10, 20}, true},  {{14, 22}, true},  {{15, 20}, false},
        {{10, 23}, false}, {{9, 21}, false},  {{12, 19}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // With a width of 0 the right edge lies left of x, so not even the rectangle's own corner is
    // inside.
    EXPECT_FALSE(Rect(0, 0, 0, 5).Contains(Point(0, 0)));
}

TEST(Rect, EmptyWhenEitherSideIsNotPositive) {
    EXPECT_TRUE(Rect(0, 0, 0, 1).IsEmpty());
    EXPECT_TRUE(Rect(0, 0, 1, -1).IsEmpty());
    EXPECT_FALSE(Rect(0, 0, 1, 1).IsEmpty());
}

TEST(Rect, Intersect) {
    // Touching and disjoint differ: a touching rectangle moves to the shared edge and keeps its
    // other side, while a disjoint one stays where it was and loses both sizes.
    struct Case { Rect other; Rect expect; } cases[] = {
        {Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},     // overlap
        {Rect(10, 0, 5, 5), Rect(10, 0, 0, 5)},     // touching: width 0
        {Rect(20, 20, 5, 5), Rect(0, 0, 0, 0)},     // disjoint: size 0, position kept
        {Rect(3, 3, 0, 0), Rect(0, 0, 10, 10)},     // empty other: unchanged
        {Rect(2, 3, 4, 5), Rect(2, 3, 4, 5)},       // inside
        {Rect(-5, -5, 30, 30), Rect(0, 0, 10, 10)}, // around
    };
    for (const Case& c : cases) {
        Rect r(0, 0, 10, 10);
        r.Intersect(c.other);
        EXPECT_EQ(r, c.expect) << c.other.x << "," << c.other.y;
    }
    // The table starts at (0, 0), where a kept position looks the same as a cleared one. This
    // rectangle starts at (4, 6), so the difference shows.
    Rect far(4, 6, 10, 10);
    far.Intersect(Rect(100, 100, 5, 5));
    ExpectRect(far, 4, 6, 0, 0);
}

TEST(Rect, ClipToDisjointGoesNegative) {
    Rect r(0, 0, 10, 10);
    // Clipping takes the larger left edge and the smaller right end and does not stop at 0: 10 -
    // 20 = -10 across and 10 - 30 = -20 down. A caller has to test the result with IsEmpty before
    // using its size.
    r.ClipTo(Rect(20, 30, 5, 5));
    ExpectRect(r, 20, 30, -10, -20);
}

TEST(Rect, Union) {
    // The last case runs from the smallest corner (-5, 0) to the largest end (6, 6), hence 11 x 6.
    struct Case { Rect a, b, expect; } cases[] = {
        {Rect(0, 0, 10, 10), Rect(20, 20, 0, 0), Rect(0, 0, 20, 20)},  // empty still widens
        {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(0, 0, 15, 15)},
        {Rect(5, 5, 1, 1), Rect(-5, 0, 2, 2), Rect(-5, 0, 11, 6)},
    };
    for (const Case& c : cases) {
        Rect r = c.a;
        r.Union(c.b);
        EXPECT_EQ(r, c.expect);
    }
}

TEST(Rect, SettersAndOffset) {
    Rect r(Point(1, 2), Point(3, 4));
    ExpectRect(r, 1, 2, 3, 4);
    r.Offset(Point(-2, 5));
    ExpectRect(r, -1, 7, 3, 4);
    r.SetSize(Point(8, 9));
    r.SetPositionXY(0, 1);
    EXPECT_EQ(r.GetSize(), Point(8, 9));
    EXPECT_EQ(r.GetPosition(), Point(0, 1));
}

TEST(Point, ArithmeticAndNearness) {
    Point p(3, -4);
    EXPECT_EQ(p + Point(1, 1), Point(4, -3));
    EXPECT_EQ(p - Point(1, 1), Point(2, -5));
    EXPECT_EQ(-p, Point(-3, 4));
    EXPECT_EQ(p * 3, Point(9, -12));
    p += Point(10, 10);
    EXPECT_EQ(p, Point(13, 6));
    EXPECT_TRUE(Point(1, 1) != Point(1, 2));

    // Each axis is compared on its own, and the distance must be less than 5. (104, 104) is near
    // although the straight line to it is longer than 5.
    struct Case { Point other; bool near; } cases[] = {
        {{104, 104}, true}, {{96, 96}, true}, {{105, 100}, false},
        {{100, 95}, false}, {{100, 100}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Point(100, 100).IsNear(c.other, 5), c.near) << c.other.x << "," << c.other.y;
    }
}

TEST(Color, WordLayouts) {
    const ts::Color c(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(c.ToARGB(), 0x44112233u);
    // The two words order the bytes differently: ToARGB has alpha on top and blue lowest, GetValue
    // has alpha on top and red lowest.
    EXPECT_EQ(c.GetValue(), 0x44332211u);
    ts::Color d = c;
    d.SetA(0);
    EXPECT_EQ(d.GetValue(), 0x00332211u);
}

}  // namespace

namespace {

// A position from outside data can lie anywhere in int: the point's
// arithmetic stops at int's ends instead of wrapping round to the far side.
TEST(PointArithmetic, HeldWithinIntAtItsEnds) {
    constexpr int kMax = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be spelled as a plain negated literal.
    constexpr int kMin = -kMax - 1;
    struct Case {
        Point got, want;
    };
    // Each axis is held separately, so one can stop at the end while the other is exact. Negating
    // the lowest int has no int result and stops at the highest; 1073741824 * 2 is one too many
    // and stops there as well.
    const Case cases[] = {
        {Point(3, 4) + Point(10, -20), Point(13, -16)},
        {Point(kMax, kMin) + Point(1, -1), Point(kMax, kMin)},
        {Point(kMin, kMax) - Point(1, -1), Point(kMin, kMax)},
        {-Point(kMin, 5), Point(kMax, -5)},
        {Point(kMax / 2 + 1, -3) * 2, Point(kMax, -6)},
        {Point(kMin, 1) * 3, Point(kMin, 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.want.x << "," << c.want.y;
    Point p(kMax - 1, 0);
    p += Point(5, 0);
    EXPECT_EQ(p, Point(kMax, 0));
    // Taking away -5 pushes x past the top again, where it stays, while 0 - kMax still fits and is
    // exact.
    p -= Point(-5, kMax);
    EXPECT_EQ(p, Point(kMax, -kMax));
}

TEST(PointArithmetic, NearnessAtIntsEnds) {
    constexpr int kMax = 2147483647;
    EXPECT_TRUE(Point(10, 10).IsNear(Point(12, 8), 3));
    EXPECT_FALSE(Point(10, 10).IsNear(Point(13, 10), 3));
    // The distance is 4294967294, which wraps to -2 in 32 bits and would then pass for less than
    // 4.
    EXPECT_FALSE(Point(kMax, 0).IsNear(Point(-kMax, 0), 4)) << "the far end is not near";
    EXPECT_TRUE(Point(kMax, -kMax).IsNear(Point(kMax - 1, -kMax + 1), 2));
}

}  // namespace
