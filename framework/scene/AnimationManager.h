// AnimationManager: a Canvas that runs one scene.  It owns the scene's
// current cast and drives it a frame at a time: DoIt is the frame's logic
// (time, cast switch, timers, the script, master-alpha fades, queued input,
// member animation) and Render its drawing (dirty rectangles, background,
// members around a screen transition, cursor, screen update).  The
// Framework owns the screen's manager (the main one); the managers of
// sub-scenes belong to the members that show them (the owner).
//
//   AnimationManager.cpp       construction, DoIt, Render, dirty rectangles,
//                              the paint canvas, timers, pause
//   AnimationManagerFades.cpp  master-alpha fades, the overlay, transitions,
//                              screen mode
//   AnimationManagerInput.cpp  the input queues, keys, coordinates, hover
//
// Ownership: the manager owns its own cast, the fade overlay canvas, the
// back buffer, its clock and its queued events; not a cast installed with
// SetCast, its timers, its script, its transition or its listeners.  A
// timer names its manager at construction; the manager forgets a timer
// when it is destroyed and clears the manager (and the manager's clock) of
// every timer that names it when the manager goes.
//
// Main thread only; SetScreenModeNow holds the canvas lock while the video
// surface is replaced.
#pragma once

#include <SDL.h>

#include <deque>
#include <vector>

#include "framework/scene/Canvas.h"
#include "framework/core/Color.h"
#include "framework/core/Event.h"
#include "framework/core/TimerHost.h"
#include "framework/core/GameTime.h"

class Cast;
class CastMemberAnimationManager;
class CueListener;
class Dimension;
class Framework;
class MouseMoveListener;
class ScreenTransition;
class Script;
class Timer;

class AnimationManager : public Canvas, public TimerHost {
 public:
  static constexpr int kPads = 4;
  // Frames for which a warped pointer position stands in for the events'.
  static constexpr int kForcedMouseFrames = 2;
  // Queued input beyond this many events is dropped, oldest first (a
  // stalled frame loop must not grow the queues without end).
  static constexpr size_t kMaxQueuedEvents = 1024;
  // A secondary manager waits until its parent has begun more frames.
  static constexpr int kParentFramesBeforeRun = 3;
  // Presses and rests are measured in SDL ticks.
  static constexpr unsigned kHoverRestMs = 1000;
  // Video memory (KB) below which full screen is single buffered.
  static constexpr int kDefaultMinVideoMemory = 4000;

  // isMain: the Framework's screen manager, which keeps its own clock; a
  // secondary manager takes its parent's time.  The clocks' slow factor is
  // the game setting "testslow" of the engine object; testSlow stands in
  // for it without one.
  AnimationManager(Framework* framework, SDL_Surface* surface, bool fullScreen, bool isMain, int testSlow = 0);
  ~AnimationManager() override;
  AnimationManager(const AnimationManager&) = delete;
  AnimationManager& operator=(const AnimationManager&) = delete;

  // ---- Canvas overrides ------------------------------------------------------
  // False while a whole-surface repaint is queued for this frame (the caller
  // keeps r); otherwise the paint canvas's list.
  bool AddDirtyRect(Fr::Rectangle* r, bool force) override;
  using Canvas::AddDirtyRect;
  void ClearDirtyRects() override;

  // ---- sub-scene hooks (the owner answers; Part of the input queues) --------
  virtual void TransmogrifyCoordinates(int& x, int& y);
  virtual bool MouseEventFilter(Event* e);
  virtual bool JoystickEventFilter(Event* e);

  // ---- frame ----------------------------------------------------------------
  virtual void DoIt();
  virtual void Render();
  // Collects the frame's dirty rectangles into the paint canvas and
  // coalesces them (the argument is not used).
  void ProcessDirtyRects(bool offScreen);
  // Merges overlapping or touching rectangles of the list into their
  // bounding boxes until a pass merges nothing.
  static void CoalesceDirtyRects(std::list<Fr::Rectangle*>& rects);
  // Queues one whole-surface rectangle (the argument is not used).
  virtual void RepaintAll(bool borders);
  // The back buffer in double-buffered full screen, else the manager.
  Canvas* GetPaintCanvas();
  bool AllowedToRun();

