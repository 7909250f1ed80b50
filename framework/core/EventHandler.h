// EventHandler: turns every SDL event, and every event the game pads make,
// into a call of one of its handlers.  Every handler is empty (or false)
// here; the engine object overrides what it needs.
#pragma once

#include <SDL.h>

#include "framework/core/Application.h"

class EventHandler : public Application {
 public:
  EventHandler() = default;

  // FilterEvent first; then the handler of the event's type.
  void OnEvent(SDL_Event* event) override;
  // True when the last classified event came from a game pad.
  bool UsedJoystick() const { return _usedJoystick; }
  // True only while OnInputBlur runs for a focus loss that came with a
  // minimisation (or one the window hook reports as such).
  bool BlurWithMinimize() const { return _blurWithMinimize; }

  virtual bool FilterEvent(SDL_Event* event) { return false; }
  virtual void OnInputFocus() {}
  virtual void OnInputBlur() {}
  virtual void OnMouseFocus() {}
  virtual void OnMouseBlur() {}
  virtual void ResetScreenMode() {}
  virtual void OnMinimize() {}
  virtual void OnRestore() {}
  virtual void OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode) {}
  virtual void OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode) {}
  virtual void OnMouseMove(unsigned short x, unsigned short y, short xrel, short yrel, bool left, bool right,
                           bool middle, bool fromPad) {}
  virtual void OnLButtonDown(unsigned short x, unsigned short y) {}
  virtual void OnLButtonUp(unsigned short x, unsigned short y) {}
  virtual void OnRButtonDown(unsigned short x, unsigned short y) {}
  virtual void OnRButtonUp(unsigned short x, unsigned short y) {}
  virtual void OnMButtonDown(unsigned short x, unsigned short y) {}
  virtual void OnMButtonUp(unsigned short x, unsigned short y) {}
  virtual void OnJoyAxis(unsigned char which, unsigned char axis, short value) {}
  virtual void OnJoyButtonDown(unsigned char which, unsigned char button) {}
  virtual void OnJoyButtonUp(unsigned char which, unsigned char button) {}
  virtual void OnJoyHat(unsigned char which, unsigned char hat, unsigned char value) {}
  virtual void OnJoyBall(unsigned char which, unsigned char ball, short xrel, short yrel) {}
  virtual void OnJoystickMove(unsigned char which, unsigned char type, unsigned char code, short x, short y) {}
  virtual void OnJoystickButtonDown(unsigned char which, unsigned char code) {}
  virtual void OnJoystickButtonUp(unsigned char which, unsigned char code) {}
  virtual void OnJoystickTrigger(unsigned char which, unsigned char code, short x, short y) {}
  virtual void OnResize(int w, int h) {}
  virtual void OnExpose() {}
  virtual void OnUser(unsigned char type, int code, void* data1, void* data2) {}

 protected:
  // For the window hook: a deactivation or title-bar click counts as a blur
  // with minimisation while its OnInputBlur runs.
  void SetBlurWithMinimize(bool on) { _blurWithMinimize = on; }

 private:
  void MouseButton(const SDL_Event& event, bool down, bool fromPad);

  bool _blurWithMinimize = false;
  bool _usedJoystick = false;
};
