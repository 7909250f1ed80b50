// CastMember: the engine's on-screen object.  Here is what the engine core
// relies on: position, the cast it belongs to, visibility, the drop shadow
// and the removal notice.  Drawing and input belong to the scene layer.
#pragma once

#include <string>

#include "framework/Color.h"
#include "framework/Debug.h"

class Cast;

class CastMember : public Debug {
 public:
  explicit CastMember(const std::wstring& name = L"CastMember");
  ~CastMember() override;
  CastMember(const CastMember&) = delete;
  CastMember& operator=(const CastMember&) = delete;

  virtual void Move(int x, int y, bool relative);
  // Moves the member into the cast (out of the one that held it).
  virtual void SetCast(Cast* cast);
  Cast* GetCast() const { return _cast; }
  virtual void Show() { _visible = true; }
  virtual void Hide() { _visible = false; }
  bool IsVisible() const { return _visible; }
  int GetX() const { return _x; }
  int GetY() const { return _y; }
  virtual void SetDropShadow(int dx, int dy, Color color, int strength);
  // Called when the cast carries out the member's removal.
  virtual void RemovedFromCast() {}
  // False for a member whose holder deletes it (the Framework's cursor): the
  // cast then only lets go of it.
  virtual bool OwnedByCast() const { return true; }

 private:
  friend class Cast;
  Cast* _cast = nullptr;
  int _x = 0;
  int _y = 0;
  bool _visible = true;
  int _shadowX = 0;
  int _shadowY = 0;
  Color _shadowColor;
  int _shadowStrength = 0;
};
