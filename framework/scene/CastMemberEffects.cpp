// CastMember blinking, alpha fades, the time cue, the state script and the
// shift of their timers after a pause.  A delay d is due at the first frame
// at which the member's clock is at least d past the request.
#include <cstdint>

#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/Listeners.h"

namespace {

// The signed difference survives a wrap of the unsigned clock: since 0xFFFFFFFB and now 5 give 10.
// A start time still ahead of the clock gives a negative number, which is not due for a positive
// delay.
bool DelayDue(unsigned now, unsigned since, int delay) {
  return static_cast<int32_t>(now - since) >= delay;
}

}  // namespace

// ---- blinking -------------------------------------------------------------------

void CastMember::Blink(int count) {
  _blinkCount = count;
  ChangeBlinkState(1);
}

void CastMember::Blink(int count, int onMs) {
  _blinkOnTime = onMs;
  Blink(count);
}

// Resets the counters but leaves a pending state in place: a hide that is already due to run still
// runs, and the show after it then ends the blinking. The overload with a state replaces the
// pending one.
void CastMember::StopBlinking() {
  _blinkCount = 0;
  _blinksDone = 0;
}

void CastMember::StopBlinking(int state) {
  StopBlinking();
  ChangeBlinkState(state);
}

// There is one pending slot: a new request replaces the old one and counts its delay from now.
// DoBlinkScript ignores a delay of 0 or less.
void CastMember::ChangeBlinkState(int state, int delay) {
  _blinkState = _nextBlinkState = state;
  _blinkDelay = delay;
  _blinkStateTime = _curTime;
}

void CastMember::DoBlinkScript() {
  if (_blinkDelay <= 0 || !DelayDue(_curTime, _blinkStateTime, _blinkDelay)) return;
  _prevBlinkState = _blinkState;
  _blinkState = _nextBlinkState;
  _nextBlinkState = -1;
  // Cleared before the handler runs, because DoBlinkState asks for its next state through the same
  // field.
  _blinkDelay = 0;
  DoBlinkState(_blinkState);
}

// Blink(2) runs 1, 2 (hide), 3 (show), 2, 3, then 0, where nothing more is requested. The count is
// tested after the show, so Blink(0) still blinks once.
void CastMember::DoBlinkState(int state) {
  switch (state) {
    case 1:
      _blinksDone = 0;
      ChangeBlinkState(2, 1);
      break;
    case 2:
      Hide();
      ChangeBlinkState(3, _blinkOffTime);
      break;
    case 3:
      Show();
      ++_blinksDone;
      if (_blinksDone < _blinkCount) {
        ChangeBlinkState(2, _blinkOnTime);
        break;
      }
      if (_hideAfterBlink) Hide();
      if (_cueListener && _blinkCue) {
        _blinkCue = false;
        _cueListener->Cue(this, Cues::kBlinkEnded, 0);
      }
      ChangeBlinkState(0, 1);
      break;
    default:
      break;
  }
}

// ---- fades ----------------------------------------------------------------------

void CastMember::SetAlpha(int alpha) {
  if (alpha < 0) return;
  _alpha = LimitAlpha(alpha);
  OnAlpha(alpha);
}

void CastMember::StartFade(int target, unsigned ms, CueListener* listener, bool in) {
  _fadeFromAlpha = _alpha;
  _fadeStartTime = _curTime;
  // At least 1, since DoAlpha divides by it.
  _fadeDuration = ms == 0 ? 1 : ms;
  _fadeToAlpha = LimitAlpha(target);
  _fadeListener = listener;
  _fadingIn = in;
  _fadingOut = !in;
}

void CastMember::FadeIn(int target, unsigned ms, CueListener* listener) {
  if (_visible) StartFade(target, ms, listener, true);
  _hideAfterFade = false;
}

void CastMember::FadeOut(int target, unsigned ms, CueListener* listener) {
  // Leaves _hideAfterFade alone, so a FadeOut begun during a FadeHide still ends hidden.
  if (_visible) StartFade(target, ms, listener, false);
}

void CastMember::FadeShow(int target, unsigned ms, CueListener* listener) {
  if (!_visible) {
    // Alpha drops to 0 before the show so that the member does not appear at its old alpha. It
    // must be visible before FadeIn, which starts nothing on a hidden member.
    SetAlpha(0);
    Show();
  }
  FadeIn(target, ms, listener);
}

