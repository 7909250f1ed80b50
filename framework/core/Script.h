// Script: the base of every game script, a state machine whose state changes
// take effect after a delay on the animation manager's game clock.  The
// manager calls DoScript once per frame with its game time; a requested
// change enters its state (DoState) at the first call at which the delay has
// passed since the request.
#pragma once

#include <SDL.h>

#include "framework/core/Debug.h"

class GameTime;

class Script : public Debug {
 public:
  explicit Script(GameTime* clock);
  ~Script() override = default;

  virtual void DoState(int state) {}
  virtual void DoScript(unsigned now);
  virtual int GetState() { return _state; }
  virtual int GetPrevState() { return _prevState; }
  virtual int GetNextState() { return _nextState; }
  // Requests state s (-1: the state after the current one) after delay ms.
  // GetState() reports s at once.  A delay of 0 or less never fires.
  virtual void ChangeState(int state, int delay);
  virtual void ChangeState(int state) { ChangeState(state, 1); }
  virtual void ChangeState() { ChangeState(_state + 1, 1); }
  // While on, change requests are ignored; entering a state clears it.
  virtual void ChangeStateLock(bool on) { _lock = on; }
  virtual void SameState(int delay) { ChangeState(_state, delay); }
  virtual void SameState() { ChangeState(_state, 1); }
  // Sets the state without entering it.
  virtual void SetState(int state) { _state = state; }
  virtual void PositionCursor() {}
  virtual void UserActivity(int x, int y, unsigned time) {}
  virtual bool KeyDown(SDLKey key, SDLMod mod, unsigned short character, bool alphanumeric);
  virtual bool KeyUp(SDLKey key, SDLMod mod, unsigned short character, bool alphanumeric);
  virtual int LoadMenuResources(bool threaded) { return 0; }
  // Time spent paused does not count towards a pending change's delay.
  virtual void AdjustPauseTime(unsigned ms);
  virtual void SetSubScript(Script* script) { _subScript = script; }

  GameTime* GetGameTime() const { return _clock; }

 protected:
  int _state = 0;
  int _nextState = 0;
  int _prevState = 0;
  int _delay = 1;
  unsigned _requestTime = 0;
  unsigned _now = 0;
  int _spare = 0;
  GameTime* _clock;
  bool _lock = false;
  Script* _subScript = nullptr;
};
