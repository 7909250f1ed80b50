// AnimationManager: the mouse and pad queues and their processing, keys,
// screen-to-scene coordinates, the rest-time hover and the forced pointer.
#include <cmath>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberAnimationManager.h"
#include "framework/scene/CastMemberCursor.h"
#include "framework/core/Framework.h"
#include "framework/scene/Listeners.h"
#include "framework/core/Script.h"

namespace {
constexpr int kPadAxisPerPixel = 1000;  // stick units per pixel of the pad pointer

// Without a framework there is no window to ask, and input is accepted.
bool WindowHasFocus(Framework* fw) { return !fw || fw->HasInputFocus(); }
}  // namespace

// Keeps a queue within kMaxQueuedEvents when nobody drains it, at the cost of the oldest events.
void AnimationManager::Queue(std::deque<Event>& queue, const Event& event) {
  if (queue.size() >= kMaxQueuedEvents) queue.pop_front();  // the oldest input goes first
  queue.push_back(event);
}

void AnimationManager::DropQueuedEvents() {
  _mouseEvents.clear();
  for (auto& q : _padEvents) q.clear();
}

// A pad number out of range counts as an empty queue.
size_t AnimationManager::QueuedPadEvents(int pad) const {
  return pad >= 0 && pad < kPads ? _padEvents[pad].size() : 0;
}

// Like the other mouse and pad entry points, this only queues the event; routing waits for
// ProcessMouseEvents or ProcessJoystickEvents. True is returned even when _masterInput is off and
// the event is discarded, so the result does not show that it was accepted.
bool AnimationManager::MouseDown(int x, int y, int button) {
  if (_masterInput) Queue(_mouseEvents, Event(Event::kMouseDown, x, y, button));
  return true;
}

bool AnimationManager::MouseUp(int x, int y, int button) {
  if (_masterInput) Queue(_mouseEvents, Event(Event::kMouseUp, x, y, button));
  return true;
}

bool AnimationManager::MouseMove(int x, int y) {
  if (_masterInput) Queue(_mouseEvents, Event(Event::kMouseMove, x, y, 0));
  return true;
}

bool AnimationManager::MouseDrag(int x, int y) {
  if (_masterInput) Queue(_mouseEvents, Event(Event::kMouseDrag, x, y, 0));
  return true;
}

// The pad number is an array index and is checked before use. The trigger number travels in the
// event's button field.
bool AnimationManager::JoystickTriggerMove(int pad, int which, int x, int y) {
  if (_masterInput && pad >= 0 && pad < kPads) Queue(_padEvents[pad], Event(Event::kPadTrigger, x, y, which));
  return true;
}

// Buttons carry no stick position. The zeros make ProcessJoystickEvents place the event at the
// cursor itself.
bool AnimationManager::JoystickButtonUp(int pad, int button) {
  if (_masterInput && pad >= 0 && pad < kPads) Queue(_padEvents[pad], Event(Event::kPadButtonUp, 0, 0, button));
  return true;
}

bool AnimationManager::JoystickButtonDown(int pad, int button) {
  if (_masterInput && pad >= 0 && pad < kPads) Queue(_padEvents[pad], Event(Event::kPadButtonDown, 0, 0, button));
  return true;
}

// Here data takes the argument place where the other events pass their button, and the button
// follows it. Both are ints, so swapping them would still compile.
bool AnimationManager::JoystickMove(int pad, int button, int data, int x, int y) {
  if (_masterInput && pad >= 0 && pad < kPads) Queue(_padEvents[pad], Event(Event::kPadMove, x, y, data, button));
  return true;
}

// ---- keys ---------------------------------------------------------------------------

unsigned short AnimationManager::TranslateKey(SDLKey, SDLMod, unsigned short unicode) {
  // Characters beyond 7 bits all become 127: 0xE9 has a bit in 0xFF80 and gives 127, while 'A'
  // (0x41) passes unchanged.
  return (unicode & 0xFF80) != 0 ? 127 : static_cast<unsigned short>(unicode & 0x7F);
}

// Tests the raw character, not the result of TranslateKey. Space and underscore count as
// alphanumeric, accented letters do not.
bool AnimationManager::AlphaNumeric(SDLKey, SDLMod mod, unsigned short unicode) {
  if (unicode == ' ' || unicode == '_' || (unicode >= 'A' && unicode <= 'Z') || (unicode >= 'a' && unicode <= 'z')) {
    return true;
  }
  // A digit is turned down when Shift is the only modifier. Shift together with Num Lock leaves
  // other bits in mod, and the digit is accepted.
  if (unicode >= '0' && unicode <= '9') return !(mod != 0 && (mod & KMOD_SHIFT) == mod);
  return false;
}

bool AnimationManager::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode) {
  return HandleKey(key, mod, unicode, true);
}

