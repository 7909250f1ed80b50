// CastMember motion: the per-frame update, timed and speed moves, flights,
// scaling, rotation, skew and the drop shadow.  Times are the member's clock
// (_curTime, the time of the last Animate).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/core/Application.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/Listeners.h"

namespace {

// A move or flight that leaves these bounds on either axis ends.
constexpr double kMotionMin = -1000;
// The bounds themselves are still inside: 5000 is allowed and 5001 is out.
constexpr double kMotionMax = 5000;
// A move by speed ends after more steps than this.
constexpr int kMaxSpeedSteps = 10000;
// A gap of more than kFlightGapMs between two flight steps counts as
// kFlightGapCountedMs.
constexpr unsigned kFlightGapMs = 100;
// Must not exceed kFlightGapMs, or the unsigned subtraction in the flight step could wrap.
constexpr unsigned kFlightGapCountedMs = 50;

bool OutsideMotionBounds(double x, double y) {
  return x < kMotionMin || x > kMotionMax || y < kMotionMin || y > kMotionMax;
}

// The curve table and length a curve number selects, with the overshoot.
void SelectCurve(TimeTransform curve, float overshoot, int* transform, const double** table, double* over,
                 int* length) {
  *over = overshoot;
  *transform = curve;
  *table = Easing::TableFor(curve, length);
}

}  // namespace

double CastMember::GetTimeTransformValue(double t, int curve, const double* table, double overshoot, int length) {
  return Easing::Value(t, curve, table, overshoot, length);
}

// ---- the frame ------------------------------------------------------------------

void CastMember::Animate(unsigned now) {
  // The clock is set first because all the steps below measure against it. Scaling and rotation
  // come last, so a turn or scale started by an earlier step gets its first step in the same
  // frame.
  _curTime = now;
  _dirtyTaken = false;
  if (_moving) HandleMove();
  if (_cycling) HandleCycle();
  if (_timeCueDelay > 0 && _cueListener) DoTimeCue();
  if (_blinkDelay > 0) DoBlinkScript();
  if (_fadingIn || _fadingOut) DoAlpha();
  if (_tooltipFadingOut && _tooltip && _tooltip->GetAlpha() < 1) {
    _tooltip->Hide();
    _tooltipFadingOut = false;
  }
  DoScript();
  HandleScaleAndRotate();
}

// ---- moves ----------------------------------------------------------------------

void CastMember::MoveTo(int x, int y, unsigned ms, bool bySpeed, float speed) {
  // Start and target are recorded and HandleMove does the moving. The start time is that of the
  // last Animate, so a move begun between two frames counts from the earlier one.
  _moveStartX = GetX();
  _moveStartY = GetY();
  _exactX = GetX();
  _exactY = GetY();
  _moveTargetX = x;
  _moveTargetY = y;
  _moveDuration = ms;
  _moveToStartTime = _curTime;
  _moveTimeTransform = Easing::kLinear;
  _moveBySpeed = bySpeed;
  _moveKind = 1;
  // A move may cross the whole range of int: the differences are taken as doubles.
  _moveDistance = std::hypot(static_cast<double>(x) - _moveStartX, static_cast<double>(y) - _moveStartY);
  _moveSteps = 0;
  _moveEnded = false;
  // In speed mode the speed is the distance covered per step, so the duration has no effect and
  // the pace follows the frame rate.
  _moveSpeed = bySpeed ? speed : 0;
  _moving = true;
  StartMoving();
}

void CastMember::MoveTo(int x, int y, unsigned ms, int transform, float overshoot) {
  MoveTo(x, y, ms, false, 0.0f);
  // The curve is selected after the basic MoveTo, which resets it to linear.
  SelectCurve(transform, overshoot, &_moveTimeTransform, &_moveCurve, &_moveOvershoot, &_moveCurveLength);
}

void CastMember::MoveTo(int x, int y, unsigned ms, double* curve, float overshoot, int curveLength) {
  MoveTo(x, y, ms, Easing::kCallerTable, overshoot);
  // Replaces the table chosen by the call above with the caller's own. Only the pointer is kept,
  // so the table has to stay alive until the move is over.
  _moveCurve = curve;
  _moveCurveLength = curveLength;
}

double CastMember::GetMoveToPercentageDone() {
  if (_curTime < _moveToStartTime) {
    DebugVar2(-1, L"ERROR: _curTime is < _moveToStartTime - THIS SHOULD NEVER HAPPEN");
    DebugFlush();
    return 0;
  }
  // A move without duration is done.
  if (_moveDuration == 0) return 1.0;
  // Despite the name this is a fraction, and it is not limited to 1: after 250 of 1000 ms it is
  // 0.25, after 1500 ms it is 1.5.
  return static_cast<double>(_curTime - _moveToStartTime) / _moveDuration;
}

