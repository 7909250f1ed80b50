/*
 * Steps a scene once per frame. Mouse and pad calls only append to bounded queues; DoIt fixes the
 * frame time, switches the cast, runs timers and script, and then drains those queues, so the
 * handlers see the state the script left. Key calls skip the queues and reach the script at once.
 * A repaint request stays set until Render clears it. Timers are held by bare pointer in two
 * lists, those to tick and those that name this manager, which lets either side be destroyed
 * first.
 */
#include "framework/AnimationManager.h"

#include <algorithm>

#include "framework/Cast.h"
#include "framework/Channel.h"
#include "framework/Framework.h"
#include "framework/SDL_VideoWrapper.h"
#include "framework/Script.h"
#include "framework/Timer.h"

namespace {
constexpr unsigned kFpsWindowMs = 1000;  // the frame rate is measured over a second
}  // namespace

AnimationManager::AnimationManager(Framework* framework, SDL_Surface* surface, bool fullScreen, bool ownClock,
                                   int testSlow)
    : Debug(L"AnimationManager"),
      _framework(framework),
      _surface(surface),
      _fullScreen(fullScreen),
      _ownClock(ownClock),
      _gameTime(testSlow) {}

AnimationManager::~AnimationManager() {
  // Walks _namedBy rather than _timers, because a timer can name this manager without being
  // attached. A timer running on some other clock keeps it.
  for (Timer* timer : _namedBy) {
    timer->_manager = nullptr;
    if (timer->_clock == &_gameTime) timer->_clock = nullptr;  // the clock goes with the manager
  }
}

void AnimationManager::DoIt() {
  // A secondary manager gets its parent's stored frame time, so the parent's DoIt has to run first
  // for both to share a frame. Without a parent it falls back to its own clock.
  _frameTime = static_cast<unsigned>(!_ownClock && _parent ? _parent->GetTime() : _gameTime.Time());
  // The separate flag lets a null cast be pending too, which switches to no cast at all.
  if (_hasPendingCast) {
    // The new cast starts with a full repaint and no input meant for the old one.
    _currentCast = _pendingCast;
    _pendingCast = nullptr;
    _hasPendingCast = false;
    _repaintAll = true;
    _mouseQueue.clear();
    for (auto& q : _padQueues) q.clear();
  }
  DoTimers();
  if (_script) _script->DoScript(_frameTime);
  ProcessQueues();
  // Counted down after the queues are processed. A warp made between frames therefore covers the
  // next two steps (2, 1, 0), while one made by the script uses up the current step as its first.
  if (_warpFramesLeft > 0) --_warpFramesLeft;
  if (_ownClock) MeasureFrameRate();
}

void AnimationManager::MeasureFrameRate() {
  const unsigned now = Debug::Ticks();
  ++_fpsFrames;
  // Zero means no window is open yet; the first call only opens one and is not counted as a frame.
  if (_fpsWindowStart == 0) {
    _fpsWindowStart = now;
    _fpsFrames = 0;
    return;
  }
  // Unsigned subtraction keeps the span right when the tick counter wraps, and this test also
  // rules out a zero divisor below.
  if (now - _fpsWindowStart < kFpsWindowMs) return;
  // Scaled by the real span, which can exceed a second: 61 frames in 1016 ms give 60. The wider
  // type keeps the product from overflowing.
  const int fps = static_cast<int>(static_cast<unsigned long long>(_fpsFrames) * 1000 / (now - _fpsWindowStart));
  _fpsWindowStart = now;
  _fpsFrames = 0;
  if (_framework) _framework->SetFPS(fps);
}

void AnimationManager::Render() {
  if (_repaintAll && _surface) {
    SDL_VideoWrapper::RenderBorders(_surface);
    SDL_VideoWrapper::SDL_UpdateRect(_surface, 0, 0, 0, 0);
  }
  // Cleared even without a surface, so a request does not linger.
  _repaintAll = false;
  if (_ownClock) Channel::CheckSoundEndCues();
}

// Only motion to the exact warped spot is held back; button events there still pass.
bool AnimationManager::WarpedMotion(const Event& event) const {
  const int type = event.GetType();
  return _warpFramesLeft > 0 && (type == Event::kMouseMove || type == Event::kMouseDrag) &&
         event.GetX() == _warpX && event.GetY() == _warpY;
}

void AnimationManager::ProcessQueues() {
  // Pads first, then the mouse.  An event handled here may queue more: they
  // wait for the next frame.
  for (auto& queue : _padQueues) {
    // The count taken up front limits the loop to events already waiting. The empty test is still
    // needed, since a handler can shrink the queue, for example by switching off what it holds.
    size_t n = queue.size();
    while (n-- > 0 && !queue.empty()) {
      // Copied before the pop, which destroys the queued element.
      Event event = queue.front();
      queue.pop_front();
      ProcessEvent(event);
    }
  }
  size_t n = _mouseQueue.size();
  while (n-- > 0 && !_mouseQueue.empty()) {
    Event event = _mouseQueue.front();
    _mouseQueue.pop_front();
    if (WarpedMotion(event)) continue;
    ProcessEvent(event);
  }
}

void AnimationManager::Queue(std::deque<Event>& queue, const Event& event) {
  // The cap applies to each queue separately, so a flood from one pad cannot push out mouse input.
  if (queue.size() >= kMaxQueuedEvents) queue.pop_front();  // the oldest input goes first
  queue.push_back(event);
}

size_t AnimationManager::QueuedPadEvents(int which) const {
  return which >= 0 && which < kPads ? _padQueues[which].size() : 0;
}

