#include "framework/AnimationManager.h"

#include <algorithm>

#include "framework/Script.h"
#include "framework/Timer.h"

AnimationManager::AnimationManager(Framework* framework, SDL_Surface* surface, bool fullScreen, bool ownClock,
                                   int testSlow)
    : Debug(L"AnimationManager"),
      _framework(framework),
      _surface(surface),
      _fullScreen(fullScreen),
      _ownClock(ownClock),
      _gameTime(testSlow) {}

AnimationManager::~AnimationManager() {
  for (Timer* timer : _namedBy) {
    timer->_manager = nullptr;
    if (timer->_clock == &_gameTime) timer->_clock = nullptr;  // the clock goes with the manager
  }
}

void AnimationManager::DoIt() {
  _frameTime = static_cast<unsigned>(_gameTime.Time());
  DoTimers();
  if (_script) _script->DoScript(_frameTime);
}

void AnimationManager::AttachTimer(Timer* timer) {
  if (!timer || HasTimer(timer)) return;
  _timers.push_back(timer);
}

bool AnimationManager::HasTimer(const Timer* timer) const {
  return std::find(_timers.begin(), _timers.end(), timer) != _timers.end();
}

void AnimationManager::TimerCreated(Timer* timer) { _namedBy.push_back(timer); }

void AnimationManager::TimerDestroyed(Timer* timer) {
  _timers.erase(std::remove(_timers.begin(), _timers.end(), timer), _timers.end());
  _namedBy.erase(std::remove(_namedBy.begin(), _namedBy.end(), timer), _namedBy.end());
}

void AnimationManager::DoTimers() {
  // A listener may start, stop or delete timers from inside a call, so the
  // step walks a copy and skips timers that left the list meanwhile.
  _timerStep.assign(_timers.begin(), _timers.end());
  for (Timer* timer : _timerStep) {
    if (HasTimer(timer)) timer->DoIt();
  }
  for (auto it = _timers.begin(); it != _timers.end(); ++it) {
    Timer* timer = *it;
    if (timer->CanDetach()) {
      _timers.erase(it);
      timer->Detached();
      break;
    }
  }
}
