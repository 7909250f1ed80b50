// Integer and float points: screen and surface coordinates (Point) and item
// positions (PointF).  Plain values, passed by copy.
#pragma once

namespace ts {

struct Point {
    int x = 0;
    int y = 0;

    constexpr Point() = default;
    constexpr Point(int px, int py) : x(px), y(py) {}
    constexpr Point(const Point&) = default;
    constexpr Point& operator=(const Point&) = default;

    constexpr int GetX() const { return x; }
    constexpr int GetY() const { return y; }
    constexpr void SetX(int v) { x = v; }
    constexpr void SetY(int v) { y = v; }

    constexpr Point& operator+=(const Point& o) { x += o.x; y += o.y; return *this; }
    constexpr Point& operator-=(const Point& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Point operator+(const Point& o) const { return Point(x + o.x, y + o.y); }
    constexpr Point operator-(const Point& o) const { return Point(x - o.x, y - o.y); }
    constexpr Point operator-() const { return Point(-x, -y); }
    constexpr Point operator*(int k) const { return Point(x * k, y * k); }
    constexpr bool operator!=(const Point& o) const { return x != o.x || y != o.y; }
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }

    // Both distances strictly below the tolerance (used to pair the two
    // clicks of a double click).
    constexpr bool IsNear(const Point& o, int tolerance) const {
        return o.x < x + tolerance && x - tolerance < o.x &&
               o.y < y + tolerance && y - tolerance < o.y;
    }
};

struct PointF {
    float x = 0.0f;
    float y = 0.0f;

    constexpr PointF() = default;
    constexpr PointF(const float& px, const float& py) : x(px), y(py) {}
};

}  // namespace ts
