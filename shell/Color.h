// Four-byte colour r, g, b, a.  Read as a little-endian 32-bit word r is the
// lowest byte; ToARGB gives the display's a-r-g-b word.
#pragma once

#include <cstdint>

namespace ts {

struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color() = default;
    constexpr Color(uint8_t cr, uint8_t cg, uint8_t cb, uint8_t ca) : r(cr), g(cg), b(cb), a(ca) {}
    constexpr Color(const Color&) = default;
    constexpr Color& operator=(const Color&) = default;

    constexpr uint8_t GetR() const { return r; }
    constexpr uint8_t GetG() const { return g; }
    constexpr uint8_t GetB() const { return b; }
    constexpr uint8_t GetA() const { return a; }
    constexpr void SetA(uint8_t v) { a = v; }

    constexpr uint32_t GetValue() const {
        return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
    }
    constexpr uint32_t ToARGB() const {
        return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
    constexpr bool operator==(const Color& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

static_assert(sizeof(Color) == 4, "a colour is four bytes");

}  // namespace ts
