// AnimationManager: master-alpha fades and their cues, the fade overlay,
// screen transitions and the screen mode.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberCursor.h"
#include "framework/core/CueListener.h"
#include "framework/core/Dimension.h"
#include "framework/core/Framework.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/scene/ScreenTransition.h"
#include "framework/core/Script.h"

namespace {
// Cues of a master-alpha fade: reached 255, reached 0, reached another alpha.
constexpr int kCueFadedIn = 7;
constexpr int kCueFadedOut = 8;
constexpr int kCueFadedTo = 9;
constexpr unsigned kFullScreenDoubleBufferFlags = 0xC0000001u;  // SDL_FULLSCREEN | SDL_DOUBLEBUF | SDL_HWSURFACE
constexpr unsigned kFullScreenFlags = 0x80000000u;              // SDL_FULLSCREEN

// The listener is optional, so a fade started without one ends silently. The sender passed to Cue
// is null, which means a listener can tell fades apart only by the cue number.
void TellFade(CueListener* listener, int cue) {
  if (listener) listener->Cue(nullptr, cue, 0);
}
}  // namespace

// Records the fade's parameters but leaves the direction flags to the caller, because nothing
// moves until _fadingIn or _fadingOut is set. Starting from the current alpha lets a fade that
// reverses another continue without a jump. The listener of a fade replaced this way is not cued.
void AnimationManager::StartFade(int to, unsigned duration, CueListener* listener) {
  _fadeStart = _time;
  // The duration is a divisor in GetFadePercentage and DoFades, so zero becomes 1.
  _fadeDuration = duration == 0 ? 1 : duration;
  // Paused time still waiting to be applied belongs to the previous fade and must not delay this
  // one.
  _pausedTimeToAdd = 0;
  _fadeFrom = _masterAlpha;
  _fadeTo = to;
  _fadeListener = listener;
}

// False means the fade was refused and nothing changed. True covers both a started fade and one
// with no distance to travel.
bool AnimationManager::FadeIn(unsigned duration, CueListener* listener, bool force) {
  if (!force && PreventFades()) return false;
  StartFade(255, duration, listener);
  if (_masterAlpha <= 254) {
    _fadingIn = true;
    _fadingOut = false;
  } else {
    // Already at 255, so the cue is sent before this call returns. The listener must be ready for
    // it by then.
    TellFade(listener, kCueFadedIn);
  }
  return true;
}

bool AnimationManager::FadeOut(unsigned duration, CueListener* listener, bool force) {
  if (!force && PreventFades()) return false;
  StartFade(0, duration, listener);
  if (_masterAlpha >= 1) {
    _fadingOut = true;
    _fadingIn = false;
  } else {
    TellFade(listener, kCueFadedOut);
  }
  return true;
}

// The direction comes from comparing the target with the current alpha, so 255 to 128 runs as a
// fade-out. A fade that travels is cued by its end value in DoFades: reaching 0 gives kCueFadedOut
// and reaching 128 gives kCueFadedTo.
bool AnimationManager::FadeTo(int alpha, unsigned duration, CueListener* listener, bool force) {
  if (!force && PreventFades()) return false;
  StartFade(alpha, duration, listener);
  if (alpha < _masterAlpha) {
    _fadingOut = true;
    _fadingIn = false;
  } else if (alpha > _masterAlpha) {
    _fadingIn = true;
    _fadingOut = false;
  } else {
    TellFade(listener, kCueFadedTo);
  }
  return true;
}

// Returns a fraction from 0 to 1, not a figure up to 100: 150 time units into a fade of 600 gives
// 0.25. With no fade running it returns 0, so a finished fade reads the same as one just begun.
double AnimationManager::GetFadePercentage() {
  if (!_fadingIn && !_fadingOut) return 0;
  const float t = static_cast<float>(static_cast<double>(_time - _fadeStart) / _fadeDuration);
  return std::clamp(static_cast<double>(t), 0.0, 1.0);
}

