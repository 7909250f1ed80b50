/*
 * Runs a scene one frame at a time. DoIt settles the time, switches casts, runs timers and script,
 * then passes fades, input and animation to the cast; Render gathers the dirty rectangles, paints
 * them on the paint canvas and brings the result to the screen. Both halves share the current
 * cast, the paint canvas's rectangle list and the queued-repaint flag, which turns further
 * rectangles away until Render clears it. A manager inside another scene takes its parent's time,
 * so the parent's DoIt has to come first in a frame.
 */
#include "framework/scene/AnimationManager.h"

#include <algorithm>
#include <exception>

#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberAnimationManager.h"
#include "framework/core/Channel.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Dimension.h"
#include "framework/core/Framework.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/scene/ScreenTransition.h"
#include "framework/core/Script.h"
#include "framework/core/Timer.h"
#include "framework/core/Tracker.h"
#include "framework/dialogs/AppScript.h"

namespace {

// The usage tracker that hears of the screen's pauses: the application
// script's, when it keeps one (only the main manager reports).
Tracker* PauseTracker(const AnimationManager* manager) {
  // Null for a sub-scene, for a missing script and for a script that is no AppScript, so callers
  // test the answer.
  if (!manager->IsMain()) return nullptr;
  auto* script = dynamic_cast<AppScript*>(manager->GetScript());
  return script ? script->GetTracker() : nullptr;
}

}  // namespace

AnimationManager::AnimationManager(Framework* framework, SDL_Surface* surface, bool fullScreen, bool isMain,
                                   int testSlow)
    : Canvas(surface), _isMain(isMain), _fullScreen(fullScreen), _framework(framework) {
  SetName(L"AnimationManager");
  // The game's "testslow" setting when there is an engine object, for every
  // manager (a sub-scene made later must not switch the slow clock off); it
  // is stored without resetting the slow clock.
  if (framework && framework->GetGameConfig()) testSlow = framework->GetGameConfig()->testslow;
  _clock = new GameTime(testSlow);
  _doubleBuffered = !(framework && framework->IsEmbeddedInKXN2Host());
  // A hosted game starts ahead of its first frame, on its host's loading
  // thread: the screen's pages are faulted in there, not by the first
  // frame's drawing.
  if (isMain && framework && framework->IsEmbeddedInKXN2Host()) TouchPages(surface);
  _dimension = new Dimension(surface ? surface->w : 0, surface ? surface->h : 0);
  // Made before the cast, which is handed the canvas. Alpha 255 gives it surface alpha 0, so the
  // overlay starts fully transparent.
  _fadeCanvas = CreateFadeCanvas(255);
  _ownCast = new Cast(this, _fadeCanvas);
  _ownCast->SetName(isMain ? L"GameCast" : L"SecondaryGameCast");
  _cast = _ownCast;
  // No back buffer exists yet, so this first whole-surface rectangle lands in the manager's own
  // list.
  RepaintAll(false);
  DropQueuedEvents();
  // Gives GetTime a proper value before the first DoIt.
  _time = static_cast<unsigned>(_clock->Time());
}

AnimationManager::~AnimationManager() {
  DropQueuedEvents();
  // Cleared before the delete so that GetCast does not answer a cast whose destructor is running.
  // A ForgetCast for it at that point would otherwise put the same cast back as current.
  if (_cast == _ownCast) _cast = nullptr;
  delete _ownCast;  // a cast installed with SetCast stays its owner's
  _ownCast = nullptr;
  delete _dimension;
  delete _fadeCanvas;
  delete _screenBuffer;
  _screenBuffer = nullptr;
  // Timers may outlive the manager. Each one still registered loses its pointer here, before the
  // clock it may share is deleted.
  for (Timer* timer : _namedBy) {
    timer->_manager = nullptr;
    if (timer->_clock == _clock) timer->_clock = nullptr;  // the clock goes with the manager
  }
  delete _clock;
}

AnimationManager* AnimationManager::GetParent() const {
  if (_owner) {
    // The qualified call runs CastMember's own version even if the owner's class overrides it:
    // wanted is the manager of the scene the owner sits in. Without an answer the parent set by
    // hand counts.
    if (AnimationManager* m = _owner->CastMember::GetAnimationManager()) return m;
  }
  return _parent;
}

