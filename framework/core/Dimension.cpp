/*
 * Assigns integer sizes and classifies them by shape.
 */
#include "framework/core/Dimension.h"

Dimension& Dimension::Set(int nw, int nh) {
  w = nw;
  h = nh;
  return *this;
}
Dimension& Dimension::Copy(const Dimension& other) { return Set(other.w, other.h); }
Dimension& Dimension::operator=(const Dimension& other) { return Copy(other); }

// Emptiness is tested first, so 0 by 0 is not square.
int Dimension::Shape() const {
  if (IsEmpty()) return 0;
  if (w > h) return 1;
  if (w < h) return 2;
  return 3;
}
