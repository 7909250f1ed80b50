// GameTime: a pausable millisecond clock.  Each animation manager drives its
// script and timers with one.  Readings come from Debug::Ticks() (SDL's tick
// count unless a test replaced the clock).
//
// The slow mode is a debugging aid: with a slow factor n each reading sleeps
// 10 n - 9 ms and advances the clock by exactly 1 ms.
#pragma once

#include <cstdint>

class GameTime {
 public:
  explicit GameTime(int slowFactor = 0);
  virtual ~GameTime() = default;

  // Runs the clock again (nothing when it runs).
  virtual void Start();
  // Holds the clock (nothing when stopped or not pauseable).
  virtual void Stop();
  virtual bool Stopped();
  // Game milliseconds: what was gathered before the last start plus the time
  // since it while running.
  virtual int Time();

  void SetPauseable(bool pauseable) { _pauseable = pauseable; }
  static void SetTestSlow(int factor);

 private:
  uint32_t Now();

  uint32_t _start = 0;
  int _accumulated = 0;
  bool _pauseable = true;
  bool _running = true;

  static int _slowFactor;
  static uint32_t _slowClock;
};
