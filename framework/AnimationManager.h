// AnimationManager: draws a scene (its current cast) into a surface and runs
// its logic once per frame.  The Framework owns the screen's manager; the
// managers of sub-scenes belong to the cast members that show them
// (CastMemberAnimationManager, the owner).
//
// Here is what the engine core relies on: the game clock and the time of the
// current frame, the timer list with its per-frame step, the script's call,
// the input queues (one for the mouse, one per game pad) with the master
// input switch and warp suppression, pause, the current and pending cast,
// the repaint request, the screen-mode flags and the end-of-render sound
// cue check.  Drawing the cast, fades and routing queued input to cast
// members belong to the scene layer.
//
// The manager does not own its timers or its script.  A timer names its
// manager at construction; the manager forgets a timer when it is destroyed
// and clears the manager (and the manager's clock) of every timer that names
// it when the manager goes.
//
// Main thread only.
#pragma once

#include <SDL.h>

#include <deque>
#include <vector>

#include "framework/Debug.h"
#include "framework/Event.h"
#include "framework/GameTime.h"

class Cast;
class CastMemberAnimationManager;
class Framework;
class Script;
class Timer;

class AnimationManager : public Debug {
 public:
  static constexpr int kPads = 4;
  // Frames after a warp during which a motion to the warped spot is not
  // taken for the user's.
  static constexpr int kWarpFrames = 2;
  // Queued input beyond this many events a frame is dropped (a stalled
  // frame loop must not grow the queues without end).
  static constexpr size_t kMaxQueuedEvents = 1024;

  // ownClock: the screen's manager keeps its own clock; managers inside cast
  // members are made with it clear.  The clock's slow factor is the game
  // setting "testslow" (0 until the settings are read).
  AnimationManager(Framework* framework, SDL_Surface* surface, bool fullScreen, bool ownClock, int testSlow = 0);
  ~AnimationManager() override;
  AnimationManager(const AnimationManager&) = delete;
  AnimationManager& operator=(const AnimationManager&) = delete;

  // One logic step: reads the game clock (a secondary manager takes its
  // parent's time), switches to a pending cast, runs the timers and the
  // script, processes the queued pad events and then the queued mouse
  // events, and passes the frame rate to the Framework (screen's manager).
  virtual void DoIt();
  // Brings what changed to the screen; the screen's manager then delivers
  // the end cues of finished sounds (Channel::CheckSoundEndCues).
  virtual void Render();

  GameTime* GetGameTime() { return &_gameTime; }
  // The game time of the current frame (read at the start of DoIt).
  unsigned GetTime() const { return _frameTime; }

  // Adds the timer to the list unless it is there already.
  void AttachTimer(Timer* timer);
  bool HasTimer(const Timer* timer) const;
  size_t TimerCount() const { return _timers.size(); }

  void SetScript(Script* script) { _script = script; }
  Script* GetScript() const { return _script; }

  // ---- input ----------------------------------------------------------------
  // Queue an Event (kinds of Event.h); always true.  While master input is
  // off they drop their input.
  virtual bool MouseDown(int x, int y, int button);
  virtual bool MouseUp(int x, int y, int button);
  virtual bool MouseDrag(int x, int y);
  virtual bool MouseMove(int x, int y);
  virtual bool JoystickButtonDown(int which, int code);
  virtual bool JoystickButtonUp(int which, int code);
  virtual bool JoystickMove(int which, int type, int code, int x, int y);
  virtual bool JoystickTriggerMove(int which, int code, int x, int y);
  // Escape is never handled; the character is cut to 7 bits (127 above);
  // the script answers.  False without a script.
  virtual bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode);
  virtual bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode);
  void SetMasterInput(bool on) { _masterInput = on; }
  bool GetMasterInput() const { return _masterInput; }
  // (x, y) becomes the last mouse and pad position: a motion there over the
  // next kWarpFrames frames is not the user's.
  virtual void MouseWarped(int x, int y);
  size_t QueuedMouseEvents() const { return _mouseQueue.size(); }
  size_t QueuedPadEvents(int which) const;

  // ---- pause, repaint, screen mode -------------------------------------------
  // Nothing when unchanged.  Resuming shifts the script's pending times by
  // the paused span of the game clock.
  virtual void PauseMode(bool pause, bool flag);
  bool IsPaused() const { return _paused; }
  bool GetPauseFlag() const { return _pauseFlag; }
  virtual void RepaintAll(bool borders);
  bool RepaintPending() const { return _repaintAll; }
  // A full-screen screen's manager re-applies its mode on its next frame.
  virtual void ResetScreenMode();
  bool IsFullScreen() const { return _fullScreen; }
  bool GetRestoreFlag() const { return _restoreScreenMode; }
  void SetRestoreFlag(bool on) { _restoreScreenMode = on; }
  // The surface the manager paints into (the screen's pixel format).
  SDL_Surface* GetSurface() const { return _surface; }

  // ---- casts and ownership ---------------------------------------------------
  Cast* GetCurrentCast() const { return _currentCast; }
  // Becomes current at the start of the next DoIt.
  void SetCurrentCast(Cast* cast) { _pendingCast = cast; _hasPendingCast = true; }
  CastMemberAnimationManager* GetOwner() const { return _owner; }
  void SetOwner(CastMemberAnimationManager* owner) { _owner = owner; }
  // A secondary manager reads its parent's clock.
  void SetParent(AnimationManager* parent) { _parent = parent; }
  Framework* GetFramework() const { return _framework; }

 protected:
  // One queued event: the scene layer routes it to the cast.
  virtual void ProcessEvent(const Event& event) {}

 private:
  friend class Timer;
  void TimerCreated(Timer* timer);
  void TimerDestroyed(Timer* timer);
  void DoTimers();
  void Queue(std::deque<Event>& queue, const Event& event);
  bool WarpedMotion(const Event& event) const;
  void ProcessQueues();
  void MeasureFrameRate();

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

  Cast* _currentCast = nullptr;
  Cast* _pendingCast = nullptr;
  bool _hasPendingCast = false;
  CastMemberAnimationManager* _owner = nullptr;
  AnimationManager* _parent = nullptr;
  bool _masterInput = true;
  std::deque<Event> _mouseQueue;
  std::deque<Event> _padQueues[kPads];
  int _warpX = -1;
  int _warpY = -1;
  int _warpFramesLeft = 0;
  bool _paused = false;
  bool _pauseFlag = false;
  unsigned _pausedAt = 0;
  bool _repaintAll = true;
  bool _restoreScreenMode = false;
  // Frame rate of the screen's manager: frames counted over a second.
  unsigned _fpsWindowStart = 0;
  int _fpsFrames = 0;
};
