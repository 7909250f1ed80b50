// CastMember: the base of everything the engine shows.  A member belongs to
// at most one Cast at a time; it keeps its rectangle on screen, its priority
// (depth: smaller is nearer the viewer), visibility and dirty state, its
// input switches and sounds, its listeners and the state of its timed
// behaviour.
//
//   CastMember.cpp         membership, painting, geometry, priority, groups
//   CastMemberInput.cpp    presses, drags, clicks, tracking, pad events, sounds
//   CastMemberMotion.cpp   the frame (Animate), moves, flights, scaling,
//                          rotation, skew and the drop shadow
//   CastMemberEffects.cpp  blinking, fades, the time cue, the state script
//                          and the pause shift
// The easing curves are EasingCurves.h.  Subclasses refine the hooks.
//
// Ownership: the member owns its hot rectangle, tooltip settings, transparent
// colour and scaled surface; not its cast, manager, listeners, receiver or
// group members.  The cast owns the member.  A member that is destroyed, by
// any path, leaves every list and pointer of every cast (Cast::Forget), so
// nothing reaches it afterwards.  Copying is deleted (owned pointers).
//
// Main thread only.
#pragma once

#include <SDL.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/Debug.h"
#include "framework/scene/EasingCurves.h"
#include "framework/core/Rectangle.h"

class AnimationManager;
class Canvas;
class Cast;
class ConfigFile;
class CueListener;
class DraggingListener;
class Receiver;
class RemoveListener;

class CastMember : public Debug {
 public:
  // Debug name "CastMember 1" unless given; priority 1; no cast.
  explicit CastMember(const std::wstring& name = L"CastMember 1");
  // Debug name "CastMember 2"; at x, y with size 0, 0; the priority is kept
  // as given; joins the cast (when not null).
  CastMember(Cast* cast, int x, int y, int priority);
  ~CastMember() override;
  CastMember(const CastMember&) = delete;
  CastMember& operator=(const CastMember&) = delete;

  // ---- blinking (CastMemberEffects.cpp), tooltip, type, id, cast ----------
  // Blink states: 0 idle, 1 start, 2 hidden (off phase), 3 shown (on phase).
  virtual void DoBlinkState(int state);
  // The blink state becomes `state` now and is entered after `delay` ms.
  virtual void ChangeBlinkState(int state, int delay);
  virtual void ChangeBlinkState(int state) { ChangeBlinkState(state, 1); }
  virtual void DoBlinkScript();
  // Back to the press position when within the snap distance (and the drag
  // priority undone); answers the distance from it either way.
  virtual int MoveToPrev();
  // Deletes the tooltip settings; with alsoMember the tooltip member goes
  // through Cast::SafeDelete and is forgotten.
  virtual void FreeTooltip(bool alsoMember);
  virtual int GetClassMemberType() { return 0; }
  virtual void SetID(int id) { _id = id; }
  virtual int GetID() { return _id; }
  virtual Cast* GetCast() const { return _cast; }
  // Leaves the cast it is in (quietly when moving to another one) and joins
  // `cast` in priority order, shown and marked visible.
  virtual void SetCast(Cast* cast);
  // Takes `member` out of its cast, which deletes it on the way out; one in
  // no cast is deleted at once.  Nothing for null.
  static void Dispose(CastMember* member);
  virtual void OnPause() {}
  virtual void OnResume() {}
  // The main animation manager's current cast, and that manager.
  virtual Cast* GetDefaultCast();
  virtual AnimationManager* GetDefaultAnimationManager();

