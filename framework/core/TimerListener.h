// TimerListener: what a Timer reports, each with the timer's id and what
// remains of it.  Every report does nothing unless overridden.
#pragma once

class TimerListener {
 public:
  virtual ~TimerListener() = default;
  virtual void TimerStarted(int id, unsigned remaining) {}
  virtual void TimerAdjusted(int id, unsigned remaining) {}
  virtual void TimerPause(int id, unsigned remaining) {}
  virtual void TimerUnpause(int id, unsigned remaining) {}
  virtual void TimerStopped(int id, unsigned remaining) {}
  virtual void TimerTicked(int id, unsigned remaining, int ticks) {}
  virtual void TimerExpired(int id) {}
};
