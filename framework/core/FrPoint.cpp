/*
 * Does integer point arithmetic in layers: Set stores both coordinates, the named operations and
 * compound operators end in it and return the point itself for chaining, and the binary operators
 * apply a compound operator to a copy. A change to one compound operator therefore changes its
 * binary form too.
 */
#include "framework/core/FrPoint.h"

FrPoint& FrPoint::Set(int nx, int ny) {
  x = nx;
  y = ny;
  return *this;
}
FrPoint& FrPoint::Copy(const FrPoint& other) { return Set(other.x, other.y); }
FrPoint& FrPoint::operator=(const FrPoint& other) { return Copy(other); }
FrPoint& FrPoint::Move(int dx, int dy) { return Set(x + dx, y + dy); }
FrPoint& FrPoint::Add(const FrPoint& p) { return Move(p.x, p.y); }
FrPoint& FrPoint::operator+=(const FrPoint& p) { return Add(p); }
// Both differences are computed before Set stores either, so p may be this same point; the result
// is then (0, 0).
FrPoint& FrPoint::Subtract(const FrPoint& p) { return Set(x - p.x, y - p.y); }
FrPoint& FrPoint::operator-=(const FrPoint& p) { return Subtract(p); }
FrPoint& FrPoint::Scale(int k) { return Set(x * k, y * k); }
FrPoint& FrPoint::operator*=(int k) { return Scale(k); }
FrPoint& FrPoint::operator/=(int k) {
  if (k == 0) return *this;  // no division by zero
  return Set(x / k, y / k);
}
FrPoint FrPoint::operator+() const { return *this; }
FrPoint FrPoint::operator-() const { return FrPoint(-x, -y); }
FrPoint FrPoint::operator+(const FrPoint& p) const { return FrPoint(*this) += p; }
FrPoint FrPoint::operator-(const FrPoint& p) const { return FrPoint(*this) -= p; }
FrPoint FrPoint::operator*(int k) const { return FrPoint(*this) *= k; }
// Inherits the zero rule of /=, so k = 0 returns an unchanged copy. (7, -7) / 2 gives (3, -3).
FrPoint FrPoint::operator/(int k) const { return FrPoint(*this) /= k; }
bool FrPoint::operator==(const FrPoint& p) const { return x == p.x && y == p.y; }
bool FrPoint::operator!=(const FrPoint& p) const { return !(*this == p); }