AnimationManager* AnimationManager::MainManager() const {
  if (_isMain) return const_cast<AnimationManager*>(this);
  Framework* fw = _framework ? _framework : Framework::GetApp();
  return fw ? fw->GetMainAnimationManager() : nullptr;
}

int AnimationManager::PaintAllSetting() const {
  return _framework && _framework->GetGameConfig() ? _framework->GetGameConfig()->paintall : 0;
}

int AnimationManager::WindowsDelaySetting() const {
  return _framework && _framework->GetGameConfig() ? _framework->GetGameConfig()->windowsdelay : 0;
}

bool AnimationManager::AllowedToRun() {
  if (!_owner) return true;
  AnimationManager* parent = GetParent();
  // The parent counts a frame at the start of its DoIt, so with a limit of 3 a sub-scene first
  // runs once the parent has begun its fourth frame. DoIt and Render both ask, so neither half
  // runs alone because of a missing owner or parent.
  return !(parent && parent->_frameCount <= kParentFramesBeforeRun);
}

bool AnimationManager::GetDoubleBuffered() {
  // Wide screen switches double buffering on for good; nothing here switches it back when wide
  // screen ends.
  if (SDL_VideoWrapper::IsWideScreen()) _doubleBuffered = true;
  return _doubleBuffered;
}

// ---- the frame ------------------------------------------------------------------

void AnimationManager::DoIt() {
  if (!AllowedToRun()) return;
  ++_frameCount;
  if (_isMain || !GetParent()) {
    _time = static_cast<unsigned>(_clock->Time());
  } else {
    // The parent's frame time is copied, not read anew from a clock, so both scenes animate to the
    // same instant.
    _time = GetParent()->_time;
  }
  // A count of 2 becomes 1 at the next DoIt, where the forced position still holds, and 0 at the
  // one after, where it is reset to -1.
  if (_forcedMouseFrames > 0 && --_forcedMouseFrames == 0) _forcedMouseX = _forcedMouseY = -1;
  // Called for its effect: it makes or drops the back buffer now, because RepaintAll and
  // AddDirtyRect below use the canvas only as it stands.
  GetPaintCanvas();
  if (_pendingCast && _pendingCast != _cast) {
    if (_cast) _cast->Stop();
    _hovering = false;
    _cast = _pendingCast;
    // Cleared before Start, so a SetCast made from inside Start is kept for the next frame.
    _pendingCast = nullptr;
    _cast->Start();
    RepaintAll(false);
    // Input queued up to now was meant for the old cast and must not reach the new one.
    DropQueuedEvents();
  }
  DoTimers(0);
  if (_script) _script->DoScript(_time);
  // Timers and script run even without a cast; everything below needs one.
  if (!_cast) return;
  DoFades();
  ProcessJoystickEvents();
  ProcessMouseEvents();
  // The FPS display uses the framework's small bold font (slot 5).
  if (_isMain && _framework) _cast->ShowFPS(_framework->ShowFPS(), _framework->GetFont(5));
  const int fps = _cast->Animate(_time, _paused, _framework ? _framework->GetMovingAverageFPS() : 0);
  if (_isMain && fps > 0 && _framework) _framework->SetFPS(fps);
}

