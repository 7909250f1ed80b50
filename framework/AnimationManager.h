// AnimationManager: draws a scene into a surface and runs its logic once per
// frame.  So far it holds what timers and scripts rely on: its game clock,
// the time of the current frame, the timer list with its per-frame step, and
// the per-frame call of its script.
//
// The manager does not own its timers or its script.  A timer names its
// manager at construction; the manager forgets a timer when it is destroyed
// and clears the manager (and the manager's clock) of every timer that names
// it when the manager goes.
#pragma once

#include <SDL.h>

#include <vector>

#include "framework/Debug.h"
#include "framework/GameTime.h"

class Framework;
class Script;
class Timer;

class AnimationManager : public Debug {
 public:
  // ownClock: the screen's manager keeps its own clock; managers inside cast
  // members are made with it clear.  The clock's slow factor is the game
  // setting "testslow" (0 until the settings are read).
  AnimationManager(Framework* framework, SDL_Surface* surface, bool fullScreen, bool ownClock, int testSlow = 0);
  ~AnimationManager() override;
  AnimationManager(const AnimationManager&) = delete;
  AnimationManager& operator=(const AnimationManager&) = delete;

  // One logic step: reads the game clock, runs the timers, then the script.
  virtual void DoIt();

  GameTime* GetGameTime() { return &_gameTime; }
  // The game time of the current frame (read at the start of DoIt).
  unsigned GetTime() const { return _frameTime; }

  // Adds the timer to the list unless it is there already.
  void AttachTimer(Timer* timer);
  bool HasTimer(const Timer* timer) const;
  size_t TimerCount() const { return _timers.size(); }

  void SetScript(Script* script) { _script = script; }
  Script* GetScript() const { return _script; }

 private:
  friend class Timer;
  void TimerCreated(Timer* timer);
  void TimerDestroyed(Timer* timer);
  void DoTimers();

  Framework* _framework;
  SDL_Surface* _surface;
  bool _fullScreen;
  bool _ownClock;
  GameTime _gameTime;
  unsigned _frameTime = 0;
  Script* _script = nullptr;
  std::vector<Timer*> _timers;      // attached: ticked every frame
  std::vector<Timer*> _timerStep;   // this frame's copy of the list (kept for its capacity)
  std::vector<Timer*> _namedBy;     // every live timer naming this manager
};