  // ---- queries and setters ------------------------------------------------
  Script* GetScript() const { return _script; }
  void SetScript(Script* script) { _script = script; }
  Dimension* GetDimension() const { return _dimension; }
  Cast* GetCast() const { return _cast; }
  // Becomes current at the start of the next DoIt.
  void SetCast(Cast* cast) { _pendingCast = cast; }
  // A cast about to go is neither current nor next: the manager's own cast
  // takes its place.
  void ForgetCast(const Cast* cast) {
    if (_cast == cast) _cast = _ownCast;
    if (_pendingCast == cast) _pendingCast = nullptr;
  }
  bool AboutToSetNewScreenMode() const { return _screenModeChangePending; }
  bool IsFullScreen() const { return _fullScreen; }
  bool GetDoubleBuffered();
  int GetMasterAlpha() const { return _masterAlpha; }
  bool FadingIn() const { return _fadingIn; }
  bool FadingOut() const { return _fadingOut; }
  Canvas* GetFadeCanvas() const { return _fadeCanvas; }
  bool PauseMode() const { return _paused; }
  bool PauseButtonPressed() const { return _pauseButtonPressed; }
  unsigned GetElapsedTimePaused() const { return _paused ? _time - _pauseStart : 0; }
  void SetX(int x) { _offsetX = x; }
  void SetY(int y) { _offsetY = y; }
  int GetFrameCount() const { return _frameCount; }
  bool RepaintAllQueued() const { return _repaintAllQueued; }
  int FullScreenRepaints() const { return _fullScreenRepaints; }
  bool IsMain() const { return _isMain; }
  Canvas* GetScreenBuffer() const { return _screenBuffer; }
  ScreenTransition* GetTransition() const { return _transition; }
  bool TransitionPending() const { return _transitionPending; }
  void SetMinVideoMemory(int kb) { _minVideoMemory = kb; }

  // The clock and the time of the current frame (read at the start of DoIt).
  GameTime* GetGameTime() { return _clock; }
  unsigned GetTime() const { return _time; }

  // ---- fades and the overlay ----------------------------------------------
  // Answer whether the fade was accepted: refused while a transition is
  // scheduled or running unless forced.  A fade to the current alpha cues
  // at once (7 at 255, 8 at 0, 9 otherwise).
  bool FadeIn(unsigned duration, CueListener* listener, bool force);
  bool FadeOut(unsigned duration, CueListener* listener, bool force);
  bool FadeTo(int alpha, unsigned duration, CueListener* listener, bool force);
  double GetFadePercentage();
  void DoFades();
  void SetMasterAlpha(int alpha);
  void SetFadePriority(int priority);
  void SetFadeColor(Color c);
  // A new black canvas of the scene's size with surface alpha 255 − alpha;
  // the caller owns it.
  Canvas* CreateFadeCanvas(int alpha);
  void RemoveFadeCanvas();

  // ---- screen transitions ----------------------------------------------------
  void ScheduleScreenTransition(ScreenTransition* t);
  // Ends the scheduled or running transition now, as its fade-out reaching
  // 0 would (a scheduled one begins first), so its maker may delete it and
  // the images it draws.  Nothing without one.
  void EndScreenTransitionNow();
  // Lets go of `t` without ending it, when its maker deletes it while it is
  // scheduled or running (the game closed mid-slide): nothing draws through
  // it afterwards.
  void ForgetScreenTransition(const ScreenTransition* t);

  // ---- screen mode -----------------------------------------------------------
  void SetScreenMode(bool fullScreen);
  virtual void ResetScreenMode();
  void SetScreenModeNow();
  bool GetResetScreenModePending() const { return _resetScreenModePending; }
  void SetResetScreenModePending(bool on) { _resetScreenModePending = on; }

  // ---- timers and pause --------------------------------------------------------
  // Adds the timer to the list unless it is there already.
  void AttachTimer(Timer* timer) override;
  bool HasTimer(const Timer* timer) const;
  size_t TimerCount() const { return _timers.size(); }
  // Nothing when unchanged.  Resuming hands the paused span to the script,
  // the cast and, once, the running fade.
  virtual void PauseMode(bool pause, bool fromButton);