void CastMember::MoveEnded() {
  if (!_cueListener || !_moveCue) return;
  // Disarmed before the call, so the listener can arm a cue for a following move without losing
  // it.
  _moveCue = false;
  _cueListener->Cue(this, Cues::kMoveEnded, 0);
}

// A move ends in two steps: one places the member at the end and sets _moveEnded, and the next
// clears _moving and tells the listener and the receiver. The final position is thus in place for
// a frame before anyone reacts to it.
void CastMember::HandleMove() {
  if (!_moving) return;
  if (_moveEnded) {
    // The previous step placed the end; this one completes the move.
    ++_moveSteps;
    // Cleared before the callbacks, so a listener that starts a new move here does not have it
    // switched off again.
    _moving = false;
    if (_restorePriorityAfterMove) {
      _restorePriorityAfterMove = false;
      SetPriority(GetPrevPri(), false);
    }
    MoveEnded();
    if (_receiver) _receiver->ReceiverMoveEnded(this);
    return;
  }
  if (HasVelocity()) {
    HandleSpriteVelocityMove();
    return;
  }
  if (_moveBySpeed) {
    ++_moveSteps;
    if (_moveKind != 1) return;
    const double dx = _exactX - _moveTargetX;
    const double dy = _exactY - _moveTargetY;
    const double dist = std::sqrt(dx * dx + dy * dy);
    // The share of the remaining way covered in this step. With 30 and 40 left the distance is 50;
    // speed 5 gives 0.1, a step of 3 and 4. A share of 1 or more would overshoot, so it ends the
    // move.
    const double f = dist > 0 ? _moveSpeed / dist : 1.0;
    const bool ended = f >= 1 || _moveSteps > kMaxSpeedSteps || (f < 0 && OutsideMotionBounds(_exactX, _exactY)) ||
                       (std::fabs(dx) < 1 && std::fabs(dy) < 1);
    _moveFraction = std::min(f, 1.0);
    if (ended) {
      _moveEnded = true;
      Move(_moveTargetX, _moveTargetY, false);
    } else {
      // The position is carried on in fractions; rounding it at each step would bend the path or
      // stall a slow move.
      _exactX -= f * dx;
      _exactY -= f * dy;
      Move(static_cast<int>(_exactX), static_cast<int>(_exactY), false);
    }
    OnMove(GetX(), GetY(), true);
    return;
  }

  double e = 0;
  bool ended = false;
  if (_curTime < _moveToStartTime) {
    DebugVar2(-1, L"ERROR: _curTime is < _moveToStartTime - THIS SHOULD NEVER HAPPEN");
    DebugFlush();
  } else if (_moveDuration == 0) {
    e = 1;
    ended = true;
  } else {
    e = static_cast<double>(_curTime - _moveToStartTime) / _moveDuration;
    if (e >= 1) {
      e = 1;
      ended = true;
    }
  }
  _moveFraction = e;
  const double p = GetTimeTransformValue(e, _moveTimeTransform, _moveCurve, _moveOvershoot, _moveCurveLength);
  if (ended) {
    _moveEnded = true;
    // The end uses the target itself rather than the curve's value, so a curve that does not
    // finish exactly at 1 still lands correctly.
    Move(_moveTargetX, _moveTargetY, false);
    OnMove(_moveTargetX, _moveTargetY, true);
    return;
  }
  // p may lie outside 0 to 1 if the curve overshoots. From 100 to 300, p 0.25 gives 150 and p 1.1
  // gives 320.
  _exactX = _moveStartX + p * (static_cast<double>(_moveTargetX) - _moveStartX);
  _exactY = _moveStartY + p * (static_cast<double>(_moveTargetY) - _moveStartY);
  if (_exactX == GetX() && _exactY == GetY()) return;
  if (OutsideMotionBounds(_exactX, _exactY)) {
    // Out of bounds, the move is cut short: the member goes straight to the target and the next
    // step completes the move.
    _moveEnded = true;
    _exactX = _moveTargetX;
    _exactY = _moveTargetY;
  }
  const int x = static_cast<int>(_exactX), y = static_cast<int>(_exactY);
  Move(x, y, false);
  OnMove(x, y, true);
}

// ---- flights --------------------------------------------------------------------