void AnimationManager::Render() {
  if (!AllowedToRun()) return;
  Canvas* p = GetPaintCanvas();
  const bool offScreen = p != this;
  if (_cast) {
    // Comes before ProcessDirtyRects so that the cursor's area is collected with this frame's
    // rectangles.
    if (_isMain) _cast->AddCursorDirty();
    ProcessDirtyRects(offScreen);
    for (Fr::Rectangle* r : p->GetDirtyRects()) _cast->MarkMoreDirty(r);
    for (Fr::Rectangle* r : p->GetDirtyRects()) _cast->PaintBackground(p, r);
    // A full-screen movie of level 2 is drawn with the members; others hide them.
    const bool movie = _cast->IsFullScreenFlashMoviePlaying();
    if (!movie || _cast->GetFlashLevel() == 2) {
      // A scheduled transition waits for a running fade to end; until then the members are painted
      // in one pass. With fade priority 10 the first pass paints 11 and up, the transition starts,
      // and the second paints 10 and down, so each priority falls in exactly one pass.
      if (_transitionPending && !_fadingIn && !_fadingOut) {
        const int f = _cast->GetFadePriority();
        _cast->Paint(p, _repaintAllQueued, f + 1, 2147483647);
        StartScreenTransition();
        _cast->Paint(p, _repaintAllQueued, -2147483647 - 1, f);
      } else {
        _cast->Paint(p, _repaintAllQueued, -2147483647 - 1, 2147483647);
      }
    }
    if (_isMain) {
      if (!movie || _cast->GetFlashLevel() >= 1) _cast->PaintCursor(p, offScreen);
    } else if (!movie && _owner) {
      _owner->SceneRendered();
    }
    if (offScreen) {
      if (SDL_VideoWrapper::IsWideScreen()) _doubleBuffered = true;
      if (_doubleBuffered) {
        const int ox = SDL_VideoWrapper::GetOffsetX();
        const int oy = SDL_VideoWrapper::GetOffsetY();
        for (Fr::Rectangle* r : p->GetDirtyRects()) {
          SDL_Rect src = {r->x, r->y, static_cast<Uint16>(r->w), static_cast<Uint16>(r->h)};
          // Scene coordinates are moved by the video offset: with an offset of 80 a rectangle at x
          // 0 lands at x 80. SDL takes the size from src alone, so the zeros in dst do no harm.
          SDL_Rect dst = {static_cast<Sint16>(r->x + ox), static_cast<Sint16>(r->y + oy), 0, 0};
          if (p->GetSurface() && GetSurface()) SDL_UpperBlit(p->GetSurface(), &src, GetSurface(), &dst);
        }
      }
      Flip();
      p->ClearDirtyRects();
    } else if (_isMain) {
      p->UpdateRects();
      const int delay = WindowsDelaySetting();
      if (delay > 0) SDL_Delay(static_cast<Uint32>(delay));
    } else {
      p->ClearDirtyRects();
    }
    _cast->EndAnimationCycle();
  }
  // Has to be cleared before the RepaintAll calls below, which add no rectangle while the flag is
  // set.
  _repaintAllQueued = false;
  if (PaintAllSetting() != 0) {
    RepaintAll(false);
  } else if (_fullScreenRepaints > 0) {
    // In full screen RepaintAll sets the count back to 2, so the lowered value is kept aside and
    // restored afterwards; otherwise the countdown would never end. From 2, two further whole
    // repaints are queued, one after this frame and one after the next.
    const int left = _fullScreenRepaints - 1;
    RepaintAll(false);
    _fullScreenRepaints = left;
  }
  if (_isMain) Channel::CheckSoundEndCues();
  // Last, because the change replaces the video surface this frame was drawn to.
  if (_screenModeChangePending) SetScreenModeNow();
}

// ---- dirty rectangles ---------------------------------------------------------

bool AnimationManager::AddDirtyRect(Fr::Rectangle* r, bool force) {
  // The queued whole-surface rectangle already covers r. As with any refusal, r stays the caller's
  // to delete.
  if (_repaintAllQueued) return false;
  Canvas* p = CurrentPaintCanvas();
  // The qualified call reaches the base class's list; a plain one would call this override again
  // without end.
  return p == this ? Canvas::AddDirtyRect(r, force) : p->AddDirtyRect(r, force);
}

void AnimationManager::ClearDirtyRects() {
  Canvas* p = CurrentPaintCanvas();
  if (p == this) {
    Canvas::ClearDirtyRects();
  } else {
    p->ClearDirtyRects();
  }
}

void AnimationManager::OfferCopy(const Fr::Rectangle& r, bool force) {
  auto* copy = new Fr::Rectangle(r);
  copy->tag = Cast::kDirtyFrames;
  if (!AddDirtyRect(copy, force)) delete copy;
}

