// Integer rectangle: x, y, width, height with inclusive right and bottom
// edges (right = x + width - 1).  A rectangle with width or height <= 0 is
// empty.
#pragma once

#include "shell/Point.h"

namespace ts {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr Rect() = default;
    constexpr Rect(const Rect&) = default;
    constexpr Rect(int px, int py, int w, int h) : x(px), y(py), width(w), height(h) {}
    constexpr Rect(const Point& pos, const Point& size)
        : x(pos.x), y(pos.y), width(size.x), height(size.y) {}
    constexpr Rect& operator=(const Rect&) = default;

    constexpr int GetX() const { return x; }
    constexpr int GetY() const { return y; }
    constexpr int GetWidth() const { return width; }
    constexpr int GetHeight() const { return height; }
    constexpr int GetRight() const { return x + width - 1; }
    constexpr int GetBottom() const { return y + height - 1; }
    constexpr Point GetPosition() const { return Point(x, y); }
    constexpr Point GetSize() const { return Point(width, height); }

    constexpr void SetX(int v) { x = v; }
    constexpr void SetY(int v) { y = v; }
    constexpr void SetWidth(int v) { width = v; }
    constexpr void SetHeight(int v) { height = v; }
    constexpr void SetPosition(const Point& p) { x = p.x; y = p.y; }
    constexpr void SetPositionXY(int px, int py) { x = px; y = py; }
    constexpr void SetSize(const Point& s) { width = s.x; height = s.y; }
    constexpr void Set(int px, int py, int w, int h) { x = px; y = py; width = w; height = h; }

    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr void Offset(const Point& p) { x += p.x; y += p.y; }

    // Left and top edges inside, right and bottom beyond the last pixel out.
    constexpr bool Contains(const Point& p) const {
        return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height;
    }

    constexpr bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }

    // Clips to the overlap with `other` without testing that they overlap;
    // disjoint rectangles come out with a width or height <= 0.
    void ClipTo(const Rect& other);
    // Clips to `other` when they overlap or touch; an empty `other` changes
    // nothing; disjoint rectangles get width and height 0 (x, y kept).
    void Intersect(const Rect& other);
    // Grows to the bounding box of both; emptiness of either is not tested.
    void Union(const Rect& other);
};

}  // namespace ts
