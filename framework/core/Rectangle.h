// Fr::Rectangle: a screen rectangle with 16-bit fields, the unit of
// dirty-rectangle bookkeeping, hit tests and clipping.  Arithmetic on the
// fields is 16-bit and wraps.  It covers columns x .. x+w-1 and rows
// y .. y+h-1 and is empty when w <= 0 or h <= 0.
#pragma once

#include <SDL.h>

#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"

namespace Fr {

class Rectangle {
 public:
  Rectangle() = default;
  Rectangle(short x, short y, short w, short h) : x(x), y(y), w(w), h(h) {}
  // Copies position and size; the tag starts at 2.
  Rectangle(const Rectangle& other) : x(other.x), y(other.y), w(other.w), h(other.h) {}
  explicit Rectangle(const Rectangle* other);
  explicit Rectangle(const SDL_Rect& r);
  explicit Rectangle(const SDL_Rect* r);
  virtual ~Rectangle() = default;

  operator FrPoint() const { return FrPoint(x, y); }
  // The fields copied into a cached SDL_Rect, valid while the rectangle lives.
  SDL_Rect* SdlRect();

  Rectangle& Set(short nx, short ny, short nw, short nh);
  Rectangle& SetDim(short nw, short nh);
  // Copies position and size and keeps this rectangle's tag.
  Rectangle& Copy(const Rectangle& other);
  Rectangle& operator=(const Rectangle& other) { return Copy(other); }
  Rectangle& SetEmpty();
  bool IsEmpty() const { return w <= 0 || h <= 0; }

  Rectangle& Offset(short dx, short dy);
  Rectangle& Offset(const FrPoint& p);
  Rectangle& operator+=(const FrPoint& p) { return Offset(p); }
  Rectangle& operator-=(const FrPoint& p);
  Rectangle& SetPoint(short nx, short ny);
  Rectangle& Move(short nx, short ny) { return SetPoint(nx, ny); }
  Rectangle& Move(const FrPoint& p);
  Rectangle operator+(const FrPoint& p) const;
  Rectangle operator-(const FrPoint& p) const;
  Rectangle operator+(const Dimension& d) const;
  Rectangle operator-(const Dimension& d) const;
  // Union: the bounding box; its tag is the larger of the two tags.
  Rectangle operator+(const Rectangle& r) const;
  // Intersection; all zero when the two do not overlap.
  Rectangle operator-(const Rectangle& r) const;
  Rectangle& Union(const Rectangle& r);
  Rectangle& operator+=(const Rectangle& r) { return Union(r); }
  Rectangle& Intersect(const Rectangle& r);
  Rectangle& operator-=(const Rectangle& r) { return Intersect(r); }
  bool operator==(const Rectangle& r) const { return x == r.x && y == r.y && w == r.w && h == r.h; }
  bool operator!=(const Rectangle& r) const { return !(*this == r); }

  // Half-open hit test: left and top edges inside, right and bottom outside.
  bool Contains(short px, short py) const;
  bool Contains(const FrPoint& p) const;
  // Strict overlap of a and b (touching rectangles do not intersect); the
  // margins shift the narrower rectangle of the horizontal test (m1 to its
  // left edge, m1 + m3 off its width) and the wider one (m5, m5 + m7).
  bool Intersects(const Rectangle& a, const Rectangle& b, int m1 = 0, int m2 = 0, int m3 = 0,
                  int m4 = 0, int m5 = 0, int m6 = 0, int m7 = 0, int m8 = 0) const;
  bool Intersects(const Rectangle& other, int m1 = 0, int m2 = 0, int m3 = 0, int m4 = 0, int m5 = 0,
                  int m6 = 0, int m7 = 0, int m8 = 0) const;
  // Overlap or touch (edges inclusive).
  bool QuickIntersects(const Rectangle& other) const;
  FrPoint Clip(FrPoint p) const;
  FrPoint Wrap(FrPoint p) const;
  bool OnScreen() const;
  static void SetScreenWH(int w, int h);

  SDL_Rect sdlRect{0, 0, 0, 0};
  short x = 0;
  short y = 0;
  short w = 0;
  short h = 0;
  short tag = 2;
};

}  // namespace Fr