void AnimationManager::ProcessDirtyRects(bool) {
  AnimationManager* main = MainManager();
  // The main manager's buffering decides for sub-scenes too, since their picture ends up on its
  // screen.
  const bool a = main ? main->GetDoubleBuffered() : GetDoubleBuffered();
  if (!_repaintAllQueued) {
    for (const auto& r : _cast->GetDirtyRects()) {
      if (_isMain) {
        if (r->OnScreen()) OfferCopy(*r, false);
        continue;
      }
      if (!OffscreenDirtyRectsEnabled()) {
        const int appW = _framework ? _framework->GetAppWidth() : _dimension->w;
        const int appH = _framework ? _framework->GetAppHeight() : _dimension->h;
        // Kept are rectangles that are not empty and touch both the scene and, once shifted by the
        // scene's offset, the application area. With an offset of 700 and a width of 800, a
        // rectangle at x 120 is dropped: it would start at 820.
        const bool keep = r->x < _dimension->w && r->y < _dimension->h && r->x + _offsetX < appW &&
                          r->y + _offsetY < appH && r->x + r->w >= 1 && r->y + r->h >= 1 &&
                          r->x + r->w + _offsetX >= 1 && r->y + r->h + _offsetY >= 1 && r->w >= 1 && r->h >= 1;
        if (!keep) continue;
      }
      OfferCopy(*r, true);
    }
  }
  for (CastMember* m : _cast->GetCastMembers()) {
    if (m->_dirtyTaken || !m->IsDirty()) continue;
    // Marks the member as collected, so a second pass does not take its rectangle again.
    m->_dirtyTaken = true;
    auto* d = new Fr::Rectangle(m->GetDirtyRect());
    d->tag = Cast::kDirtyFrames;
    if (!OffscreenDirtyRectsEnabled() && !d->OnScreen()) {
      delete d;
      continue;
    }
    if (a) {
      // The cast's list and the paint canvas's list each take over what they accept, so each needs
      // its own object. This copy joins the cast's list after the loop above has read it and is
      // not offered in this pass.
      auto* again = new Fr::Rectangle(*d);
      again->tag = Cast::kDirtyFrames;
      if (!_cast->AddDirtyRect(again, false)) delete again;
    }
    if (_repaintAllQueued || !AddDirtyRect(d, false)) delete d;
  }
  _cast->ClearDirtyRects(!a);
  CoalesceDirtyRects(GetPaintCanvas()->GetDirtyRects());
}

void AnimationManager::CoalesceDirtyRects(std::list<Fr::Rectangle*>& rects) {
  bool merged = rects.size() > 1;
  // Another pass is needed after a merge, because the grown box may now reach a rectangle already
  // compared. Each merge removes one entry, so the loop ends.
  while (merged && rects.size() > 1) {
    merged = false;
    for (auto i = rects.begin(); i != rects.end(); ++i) {
      auto j = std::next(i);
      while (j != rects.end()) {
        Fr::Rectangle& a = **i;
        Fr::Rectangle& b = **j;
        // The comparisons include equality, so touching edges merge: x 0 with width 10 and x 10
        // with width 10 become x 0 with width 20, if they also meet vertically.
        if (b.x + b.w >= a.x && b.y + b.h >= a.y && a.x + a.w >= b.x && a.y + a.h >= b.y) {
          a.Union(b);
          delete *j;
          j = rects.erase(j);
          merged = true;
        } else {
          ++j;
        }
      }
    }
  }
}

void AnimationManager::RepaintAll(bool) {
  try {
    if (_fullScreen) _fullScreenRepaints = 2;
    if (!_repaintAllQueued) {
      // The whole surface replaces all smaller rectangles. The flag is set only after the
      // rectangle is added, since AddDirtyRect refuses everything while it is on.
      ClearDirtyRects();
      auto* r = new Fr::Rectangle(0, 0, static_cast<short>(GetW()), static_cast<short>(GetH()));
      r->tag = Cast::kDirtyFrames;
      if (!AddDirtyRect(r, false)) delete r;
      _repaintAllQueued = true;
    }
    if (SDL_VideoWrapper::IsWideScreen()) _doubleBuffered = true;
    if (_doubleBuffered) {
      if (GetSurface()) SDL_VideoWrapper::RenderBorders(GetSurface());
      // Without a back buffer this is the manager itself, and the same surface simply gets its
      // borders twice.
      Canvas* p = CurrentPaintCanvas();
      if (p->GetSurface()) SDL_VideoWrapper::RenderBorders(p->GetSurface());
    }
  } catch (const std::exception&) {
    if (GetDebugFlag()) DebugVar2(0, L"WARNING: Exception caught in AnimationManager::RepaintAll");
    DebugFlush();
    const int w = _framework ? _framework->GetAppWidth() : GetW();
    const int h = _framework ? _framework->GetAppHeight() : GetH();
    // If the exception came after the flag was set, this rectangle is refused and deleted, and the
    // one queued above serves. If it came earlier, this one stands in for it.
    auto* r = new Fr::Rectangle(0, 0, static_cast<short>(w), static_cast<short>(h));
    if (!AddDirtyRect(r, false)) delete r;
  }
}

