// Color: red, green, blue and alpha bytes, laid out so that the four bytes
// can be handed to SDL as an SDL_Color (whose fourth byte takes the alpha).
#pragma once

#include <SDL.h>

class Color {
 public:
  Color() = default;
  Color(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) : r(r), g(g), b(b), a(a) {}
  Color(const Color& other) = default;
  Color& operator=(const Color& other) = default;
  virtual ~Color() = default;

  unsigned char GetR() const { return r; }
  unsigned char GetG() const { return g; }
  unsigned char GetB() const { return b; }
  unsigned char GetA() const { return a; }
  void SetR(unsigned char v) { r = v; }
  void SetG(unsigned char v) { g = v; }
  void SetB(unsigned char v) { b = v; }
  void SetA(unsigned char v) { a = v; }
  unsigned char& R() { return r; }
  unsigned char& G() { return g; }
  unsigned char& B() { return b; }
  unsigned char& A() { return a; }
  operator SDL_Color() const;
  operator SDL_Color*();

  // Red, green and blue equal (alpha ignored).
  bool Equals(const Color& c) const { return r == c.r && g == c.g && b == c.b; }
  bool operator==(const Color& c) const { return Equals(c) && a == c.a; }
  bool operator!=(const Color& c) const { return !(*this == c); }
  // All four bytes, saturated.
  Color& operator+=(const Color& c);
  Color& operator-=(const Color& c);
  // r, g, b: product / 255; alpha kept.
  Color& operator*=(const Color& c);
  // k > 0: r, g, b times k keeping the low 8 bits, alpha kept; else all 0.
  Color& operator*=(int k);
  // k > 0: r, g, b divided by k, alpha kept; else all 0.
  Color& operator/=(int k);
  // Bitwise on r, g, b; alpha kept.
  Color& operator|=(const Color& c);
  Color& operator&=(const Color& c);
  Color& operator^=(const Color& c);
  Color operator~() const;
  Color operator+(const Color& c) const { return Color(*this) += c; }
  Color operator-(const Color& c) const { return Color(*this) -= c; }
  Color operator*(const Color& c) const { return Color(*this) *= c; }
  Color operator*(int k) const { return Color(*this) *= k; }
  Color operator/(int k) const { return Color(*this) /= k; }
  Color operator|(const Color& c) const { return Color(*this) |= c; }
  Color operator&(const Color& c) const { return Color(*this) &= c; }
  Color operator^(const Color& c) const { return Color(*this) ^= c; }

  // Named colours of level v, alpha 255.  A "Dark" variant is the plain
  // colour of the same level; the caller picks the level.
  static Color Red(unsigned char v = 255);
  static Color DarkRed(unsigned char v = 128);
  static Color Green(unsigned char v = 255);
  static Color DarkGreen(unsigned char v = 128);
  static Color Blue(unsigned char v = 255);
  static Color DarkBlue(unsigned char v = 128);
  static Color Yellow(unsigned char v = 255);
  static Color DarkYellow(unsigned char v = 128);
  static Color Cyan(unsigned char v = 255);
  static Color DarkCyan(unsigned char v = 128);
  static Color Magenta(unsigned char v = 255);
  static Color DarkMagenta(unsigned char v = 128);
  static Color White(unsigned char v = 255);
  static Color Black(unsigned char v = 0);
  static Color DarkGray(unsigned char v = 64);
  static Color LightGray(unsigned char v = 192);
  // White(w) bitwise-or the named colour of level v.
  static Color LightRed(unsigned char w = 128, unsigned char v = 255);
  static Color LightGreen(unsigned char w = 128, unsigned char v = 255);
  static Color LightBlue(unsigned char w = 128, unsigned char v = 255);
  static Color LightYellow(unsigned char w = 128, unsigned char v = 255);
  static Color LightCyan(unsigned char w = 128, unsigned char v = 255);
  static Color LightMagenta(unsigned char w = 128, unsigned char v = 255);

  unsigned char r = 0;
  unsigned char g = 0;
  unsigned char b = 0;
  unsigned char a = 255;
};