  // ---- input (CastMemberInput.cpp) ----------------------------------------
  // x of a release that cancels the press: never a click, never a drop.
  static constexpr int kCancelledX = 10000;
  virtual void SetDragPriority(int priority);
  virtual void CancelDragging() { MouseUp(kCancelledX, 0, 1); }
  virtual void CancelTracking() { MouseUp(kCancelledX, 0, 1); }
  // True when the member refuses input: hidden, input off, moving, or
  // overridden by CheckInputOverride.
  virtual bool PreventInput();
  // Each answers whether the member took the event.
  virtual bool MouseDown(int x, int y, int button);
  virtual bool MouseUp(int x, int y, int button);
  virtual bool MouseDrag(int x, int y);
  virtual bool MouseMove(int x, int y, bool inside);
  virtual void OnMouseEnter(int x, int y) {}
  virtual void OnMouseExit(int x, int y) {}
  virtual void OnMouseDown(int x, int y, int button) {}
  virtual void OnMouseUp(int x, int y, int button) {}
  virtual void OnMouseDrag(int x, int y) {}
  virtual void OnMouseOver(int x, int y, bool over) {}
  // Tooltips (nothing without tooltip settings): the first hover makes the
  // tooltip member, later ones place it beside the pointer and fade it in;
  // the end of a hover fades it out (Animate hides it at alpha 0).
  virtual void OnMouseHover(int x, int y);
  virtual void OnMouseHoverEnded();
  CastMember* GetTooltip() const { return _tooltip; }
  // Refused (false) when PreventInput; otherwise the hook's answer.
  virtual bool JoystickButtonDown(int x, int y, int button);
  virtual bool JoystickButtonUp(int x, int y, int button);
  virtual bool JoystickTriggerMove(int a, int b);
  // False when `over`; otherwise the hook's answer (PreventInput is not asked).
  virtual bool JoystickMove(int a, int b, int c, int d, bool over);
  virtual bool OnJoystickButtonDown(int x, int y, int button) { return false; }
  virtual bool OnJoystickButtonUp(int x, int y, int button) { return false; }
  virtual bool OnJoystickTriggerMove(int a, int b) { return false; }
  virtual bool OnJoystickMove(int a, int b, int c, int d) { return false; }
  virtual bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) { return false; }
  virtual bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) { return false; }
  virtual void StartDragging() {}
  virtual void StartMoving() {}
  // Both keep the receiver and answer whether it took the member (not here).
  virtual bool Dragged(Receiver* receiver);
  virtual bool Clicked(Receiver* receiver, int button);
  virtual Receiver* GetReceiver() { return _receiver; }
  virtual void SetReceiver(Receiver* receiver) { _receiver = receiver; }

  // ---- visibility, painting, geometry ---------------------------------------
  // Subclasses draw themselves here, limited to the clip rectangle.
  virtual void Paint(Canvas* canvas, Fr::Rectangle* clip) {}
  virtual void Update(Canvas* canvas, Fr::Rectangle* clip);
  // Shows a member with a size that is in a cast; otherwise nothing.
  virtual void Show();
  virtual void Show(bool show);
  virtual void Hide();
  virtual void Repaint();
  virtual bool IsDirty() { return _dirty; }
  virtual bool IsVisible() const { return _visible; }
  virtual bool HasVelocity() { return _velX != 0 || _velY != 0; }
  // The flight's exact position, rounded.
  virtual FrPoint PredictNextLocation();
  virtual Fr::Rectangle& GetRect() { return _rect; }
  virtual Fr::Rectangle& GetScaledRect();
  virtual Fr::Rectangle& GetShadowRect();
  // The scaled area plus the drop shadow: what dirty areas, removal and the
  // cast's hit tests use.
  virtual Fr::Rectangle& GetTotalScreenRect();
  virtual void SetTotalScreenRect();
  virtual Fr::Rectangle& GetFromRect();
  virtual int GetX() const { return _rect.x; }
  virtual int GetY() const { return _rect.y; }
  virtual int GetW() const { return _rect.w; }
  virtual int GetH() const { return _rect.h; }
  virtual float GetVelX() { return _velX; }
  virtual float GetVelY() { return _velY; }
  virtual void SetVelX(float v) { _velX = v; }
  virtual void SetVelY(float v) { _velY = v; }
  // The speeds now, with deceleration and gravity applied since the start.
  virtual float GetCurVelX();
  virtual float GetCurVelY();
  virtual float GetVelocitySquared() { return GetCurVelX() * GetCurVelX() + GetCurVelY() * GetCurVelY(); }
  virtual bool IsMovingDown() { return GetCurVelY() > 0; }
  virtual void CenterAt(int x, int y, bool notify);
  // Marks the old and the new area dirty; with notify OnMove runs.
  virtual void Move(int x, int y, bool notify);
  virtual void MoveRel(int dx, int dy);
  virtual void SetDimensions(int w, int h);
  // Offers the total screen area to the cast's dirty list (when visible).
  virtual void SetDirtyRect();
  virtual Fr::Rectangle& GetDirtyRect();
  virtual void ResetDirty() { _dirty = false; }

  // ---- priority and switches ----------------------------------------------
  virtual int GetPriority() { return _priority; }
  // Below 1 becomes 1 unless negative priorities are allowed; in a cast the
  // member is placed again in front of its equals.
  virtual void SetPriority(int priority, bool allowNegative = false);
  virtual void SetHighestPriorityOnDrag(bool on) { _highestPriorityOnDrag = on; }
  virtual bool AllowNegativePriority() { return _allowNegativePriority; }
  virtual void AllowNegativePriority(bool on) { _allowNegativePriority = on; }
  virtual bool AllowMouseMoves() { return _allowMouseMoves; }
  virtual void AllowMouseMoves(bool on) { _allowMouseMoves = on; }
  virtual bool AllowInput() { return _allowInput; }
  virtual void AllowInput(bool on) { _allowInput = on; }
  virtual bool AllowDragging() { return _allowDragging; }
  virtual void AllowDragging(bool on) { _allowDragging = on; }
  virtual bool AllowTracking() { return _allowTracking; }
  virtual void AllowTracking(bool on) { _allowTracking = on; }
  virtual bool AllowClicks() { return _allowClicks; }
  virtual void AllowClicks(bool on) { _allowClicks = on; }
  virtual bool AllowKeystrokes() { return _allowKeystrokes; }
  virtual void AllowKeystrokes(bool on) { _allowKeystrokes = on; }

  // ---- motion (CastMemberMotion.cpp) ----------------------------------------
  // transform: the easing curve number (TimeTransform, EasingCurves.h).
  virtual void MoveTo(int x, int y, unsigned ms, int transform, float overshoot);
  // The caller's table of 101 entries is kept by pointer for the move.
  virtual void MoveTo(int x, int y, unsigned ms, double* curve, float overshoot, int curveLength);
  // A timed linear move, or with bySpeed `speed` pixels per frame.
  virtual void MoveTo(int x, int y, unsigned ms, bool bySpeed, float speed);
  // Time since the move began over its duration, not clamped.
  virtual double GetMoveToPercentageDone();
  // A flight from here at vx, vy pixels per second; −1 for gravity or
  // deceleration means the system gravity.  The bool is not used.
  virtual void SetVelocity(float vx, float vy, bool unused, int gravity, int xDeceleration);
  // Stops a flight or move where it is, without the completion.
  virtual void ResetVelocity();
  virtual void HandleSpriteVelocityMove();
  virtual void HandleMove();
  // The fraction of the way at the fraction t of the time along a curve; an
  // unknown curve without a table answers t.
  static double GetTimeTransformValue(double t, int curve, const double* table, double overshoot, int length);
  virtual void OnMove(int x, int y, bool ended) {}
  // One step of rotation and scaling (nothing while hidden).
  virtual void HandleScaleAndRotate();
  virtual void HandleCycle() {}
  virtual bool CanMove(int x, int y) { return true; }
  virtual void SetPrevPri(int priority) { _prevPriority = priority; }
  virtual int GetPrevPri() { return _prevPriority; }
  // Whether the point lies on the member (skew and scaling included).
  virtual bool Contains(int x, int y);
  virtual void SetPrevPosition(int x, int y) { _prevX = x; _prevY = y; }
  virtual void SetMouseDownAdjustment(int dx, int dy) { _mouseDownAdjustX = dx; _mouseDownAdjustY = dy; }
  virtual int GetMouseDownAdjustmentX() { return _mouseDownAdjustX; }
  virtual int GetMouseDownAdjustmentY() { return _mouseDownAdjustY; }
  virtual int GetPrevX() { return _prevX; }
  virtual int GetPrevY() { return _prevY; }
  // Cue 1 to the cue listener when a move cue was asked for.
  virtual void MoveEnded();
  virtual void SetCueListener(CueListener* listener) { _cueListener = listener; }
  virtual void SetMoveCue() { _moveCue = true; }
  virtual void SetTimeCue(int delay, int value);
  virtual void SetTimeCue(int delay) { SetTimeCue(delay, 0); }
  virtual void SetBlinkCue() { _blinkCue = true; }
  virtual void CancelAllCues() {
    _moveCue = _blinkCue = false;
    _timeCueDelay = 0;
  }
  virtual bool IsMoving() { return _moving; }
  virtual bool IsDragging() { return _dragging; }
  virtual bool IsScaling() { return _scaling; }
  virtual bool IsRotating() { return _rotating; }
  // One frame: the clock becomes `now`; then the move, frame cycle, time
  // cue, blinking, fade, tooltip fade-out, state script and scaling and
  // rotation, in that order.
  virtual void Animate(unsigned now);
  virtual void DoTimeCue();
  // An empty name does nothing.
  virtual void SetTooltipCfg(const std::wstring& name);
  // Null frees the tooltip and its member.
  virtual void SetTooltipCfg(ConfigFile* cfg);
  virtual ConfigFile* GetTooltipCfg() { return _tooltipConfig; }

  // ---- blinking, state script, alpha (CastMemberEffects.cpp) ---------------
  virtual void SetBlinkRate(int onMs, int offMs) { _blinkOnTime = onMs; _blinkOffTime = offMs; }
  virtual void SetBlinkRate(int ms) { SetBlinkRate(ms, ms); }
  virtual void HideAfterBlink(bool on) { _hideAfterBlink = on; }
  virtual void Flash(int count, int onMs) { Blink(count, onMs); }
  virtual void Flash(int count) { Blink(count); }
  virtual void Flash() { Blink(); }
  virtual void StopFlashing() { StopBlinking(); }
  virtual void Blink(int count, int onMs);
  virtual void Blink(int count);
  virtual void Blink() { Blink(1); }
  // The blinking ends the next time the member is shown by it.
  virtual void StopBlinking();
  // StopBlinking, then the blink state `state` at the next frame.
  virtual void StopBlinking(int state);
  virtual void DoScript();
  virtual void DoState(int state) {}
  virtual void SameState(int delay) { ChangeState(_state, delay); }
  virtual void SameState() { SameState(1); }
  // Requests `state` after `delay` ms (dropped while locked; replaces a
  // pending request).
  virtual void ChangeState(int state, int delay);
  virtual void ChangeState(int state) { ChangeState(state, 1); }
  virtual void ChangeState() { ChangeState(_state + 1, 1); }
  virtual void ChangeStateLock(bool on) { _stateLock = on; }
  virtual void SetState(int state) { _state = state; }
  virtual int GetState() { return _state; }
  virtual int GetPrevState() { return _prevState; }
  virtual int GetNextState() { return _nextState; }
  // The state script starts over: DoState(0) at the next frame.
  virtual void ResetScript();
  virtual bool CheckInputOverride() { return false; }
  virtual AnimationManager* GetAnimationManager() const { return _animationManager; }
  virtual void UseTransparentBackground(Color c);
  virtual void UseTransparentBackground() { _transparentBackground = true; }
  virtual void DoAlpha();
  virtual void OnAlpha(int alpha) {}
  // A negative alpha does nothing here (subclasses re-apply theirs).
  virtual void SetAlpha(int alpha);
  virtual int GetAlpha() { return _alpha; }
  // Fades of a visible member toward `target` over ms (0 counts as 1); cue 6
  // to the listener at the target.  FadeIn rises, FadeOut falls.
  virtual void FadeIn(int target, unsigned ms, CueListener* listener);
  virtual void FadeOut(int target, unsigned ms, CueListener* listener);
  // Shows a hidden member at alpha 0 first, then fades it in.
  virtual void FadeShow(int target, unsigned ms, CueListener* listener);
  // Fades a visible member to 0, then hides it.
  virtual void FadeHide(unsigned ms, CueListener* listener);
  virtual void FadeStop() { _fadingIn = _fadingOut = false; }
  virtual bool Fading() { return _fadingIn || _fadingOut; }
  virtual bool FadingIn() { return _fadingIn; }
  virtual bool FadingOut() { return _fadingOut; }
  virtual int LimitAlpha(int alpha) { return alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha); }

  // ---- shadow, scaling, rotation, skew -----------------------------------
  // An offset of 0, 0 means no shadow.
  virtual void SetDropShadow(int dx, int dy, Color color, int alpha);
  virtual FrPoint GetShadowPos() { return FrPoint(_shadowDx, _shadowDy); }
  // The pixel format members paint in (the video surface's without a manager).
  virtual SDL_PixelFormat* GetSWPixelFormat();
  // The base hit test of input: inside the hot rectangle, or true without one.
  virtual bool OnPixel(int x, int y);
  virtual float GetScale() { return _scaleX; }
  virtual float GetScaleX() { return _scaleX; }
  virtual float GetScaleY() { return _scaleY; }
  // Clamped to 0.1..10 (sy 0: as sx); rebuilds the scaled picture.
  virtual void SetScale(float sx, float sy);
  virtual void SetUnscaled() { _scaleX = _scaleY = 1.0f; }
  virtual int GetScaledX() { return 0; }
  virtual int GetScaledY() { return 0; }
  virtual int GetScaledWidth() { return 0; }
  virtual int GetScaledHeight() { return 0; }
  virtual bool ScaleIsFullSize() { return _scaleX == 1.0f && _scaleY == 1.0f && _rotation == 0.0f; }
  virtual float GetRotation() { return _rotation; }
  virtual int GetRotatingMills() { return _rotatingMills; }
  virtual float GetRotatingIncrement() { return _rotatingIncrement; }
  // Timed scalings from the current factors (toY 0: as `to`); cue 4 at the end.
  virtual void ScaleTo(float to, int ms, CueListener* listener, int transform, float overshoot, float toY);
  virtual void ScaleTo(float to, int ms, CueListener* listener, double* curve, float overshoot, int curveLength,
                       float toY);
  virtual void ScaleTo(float to, int ms, CueListener* listener, float toY);
  virtual void OnScale() {}
  // Timed rotations to −to degrees; cue 5 at the end.
  virtual void RotateTo(float to, int ms, CueListener* listener, int transform, float overshoot);
  virtual void RotateTo(float to, int ms, CueListener* listener, double* curve, float overshoot, int curveLength);
  virtual void RotateTo(float to, int ms, CueListener* listener);
  virtual void SetRotation(float degrees);
  virtual void UseSmoothing(bool on) { _smoothing = on; }
  // Endless: `increment` degrees (clamped to ±360) every ms.
  virtual void Rotate(float increment, int ms);
  // atZero: an endless rotation stops when it next comes to 0 degrees.
  virtual void StopRotating(bool atZero);
  // The scaled and rotated picture (null here; members with pictures make it).
  virtual SDL_Surface* CreateScaledSurface(float rotation, float sx, float sy, bool smooth) { return nullptr; }
  virtual void RefactorDropShadow() {}
  virtual int GetSkew() { return _skew; }
  // Skew in percent of the width (0..100); towardTop: the top edge is the
  // narrow one.
  virtual void SetSkew(double skew, bool towardTop);
  virtual bool SkewTowardTop() { return _skewTowardTop; }
  virtual bool IsBold() { return _bold; }
  virtual void SetBold(bool on) { _bold = on; }
  virtual void UsePerPixelAccuracy(bool on) { _perPixelAccuracy = on; }
  virtual bool IsADialog() { return false; }

  // ---- removal, pause, numbers -------------------------------------------
  // The cast completes the member's removal after the frame: the remove
  // listener is told (an exception forgets it) and a member flagged for it
  // deletes itself.
  virtual void RemovedFromCast();
  virtual void DeleteOnRemovedFromCast(bool on) { _deleteOnRemovedFromCast = on; }
  virtual void SetRemoveListener(RemoveListener* listener) { _removeListener = listener; }
  virtual void SetPauseable(bool on) { _pauseable = on; }
  virtual bool Pauseable() { return _pauseable; }
  virtual void HideOnPause(bool on) { _hideOnPause = on; }
  // Shifts the running timers of a pauseable member by the pause's length.
  virtual void AdjustPauseTimes(unsigned pauseMs);
  virtual unsigned GetCurTime() { return _curTime; }
  virtual int GetNumber() { return _number; }
  virtual void SetNumber(int n) { _number = n; }
  // Paints the member into one dirty area; true when the cast may skip the
  // member's remaining areas (it is off screen).
  virtual bool UpdateIfNeeded(Canvas* canvas, Fr::Rectangle* area, bool force);

  // ---- dragging, groups, broadcasts, sounds --------------------------------
  virtual void SetDraggingListener(DraggingListener* listener) { _draggingListener = listener; }
  virtual void MoveBackOnNoReceiver(bool on) { _moveBackOnNoReceiver = on; }
  virtual int GetSnapDistance() { return 30; }
  virtual int GetClickDistance() { return 10; }
  virtual int GetClickTime() { return 1000; }
  // Keeps the scaled area inside the manager's screen; true when moved.
  virtual bool ForceOnScreen(bool doIt);
  virtual void SetScaleOriginCentered(bool on) { _scaleOriginCentered = on; }
  virtual void AddToGroup(CastMember* member);
  virtual void RemoveFromGroup(CastMember* member);
  // In a cast only: the group members (and their groups) and then this
  // member go through Cast::SafeDelete.
  virtual void GroupSafeDelete();
  virtual void GroupHide();
  virtual void GroupShow(bool show);
  // Snaps back (true) or glides back over 300 ms (false).
  virtual bool HandleMouseCanceled();
  virtual int GetPrevDistance();
  virtual void HandleMoveToForMoveToPrev() { Move(_prevX, _prevY, true); }
  // Relative to the member's top-left.
  virtual void SetHotRect(int x, int y, int w, int h);
  virtual void ClearHotRect();
  virtual void BroadcastToSiblings(CastMember* sender, const std::wstring& message, va_list args);
  virtual void BroadcastToSiblings(CastMember* sender, std::wstring message, ...);
  virtual void OnBroadcast(CastMember* sender, const std::wstring& message, va_list args) {}
  virtual void OnBroadcast(CastMember* sender, std::wstring message, ...);
  // True when the manager, or a sub-scene member hosting it, keeps dirty
  // rectangles for areas off screen.
  virtual bool CheckHostsForOffscreenDirtyRectsEnabled();
  virtual void SetMouseClickSound(const std::wstring& name) { _mouseClickSound = name; }
  virtual void SetMouseOverSound(const std::wstring& name) { _mouseOverSound = name; }
  virtual void SetMouseDownSound(const std::wstring& name) { _mouseDownSound = name; }
  virtual void SetMouseUpSound(const std::wstring& name) { _mouseUpSound = name; }
  virtual bool GetEnabled() { return true; }
  // An offset and the application's drop-shadow switch on.
  virtual bool ShowDropShadow();

  // False for a member whose holder deletes it (the Framework's cursor): the
  // cast then only lets go of it.
  virtual bool OwnedByCast() const { return true; }

  // Gravity of new members and of SetVelocity, pixels per second² (600 at
  // start).
  static void SetSystemGravity(int gravity) { _systemGravity = gravity; }
  static int GetSystemGravity() { return _systemGravity; }

  const std::vector<CastMember*>& GetGroup() const { return _group; }
  bool GetDeleteOnRemovedFromCast() const { return _deleteOnRemovedFromCast; }
  bool IsHiddenByCast() const { return _hiddenByCast; }
  bool IsHiddenByPause() const { return _hiddenByPause; }
  const Fr::Rectangle* GetHotRect() const { return _hotRect; }
  const Color* GetTransparentColor() const { return _transparentColor; }
  bool UsesTransparentBackground() const { return _transparentBackground; }

 protected:
  friend class Cast;
  friend class AnimationManager;  // takes the member's dirty area once a frame
  void Init();
  // Plays a registered sound when the name is set and the member enabled.
  void PlayMemberSound(const std::wstring& name);
  // Plays one registered sound by name (Sound::Play).
  virtual void PlayNamedSound(const std::wstring& name);
  // A fade of a visible member from the current alpha; `in` picks the direction.
  void StartFade(int target, unsigned ms, CueListener* listener, bool in);

  // Fields in the order of the engine's member record.
  bool _dirty = true;
  bool _visible = false;
  unsigned _fadeStartTime = 0;
  std::vector<CastMember*> _group;
  unsigned _curTime = 0;
  unsigned _lastVelocityTime = 0;
  int _id = 0;
  Cast* _cast = nullptr;
  AnimationManager* _animationManager = nullptr;
  Fr::Rectangle _rect{0, 0, 0, 0};
  Fr::Rectangle* _hotRect = nullptr;
  Fr::Rectangle _fromRect;
  Fr::Rectangle _scaledRect;
  Fr::Rectangle _shadowRect;
  Fr::Rectangle _totalScreenRect;
  Fr::Rectangle _dirtyRect;
  double _exactX = 0, _exactY = 0;
  float _velX = 0, _velY = 0;
  int _predictedX = 0, _predictedY = 0;
  int _gravity = 600;
  int _xDeceleration = 0;
  bool _stopAtRest = true;
  unsigned _velocityStartTime = 0;
  int _moveTimeTransform = 0;
  const double* _moveCurve = nullptr;
  double _moveOvershoot = 1.0;
  int _moveCurveLength = 0;
  int _scaleTimeTransform = 0;
  const double* _scaleCurve = nullptr;
  double _scaleOvershoot = 1.0;
  int _scaleCurveLength = 0;
  int _rotateTimeTransform = 0;
  const double* _rotateCurve = nullptr;
  double _rotateOvershoot = 1.0;
  int _rotateCurveLength = 0;
  bool _skewTowardTop = true;
  int _skew = 0;
  Receiver* _receiver = nullptr;
  int _priority = 1;
  bool _allowInput = false;
  bool _allowDragging = false;
  bool _allowTracking = true;
  bool _allowClicks = false;
  bool _allowKeystrokes = false;
  bool _allowNegativePriority = false;
  bool _moving = false;
  bool _cycling = false;
  bool _dragging = false;
  bool _tracking = false;
  unsigned _mouseDownTime = 0;
  int _trackState = 1;
  int _prevPriority = 1;
  int _prevX = 0, _prevY = 0;
  int _grabOffsetX = 0, _grabOffsetY = 0;
  int _mouseDownX = 0, _mouseDownY = 0;
  int _moveStartX = 0, _moveStartY = 0, _moveTargetX = 0, _moveTargetY = 0;
  unsigned _moveDuration = 0;
  unsigned _moveToStartTime = 0;
  bool _moveBySpeed = false;
  double _moveDistance = 0;
  int _moveKind = 0;
  int _blinkState = 0, _nextBlinkState = 0, _prevBlinkState = 0;
  int _blinkDelay = 0;
  unsigned _blinkStateTime = 0;
  int _blinksDone = 0, _blinkCount = 1;
  bool _hideAfterBlink = false;
  int _blinkOnTime = 100, _blinkOffTime = 100;
  int _state = 0, _nextState = 0, _prevState = 0;
  int _stateDelay = 1;
  unsigned _stateTime = 0;
  bool _stateLock = false;
  DraggingListener* _draggingListener = nullptr;
  CueListener* _cueListener = nullptr;
  bool _moveCue = false;
  unsigned _timeCueStart = 0;
  int _timeCueDelay = 0;
  int _timeCueValue = 0;
  bool _blinkCue = false;
  int _moveSteps = 0;
  bool _moveEnded = false;
  float _moveSpeed = 0;
  CueListener* _fadeListener = nullptr;
  int _fadeFromAlpha = 0;
  int _alpha = 255;
  int _fadeToAlpha = 0;
  unsigned _fadeDuration = 0;
  bool _hideAfterFade = false;
  bool _fadingIn = false, _fadingOut = false;
  bool _transparentBackground = false;
  int _shadowDx = 0, _shadowDy = 0;
  Color _shadowColor{0, 0, 0, 255};
  int _shadowAlpha = 128;
  ConfigFile* _tooltipConfig = nullptr;
  CastMember* _tooltip = nullptr;  // the tooltip member, deleted through the cast
  // On a tooltip member: the member that shows it.  Each side clears the
  // other's pointer when it is destroyed, so either may go first.
  CastMember* _tooltipOwner = nullptr;
  bool _tooltipFadingOut = false;
  bool _scaledRectFollowsSurface = false;
  SDL_Surface* _scaledSurface = nullptr;
  float _scaleX = 1.0f, _scaleY = 1.0f;
  bool _scaling = false;
  float _scaleToX = 1.0f, _scaleToY = 1.0f;
  int _scaleDuration = 0;
  CueListener* _scaleListener = nullptr;
  float _scaleFromX = 1.0f, _scaleFromY = 1.0f;
  unsigned _scaleStartTime = 0;
  float _rotation = 0;
  bool _rotating = false;
  float _rotateTo = 0;
  float _rotatingIncrement = 0;
  int _rotatingMills = 0;
  CueListener* _rotateListener = nullptr;
  float _rotateFrom = 0;
  unsigned _rotateStartTime = 0;
  bool _endlessRotation = false;
  bool _stopRotationAtZero = false;
  bool _smoothing = true;
  bool _perPixelAccuracy = true;
  bool _frameChangedSinceScale = false;
  // While the member animates, a new alpha's picture waits for the end of
  // the step: a scale or turn later in the same step makes it anyway, so
  // each step transforms the picture once.
  bool _deferRescale = false;
  bool _rescalePending = false;
  bool _deleteOnRemovedFromCast = false;
  RemoveListener* _removeListener = nullptr;
  bool _moveBackOnNoReceiver = false;
  Color* _transparentColor = nullptr;
  bool _allowMouseMoves = true;
  int _stateStep = 0;
  bool _dirtyTaken = false;
  bool _pauseable = true;
  bool _hideOnPause = false;
  bool _hiddenByPause = false;
  int _number = 0;
  bool _highestPriorityOnDrag = true;
  bool _restorePriorityAfterMove = false;
  bool _bold = false;
  bool _scaleOriginCentered = true;
  bool _hiddenByCast = false;
  int _alphaBeforeHide = 255;
  int _mouseDownAdjustX = 0, _mouseDownAdjustY = 0;
  double _moveFraction = 0;
  std::wstring _mouseClickSound, _mouseOverSound, _mouseDownSound, _mouseUpSound;

 private:
  static int _systemGravity;
};