void CastMember::SetVelocity(float vx, float vy, bool, int gravity, int xDeceleration) {
  // A flight is computed from its starting point and start time, so _exactX and _exactY stay at
  // the start while it lasts.
  _exactX = GetX();
  _exactY = GetY();
  // -1 stands for the system gravity, for the deceleration as well.
  _gravity = gravity == -1 ? _systemGravity : gravity;
  _xDeceleration = xDeceleration == -1 ? _systemGravity : xDeceleration;
  // A positive deceleration works against a rightward speed.
  if (vx > 0) _xDeceleration = -_xDeceleration;
  _velX = vx;
  _velY = vy;
  _velocityStartTime = _lastVelocityTime = _curTime;
  _moving = true;
  _moveEnded = false;
}

void CastMember::ResetVelocity() {
  _velX = _velY = 0;
  _xDeceleration = 0;
  _stopAtRest = true;
  _moveEnded = true;
  // The flight stops where it is, and with _moving cleared HandleMove does not run, so no end of
  // move is reported.
  _moving = false;
}

float CastMember::GetCurVelX() {
  if (_xDeceleration == 0 || _velX == 0) return _velX;
  const int64_t elapsed = static_cast<int32_t>(_curTime - _velocityStartTime);
  // Speeds are per second and times in ms, hence the 1000: speed 200 with deceleration -50 is 100
  // after 2000 ms.
  return _velX + static_cast<float>(elapsed * _xDeceleration / 1000);
}

float CastMember::GetCurVelY() {
  const int64_t elapsed = static_cast<int32_t>(_curTime - _velocityStartTime);
  return _velY + static_cast<float>(elapsed * _gravity / 1000);
}

FrPoint CastMember::PredictNextLocation() {
  return FrPoint(static_cast<int>(_exactX + 0.5), static_cast<int>(_exactY + 0.5));
}

void CastMember::HandleSpriteVelocityMove() {
  // The last flight time is left alone during a pause, so the whole pause shows up as one gap and
  // is absorbed below.
  if (_cast && _cast->VelocityPaused()) return;
  // A stall counts as a short gap, so the flight does not jump ahead.
  if (_curTime > _lastVelocityTime + kFlightGapMs) {
    // Moving the start time forward hides the excess: a gap of 500 ms shifts it by 450, leaving 50
    // ms of flight.
    _velocityStartTime += _curTime - _lastVelocityTime - kFlightGapCountedMs;
  }
  _lastVelocityTime = _curTime;
  const double t = static_cast<int32_t>(_curTime - _velocityStartTime);
  // Start plus speed times t plus half the gravity times t squared, with t in ms, hence 2 * 1000 *
  // 1000. From 500 with speed -300 and gravity 400, one second gives 200 + 200 = 400.
  const int y = static_cast<int>(std::trunc(_exactY + _velY * t / 1000) + _gravity * t * t / 2000000.0);
  const bool decelerating = _xDeceleration != 0 && _stopAtRest;
  double stop = 0;
  double tc = t;
  if (decelerating) {
    // The time in ms at which the horizontal speed reaches 0: speed 200 and deceleration -50 give
    // 4000.
    stop = std::trunc(-1000.0 * _velX / _xDeceleration);
    tc = std::min(t, stop);
  }
  const int x = static_cast<int>(std::trunc(_exactX + _velX * t / 1000) + _xDeceleration * tc * tc / 2000000.0);
  // Stored before CanMove is asked, so they hold the computed position even when the move is
  // refused.
  _predictedX = x;
  _predictedY = y;
  if (CanMove(x, y)) {
    if (OutsideMotionBounds(x, y)) {
      // The member is not moved out of bounds; the next HandleMove sees the flag and completes the
      // flight.
      _moveEnded = true;
    } else {
      Move(x, y, false);
      OnMove(x, y, true);
    }
  }
  if (decelerating && (stop <= t || std::abs(static_cast<int>(GetCurVelX())) < 100)) {
    // At rest horizontally: fly on from here at the whole speed left, with
    // the system gravity and no deceleration.
    SetVelocity(std::trunc(GetCurVelX()), GetCurVelY(), false, -1, 0);
  }
}

// ---- scaling --------------------------------------------------------------------

