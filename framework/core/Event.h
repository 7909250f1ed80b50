// Event: the record in which an animation manager queues mouse and pad
// input until its frame processes it.
#pragma once

#include <SDL.h>

#include "framework/core/Debug.h"

class Event : public Debug {
 public:
  // The kinds an animation manager queues.
  static constexpr int kMouseDown = 1;
  static constexpr int kMouseUp = 2;
  static constexpr int kMouseMove = 3;
  static constexpr int kMouseDrag = 4;
  static constexpr int kPadTrigger = 12;
  static constexpr int kPadButtonUp = 13;
  static constexpr int kPadButtonDown = 14;
  static constexpr int kPadMove = 15;

  Event(int type, int x, int y, int padValue, int button);
  Event(int type, int x, int y, int button);
  Event(int type, SDLKey& key);
  explicit Event(int type);

  int GetType() const { return _type; }
  int GetX() const { return _x; }
  int GetY() const { return _y; }
  int GetButtonNum() const { return _button; }
  SDLKey& GetKey() { return _key; }
  int GetJoyData() const { return _padValue; }

 private:
  int _type;
  int _x;
  int _y;
  int _button;
  SDLKey _key = static_cast<SDLKey>(0);
  int _padValue;
};
