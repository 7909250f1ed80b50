/*
 * Pins down the arithmetic of the rectangle, point, dimension and colour value types, above all at
 * their edges: 16-bit wrap-around, half-open borders, empty shapes, division by zero and
 * saturating channels. Most tests run small tables of inputs through an operator and compare the
 * result field by field with the helpers Same and Is, which print the actual values on failure.
 * The tests build their own values and share no objects. The exception is the static screen size
 * of Rectangle, which its test sets back to zero.
 */
#include <gtest/gtest.h>

#include "framework/core/Color.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"
#include "framework/core/Rectangle.h"

namespace {

using Fr::Rectangle;

::testing::AssertionResult Same(const Rectangle& r, short x, short y, short w, short h) {
  // The tag takes no part in this comparison; DefaultsAndTags checks it separately.
  if (r.x == x && r.y == y && r.w == w && r.h == h) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

TEST(Rectangle, DefaultsAndTags) {
  Rectangle r;
  EXPECT_TRUE(Same(r, 0, 0, 0, 0));
  EXPECT_EQ(r.tag, 2);
  EXPECT_TRUE(r.IsEmpty());
  Rectangle a(1, 2, 3, 4);
  a.tag = 7;
  Rectangle copy(a);
  EXPECT_EQ(copy.tag, 2);  // copying does not copy the tag
  Rectangle b(5, 5, 5, 5);
  b = a;
  EXPECT_EQ(b.tag, 2);
  EXPECT_TRUE(Same(b, 1, 2, 3, 4));
  // The union picks 7 from the tags 7 and 2.
  Rectangle u = a + Rectangle(0, 0, 1, 1);
  EXPECT_EQ(u.tag, 7);  // union takes the larger tag
  // Intersecting in place keeps the object's own tag, whereas operator- further down returns a new
  // rectangle with the default tag 2. Here x runs from 1 to 2 and y from 2 to 3, which leaves a
  // size of 1 by 1.
  a.Intersect(Rectangle(0, 0, 2, 3));
  EXPECT_EQ(a.tag, 7);
  EXPECT_TRUE(Same(a, 1, 2, 1, 1));
  EXPECT_EQ((a - Rectangle(0, 0, 5, 5)).tag, 2);
  a.SetEmpty();
  EXPECT_EQ(a.tag, 2);
}

// The quick flag is kept apart from intersects because QuickIntersects also accepts rectangles
// that merely touch at an edge or a corner.
struct PairCase {
  Rectangle a, b;
  bool intersects, quick;
  Rectangle unionR, intersection;
};

TEST(Rectangle, UnionIntersectionAndOverlapTests) {
  // A union runs from the smaller left edge to the larger right edge. With negative coordinates
  // that is -20 to 10, so 30 wide, while the overlap is -10 to -5, so 5 wide. In the last row the
  // span from -32768 to 32767 is 65535, which reads as -1 once stored in a short. Pairs without
  // overlap give an all-zero intersection.
  const PairCase cases[] = {
      // touching side by side
      {{0, 0, 10, 10}, {10, 0, 10, 10}, false, true, {0, 0, 20, 10}, {0, 0, 0, 0}},
      // overlapping
      {{0, 0, 10, 10}, {5, 5, 10, 10}, true, true, {0, 0, 15, 15}, {5, 5, 5, 5}},
      // empty operand at the origin still stretches the union
      {{0, 0, 0, 0}, {10, 10, 5, 5}, false, false, {0, 0, 15, 15}, {0, 0, 0, 0}},
      // corners meeting
      {{0, 0, 10, 10}, {10, 10, 3, 3}, false, true, {0, 0, 13, 13}, {0, 0, 0, 0}},
      // one inside the other
      {{0, 0, 100, 100}, {10, 10, 5, 5}, true, true, {0, 0, 100, 100}, {10, 10, 5, 5}},
      // far apart
      {{0, 0, 5, 5}, {50, 50, 5, 5}, false, false, {0, 0, 55, 55}, {0, 0, 0, 0}},
      // negative coordinates
      {{-20, -20, 15, 15}, {-10, -10, 20, 20}, true, true, {-20, -20, 30, 30}, {-10, -10, 5, 5}},
      // 16-bit edges: the union is computed wide and stored in 16 bits
      {{-32768, 0, 10, 10}, {32000, 0, 767, 10}, false, false, {-32768, 0, static_cast<short>(65535), 10}, {0, 0, 0, 0}},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "a=(" << c.a.x << "," << c.a.y << "," << c.a.w << "," << c.a.h << ") b=("
                                    << c.b.x << "," << c.b.y << "," << c.b.w << "," << c.b.h << ")");
    EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
    // Swapping the operands must not change the answer.
    EXPECT_EQ(c.b.Intersects(c.a), c.intersects);
    EXPECT_EQ(c.a.QuickIntersects(c.b), c.quick);
    EXPECT_TRUE(Same(c.a + c.b, c.unionR.x, c.unionR.y, c.unionR.w, c.unionR.h));
    EXPECT_TRUE(Same(c.a - c.b, c.intersection.x, c.intersection.y, c.intersection.w, c.intersection.h));
    Rectangle inPlace(c.a);
    inPlace += c.b;
    EXPECT_EQ(inPlace, c.a + c.b);
  }
}

TEST(Rectangle, ContainsIsHalfOpen) {
  Rectangle r(0, 0, 10, 10);
  struct {
    short x, y;
    bool inside;
  } cases[] = {{0, 0, true}, {9, 9, true}, {10, 5, false}, {5, 10, false}, {-1, 5, false}, {5, -1, false}};
  for (auto& c : cases) EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
  EXPECT_TRUE(r.Contains(FrPoint(65536 + 3, 3)));  // the low 16 bits of the point count
  // Differences are taken in 16 bits, so a rectangle that runs past the top
  // of the range continues at its bottom.
  Rectangle high(32000, 0, 800, 10);
  // The difference -32768 - 32000 is -64768, which becomes 768 in 16 bits and lies below the width
  // of 800. For -32700 it becomes 836, which lies outside.
  EXPECT_TRUE(high.Contains(-32768, 5));
  EXPECT_FALSE(high.Contains(-32700, 5));
}

TEST(Rectangle, ClipAndWrap) {
  Rectangle r(0, 0, 10, 10);
  // Clipping goes to the last point inside, x + w - 1, so 50 becomes 9.
  EXPECT_EQ(r.Clip(FrPoint(50, -5)), FrPoint(9, 0));
  EXPECT_EQ(r.Clip(FrPoint(3, 4)), FrPoint(3, 4));
  // With a width of 0 the same rule gives 5 + 0 - 1 = 4, one to the left of the rectangle.
  EXPECT_EQ(Rectangle(5, 5, 0, 10).Clip(FrPoint(100, 7)), FrPoint(4, 7));
  // Wrapping is a remainder that stays non-negative: -1 becomes 9 and 25 becomes 5.
  EXPECT_EQ(r.Wrap(FrPoint(-1, 25)), FrPoint(9, 5));
  EXPECT_EQ(r.Wrap(FrPoint(10, 10)), FrPoint(0, 0));
  // A width of 0 cannot serve as a divisor; the answer is (0, 0), and y is not wrapped to 5
  // either.
  EXPECT_EQ(Rectangle(0, 0, 0, 10).Wrap(FrPoint(5, 5)), FrPoint(0, 0));
  // Large distances must be wrapped exactly. The x offset 2000000005 leaves 3 on division by 7,
  // giving -2; the y offset -2000000100 is divisible by 3, giving 100. The added 3 in the expected
  // value corrects the negative remainder that C++ can produce.
  EXPECT_EQ(Rectangle(-5, 100, 7, 3).Wrap(FrPoint(2000000000, -2000000000)),
            FrPoint(-5 + static_cast<int>((2000000000LL + 5) % 7), 100 + static_cast<int>(((-2000000000LL - 100) % 3 + 3) % 3)));
}

TEST(Rectangle, OnScreenNeedsTheScreenSize) {
  // Without a screen size nothing counts as on screen.
  Rectangle::SetScreenWH(0, 0);
  EXPECT_FALSE(Rectangle(0, 0, 10, 10).OnScreen());
  Rectangle::SetScreenWH(800, 600);
  EXPECT_TRUE(Rectangle(790, 590, 20, 20).OnScreen());
  EXPECT_FALSE(Rectangle(800, 0, 10, 10).OnScreen());
  // Starting at -10 with a width of 10, it ends at 0, just before the first column; at -9 one
  // column is visible.
  EXPECT_FALSE(Rectangle(-10, 0, 10, 10).OnScreen());
  EXPECT_TRUE(Rectangle(-9, 0, 10, 10).OnScreen());
  EXPECT_FALSE(Rectangle(5, 5, 0, 10).OnScreen());
  Rectangle::SetScreenWH(0, 0);
}

TEST(Rectangle, MovesSizesAndSdlRect) {
  Rectangle r(10, 20, 30, 40);
  // Adding a point moves the rectangle, and adding a dimension resizes it.
  EXPECT_TRUE(Same(r + FrPoint(1, 2), 11, 22, 30, 40));
  EXPECT_TRUE(Same(r - FrPoint(1, 2), 9, 18, 30, 40));
  EXPECT_TRUE(Same(r + Dimension(5, 5), 10, 20, 35, 45));
  // Sizes are not held at zero: 40 - 50 stays -10.
  EXPECT_TRUE(Same(r - Dimension(5, 50), 10, 20, 25, -10));
  r.Offset(32767, 0);  // wraps in 16 bits
  // The sum 32777 does not fit a short and becomes -32759.
  EXPECT_EQ(r.x, static_cast<short>(10 + 32767));
  r.Move(FrPoint(3, 4));
  EXPECT_EQ(static_cast<FrPoint>(r), FrPoint(3, 4));
  Rectangle neg(-5, -6, 7, 8);
  SDL_Rect* s = neg.SdlRect();
  EXPECT_EQ(s->x, -5);
  EXPECT_EQ(s->y, -6);
  EXPECT_EQ(s->w, 7);
  EXPECT_EQ(s->h, 8);
  EXPECT_EQ(Rectangle(*s), neg);
}

TEST(Rectangle, MarginsOfTheOverlapTest) {
  Rectangle a(0, 0, 10, 10);
  // The gap is 2 wide, from 10 to 12. A shift of -3 puts this left edge at 9, inside the other
  // rectangle.
  Rectangle b(12, 0, 20, 10);
  EXPECT_FALSE(a.Intersects(b));
  // The wider rectangle's left edge moved 3 to the left reaches the narrower.
  EXPECT_TRUE(a.Intersects(b, 0, 0, 0, 0, -3, 0, 0, 0));
}

TEST(Point, Arithmetic) {
  FrPoint p(7, -9);
  EXPECT_EQ(p / 2, FrPoint(3, -4));  // toward zero
  EXPECT_EQ(p * 3, FrPoint(21, -27));
  EXPECT_EQ(-p, FrPoint(-7, 9));
  EXPECT_EQ(p + FrPoint(1, 1), FrPoint(8, -8));
  EXPECT_EQ(p - FrPoint(1, 1), FrPoint(6, -10));
  FrPoint q(p);
  q.Move(1, 2);
  EXPECT_EQ(q, FrPoint(8, -7));
  q /= 0;  // ignored rather than a crash
  EXPECT_EQ(q, FrPoint(8, -7));
}

TEST(Dimension, Shape) {
  // Shape is 1 for wide, 2 for tall, 3 for square and 0 as soon as one side is zero or negative.
  struct {
    int w, h, shape;
  } cases[] = {{4, 3, 1}, {3, 4, 2}, {5, 5, 3}, {0, 5, 0}, {5, -1, 0}};
  for (auto& c : cases) EXPECT_EQ(Dimension(c.w, c.h).Shape(), c.shape) << c.w << "x" << c.h;
}

::testing::AssertionResult Is(const Color& c, int r, int g, int b, int a) {
  if (c.r == r && c.g == g && c.b == b && c.a == a) return ::testing::AssertionSuccess();
  // The casts make the channels print as numbers, since a byte would be streamed as a character.
  return ::testing::AssertionFailure() << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

TEST(Color, Operators) {
  EXPECT_TRUE(Is(Color(), 0, 0, 0, 255));
  // Addition stops at 255 and subtraction at 0, alpha included.
  EXPECT_TRUE(Is(Color(200, 100, 50, 255) + Color(100, 200, 250, 10), 255, 255, 255, 255));
  EXPECT_TRUE(Is(Color(10, 10, 10, 10) - Color(20, 5, 20, 5), 0, 5, 0, 5));
  // Multiplying two colours scales each channel by the other over 255, so 128 * 128 / 255 gives
  // 64. Alpha stays that of the left operand.
  EXPECT_TRUE(Is(Color(255, 128, 0, 77) * Color(128, 128, 128, 0), 128, 64, 0, 77));
  // Multiplying by a number does not saturate: 300 wraps to 44. A factor or divisor of 0 clears
  // all four channels, alpha too.
  EXPECT_TRUE(Is(Color(100, 100, 100, 200) * 3, 44, 44, 44, 200));
  EXPECT_TRUE(Is(Color(100, 100, 100, 200) * 0, 0, 0, 0, 0));
  EXPECT_TRUE(Is(Color(100, 100, 100, 200) / 0, 0, 0, 0, 0));
  EXPECT_TRUE(Is(Color(100, 101, 9, 200) / 2, 50, 50, 4, 200));
  // The bitwise operators work on red, green and blue and keep the left alpha.
  EXPECT_TRUE(Is(Color(0xF0, 0x0F, 0xAA, 9) | Color(0x0F, 0x0F, 0x55, 1), 0xFF, 0x0F, 0xFF, 9));
  EXPECT_TRUE(Is(Color(0xF0, 0x0F, 0xAA, 9) & Color(0x0F, 0x0F, 0xFF, 1), 0x00, 0x0F, 0xAA, 9));
  EXPECT_TRUE(Is(Color(0xF0, 0x0F, 0xAA, 9) ^ Color(0xFF, 0x0F, 0x00, 1), 0x0F, 0x00, 0xAA, 9));
  EXPECT_TRUE(Is(~Color(0, 255, 15, 33), 255, 0, 240, 33));
  // Equals ignores alpha, while operator== compares it.
  EXPECT_TRUE(Color(1, 2, 3, 4).Equals(Color(1, 2, 3, 99)));
  EXPECT_FALSE(Color(1, 2, 3, 4) == Color(1, 2, 3, 99));
}

TEST(Color, NamedColoursAndSdl) {
  // The second argument is added to the highlighted channel, up to 255: 16 + 1 gives 17 in the
  // LightBlue row, and 128 + 255 stops at 255 here.
  EXPECT_TRUE(Is(Color::LightRed(128, 255), 255, 128, 128, 255));
  EXPECT_TRUE(Is(Color::Yellow(9), 9, 9, 0, 255));
  EXPECT_TRUE(Is(Color::DarkCyan(40), 0, 40, 40, 255));
  EXPECT_TRUE(Is(Color::Magenta(7), 7, 0, 7, 255));
  EXPECT_TRUE(Is(Color::Black(3), 3, 3, 3, 255));
  EXPECT_TRUE(Is(Color::LightBlue(16, 1), 16, 16, 17, 255));
  Color c(1, 2, 3, 4);
  SDL_Color s = c;
  EXPECT_EQ(s.r, 1);
  EXPECT_EQ(s.unused, 4);
  // The pointer conversion exposes the colour's own storage, unlike the copy above, so a write
  // through it shows in c.
  SDL_Color* p = c;
  p->g = 99;
  EXPECT_EQ(c.g, 99);
}

}  // namespace