// Sets the alpha for the current _time. It is worked out from the fade's fixed start and not from
// the last value, so uneven calls do not add up rounding errors.
void AnimationManager::DoFades() {
  if (_paused && !(_framework && _framework->AllowFadesWhenPaused())) return;
  if (!_fadingIn && !_fadingOut) return;
  const int old = _masterAlpha;
  // Moving the start later keeps this time from counting as progress. It is zeroed so that it is
  // applied only once.
  if (_pausedTimeToAdd != 0) {
    _fadeStart += _pausedTimeToAdd;
    _pausedTimeToAdd = 0;
  }
  float t = static_cast<float>(static_cast<double>(_time - _fadeStart) / _fadeDuration);
  if (t > 1) t = 1;
  // From 255 to 0 after a quarter of the duration, 0.25 * 255 is cut to 63 and the alpha becomes
  // 192. With t capped at 1 the step is the whole distance, so the fade lands on its target.
  const int step = static_cast<int>(t * static_cast<float>(std::abs(_fadeFrom - _fadeTo)));
  if (_fadingIn) {
    _masterAlpha = _fadeFrom + step;
    if (_masterAlpha >= _fadeTo) {
      _masterAlpha = _fadeTo;
      // The flag drops before the cue, so a fade that the listener starts from inside Cue is not
      // cancelled here.
      _fadingIn = false;
      TellFade(_fadeListener, _fadeTo == 255 ? kCueFadedIn : kCueFadedTo);
    }
  } else {
    _masterAlpha = _fadeFrom - step;
    if (_masterAlpha <= _fadeTo) {
      _masterAlpha = _fadeTo;
      _fadingOut = false;
      TellFade(_fadeListener, _fadeTo == 0 ? kCueFadedOut : kCueFadedTo);
      // Only a finished fade-out ends a transition. The pointer is read after the cue, so a
      // listener that forgets the transition there leaves nothing to end.
      if (_transition) {
        ScreenTransition* t = _transition;
        // Cleared before TransitionEnded so that a transition scheduled from inside that call is
        // kept.
        _transition = nullptr;
        t->TransitionEnded();
      }
    }
  }
  if (_transition && !_transitionPending) _transition->StartAnimationCycle();
  // In a slow fade several calls can round to the same alpha, and those cost no repaint.
  if (_masterAlpha != old) {
    RepaintAll(false);
    if (_cast) _cast->AdjustAlpha(_masterAlpha);
  }
}

// A running fade is not stopped: its next step is computed from _fadeFrom and replaces the value
// set here.
void AnimationManager::SetMasterAlpha(int alpha) {
  _masterAlpha = std::clamp(alpha, 0, 255);
  if (_cast) _cast->AdjustAlpha(_masterAlpha);
  RepaintAll(false);
}

void AnimationManager::SetFadePriority(int priority) {
  if (_cast) _cast->SetFadePriority(priority);
  RepaintAll(false);
}

void AnimationManager::SetFadeColor(Color c) {
  if (_cast) _cast->SetFadeColor(c);
  RepaintAll(false);
}

// The overlay is black and its opacity is the reverse of the master alpha: an alpha of 192 gives
// an overlay alpha of 63, and 255 makes it fully transparent. Without a usable surface or
// dimension the result is a canvas with no surface, never null. The caller owns it.
Canvas* AnimationManager::CreateFadeCanvas(int alpha) {
  SDL_Surface* own = GetSurface();
  SDL_Surface* s = nullptr;
  if (own && own->format && _dimension && !_dimension->IsEmpty()) {
    const SDL_PixelFormat* f = own->format;
    s = SDL_CreateRGBSurface(SDL_SWSURFACE, _dimension->w, _dimension->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                             f->Bmask, f->Amask);
  }
  auto* canvas = new Canvas(s);
  canvas->SetName(L"fadeCanvas");
  if (s) {
    canvas->FillRect(Fr::Rectangle(0, 0, static_cast<short>(s->w), static_cast<short>(s->h)), Color(0, 0, 0, 255));
    SDL_SetAlpha(s, SDL_SRCALPHA, static_cast<Uint8>(255 - std::clamp(alpha, 0, 255)));
  }
  return canvas;
}

void AnimationManager::RemoveFadeCanvas() {
  delete _fadeCanvas;
  _fadeCanvas = nullptr;
  // Without a current cast there is no overlay pointer to clear.
  if (_cast) _cast->SetFadeCanvas(nullptr);
  // Either cast may hold the overlay, so both must drop the pointer to the deleted canvas.
  if (_ownCast && _ownCast != _cast) _ownCast->SetFadeCanvas(nullptr);
}

// ---- screen transitions ---------------------------------------------------------

void AnimationManager::ScheduleScreenTransition(ScreenTransition* t) {
  // While the flag is set, DoFades gives the transition no animation cycles. StartScreenTransition
  // lowers it. A transition already held is replaced without being told.
  _transitionPending = true;
  _transition = t;
}

// Brings the transition to the state a completed fade-out would leave: alpha 0, listener cued,
// then TransitionEnded. Does nothing when no transition is held.
void AnimationManager::EndScreenTransitionNow() {
  ScreenTransition* t = _transition;
  if (!t) return;
  if (_transitionPending) {
    // Not begun: it hands over its background first, as a begin and an end
    // in one frame do.
    _transitionPending = false;
    t->TransitionBegin();
  } else {
    // The running fade is the transition's forced fade-out.
    _fadingIn = _fadingOut = false;
  }
  _masterAlpha = 0;
  TellFade(t->GetListener(), kCueFadedOut);
  _transition = nullptr;
  t->TransitionEnded();
}

// Drops the pointer without calling anything on the transition, so it can be used while t is being
// destroyed. Another transition held at the time is left alone.
void AnimationManager::ForgetScreenTransition(const ScreenTransition* t) {
  if (!t || _transition != t) return;
  _transition = nullptr;
  _transitionPending = false;
}