bool AnimationManager::MouseDown(int x, int y, int button) {
  if (_masterInput) Queue(_mouseQueue, Event(Event::kMouseDown, x, y, button));
  return true;
}

bool AnimationManager::MouseUp(int x, int y, int button) {
  if (_masterInput) Queue(_mouseQueue, Event(Event::kMouseUp, x, y, button));
  return true;
}

bool AnimationManager::MouseDrag(int x, int y) {
  if (_masterInput) Queue(_mouseQueue, Event(Event::kMouseDrag, x, y, 0));
  return true;
}

bool AnimationManager::MouseMove(int x, int y) {
  if (_masterInput) Queue(_mouseQueue, Event(Event::kMouseMove, x, y, 0));
  return true;
}

bool AnimationManager::JoystickButtonDown(int which, int code) {
  // The range check protects the array: pad 4 or -1 is ignored, yet the call still reports true.
  if (_masterInput && which >= 0 && which < kPads) {
    Queue(_padQueues[which], Event(Event::kPadButtonDown, 0, 0, code));
  }
  return true;
}

bool AnimationManager::JoystickButtonUp(int which, int code) {
  if (_masterInput && which >= 0 && which < kPads) Queue(_padQueues[which], Event(Event::kPadButtonUp, 0, 0, code));
  return true;
}

bool AnimationManager::JoystickMove(int which, int type, int code, int x, int y) {
  if (_masterInput && which >= 0 && which < kPads) Queue(_padQueues[which], Event(Event::kPadMove, x, y, code, type));
  return true;
}

bool AnimationManager::JoystickTriggerMove(int which, int code, int x, int y) {
  if (_masterInput && which >= 0 && which < kPads) Queue(_padQueues[which], Event(Event::kPadTrigger, x, y, code));
  return true;
}

namespace {
// Characters beyond ASCII collapse to 127, so 233 reaches the script as 127 and counts as not
// alphanumeric.
unsigned short SevenBits(unsigned short unicode) { return unicode > 127 ? 127 : unicode; }
bool Alphanumeric(unsigned short c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

// With master input on the current cast is offered the key first once the
// scene layer routes keys to members; the script answers here.
bool AnimationManager::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode) {
  // Tested before the script, which therefore never sees Escape and cannot claim it.
  if (key == SDLK_ESCAPE) return false;
  const unsigned short c = SevenBits(unicode);
  return _script ? _script->KeyDown(key, mod, c, Alphanumeric(c)) : false;
}

bool AnimationManager::KeyUp(SDLKey key, SDLMod mod, unsigned short unicode) {
  if (key == SDLK_ESCAPE) return false;
  const unsigned short c = SevenBits(unicode);
  return _script ? _script->KeyUp(key, mod, c, Alphanumeric(c)) : false;
}

void AnimationManager::MouseWarped(int x, int y) {
  _warpX = x;
  _warpY = y;
  // A second warp replaces the spot and restarts the count, so only the latest spot is suppressed.
  _warpFramesLeft = kWarpFrames;
}

void AnimationManager::PauseMode(bool pause, bool flag) {
  // A repeated pause must not overwrite _pausedAt, or the span before it would be lost.
  if (pause == _paused) return;
  const unsigned now = static_cast<unsigned>(_gameTime.Time());
  if (pause) {
    _pausedAt = now;
    _pauseFlag = flag;
  } else {
    // Pausing at 5000 and resuming at 8000 shifts the script's times by 3000. Both readings come
    // from this manager's own clock, even in a secondary manager.
    if (_script) _script->AdjustPauseTime(now - _pausedAt);
    _pauseFlag = false;
  }
  _paused = pause;
}

void AnimationManager::RepaintAll(bool) { _repaintAll = true; }

void AnimationManager::ResetScreenMode() {
  if (_ownClock && _fullScreen) _restoreScreenMode = true;
}

void AnimationManager::AttachTimer(Timer* timer) {
  // A duplicate entry would tick the timer twice a frame.
  if (!timer || HasTimer(timer)) return;
  _timers.push_back(timer);
}

bool AnimationManager::HasTimer(const Timer* timer) const {
  return std::find(_timers.begin(), _timers.end(), timer) != _timers.end();
}

void AnimationManager::TimerCreated(Timer* timer) { _namedBy.push_back(timer); }

// Must clear both lists: one left in _timers would be ticked after its death, one left in _namedBy
// would be written to by the destructor.
void AnimationManager::TimerDestroyed(Timer* timer) {
  _timers.erase(std::remove(_timers.begin(), _timers.end(), timer), _timers.end());
  _namedBy.erase(std::remove(_namedBy.begin(), _namedBy.end(), timer), _namedBy.end());
}

void AnimationManager::DoTimers() {
  // A listener may start, stop or delete timers from inside a call, so the
  // step walks a copy and skips timers that left the list meanwhile.
  _timerStep.assign(_timers.begin(), _timers.end());
  for (Timer* timer : _timerStep) {
    // The copy may hold the address of a deleted timer, so it is only compared with the list
    // before any use. Timers attached during the step wait for the next frame.
    if (HasTimer(timer)) timer->DoIt();
  }
  for (auto it = _timers.begin(); it != _timers.end(); ++it) {
    Timer* timer = *it;
    // At most one timer leaves per frame; three finished ones take three frames. The erase
    // invalidates the iterator, hence the saved pointer and the break, and Detached runs once the
    // timer is off the list.
    if (timer->CanDetach()) {
      _timers.erase(it);
      timer->Detached();
      break;
    }
  }
}
