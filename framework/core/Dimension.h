// An integer size of the plug-in engine (plain value, never fails).
#pragma once

class Dimension {
 public:
  Dimension() = default;
  Dimension(int w, int h) : w(w), h(h) {}
  Dimension(const Dimension& other) = default;
  virtual ~Dimension() = default;

  Dimension& Set(int nw, int nh);
  Dimension& Copy(const Dimension& other);
  Dimension& operator=(const Dimension& other);
  bool IsEmpty() const { return w <= 0 || h <= 0; }
  // 0 empty, 1 wide (w > h), 2 tall (w < h), 3 square.
  int Shape() const;
  bool operator==(const Dimension& d) const { return w == d.w && h == d.h; }
  bool operator!=(const Dimension& d) const { return !(*this == d); }

  int w = 0;
  int h = 0;
};