void AnimationManager::StartScreenTransition() {
  _transitionPending = false;
  if (!_transition) return;
  ScreenTransition* t = _transition;
  if (_masterAlpha <= 0) {
    // A fade-out from 0 ends before it starts, so nothing would ever end
    // the transition (and unforced fades would stay refused): it begins,
    // is cued and ends in this frame.
    StartFade(0, 1, t->GetListener());
    _fadingIn = _fadingOut = false;
    t->TransitionBegin();
    TellFade(t->GetListener(), kCueFadedOut);
    _transition = nullptr;
    t->TransitionEnded();
    return;
  }
  // Forced, because a refusal would leave the transition without the fade that ends it. A negative
  // time becomes 0, which StartFade raises to 1.
  FadeOut(static_cast<unsigned>(std::max(0, t->GetTime())), t->GetListener(), true);
  t->TransitionBegin();
}

// ---- screen mode ------------------------------------------------------------------

void AnimationManager::SetScreenMode(bool full) {
  // Only the request is stored; SetScreenModeNow carries it out. Asking for the mode already in
  // use does nothing.
  if (full == _fullScreen) return;
  if (!full && _resetScreenModePending && _framework) _framework->IconifyWindow();
  _requestedFullScreen = full;
  _screenModeChangePending = true;
  if (full) Debug::ShowFastFailure(false);
}

// Requests full screen again while already in it, which SetScreenMode would ignore as no change.
void AnimationManager::ResetScreenMode() {
  if (!_isMain || !_fullScreen) return;
  _resetScreenModePending = true;
  _requestedFullScreen = true;
  _screenModeChangePending = true;
}

void AnimationManager::PositionCursorThroughScript() {
  // Without a script the cursor stays where it is.
  if (_script) _script->PositionCursor();
}

// Carries out the stored request: it settles the buffering, derives the flags from it, then
// replaces the video surface. Managers other than the main one just drop the request.
void AnimationManager::SetScreenModeNow() {
  if (!_isMain) {
    _screenModeChangePending = false;
    return;
  }
  if (GetDebugFlag()) DebugVar2(1, L"SET SCREEN MODE %d", static_cast<int>(_requestedFullScreen));
  const SDL_VideoInfo* info = SDL_VideoWrapper::SDL_GetVideoInfo();
  bool doubleBuffered;
  if (_framework && _framework->IsEmbeddedInKXN2Host()) {
    doubleBuffered = false;
  } else if (_requestedFullScreen && info && info->video_mem < static_cast<Uint32>(_minVideoMemory)) {
    doubleBuffered = false;
    DebugVar2(1, L"Not enough video memory -- using single buffering: %d", static_cast<int>(info->video_mem));
  } else {
    doubleBuffered = _framework && _framework->AllowDoubleBufferMode() && _framework->GetHighDetail();
  }
  _doubleBuffered = doubleBuffered;
  SDL_VideoWrapper::_isDoubleBuffered = doubleBuffered;
  _fullScreen = _requestedFullScreen;
  unsigned flags = 0;
  if (_fullScreen) {
    // A wide screen overrides the choice above, even when memory was found too low.
    if (SDL_VideoWrapper::IsWideScreen()) _doubleBuffered = true;
    if (_doubleBuffered) {
      flags = kFullScreenDoubleBufferFlags;
    } else {
      DebugVar2(1, L"Not Using Double Buffering");
      flags = kFullScreenFlags;
    }
  }
  PositionCursorThroughScript();
  const int w = _framework ? _framework->GetAppWidth() : GetW();
  const int h = _framework ? _framework->GetAppHeight() : GetH();
  // The old surface is freed and replaced between LockAll and UnlockAll. A return added in between
  // would leave the lock held.
  Canvas::LockAll();
  SDL_VideoWrapper::SDL_FreeSurface(SDL_VideoWrapper::SDL_GetVideoSurface());
  SetSurface(SDL_VideoWrapper::SDL_SetVideoModeWrapper(_fullScreen, w, h, 32, flags));
  // Canvases created without a format of their own fall back on this one, so it is renewed with
  // the mode.
  if (_framework) Canvas::SetDefaultPixelFormat(_framework->GetSWPixelFormat());
  if (_framework && _framework->GetAppBytesPerPixel() == 16) {
    SDL_VideoWrapper::SDL_FreeSurface(SDL_VideoWrapper::SDL_GetVideoSurface());
    SetSurface(SDL_VideoWrapper::SDL_SetVideoModeWrapper(_fullScreen, w, h, 16, flags));
  }
  if (SDL_VideoWrapper::IsWideScreen() && _framework && _framework->GetCursor()) {
    SDL_Rect area = {0, 0, static_cast<Uint16>(SDL_VideoWrapper::_desiredScreenX),
                     static_cast<Uint16>(SDL_VideoWrapper::_desiredScreenY)};
    _framework->GetCursor()->SetCursorRect(&area);
  }
  Canvas::UnlockAll();
  PositionCursorThroughScript();
  RepaintAll(false);
  _screenModeChangePending = false;
  PositionCursorThroughScript();
  if (_framework) {
    _framework->ShowCursor();
    if (_fullScreen) _framework->OnInputFocus();
  }
}
