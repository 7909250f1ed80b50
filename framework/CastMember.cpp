/*
 * Holds a member's position, shadow settings and link to its cast. SetCast and the destructor go
 * through Cast::Release and Cast::Add, which update the cast's list and _cast together, so _cast
 * is not assigned here.
 */
#include "framework/CastMember.h"

#include "framework/Cast.h"

CastMember::CastMember(const std::wstring& name) : Debug(name) {}

CastMember::~CastMember() {
  if (_cast) _cast->Release(this);
}

void CastMember::Move(int x, int y, bool relative) {
  if (relative) {
    _x += x;
    _y += y;
  } else {
    _x = x;
    _y = y;
  }
}

void CastMember::SetCast(Cast* cast) {
  if (_cast == cast) return;
  if (_cast) _cast->Release(this);
  if (cast) cast->Add(this);
}

void CastMember::SetDropShadow(int dx, int dy, Color color, int strength) {
  _shadowX = dx;
  _shadowY = dy;
  _shadowColor = color;
  _shadowStrength = strength;
}
