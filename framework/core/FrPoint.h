// An integer point of the plug-in engine (plain value, never fails).
#pragma once

class FrPoint {
 public:
  FrPoint() = default;
  FrPoint(int x, int y) : x(x), y(y) {}
  FrPoint(const FrPoint& other) = default;
  virtual ~FrPoint() = default;

  FrPoint& Set(int nx, int ny);
  FrPoint& Copy(const FrPoint& other);
  FrPoint& operator=(const FrPoint& other);
  // A relative move.
  FrPoint& Move(int dx, int dy);
  FrPoint& Add(const FrPoint& p);
  FrPoint& operator+=(const FrPoint& p);
  FrPoint& Subtract(const FrPoint& p);
  FrPoint& operator-=(const FrPoint& p);
  FrPoint& Scale(int k);
  FrPoint& operator*=(int k);
  // Truncates toward zero; k must not be 0 (a 0 leaves the point as it is).
  FrPoint& operator/=(int k);
  FrPoint operator+() const;
  FrPoint operator-() const;
  FrPoint operator+(const FrPoint& p) const;
  FrPoint operator-(const FrPoint& p) const;
  FrPoint operator*(int k) const;
  FrPoint operator/(int k) const;
  bool operator==(const FrPoint& p) const;
  bool operator!=(const FrPoint& p) const;

  int x = 0;
  int y = 0;
};