void CastMember::SetScale(float sx, float sy) {
  // Rebuilds the scaled picture from the current rotation, scale and smoothing, even if the scale
  // is unchanged. SetRotation, SetSkew and HandleScaleAndRotate rely on that and call it with the
  // present scale.
  _frameChangedSinceScale = false;
  _rescalePending = false;
  SetDirtyRect();
  // Both factors are held between 0.1 and 10, so 20 becomes 10. A vertical 0 copies the horizontal
  // factor instead of being raised to 0.1.
  _scaleX = std::clamp(sx, 0.1f, 10.0f);
  _scaleY = sy == 0 ? _scaleX : std::clamp(sy, 0.1f, 10.0f);
  if (_scaledSurface) {
    Canvas::FreeSurface(_scaledSurface);  // forgets it first when it is the stored video surface
    // Cleared at once, because at full size no new surface is made and the pointer would be left
    // dangling.
    _scaledSurface = nullptr;
    RefactorDropShadow();
  }
  if (!ScaleIsFullSize()) _scaledSurface = CreateScaledSurface(_rotation, _scaleX, _scaleY, _smoothing);
  _scaledRect.w = static_cast<short>(GetScaledWidth());
  _scaledRect.h = static_cast<short>(GetScaledHeight());
  if (ShowDropShadow()) RefactorDropShadow();
  Repaint();
  OnScale();
}

void CastMember::ScaleTo(float to, int ms, CueListener* listener, float toY) {
  // Starts from the scale in force now, so a new call during a running scale continues without a
  // jump.
  _scaleFromX = _scaleX;
  _scaleFromY = _scaleY;
  _scaleToX = to;
  _scaleToY = toY == 0 ? to : toY;
  _scaleDuration = ms;
  _scaleStartTime = _curTime;
  _scaleListener = listener;
  _scaleTimeTransform = Easing::kLinear;
  _scaling = true;
  Repaint();
}

void CastMember::ScaleTo(float to, int ms, CueListener* listener, int transform, float overshoot, float toY) {
  // The basic ScaleTo goes first because it sets the curve back to linear.
  ScaleTo(to, ms, listener, toY);
  SelectCurve(transform, overshoot, &_scaleTimeTransform, &_scaleCurve, &_scaleOvershoot, &_scaleCurveLength);
}

void CastMember::ScaleTo(float to, int ms, CueListener* listener, double* curve, float overshoot, int curveLength,
                         float toY) {
  ScaleTo(to, ms, listener, Easing::kCallerTable, overshoot, toY);
  // The caller's table is referenced, not copied, and has to outlive the scaling.
  _scaleCurve = curve;
  _scaleCurveLength = curveLength;
}

// ---- rotation -------------------------------------------------------------------

void CastMember::SetRotation(float degrees) {
  _rotation = degrees;
  // The angle takes effect through the picture that SetScale rebuilds.
  SetScale(_scaleX, _scaleY);
}

void CastMember::Rotate(float increment, int ms) {
  // Limited to one full turn, so a single correction by 360 in HandleScaleAndRotate brings an
  // angle between 0 and 360 back into that range.
  _rotatingIncrement = std::clamp(increment, -360.0f, 360.0f);
  _rotatingMills = ms;
  _rotateStartTime = _curTime;
  _rotating = true;
  _endlessRotation = true;
  Repaint();
}

void CastMember::StopRotating(bool atZero) {
  _stopRotationAtZero = atZero;
  // With atZero the rotation goes on, and HandleScaleAndRotate ends it when the angle comes round
  // to 0.
  if (!atZero) _rotating = false;
}

void CastMember::RotateTo(float to, int ms, CueListener* listener) {
  _rotateFrom = _rotation;
  // The target is stored with its sign reversed: RotateTo(90) ends at a _rotation of -90.
  _rotateTo = -to;
  _rotatingIncrement = _rotation > _rotateTo ? -1.0f : 1.0f;
  _rotatingMills = ms;
  _rotateStartTime = _curTime;
  _rotateListener = listener;
  _rotateTimeTransform = Easing::kLinear;
  _endlessRotation = false;
  _rotating = true;
  Repaint();
}

void CastMember::RotateTo(float to, int ms, CueListener* listener, int transform, float overshoot) {
  RotateTo(to, ms, listener);
  SelectCurve(transform, overshoot, &_rotateTimeTransform, &_rotateCurve, &_rotateOvershoot, &_rotateCurveLength);
}

void CastMember::RotateTo(float to, int ms, CueListener* listener, double* curve, float overshoot,
                          int curveLength) {
  RotateTo(to, ms, listener, Easing::kCallerTable, overshoot);
  // Set after the call above, which has just stored the standard table; the caller's table must
  // last as long as the rotation.
  _rotateCurve = curve;
  _rotateCurveLength = curveLength;
}

