// TimerHost: what a Timer needs of the frame loop that ticks it (the
// animation manager): the frame's game time and the list of its timers.
// A timer names its host at construction; the host ticks every attached
// timer once a frame and, when it goes first, leaves its timers without a
// host.  Main thread only.
#pragma once

class Timer;

class TimerHost {
 public:
  // The game time of the frame being run, in milliseconds.
  virtual unsigned TimerClock() const = 0;
  // A started timer joins the ticked list (once).
  virtual void AttachTimer(Timer* timer) = 0;
  // A timer naming this host was made, or goes.
  virtual void TimerCreated(Timer* timer) = 0;
  virtual void TimerDestroyed(Timer* timer) = 0;

 protected:
  ~TimerHost() = default;
};
