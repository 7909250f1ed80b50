/*
 * Does the arithmetic of integer rectangles: moving, resizing, joining, cutting and testing them
 * against points, other rectangles and the screen. Sums are formed in int and narrowed to 16 bits
 * afterwards, so edges can be compared beyond the range of a short while a stored field wraps.
 * Calls that change a rectangle return it, so they chain, whereas the binary operators build a new
 * one. The screen size is shared by all rectangles and has to be set through SetScreenWH before
 * OnScreen can judge against it.
 */
#include "framework/core/Rectangle.h"

#include <algorithm>
#include <atomic>

namespace Fr {

namespace {
std::atomic<int> screenW{0};
std::atomic<int> screenH{0};

// Keeps the low 16 bits: 32767 + 1 comes out as -32768.
short S16(int v) { return static_cast<short>(v); }
}  // namespace

// A null pointer leaves the defaults, an empty rectangle at the origin.
Rectangle::Rectangle(const Rectangle* other) {
  if (other) Set(other->x, other->y, other->w, other->h);
}

Rectangle::Rectangle(const SDL_Rect& r) : x(r.x), y(r.y), w(S16(r.w)), h(S16(r.h)) {}

Rectangle::Rectangle(const SDL_Rect* r) {
  if (r) Set(r->x, S16(r->y), S16(r->w), S16(r->h));
}

// Refreshes the cached copy on each call; later changes to the fields reach the returned SDL_Rect
// only through another call.
SDL_Rect* Rectangle::SdlRect() {
  sdlRect.x = x;
  sdlRect.y = y;
  sdlRect.w = static_cast<Uint16>(w);
  sdlRect.h = static_cast<Uint16>(h);
  return &sdlRect;
}

Rectangle& Rectangle::Set(short nx, short ny, short nw, short nh) {
  x = nx;
  y = ny;
  w = nw;
  h = nh;
  return *this;
}

Rectangle& Rectangle::SetDim(short nw, short nh) {
  w = nw;
  h = nh;
  return *this;
}

Rectangle& Rectangle::Copy(const Rectangle& other) { return Set(other.x, other.y, other.w, other.h); }

Rectangle& Rectangle::SetEmpty() {
  // Set leaves the tag alone, so it is put back to its starting value here.
  tag = 2;
  return Set(0, 0, 0, 0);
}

Rectangle& Rectangle::Offset(short dx, short dy) {
  x = S16(x + dx);
  y = S16(y + dy);
  return *this;
}

Rectangle& Rectangle::Offset(const FrPoint& p) { return Offset(S16(p.x), S16(p.y)); }

Rectangle& Rectangle::operator-=(const FrPoint& p) {
  x = S16(x - p.x);
  y = S16(y - p.y);
  return *this;
}

Rectangle& Rectangle::SetPoint(short nx, short ny) {
  x = nx;
  y = ny;
  return *this;
}

Rectangle& Rectangle::Move(const FrPoint& p) { return SetPoint(S16(p.x), S16(p.y)); }

Rectangle Rectangle::operator+(const FrPoint& p) const { return Rectangle(S16(x + p.x), S16(y + p.y), w, h); }

Rectangle Rectangle::operator-(const FrPoint& p) const { return Rectangle(S16(x - p.x), S16(y - p.y), w, h); }

Rectangle Rectangle::operator+(const Dimension& d) const { return Rectangle(x, y, S16(w + d.w), S16(h + d.h)); }

Rectangle Rectangle::operator-(const Dimension& d) const { return Rectangle(x, y, S16(w - d.w), S16(h - d.h)); }

Rectangle Rectangle::operator+(const Rectangle& r) const {
  int left = std::min<int>(x, r.x);
  int top = std::min<int>(y, r.y);
  int right = std::max<int>(x + w, r.x + r.w);
  int bottom = std::max<int>(y + h, r.y + r.h);
  Rectangle out;
  // (0,0,10,10) and (6,4,10,10) give (0,0,16,14). An empty operand still counts with its position:
  // (10,10,5,5) joined with (0,0,0,0) gives (0,0,15,15).
  if (right - left > 0 && bottom - top > 0) {
    out.Set(S16(left), S16(top), S16(right - left), S16(bottom - top));
    out.tag = std::max(tag, r.tag);
  }
  return out;
}

Rectangle Rectangle::operator-(const Rectangle& r) const {
  int left = std::max<int>(x, r.x);
  int top = std::max<int>(y, r.y);
  int right = std::min<int>(x + w, r.x + r.w);
  int bottom = std::min<int>(y + h, r.y + r.h);
  Rectangle out;
  // (0,0,10,10) and (6,4,10,10) share (6,4,4,6). Rectangles that only touch have a difference of 0
  // and leave the result empty.
  if (right - left > 0 && bottom - top > 0) out.Set(S16(left), S16(top), S16(right - left), S16(bottom - top));
  return out;
}

// Copy keeps this rectangle's tag, so the tag worked out by the sum is not taken over.
Rectangle& Rectangle::Union(const Rectangle& r) { return Copy(*this + r); }

Rectangle& Rectangle::Intersect(const Rectangle& r) { return Copy(*this - r); }

bool Rectangle::Contains(short px, short py) const {
  short dx = S16(px - x);
  short dy = S16(py - y);
  return dx >= 0 && dy >= 0 && dx < w && dy < h;
}

bool Rectangle::Contains(const FrPoint& p) const { return Contains(S16(p.x), S16(p.y)); }

namespace {
// Does [aLeft, aLeft + aLen - 1] reach into [bLeft, bLeft + bLen - 1]?
bool AxisOverlaps(int aLeft, int aLen, int bLeft, int bLen) {
  int aRight = aLeft + aLen - 1;
  int bRight = bLeft + bLen - 1;
  // Looks only at the two ends of a, so a span that encloses b on both sides would be missed;
  // callers therefore pass the shorter span as a.
  return (aLeft >= bLeft && aLeft <= bRight) || (aRight >= bLeft && aRight <= bRight);
}
}  // namespace

bool Rectangle::Intersects(const Rectangle& a, const Rectangle& b, int m1, int, int m3, int, int m5, int,
                           int m7, int) const {
  // Horizontally the narrower rectangle (a on a tie) must reach into the other.
  const Rectangle& narrow = a.w <= b.w ? a : b;
  const Rectangle& wide = a.w <= b.w ? b : a;
  if (!AxisOverlaps(narrow.x + m1, narrow.w - (m1 + m3), wide.x + m5, wide.w - (m5 + m7))) return false;
  // The vertical test picks its own shorter side and takes no margins.
  const Rectangle& low = a.h <= b.h ? a : b;
  const Rectangle& high = a.h <= b.h ? b : a;
  return AxisOverlaps(low.y, low.h, high.y, high.h);
}

bool Rectangle::Intersects(const Rectangle& other, int m1, int m2, int m3, int m4, int m5, int m6, int m7,
                           int m8) const {
  return Intersects(*this, other, m1, m2, m3, m4, m5, m6, m7, m8);
}

bool Rectangle::QuickIntersects(const Rectangle& o) const {
  return x <= o.x + o.w && y <= o.y + o.h && o.x <= x + w && o.y <= y + h;
}

FrPoint Rectangle::Clip(FrPoint p) const {
  int px = std::max<int>(p.x, x);
  // The right edge is outside, so with x = 10 and w = 5 a point at 20 is pulled to 14.
  if (px >= x + w) px = x + w - 1;
  int py = std::max<int>(p.y, y);
  if (py >= y + h) py = y + h - 1;
  return FrPoint(px, py);
}

FrPoint Rectangle::Wrap(FrPoint p) const {
  if (w <= 0 || h <= 0) return FrPoint(0, 0);
  // Whole widths at a time, so far-away points take no long loop.
  auto wrap = [](long long v, long long lo, long long len) {
    // The remainder takes the sign of v - lo, hence the correction: with lo = 10 and len = 5, v =
    // 8 gives -2, then 3, then 13.
    long long off = (v - lo) % len;
    if (off < 0) off += len;
    return static_cast<int>(lo + off);
  };
  return FrPoint(wrap(p.x, x, w), wrap(p.y, y, h));
}

bool Rectangle::OnScreen() const {
  return x < screenW.load() && y < screenH.load() && x + w > 0 && y + h > 0 && w > 0 && h > 0;
}

void Rectangle::SetScreenWH(int w, int h) {
  screenW.store(w);
  screenH.store(h);
}

}  // namespace Fr
