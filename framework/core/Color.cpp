/*
 * Converts colours to SDL's four-byte form and does colour arithmetic byte by byte. The compound
 * operators change the object in place, and the header's binary operators run them on a copy, so
 * an edit here alters both forms. The named colours join Red, Green and Blue with bitwise or,
 * which keeps the left operand's alpha.
 */
#include "framework/core/Color.h"

#include <algorithm>

static_assert(sizeof(SDL_Color) == 4, "SDL_Color is four bytes");

Color::operator SDL_Color() const {
  SDL_Color c;
  c.r = r;
  c.g = g;
  c.b = b;
  c.unused = a;
  return c;
}

// Points at r rather than at this, because the virtual destructor adds hidden data to the object.
// Writes through the pointer change this colour, and it covers one colour, not an array.
Color::operator SDL_Color*() { return reinterpret_cast<SDL_Color*>(&r); }

// Takes an int so that sums and differences arrive unwrapped: 200 + 100 gives 255, 50 - 80 gives
// 0.
static unsigned char Sat(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); }

Color& Color::operator+=(const Color& c) {
  r = Sat(r + c.r);
  g = Sat(g + c.g);
  b = Sat(b + c.b);
  a = Sat(a + c.a);
  return *this;
}

Color& Color::operator-=(const Color& c) {
  r = Sat(r - c.r);
  g = Sat(g - c.g);
  b = Sat(b - c.b);
  a = Sat(a - c.a);
  return *this;
}

Color& Color::operator*=(const Color& c) {
  // Dividing by 255 makes 255 the neutral factor and keeps the result within a byte: 128 * 128 /
  // 255 is 64.
  r = static_cast<unsigned char>(r * c.r / 255);
  g = static_cast<unsigned char>(g * c.g / 255);
  b = static_cast<unsigned char>(b * c.b / 255);
  return *this;
}

Color& Color::operator*=(int k) {
  if (k <= 0) {
    r = g = b = a = 0;
    return *this;
  }
  // Wraps instead of saturating: 100 * 3 is 300, stored as 44. Unsigned arithmetic keeps a large k
  // from overflowing a signed int.
  r = static_cast<unsigned char>((static_cast<unsigned>(r) * static_cast<unsigned>(k)) & 0xFF);
  g = static_cast<unsigned char>((static_cast<unsigned>(g) * static_cast<unsigned>(k)) & 0xFF);
  b = static_cast<unsigned char>((static_cast<unsigned>(b) * static_cast<unsigned>(k)) & 0xFF);
  return *this;
}

Color& Color::operator/=(int k) {
  // Also keeps zero from reaching the divisions.
  if (k <= 0) {
    r = g = b = a = 0;
    return *this;
  }
  r = static_cast<unsigned char>(r / k);
  g = static_cast<unsigned char>(g / k);
  b = static_cast<unsigned char>(b / k);
  return *this;
}

Color& Color::operator|=(const Color& c) {
  r |= c.r;
  g |= c.g;
  b |= c.b;
  return *this;
}

Color& Color::operator&=(const Color& c) {
  r &= c.r;
  g &= c.g;
  b &= c.b;
  return *this;
}

Color& Color::operator^=(const Color& c) {
  r ^= c.r;
  g ^= c.g;
  b ^= c.b;
  return *this;
}

Color Color::operator~() const {
  // The cast drops the promoted int's high bits, so 200 becomes 55.
  return Color(static_cast<unsigned char>(~r), static_cast<unsigned char>(~g), static_cast<unsigned char>(~b), a);
}

Color Color::Red(unsigned char v) { return Color(v, 0, 0, 255); }
Color Color::DarkRed(unsigned char v) { return Red(v); }
Color Color::Green(unsigned char v) { return Color(0, v, 0, 255); }
Color Color::DarkGreen(unsigned char v) { return Green(v); }
Color Color::Blue(unsigned char v) { return Color(0, 0, v, 255); }
Color Color::DarkBlue(unsigned char v) { return Blue(v); }
Color Color::Yellow(unsigned char v) { return Red(v) | Green(v); }
Color Color::DarkYellow(unsigned char v) { return Yellow(v); }
Color Color::Cyan(unsigned char v) { return Green(v) | Blue(v); }
Color Color::DarkCyan(unsigned char v) { return Cyan(v); }
Color Color::Magenta(unsigned char v) { return Red(v) | Blue(v); }
Color Color::DarkMagenta(unsigned char v) { return Magenta(v); }
Color Color::White(unsigned char v) { return Red(v) | Green(v) | Blue(v); }
Color Color::Black(unsigned char v) { return White(v); }
Color Color::DarkGray(unsigned char v) { return White(v); }
Color Color::LightGray(unsigned char v) { return White(v); }
// With the defaults this gives 255, 128, 128.
Color Color::LightRed(unsigned char w, unsigned char v) { return White(w) | Red(v); }
Color Color::LightGreen(unsigned char w, unsigned char v) { return White(w) | Green(v); }
Color Color::LightBlue(unsigned char w, unsigned char v) { return White(w) | Blue(v); }
Color Color::LightYellow(unsigned char w, unsigned char v) { return White(w) | Yellow(v); }
Color Color::LightCyan(unsigned char w, unsigned char v) { return White(w) | Cyan(v); }
Color Color::LightMagenta(unsigned char w, unsigned char v) { return White(w) | Magenta(v); }
