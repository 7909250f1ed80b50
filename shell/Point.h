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

    // The arithmetic holds its results within int: a position read from
    // outside data near int's ends stops there instead of wrapping round.
    constexpr Point& operator+=(const Point& o) { *this = *this + o; return *this; }
    constexpr Point& operator-=(const Point& o) { *this = *this - o; return *this; }
    constexpr Point operator+(const Point& o) const { return Point(Held(1LL * x + o.x), Held(1LL * y + o.y)); }
    constexpr Point operator-(const Point& o) const { return Point(Held(1LL * x - o.x), Held(1LL * y - o.y)); }
    constexpr Point operator-() const { return Point(Held(-1LL * x), Held(-1LL * y)); }
    constexpr Point operator*(int k) const { return Point(Held(1LL * x * k), Held(1LL * y * k)); }
    constexpr bool operator!=(const Point& o) const { return x != o.x || y != o.y; }
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }

    // Both distances strictly below the tolerance (used to pair the two
    // clicks of a double click).
    constexpr bool IsNear(const Point& o, int tolerance) const {
        const long long dx = 1LL * o.x - x;
        const long long dy = 1LL * o.y - y;
        return dx < tolerance && -dx < tolerance && dy < tolerance && -dy < tolerance;
    }

  private:
    static constexpr int Held(long long v) {
        return v > 2147483647LL ? 2147483647 : v < -2147483647LL - 1 ? -2147483647 - 1 : static_cast<int>(v);
    }
};

struct PointF {
    float x = 0.0f;
    float y = 0.0f;

    constexpr PointF() = default;
    constexpr PointF(const float& px, const float& py) : x(px), y(py) {}
};

}  // namespace ts