bool AnimationManager::KeyUp(SDLKey key, SDLMod mod, unsigned short unicode) {
  return HandleKey(key, mod, unicode, false);
}

// The cast is asked first, and only when _masterInput is on. A key it does not take goes to the
// script, which gets keys even with _masterInput off. The result tells whether either of them
// handled the key.
bool AnimationManager::HandleKey(SDLKey key, SDLMod mod, unsigned short unicode, bool down) {
  // SDL also reports Num Lock and Caps Lock in mod, so Escape pressed with a lock on is turned
  // away here too.
  if (key == SDLK_ESCAPE && mod != 0) return false;
  const unsigned short ch = TranslateKey(key, mod, unicode);
  const bool alnum = AlphaNumeric(key, mod, unicode);
  if (_masterInput && _cast && (down ? _cast->KeyDown(key, mod, ch, alnum) : _cast->KeyUp(key, mod, ch, alnum))) {
    return true;
  }
  if (!_script) return false;
  return down ? _script->KeyDown(key, mod, ch, alnum) : _script->KeyUp(key, mod, ch, alnum);
}

// ---- coordinates ------------------------------------------------------------------

int AnimationManager::TranslateX(int x) { return TranslateAxis(x, false); }

int AnimationManager::TranslateY(int y) { return TranslateAxis(y, true); }

// Through the owner drawn at its scaled position and scale, then through the
// manager of the cast the owner is in.  Scenes nested deeper than the
// sub-scene limit are taken as a loop in the data and end the walk.
int AnimationManager::TranslateAxis(int v, bool vertical) {
  // The main manager, or one without an owner, already works in its own coordinates.
  if (_isMain || !_owner) return v;
  const float scale = vertical ? _owner->GetScaleY() : _owner->GetScaleX();
  const int origin = vertical ? _owner->GetScaledY() : _owner->GetScaledX();
  // With the owner at 100 and a scale of 2, a v of 300 gives (300 - 100) / 2 = 100. A scale of 0
  // gives 0 instead of a division by zero.
  const int q = scale != 0 ? static_cast<int>((v - origin) / static_cast<double>(scale)) : 0;
  AnimationManager* parent = _owner->CastMember::GetAnimationManager();
  // Counts the nested calls on this thread. It is raised only around the call to the parent, so it
  // is back to 0 once the outermost call returns.
  static thread_local int depth = 0;
  if (!parent || parent == this || depth >= CastMemberAnimationManager::kMaxNesting) return q;
  ++depth;
  // The parent adds its own offset, which is what it makes of 0. A parent placed at 40 with scale
  // 1 contributes -40, turning the 100 above into 60.
  const int base = vertical ? parent->TranslateY(0) : parent->TranslateX(0);
  --depth;
  return base + q;
}

void AnimationManager::TransmogrifyCoordinates(int& x, int& y) {
  if (_owner) _owner->TransmogrifyCoordinates(x, y);
}

// Without an owner every event passes. False makes the processing loop skip the event.
bool AnimationManager::MouseEventFilter(Event* e) { return _owner ? _owner->MouseEventFilter(e) : true; }

bool AnimationManager::JoystickEventFilter(Event* e) { return _owner ? _owner->JoystickEventFilter(e) : true; }

// Overrides the pointer position: while a forced coordinate is not -1, the processing loops use it
// in place of the event's own.
void AnimationManager::MouseWarped(int x, int y) {
  _lastMouseX = _lastJoystickX = _forcedMouseX = x;
  _lastMouseY = _lastJoystickY = _forcedMouseY = y;
  _forcedMouseFrames = kForcedMouseFrames;
}

// ---- processing ---------------------------------------------------------------------

