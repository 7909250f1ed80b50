// Timer: a countdown attached to an animation manager, reporting to a
// TimerListener.  The manager ticks every attached timer once per frame with
// its game time (DoIt) and removes at most one stopped timer a frame.
//
//   created (stopped) -> Start -> running <-> paused -> expired or stopped
//   (can detach) -> detached by its manager -> may be started again
//
// A timer destroyed while attached leaves its manager's list; a manager
// destroyed first leaves its timers without a manager.
#pragma once

#include "framework/core/Debug.h"

class AnimationManager;
class GameTime;
class TimerListener;

class Timer : public Debug {
 public:
  Timer(GameTime* clock, int id, AnimationManager* manager, TimerListener* listener);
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

  AnimationManager* GetAnimationManager() const { return _manager; }

 private:
  friend class AnimationManager;
  // The manager's frame time, or this timer's own clock without a manager.
  unsigned CurrentTime();

  GameTime* _clock;
  unsigned _id;
  bool _started = false;
  bool _paused = true;
  int _remaining = 60;
  int _duration = 60;
  unsigned _tickInterval = 1000;
  TimerListener* _listener;
  AnimationManager* _manager;
  unsigned _startTime = 0;
  unsigned _lastTick = 0;
  bool _canDetach = false;
  unsigned _pauseStart = 0;
  unsigned _totalPaused = 0;
};