void CastMember::FadeHide(unsigned ms, CueListener* listener) {
  if (!_visible) return;
  FadeIn(0, ms, listener);
  // Set after FadeIn, which clears this flag and marks the fade as rising; DoAlpha needs it marked
  // as falling to subtract.
  _hideAfterFade = true;
  _fadingOut = true;
  _fadingIn = false;
}

void CastMember::DoAlpha() {
  if (!_fadingIn && !_fadingOut) return;
  const int32_t signedElapsed = static_cast<int32_t>(_curTime - _fadeStartTime);
  const double elapsed = signedElapsed < 0 ? -static_cast<double>(signedElapsed) : signedElapsed;
  double p = elapsed / _fadeDuration;
  if (p > 1) p = 1;
  const int d = _fadeFromAlpha > _fadeToAlpha ? _fadeFromAlpha - _fadeToAlpha : _fadeToAlpha - _fadeFromAlpha;
  // Fading out from 200 to 50 over 1000 ms, at 250 ms: d is 150, step 37, alpha 163. The direction
  // comes from the flags, so FadeIn needs a target at or above the current alpha and FadeOut one
  // at or below it.
  const int step = static_cast<int>(p * d);
  const int alpha = LimitAlpha(_fadingIn ? _fadeFromAlpha + step : _fadeFromAlpha - step);
  if (alpha != _alpha) SetAlpha(alpha);
  if (_alpha != _fadeToAlpha) return;
  // The fade is closed before the cue, so the listener can start another from inside it.
  _fadingIn = _fadingOut = false;
  if (_hideAfterFade) {
    Hide();
    _hideAfterFade = false;
  }
  if (_fadeListener) _fadeListener->Cue(this, Cues::kFadeDone, 0);
}

// ---- time cue -------------------------------------------------------------------

void CastMember::SetTimeCue(int delay, int value) {
  _timeCueStart = _curTime;
  _timeCueDelay = delay;
  _timeCueValue = value;
}

void CastMember::DoTimeCue() {
  if (!_cueListener || _timeCueDelay <= 0 || !DelayDue(_curTime, _timeCueStart, _timeCueDelay)) return;
  // Cleared first, so the listener may set a new time cue during the call.
  _timeCueDelay = 0;
  _cueListener->Cue(this, Cues::kTimeCue, _timeCueValue);
}

// ---- state script ---------------------------------------------------------------

void CastMember::ChangeState(int state, int delay) {
  // While locked, a request is dropped, not queued. DoScript lifts the lock just before DoState,
  // so the handler can request the next state.
  if (_stateLock) return;
  _state = _nextState = state;
  _stateDelay = delay;
  _stateTime = _curTime;
}

void CastMember::ResetScript() {
  _state = _nextState = _prevState = 0;
  _stateDelay = 1;
  _stateStep = 0;
}

void CastMember::DoScript() {
  if (!_cast || _stateDelay <= 0 || !DelayDue(_curTime, _stateTime, _stateDelay)) return;
  _stateLock = false;
  _stateDelay = 0;
  _prevState = _state;
  _state = _nextState;
  _nextState = -1;
  DoState(_state);
}

// ---- pause ----------------------------------------------------------------------

void CastMember::AdjustPauseTimes(unsigned pauseMs) {
  // Moves running timers on by the pause, so elapsed time leaves it out: a fade begun at 1000 and
  // paused at 1200 for 2000 ms starts at 3000, and at 3200 has again run 200 ms. The time cue gets
  // a longer delay instead, to the same effect.
  if (!_pauseable) return;
  if (_cueListener && _timeCueDelay > 0) _timeCueDelay += static_cast<int>(pauseMs);
  if (_blinkDelay > 0) _blinkStateTime += pauseMs;
  if (_stateDelay > 0 && _cast) _stateTime += pauseMs;
  if (Fading()) _fadeStartTime += pauseMs;
  if (_rotating) _rotateStartTime += pauseMs;
  if (_scaling) _scaleStartTime += pauseMs;
  if (_moving) _moveToStartTime += pauseMs;
}