void AnimationManager::ProcessMouseEvents() {
  // The main manager's alpha decides about suspension, so nested scenes follow the fade of the
  // whole screen.
  AnimationManager* main = MainManager();
  const int mainAlpha = main ? main->_masterAlpha : _masterAlpha;
  bool took = false;
  while (!_mouseEvents.empty()) {
    // The event is copied and removed before routing, since a handler may queue or drop events
    // itself.
    Event e = _mouseEvents.front();
    _mouseEvents.pop_front();
    took = true;
    const bool focus = WindowHasFocus(_framework);
    // Without a cast or focus the whole queue is dropped. Focus lost while the screen is not fully
    // faded in also suspends input. A batch arriving after focus returns, with the suspension
    // still set, is then dropped as well and lifts it.
    if (!_cast || !focus || _inputSuspended) {
      _inputSuspended = !focus && mainAlpha < 255;
      _mouseEvents.clear();
      break;
    }
    // The filter gets a pointer and may change the event, so coordinates are read only afterwards.
    if (!MouseEventFilter(&e)) continue;
    _cast->ClearMouseHandled();
    int mx = TranslateX(e.GetX());
    int my = TranslateY(e.GetY());
    TransmogrifyCoordinates(mx, my);
    if (_forcedMouseX == -1 && _forcedMouseY == -1) {
      _lastMouseX = mx;
      _lastMouseY = my;
    } else {
      // Each axis can be forced alone; the other keeps the event's value. Forced values go through
      // the same translation as real ones.
      _lastMouseX = TranslateX(_forcedMouseX == -1 ? e.GetX() : _forcedMouseX);
      _lastMouseY = TranslateY(_forcedMouseY == -1 ? e.GetY() : _forcedMouseY);
      TransmogrifyCoordinates(_lastMouseX, _lastMouseY);
    }
    _lastActivityTime = Debug::Ticks();
    const int type = e.GetType();
    if (type == Event::kMouseDown) {
      _cast->MouseDown(_lastMouseX, _lastMouseY, e.GetButtonNum());
    } else if (type == Event::kMouseUp) {
      _cast->MouseUp(_lastMouseX, _lastMouseY, e.GetButtonNum());
    } else if (type == Event::kMouseMove || type == Event::kMouseDrag) {
      // The listener sees moves and drags before the cast. A drag it does not take as MouseMoved
      // is offered again as MouseDragged, and only then does the cast get it.
      bool consumed = _mouseMoveListener && _mouseMoveListener->MouseMoved(mx, my);
      if (!consumed && type == Event::kMouseDrag && _mouseMoveListener) {
        consumed = _mouseMoveListener->MouseDragged(mx, my);
      }
      if (!consumed) {
        if (type == Event::kMouseMove) {
          _cast->MouseMove(mx, my);
        } else {
          _cast->MouseDrag(_lastMouseX, _lastMouseY);
        }
      }
    }
    // A routed call may have switched the scene away: the cast is read again.
    if (_hovering && _cast) _hovering = _cast->MouseHoverEnded(_lastMouseX, _lastMouseY, type == Event::kMouseMove);
    // The script hears of each event that passed the filter, including those the listener
    // consumed.
    if (_script) _script->UserActivity(_lastMouseX, _lastMouseY, _lastActivityTime);
  }
  // What follows runs only when no event was waiting.
  if (took) return;
  _inputSuspended = (SDL_GetAppState() & SDL_APPINPUTFOCUS) == 0 && mainAlpha < 255;
  const unsigned t = Debug::Ticks();
  // Zero means no activity so far. The rest period starts now, otherwise the first idle call could
  // report a hover at once.
  if (_lastActivityTime == 0) _lastActivityTime = t;
  // The flag keeps the hover from being reported again until a later mouse event ends it.
  if (!_hovering && t - _lastActivityTime >= kHoverRestMs && _cast) {
    _hovering = true;
    _cast->MouseHover(_lastMouseX, _lastMouseY);
  }
}

// Empties the pads one after another in index order. Unlike the mouse, no focus or suspension
// check is made here.
void AnimationManager::ProcessJoystickEvents() {
  for (auto& queue : _padEvents) {
    while (!queue.empty()) {
      Event e = queue.front();
      queue.pop_front();
      if (!_cast) {
        queue.clear();
        break;
      }
      if (!JoystickEventFilter(&e)) continue;
      _cast->ClearJoystickHandled();
      // Read anew for each event, because handling the previous one may have moved or replaced the
      // cursor.
      CastMemberCursor* cursor = _framework ? _framework->GetCursor() : nullptr;
      const int cx = cursor ? cursor->GetX() : 0;
      const int cy = cursor ? cursor->GetY() : 0;
      // The stick shifts the event away from the cursor: 3000 units give 3 pixels, and anything
      // below 1000 gives none. The y axis is subtracted, so a positive value points up.
      const int px = cx + (_forcedMouseX == -1 ? e.GetX() : _forcedMouseX) / kPadAxisPerPixel;
      const int py = cy - (_forcedMouseY == -1 ? e.GetY() : _forcedMouseY) / kPadAxisPerPixel;
      // The cast receives px and py untranslated; the script receives this translated pair.
      _lastJoystickX = TranslateX(px);
      _lastJoystickY = TranslateY(py);
      _lastJoystickTime = Debug::Ticks();
      switch (e.GetType()) {
        case Event::kPadTrigger:
          _cast->JoystickTriggerMove(px, py, e.GetX(), e.GetButtonNum());
          break;
        case Event::kPadButtonUp:
          _cast->JoystickButtonUp(px, py, e.GetButtonNum());
          break;
        case Event::kPadButtonDown:
          _cast->JoystickButtonDown(px, py, e.GetButtonNum());
          break;
        case Event::kPadMove:
          _cast->JoystickMove(px, py, e.GetX(), e.GetY(), e.GetJoyData(), e.GetButtonNum());
          break;
        default:
          break;
      }
      if (_script) _script->UserActivity(_lastJoystickX, _lastJoystickY, _lastJoystickTime);
    }
  }
}