Canvas* AnimationManager::GetPaintCanvas() {
  if (_isMain && _fullScreen && GetDoubleBuffered()) {
    if (!_screenBuffer && GetSurface() && GetSurface()->format) {
      const SDL_PixelFormat* f = GetSurface()->format;
      // Made on first need in the screen's own pixel format, so the copy in Render needs no
      // conversion. If SDL cannot make it, the manager paints on itself and the next call tries
      // again.
      SDL_Surface* s = SDL_CreateRGBSurface(0, SDL_VideoWrapper::_desiredScreenX, SDL_VideoWrapper::_desiredScreenY,
                                            f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
      if (s) {
        _screenBuffer = new Canvas(s);
        _screenBuffer->SetName(L"_screenBuffer");
      }
    }
    if (_screenBuffer) return _screenBuffer;
    return this;
  }
  // Reached once the manager no longer qualifies for a back buffer, for example after leaving full
  // screen. A canvas pointer from an earlier call is invalid after this, so callers fetch it anew
  // each frame.
  if (_screenBuffer) {
    delete _screenBuffer;
    _screenBuffer = nullptr;
  }
  return this;
}

// ---- timers and pause ---------------------------------------------------------

void AnimationManager::AttachTimer(Timer* timer) {
  if (!timer || HasTimer(timer)) return;
  _timers.push_back(timer);
}

bool AnimationManager::HasTimer(const Timer* timer) const {
  return std::find(_timers.begin(), _timers.end(), timer) != _timers.end();
}

// Separate from the running list: this one holds timers that were never attached or have left, so
// the destructor can reach them too.
void AnimationManager::TimerCreated(Timer* timer) { _namedBy.push_back(timer); }

void AnimationManager::TimerDestroyed(Timer* timer) {
  _timers.erase(std::remove(_timers.begin(), _timers.end(), timer), _timers.end());
  _namedBy.erase(std::remove(_namedBy.begin(), _namedBy.end(), timer), _namedBy.end());
}

void AnimationManager::DoTimers(int) {
  if (_timers.empty()) return;
  // At most one timer leaves per frame.
  for (auto it = _timers.begin(); it != _timers.end(); ++it) {
    Timer* timer = *it;
    if (timer->CanDetach()) {
      // Erased before Detached is called, so the timer may attach itself again from there. The
      // erase ends the iterator's use, hence the break.
      _timers.erase(it);
      timer->Detached();
      break;
    }
  }
  // A listener may start, stop or delete timers from inside a call: the
  // index walk rechecks the list's size and skips nothing that stays.
  for (size_t i = 0; i < _timers.size(); ++i) {
    Timer* timer = _timers[i];
    timer->DoIt();
    // If B leaves A, B, C at index 1, C moves into its place; stepping back lets the loop's
    // increment land on C. At index 0 the unsigned value wraps round and the increment brings it
    // back to 0.
    if (i < _timers.size() && _timers[i] != timer) --i;  // the timer left the list
  }
}

void AnimationManager::PauseMode(bool pause, bool fromButton) {
  if (pause == _paused) return;
  if (!pause) {
    if (_cast) _cast->OnResume();
    // Both ends are frame times: paused at 5000 and resumed at 8000, the script and the cast are
    // moved on by 3000 and continue where they stopped.
    const unsigned d = _time - _pauseStart;
    _pausedTimeToAdd = d;
    if (_script) _script->AdjustPauseTime(d);
    if (Tracker* tracker = PauseTracker(this)) tracker->TrackerLevelPaused(false);
    if (_cast) _cast->AdjustPauseTimes(d);
    _pauseButtonPressed = false;
  } else {
    if (_cast) _cast->OnPause();
    if (Tracker* tracker = PauseTracker(this)) tracker->TrackerLevelPaused(true);
    _pauseStart = _time;
    _pausedTimeToAdd = 0;
    _pauseButtonPressed = fromButton;
  }
  // Changed last, so the cast, script and tracker called above still see the old state when they
  // ask.
  _paused = pause;
}