void CastMember::HandleScaleAndRotate() {
  // Nothing advances while the member is hidden, but the start times stay. A timed turn or scale
  // shown again later jumps to where the clock says it should be.
  if (!_visible) return;
  bool rotated = false;
  if (_rotating) {
    Repaint();
    if (_endlessRotation) {
      if (_curTime >= _rotateStartTime + static_cast<unsigned>(_rotatingMills)) {
        // One increment per due frame; missed steps are not caught up.
        _rotateStartTime = _curTime;
        _rotation += _rotatingIncrement;
        if (_rotation < 0) {
          _rotation += 360;
        } else if (_rotation > 360) {
          _rotation -= 360;
        }
        // One increment past 0 is close enough to stop: with increment 10, 355 becomes 365, wraps
        // to 5 and is set to 0.
        if (_stopRotationAtZero && _rotation <= std::fabs(_rotatingIncrement)) {
          _rotation = 0;
          _rotating = false;
          _stopRotationAtZero = false;
        }
        rotated = true;
      }
    } else {
      double f = 1;
      // A time of 0 or less leaves the fraction at 1, so the turn finishes in this step and
      // nothing is divided by 0.
      if (_rotatingMills > 0) {
        f = std::min(static_cast<int32_t>(_curTime - _rotateStartTime) / static_cast<double>(_rotatingMills), 1.0);
      }
      const double p =
          GetTimeTransformValue(f, _rotateTimeTransform, _rotateCurve, _rotateOvershoot, _rotateCurveLength);
      const float before = _rotation;
      _rotation = static_cast<float>(_rotateFrom + p * (_rotateTo - _rotateFrom));
      rotated = _rotation != before;
      if (f >= 1) {
        // The exact target replaces the curve's value, and _rotating is cleared before the cue so
        // the listener can start another turn.
        _rotation = _rotateTo;
        _rotating = false;
        rotated = true;
        if (_rotateListener) _rotateListener->Cue(this, Cues::kRotateEnded, 0);
      }
    }
  }

  bool scaled = false;
  if (_scaling) {
    double f = 1;
    if (_scaleDuration > 0) {
      f = std::min(static_cast<int32_t>(_curTime - _scaleStartTime) / static_cast<double>(_scaleDuration), 1.0);
    }
    const double p = GetTimeTransformValue(f, _scaleTimeTransform, _scaleCurve, _scaleOvershoot, _scaleCurveLength);
    const float x = static_cast<float>(_scaleFromX + p * (_scaleToX - _scaleFromX));
    const float y = static_cast<float>(_scaleFromY + p * (_scaleToY - _scaleFromY));
    // The costly rebuild is skipped while the scale stays the same.
    if (x != _scaleX || y != _scaleY) {
      SetScale(x, y);
      scaled = true;
    }
    if (f >= 1) {
      // The picture is built at least once at the end, even if the last step did not change the
      // scale.
      if (!scaled) SetScale(_scaleToX, _scaleToY);
      scaled = true;
      _scaling = false;
      if (_scaleListener) _scaleListener->Cue(this, Cues::kScaleEnded, 0);
    }
  }

  if (rotated) {
    // A scale made in this step already used the new angle.
    if (!scaled) SetScale(_scaleX, _scaleY);
  } else if (_frameChangedSinceScale && _scaledSurface && !scaled) {
    // A frame changed since the last rebuild: the scaled picture is made anew.
    SetScale(_scaleX, _scaleY);
  }
}

// ---- skew and drop shadow -----------------------------------------------------------

void CastMember::SetSkew(double skew, bool towardTop) {
  // Values outside 0 to 100 are ignored and the old skew stays. Fractions are cut off, so 12.7
  // becomes 12.
  if (skew < 0 || skew > 100) return;
  _skew = static_cast<int>(skew);
  _skewTowardTop = towardTop;
  SetScale(_scaleX, _scaleY);
}

void CastMember::SetDropShadow(int dx, int dy, Color color, int alpha) {
  SetDirtyRect();
  _shadowDx = dx;
  _shadowDy = dy;
  _shadowColor = color;
  _shadowAlpha = alpha;
  // A scaled or rotated member needs its picture rebuilt, and SetScale redoes the shadow along
  // with it; at full size and angle 0 a repaint is enough.
  if (_scaleX != 1.0f || _scaleY != 1.0f || _rotation != 0.0f) SetScale(_scaleX, _scaleY);
  Repaint();
}

bool CastMember::ShowDropShadow() {
  // An offset on one axis is enough for a shadow; setting both to 0 turns it off whatever its
  // colour or alpha.
  return (_shadowDx != 0 || _shadowDy != 0) && Application::DropShadowsAllowed();
}
