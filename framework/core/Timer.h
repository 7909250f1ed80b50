// Timer: a countdown attached to a TimerHost (the animation manager),
// reporting to a TimerListener.  The host ticks every attached timer once per frame with
// its game time (DoIt) and removes at most one stopped timer a frame.
//
//   created (stopped) -> Start -> running <-> paused -> expired or stopped
//   (can detach) -> detached by its manager -> may be started again
//
// A timer destroyed while attached leaves its host's list; a host
// destroyed first leaves its timers without a host.
#pragma once

#include "framework/core/Debug.h"

class GameTime;
class TimerHost;
class TimerListener;

class Timer : public Debug {
 public:
  Timer(GameTime* clock, int id, TimerHost* manager, TimerListener* listener);
  // A started timer reports TimerStopped as on a non-silent stop.
  ~Timer() override;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  virtual void Start(int duration, unsigned tickInterval);
  virtual void Restart();
  virtual void Add(unsigned ms, bool clamp);
  virtual void Subtract(unsigned ms, bool clamp);
  virtual void Stop(bool silent);
  virtual void Pause();
  virtual void Unpause();
  virtual unsigned GetID() { return _id; }
  virtual void DoIt();
  virtual bool CanDetach() { return _canDetach; }
  virtual void Detached() { _canDetach = false; }
  virtual int GetTimeRemaining() { return _remaining; }
  virtual unsigned GetTicksRemaining();
  virtual bool Paused() { return _paused; }
  virtual bool Started() { return _started; }
  virtual bool Running() { return _started && !_paused; }

  // The animation manager (or other host) that ticks this timer, or null.
  TimerHost* GetAnimationManager() const { return _manager; }

 private:
  friend class AnimationManager;
  // The host's frame time, or this timer's own clock without a host.
  unsigned CurrentTime();

  GameTime* _clock;
  unsigned _id;
  bool _started = false;
  bool _paused = true;
  int _remaining = 60;
  int _duration = 60;
  unsigned _tickInterval = 1000;
  TimerListener* _listener;
  TimerHost* _manager;
  unsigned _startTime = 0;
  unsigned _lastTick = 0;
  bool _canDetach = false;
  unsigned _pauseStart = 0;
  unsigned _totalPaused = 0;
};
