// InputCatcher: how scene objects are told of mouse, key and pad input.
// Every operation does nothing; the key operations answer false.  The last
// argument tells whether a cast member already took the input.
#pragma once

#include <SDL.h>

class CastMember;

class InputCatcher {
 public:
  InputCatcher() = default;
  virtual ~InputCatcher() = default;
  virtual void MouseDown(int x, int y, int button, bool handled) {}
  virtual void MouseUp(int x, int y, int button, bool handled) {}
  virtual void MouseDrag(int x, int y, bool handled) {}
  virtual void MouseMove(int x, int y, bool handled) {}
  virtual void MouseHover(int x, int y, bool handled) {}
  virtual void MouseHoverEnded(int x, int y, bool handled) {}
  virtual void JoystickButtonDown(int which, int code, int value, bool handled) {}
  virtual void JoystickButtonUp(int which, int code, int value, bool handled) {}
  virtual void NoReceiverAccepts(CastMember* member, bool a, bool b) {}
  virtual void JoystickMove(int which, int type, int code, int value, bool handled) {}
  virtual bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool handled) { return false; }
  virtual bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool handled) { return false; }
  virtual void JoystickTriggerMove(int which, int code, bool handled) {}
};