  // ---- input (AnimationManagerInput.cpp) -------------------------------------
  // Queue an Event; always true.  While master input is off they queue
  // nothing.  Pad numbers outside 0..3 queue nothing.
  virtual bool MouseDown(int x, int y, int button);
  virtual bool MouseUp(int x, int y, int button);
  virtual bool MouseMove(int x, int y);
  virtual bool MouseDrag(int x, int y);
  virtual bool JoystickTriggerMove(int pad, int which, int x, int y);
  virtual bool JoystickButtonUp(int pad, int button);
  virtual bool JoystickButtonDown(int pad, int button);
  virtual bool JoystickMove(int pad, int button, int data, int x, int y);
  void SetMasterInput(bool on) { _masterInput = on; }
  bool MasterInput() const { return _masterInput; }
  // Answer whether the cast or the script took the key; Escape with a
  // modifier is refused.
  virtual bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode);
  virtual bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode);
  static unsigned short TranslateKey(SDLKey key, SDLMod mod, unsigned short unicode);
  static bool AlphaNumeric(SDLKey key, SDLMod mod, unsigned short unicode);
  // Screen to scene coordinates.
  int TranslateX(int x);
  int TranslateY(int y);
  int GetLastMouseX() const { return _lastMouseX; }
  int GetLastMouseY() const { return _lastMouseY; }
  int GetLastJoystickX() const { return _lastJoystickX; }
  int GetLastJoystickY() const { return _lastJoystickY; }
  // (x, y) stands in for the pointer for the rest of this frame and the next.
  virtual void MouseWarped(int x, int y);
  void SetMouseMoveListener(MouseMoveListener* listener) { _mouseMoveListener = listener; }
  void DefaultDialogDragging(bool on) { _defaultDialogDragging = on; }
  bool DefaultDialogDragging() const { return _defaultDialogDragging; }
  void ProcessMouseEvents();
  void ProcessJoystickEvents();
  bool InputSuspended() const { return _inputSuspended; }
  bool Hovering() const { return _hovering; }
  size_t QueuedMouseEvents() const { return _mouseEvents.size(); }
  size_t QueuedPadEvents(int pad) const;

  // ---- ownership ----------------------------------------------------------------
  CastMemberAnimationManager* GetOwner() const { return _owner; }
  void SetOwner(CastMemberAnimationManager* owner) { _owner = owner; }
  // The manager of the cast the owner is in, else one set by hand.
  AnimationManager* GetParent() const;
  void SetParent(AnimationManager* parent) { _parent = parent; }
  Framework* GetFramework() const { return _framework; }

  // Names kept for the engine core's callers.
  Cast* GetCurrentCast() const { return _cast; }
  void SetCurrentCast(Cast* cast) { SetCast(cast); }
  bool IsPaused() const { return _paused; }
  bool GetPauseFlag() const { return _pauseButtonPressed; }
  bool RepaintPending() const { return _repaintAllQueued; }
  bool GetRestoreFlag() const { return _resetScreenModePending; }
  void SetRestoreFlag(bool on) { _resetScreenModePending = on; }
  bool GetMasterInput() const { return _masterInput; }

 private:
  friend class Timer;
  // ---- TimerHost: the frame time and the list, for the timers themselves ----
  unsigned TimerClock() const override { return _time; }
  void TimerCreated(Timer* timer) override;
  void TimerDestroyed(Timer* timer) override;
  void DoTimers(int unused);
  bool PreventFades() const { return _transitionPending || _transition; }
  void StartScreenTransition();
  void StartFade(int to, unsigned duration, CueListener* listener);
  void Queue(std::deque<Event>& queue, const Event& event);
  void DropQueuedEvents();
  bool HandleKey(SDLKey key, SDLMod mod, unsigned short unicode, bool down);
  int TranslateAxis(int v, bool vertical);
  AnimationManager* MainManager() const;
  int PaintAllSetting() const;
  int WindowsDelaySetting() const;
  void OfferCopy(const Fr::Rectangle& r, bool force);
  void PositionCursorThroughScript();
  // The paint canvas as it stands, without making or dropping the back buffer.
  Canvas* CurrentPaintCanvas() { return _screenBuffer ? _screenBuffer : this; }

  ScreenTransition* _transition = nullptr;  // not owned
  bool _transitionPending = false;
  CastMemberAnimationManager* _owner = nullptr;
  bool _isMain;
  Canvas* _screenBuffer = nullptr;  // owned
  Canvas* _fadeCanvas = nullptr;    // owned
  bool _fullScreen;
  bool _doubleBuffered = true;
  int _frameCount = 0;
  Cast* _cast = nullptr;
  Cast* _ownCast = nullptr;  // owned
  Cast* _pendingCast = nullptr;
  Script* _script = nullptr;
  std::deque<Event> _mouseEvents;
  std::deque<Event> _padEvents[kPads];
  bool _inputSuspended = false;
  std::vector<Timer*> _timers;  // not owned
  Dimension* _dimension = nullptr;  // owned
  bool _defaultDialogDragging = true;
  MouseMoveListener* _mouseMoveListener = nullptr;
  bool _repaintAllQueued = false;
  int _fullScreenRepaints = 0;
  bool _masterInput = true;
  int _lastMouseX = 0, _lastMouseY = 0;
  unsigned _lastActivityTime = 0;
  bool _hovering = false;
  int _lastJoystickX = 0, _lastJoystickY = 0;
  unsigned _lastJoystickTime = 0;
  bool _fadingIn = false, _fadingOut = false;
  unsigned _fadeDuration = 0;
  unsigned _fadeStart = 0;
  CueListener* _fadeListener = nullptr;
  bool _requestedFullScreen = false;
  bool _screenModeChangePending = false;
  unsigned _pausedTimeToAdd = 0;
  bool _paused = false;
  bool _pauseButtonPressed = false;
  unsigned _pauseStart = 0;
  int _offsetX = 0, _offsetY = 0;
  int _forcedMouseX = -1, _forcedMouseY = -1;
  int _forcedMouseFrames = 0;
  int _masterAlpha = 255;
  unsigned _time = 0;
  int _fadeTo = 255;
  int _fadeFrom = 0;
  GameTime* _clock = nullptr;  // owned
  Framework* _framework;       // not owned
  int _minVideoMemory = kDefaultMinVideoMemory;
  bool _resetScreenModePending = false;

  AnimationManager* _parent = nullptr;  // set by hand where no owner tells
  std::vector<Timer*> _namedBy;         // every live timer naming this manager
};
