/*
 * Counts a duration down in milliseconds on a clock that leaves out paused time, and reports to
 * the listener as it goes. Start only arms the countdown; the first DoIt after it stamps the start
 * time, and later ones work out the remaining time afresh from that stamp. Add and Subtract
 * therefore move the stamp together with the remaining time. A loud Stop marks the timer as
 * detachable, a silent one does not.
 */
#include "framework/core/Timer.h"

#include "framework/core/GameTime.h"
#include "framework/core/TimerHost.h"
#include "framework/core/TimerListener.h"

Timer::Timer(GameTime* clock, int id, TimerHost* manager, TimerListener* listener)
    : Debug(L"Timer"), _clock(clock), _id(static_cast<unsigned>(id)), _listener(listener), _manager(manager) {
  if (_manager) _manager->TimerCreated(this);
}

Timer::~Timer() {
  if (_started) {
    _started = false;
    _paused = true;
    _startTime = 0;
    if (_listener) _listener->TimerStopped(static_cast<int>(_id), static_cast<unsigned>(_remaining));
    _canDetach = true;
  }
  if (_manager) _manager->TimerDestroyed(this);
}

unsigned Timer::CurrentTime() {
  if (_manager) return _manager->TimerClock();
  return _clock ? static_cast<unsigned>(_clock->Time()) : 0;
}

void Timer::Start(int duration, unsigned tickInterval) {
  if (_started) return;
  _remaining = _duration = duration;
  _tickInterval = tickInterval;
  _canDetach = false;
  if (_manager) _manager->AttachTimer(this);
  _started = true;
  _paused = false;
  if (_listener) _listener->TimerStarted(static_cast<int>(_id), static_cast<unsigned>(_remaining));
}

// Start refuses a started timer, so Stop comes first; it is silent, so the listener hears only
// TimerStarted and the timer is not marked for detaching in between.
void Timer::Restart() {
  Stop(true);
  Start(_duration, _tickInterval);
}

void Timer::Add(unsigned ms, bool clamp) {
  const int before = _remaining;
  _remaining += static_cast<int>(ms);
  if (clamp && _remaining > _duration) _remaining = _duration;
  // DoIt derives the remaining time from the stamp, so the stamp moves by what was really added:
  // with duration 1000 and 400 left, adding 900 clamped gives 1000 and moves it by 600.
  _startTime += static_cast<unsigned>(_remaining - before);
  if (_listener) _listener->TimerAdjusted(static_cast<int>(_id), static_cast<unsigned>(_remaining));
}

void Timer::Subtract(unsigned ms, bool clamp) {
  const int before = _remaining;
  _remaining -= static_cast<int>(ms);
  if (clamp && _remaining < 0) _remaining = 0;
  _startTime += static_cast<unsigned>(_remaining - before);
  if (_listener) _listener->TimerAdjusted(static_cast<int>(_id), static_cast<unsigned>(_remaining));
}

void Timer::Stop(bool silent) {
  if (!_started) return;
  _started = false;
  _paused = true;
  _startTime = 0;
  if (!silent) {
    if (_listener) _listener->TimerStopped(static_cast<int>(_id), static_cast<unsigned>(_remaining));
    _canDetach = true;
  }
}

void Timer::Pause() {
  if (!_started || _paused) return;
  _pauseStart = CurrentTime();
  _paused = true;
  if (_listener) _listener->TimerPause(static_cast<int>(_id), static_cast<unsigned>(_remaining));
}

void Timer::Unpause() {
  if (!_started || !_paused) return;
  // A pause from 3000 to 5000 adds 2000, so DoIt at 5000 still counts from 3000.
  _totalPaused += CurrentTime() - _pauseStart;
  _pauseStart = 0;
  _paused = false;
  if (_listener) _listener->TimerUnpause(static_cast<int>(_id), static_cast<unsigned>(_remaining));
}

void Timer::DoIt() {
  const unsigned t = CurrentTime() - _totalPaused;
  if (!Running()) return;
  if (_startTime == 0) _startTime = _lastTick = t;
  // Duration 3000, stamp 10000 and t 13020 give -20; the unsigned sum wraps and the cast brings
  // the sign back.
  _remaining = static_cast<int>(static_cast<unsigned>(_duration) + _startTime - t);
  if (t - _lastTick > _tickInterval) {
    const unsigned previous = _lastTick;
    _lastTick = t;
    if (_listener && _tickInterval != 0) {
      _listener->TimerTicked(static_cast<int>(_id), static_cast<unsigned>(_remaining),
                             static_cast<int>((t - previous) / _tickInterval));
    }
  }
  // A TimerTicked handler may have paused or stopped the timer; Stop sets _paused too, so this
  // test covers both.
  if (_remaining <= 0 && !_paused) {
    // TimerStopped may delete this timer; the expiry goes to the same
    // listener without touching the timer again.
    TimerListener* listener = _listener;
    const int id = static_cast<int>(_id);
    Stop(false);
    if (listener) listener->TimerExpired(id);
  }
}

unsigned Timer::GetTicksRemaining() {
  if (_tickInterval == 0) return 0;
  return static_cast<unsigned>(_remaining) / _tickInterval;
}
