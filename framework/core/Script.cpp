#include "framework/core/Script.h"

Script::Script(GameTime* clock) : Debug(L"Script"), _clock(clock) {}

void Script::DoScript(unsigned now) {
  if (_subScript) _subScript->DoScript(now);
  _now = now;
  // A request moved past now by a pause shift is not yet due: the unsigned
  // difference would wrap to a huge value and fire the change at once.
  if (_delay > 0 && now >= _requestTime && now - _requestTime >= static_cast<unsigned>(_delay)) {
    _lock = false;
    _state = _nextState;
    _nextState = -1;
    _delay = 0;
    DoState(_state);
  }
}

void Script::ChangeState(int state, int delay) {
  if (_lock) return;
  _nextState = state == -1 ? _state + 1 : state;
  _prevState = _state;
  _state = _nextState;
  _delay = delay;
  _requestTime = _now;
}

bool Script::KeyDown(SDLKey key, SDLMod mod, unsigned short character, bool alphanumeric) {
  if (_subScript) _subScript->KeyDown(key, mod, character, alphanumeric);
  return false;
}

bool Script::KeyUp(SDLKey key, SDLMod mod, unsigned short character, bool alphanumeric) {
  if (_subScript) _subScript->KeyUp(key, mod, character, alphanumeric);
  return false;
}

void Script::AdjustPauseTime(unsigned ms) {
  if (_subScript) _subScript->AdjustPauseTime(ms);
  if (_delay > 0) _requestTime += ms;
}
