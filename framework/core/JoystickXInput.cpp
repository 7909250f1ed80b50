/*
 * Reads a pad's state and turns it into heap-allocated event records. UpdateJoystickState moves
 * the last state to _previous and fills _current; Joystick_PollEvent then compares the two and
 * runs Releases, Presses and Sticks, so the read has to come before the poll. These pick a code,
 * look it up in the pad's _remap table and hand the result to Add. The _down flags, indexed by
 * alias, tie a press code to its release code and keep a held button from being reported twice.
 * The library, the clock and the unmap marks are shared by all pads.
 */
#include "framework/core/JoystickXInput.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/core/Debug.h"

unsigned JoystickXInput::_startTime = 0;
unsigned JoystickXInput::_elapsedTime = 0;
bool JoystickXInput::_updateMappings = false;
bool JoystickXInput::_btnUnMap[JoystickXInput::kPads][JoystickXInput::kCodeCount] = {};
bool JoystickXInput::_enabled = false;
bool JoystickXInput::_padUnMapPending[JoystickXInput::kPads] = {};

namespace {

using EnableFn = void (*)(bool);
using GetStateFn = unsigned (*)(unsigned, XINPUT_STATE*);
using SetStateFn = unsigned (*)(unsigned, XINPUT_VIBRATION*);

struct PadLibrary {
  XInputLibrary* handle = nullptr;
  EnableFn enable = nullptr;  // may be missing
  GetStateFn getState = nullptr;
  SetStateFn setState = nullptr;
};

PadLibrary& Library() {
  static PadLibrary library;
  return library;
}

// Stick readings strictly inside this band count as centred (24 % of 32767).
constexpr double kStickDeadZone = 7864.08;
// Offsets of the directional pad in pointer mode.
constexpr int kFull = 10000;
// 10000 / sqrt(2), so that a diagonal offset (7071, 7071) is as long as a straight one (10000, 0).
constexpr int kDiagonal = 7071;

// The buttons of the release and press steps, in their order.
struct ButtonCode {
  uint16_t bit;
  int release;  // even code; the press is release + 1
};
// The order here is the order of the button records within one poll. The triggers, 146 to 149, are
// not listed because they have no bit in wButtons; Releases and Presses test them separately.
constexpr ButtonCode kButtons[] = {
    {XINPUT_GAMEPAD_START, 126},          {XINPUT_GAMEPAD_BACK, 128},
    {XINPUT_GAMEPAD_LEFT_THUMB, 130},     {XINPUT_GAMEPAD_RIGHT_THUMB, 132},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, 134},  {XINPUT_GAMEPAD_RIGHT_SHOULDER, 136},
    {XINPUT_GAMEPAD_A, 138},              {XINPUT_GAMEPAD_B, 140},
    {XINPUT_GAMEPAD_X, 142},              {XINPUT_GAMEPAD_Y, 144},
};

// The directional pad's four directions, in the order releases are looked at.
constexpr ButtonCode kDirections[] = {
    {XINPUT_GAMEPAD_DPAD_UP, 110},
    {XINPUT_GAMEPAD_DPAD_DOWN, 118},
    {XINPUT_GAMEPAD_DPAD_LEFT, 114},
    {XINPUT_GAMEPAD_DPAD_RIGHT, 122},
};

bool IsDirectionCode(int code) { return code >= 110 && code <= 125; }

// 50 % gives 32767 (32767.5 rounded down) and 100 % gives 65535; without the clamp a larger
// percentage would not fit the 16-bit result.
uint16_t MotorSpeed(float percent) {
  double p = percent;
  if (!(p > 0.0)) p = 0.0;  // also NaN
  if (p > 100.0) p = 100.0;
  return static_cast<uint16_t>(std::floor(p / 100.0 * 65535.0));
}

}  // namespace

SDL_Event MakeJoystickEvent(const JoystickEventRecord& record) {
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  std::memcpy(&event, &record, sizeof record);
  return event;
}

JoystickEventRecord ReadJoystickEvent(const SDL_Event& event) {
  JoystickEventRecord record;
  std::memcpy(static_cast<void*>(&record), &event, sizeof record);
  return record;
}

JoystickXInput::JoystickXInput() {
  for (int i = 0; i < kCodeCount; ++i) _remap[i].alias = GetStateAlias(kFirstCode + i);
}

// ---- the library -------------------------------------------------------------

bool JoystickXInput::LoadLibrary() {
  PadLibrary& lib = Library();
  // A repeated call gives back the earlier handle first, and the reset drops function pointers
  // that would otherwise point into an unloaded library.
  if (lib.handle) XInputFreeLibrary(lib.handle);
  lib = PadLibrary();
  lib.handle = XInputLoadLibrary("xinput1_1.dll");
  if (!lib.handle) lib.handle = XInputLoadLibrary("XInput9_1_0.dll");
  if (lib.handle) {
    lib.enable = reinterpret_cast<EnableFn>(XInputGetProcAddress(lib.handle, "XInputEnable"));
    lib.getState = reinterpret_cast<GetStateFn>(XInputGetProcAddress(lib.handle, "XInputGetState"));
    lib.setState = reinterpret_cast<SetStateFn>(XInputGetProcAddress(lib.handle, "XInputSetState"));
  }
  _enabled = lib.handle && lib.getState && lib.setState;
  if (!_enabled) {
    if (lib.handle) XInputFreeLibrary(lib.handle);
    lib = PadLibrary();
  }
  return _enabled;
}

void JoystickXInput::EnableLibrary(bool on) {
  if (Library().enable) Library().enable(on);
}

void JoystickXInput::Initialize(bool) {
  LoadLibrary();
  if (_enabled) {
    EnableLibrary(true);
    SetStartTime(Debug::Ticks());
  }
}

void JoystickXInput::Shutdown() {
  if (_enabled) EnableLibrary(false);
}

// ---- reading -----------------------------------------------------------------

void JoystickXInput::SetID(int index) {
  _id = index;
  // The order matters: the defaults are written first, and UpdateDefaults then takes out again the
  // codes marked for this pad, which SetDefaultRemaps may just have brought back.
  SetDefaultRemaps();
  UpdateJoystickState();
  UpdateDefaults();
}

long JoystickXInput::UpdateJoystickState() {
  if (!_enabled || !Library().getState) {
    _connected = false;
    return 0;
  }
  // Must come before the read: the poll finds changes and releases by comparing these two.
  _previous = _current;
  // An index the library does not know reads as a pad that does not answer.
  _lastResult = _id >= 0 ? Library().getState(static_cast<unsigned>(_id), &_current) : ERROR_BAD_ARGUMENTS;
  if (_lastResult == ERROR_SUCCESS) {
    // Marks of UnMapControlButton wait for each pad's own read: one pad's
    // read must not use up another pad's pending marks.
    if (_connected && _id < kPads && _padUnMapPending[_id]) {
      // _connected still holds the outcome of the read before, so pending marks are used up only
      // from the second successful read in a row.
      UpdateDefaults();
      _padUnMapPending[_id] = false;
      _updateMappings = false;
      for (bool pending : _padUnMapPending) _updateMappings = _updateMappings || pending;
    }
    _connected = true;
  } else {
    _connected = false;
  }
  return static_cast<long>(_lastResult);
}

void JoystickXInput::SetVibrationPercent(float left, float right, unsigned long durationMs) {
  if (!_enabled) return;
  _vibration.wLeftMotorSpeed = MotorSpeed(left);
  _vibration.wRightMotorSpeed = MotorSpeed(right);
  if (Library().setState && _id >= 0) Library().setState(static_cast<unsigned>(_id), &_vibration);
  // The end is counted on the poll's clock: with _elapsedTime 1000 and a duration of 500, the
  // motors stop in the first poll later than 1500. kNoEnd leaves _vibrationEnd untouched.
  if (durationMs != kNoEnd) _vibrationEnd = _elapsedTime + static_cast<unsigned>(durationMs);
}

// ---- remaps ------------------------------------------------------------------

int JoystickXInput::GetStateAlias(int code) {
  switch (code) {
    case 110: case 111: return 1;
    case 114: case 115: return 3;
    case 118: case 119: return 2;
    case 122: case 123: return 4;
    default: break;
  }
  // Integer division gives a release and its press the same flag: 138 and 139 both become 5 + 6 =
  // 11. The last pair, 148 and 149, gets 16, the highest index in _down.
  if (code >= 126 && code <= 149) return 5 + (code - 126) / 2;
  return 0;  // the diagonals and every other code
}

JoystickXInput::Remap& JoystickXInput::Entry(int code) { return _remap[code - kFirstCode]; }

const JoystickXInput::Remap& JoystickXInput::GetRemap(int code) const {
  static const Remap kNone;
  return ValidCode(code) ? _remap[code - kFirstCode] : kNone;
}

void JoystickXInput::MapControlButton(int code, int type, int value) {
  if (!ValidCode(code)) return;
  Entry(code) = Remap{type, value, GetStateAlias(code)};
}

// Release and press are separate codes and need one entry each. Only these eight entries are
// written; other remaps stay. Giving 205 a type is also what switches PointerMode on.
void JoystickXInput::SetDefaultRemaps() {
  MapControlButton(138, JOY_EVENT_MOUSE_BUTTON_UP, 1);
  MapControlButton(139, JOY_EVENT_MOUSE_BUTTON_DOWN, 1);
  MapControlButton(140, JOY_EVENT_MOUSE_BUTTON_UP, 3);
  MapControlButton(141, JOY_EVENT_MOUSE_BUTTON_DOWN, 3);
  MapControlButton(142, JOY_EVENT_MOUSE_BUTTON_UP, 2);
  MapControlButton(143, JOY_EVENT_MOUSE_BUTTON_DOWN, 2);
  MapControlButton(203, JOY_EVENT_MOUSE_MOTION, 0);
  MapControlButton(205, JOY_EVENT_MOUSE_MOTION, 0);
}

void JoystickXInput::UnMapControlButton(int pad, int code) {
  if (pad < 0 || pad >= kPads || !ValidCode(code)) return;
  // This mark stays set after it was applied, so UpdateDefaults can remove the remap again after a
  // later SetID; only the pending flag is used up.
  _btnUnMap[pad][code - kFirstCode] = true;
  _padUnMapPending[pad] = true;
  _updateMappings = true;
}

void JoystickXInput::UpdateDefaults() {
  if (_id < 0 || _id >= kPads) return;
  for (int i = 0; i < kCodeCount; ++i) {
    if (_btnUnMap[_id][i]) _remap[i] = Remap{0, 0, GetStateAlias(kFirstCode + i)};
  }
}

bool JoystickXInput::IsMouseButtonDown(int button) const {
  for (int code = 100; code <= 149; ++code) {
    const Remap& r = GetRemap(code);
    // Compares the remapped value, not the event type. For button 1 the default entry of code 138
    // matches, and its alias 11 tells whether A is down.
    if (r.value == button && IsDown(r.alias)) return true;
  }
  return false;
}

// ---- records -----------------------------------------------------------------

void JoystickXInput::Add(std::vector<SDL_Event*>* out, int type, int which, int code, int state, int x, int y) {
  // Without a list the record is dropped, but the callers still update _down.
  if (!out) return;
  JoystickEventRecord r;
  r.type = static_cast<uint8_t>(type);
  r.which = static_cast<uint8_t>(which);
  r.code = static_cast<uint8_t>(code);
  r.state = static_cast<uint8_t>(state);
  r.xValue = static_cast<int16_t>(x);
  r.yValue = static_cast<int16_t>(y);
  out->push_back(new SDL_Event(MakeJoystickEvent(r)));
}

void JoystickXInput::AddJoystickDownEvent(std::vector<SDL_Event*>* out, int which, int code, int alias, int x,
                                          int y) {
  if (code == -1 || !ValidCode(code) || alias < 0 || alias >= kAliasCount) return;
  const Remap& r = GetRemap(code);
  // Pointer motion returns before _down is looked at or set, so a held directional pad sends
  // another motion on each call and the pointer keeps moving.
  if (IsDirectionCode(code) && PointerMode()) {
    Add(out, GetRemap(205).type, which, r.value ? r.value : code, 1, x, y);
    return;
  }
  if (_down[alias]) return;  // reported already
  Add(out, r.type ? r.type : JOY_EVENT_BUTTON_DOWN, which, r.value ? r.value : code, 1, 0, 0);
  _down[alias] = true;
}

void JoystickXInput::AddJoystickUpEvent(std::vector<SDL_Event*>* out, int which, int code, int alias) {
  if (code == -1 || !ValidCode(code) || alias < 0 || alias >= kAliasCount) return;
  const bool direction = IsDirectionCode(code);
  if (!(direction && PointerMode())) {
    const Remap& r = GetRemap(code);
    Add(out, r.type ? r.type : JOY_EVENT_BUTTON_UP, which, r.value ? r.value : code, 0, 0, 0);
  }
  _down[alias] = false;
  // A diagonal press sets the shared flag 0 and is released through one of
  // its two directions: clear it too, or no later diagonal press would be
  // reported.
  if (direction) _down[0] = false;
}

// ---- the poll ----------------------------------------------------------------

int JoystickXInput::Joystick_PollEvent(std::vector<SDL_Event*>* out, int which) {
  _elapsedTime = Debug::Ticks() - _startTime;
  const unsigned now = _elapsedTime;
  if (_vibrationEnd != 0 && _vibrationEnd < now) {
    SetVibrationPercent(0, 0, kNoEnd);
    _vibrationEnd = 0;
  }
  bool axisDue = false;
  if (now > _nextAxisRepeat && _axisRepeat != 0) {
    _nextAxisRepeat = now + _axisRepeat;
    axisDue = true;
  }
  bool buttonDue = false;
  // The next time is set from now, not from the missed deadline, so a late poll is followed by a
  // full interval instead of a burst. With _buttonRepeat 50, a poll at 70 makes the next one due
  // after 120.
  if (now > _nextButtonRepeat) {
    _nextButtonRepeat = now + _buttonRepeat;
    buttonDue = true;
  }
  const bool changed = _current.dwPacketNumber != _previous.dwPacketNumber;
  if (!changed && !axisDue && !buttonDue) return 0;

  // Releases go first because they clear the flags that Presses tests. Sliding from up-left to
  // up-right lets go of left, which clears flag 3 and the shared flag 0; only then can the new
  // diagonal, 125, be reported in the same poll.
  if (changed) Releases(out, which);
  // _axisRepeat paces Presses and _buttonRepeat paces Sticks. With _axisRepeat 0, Presses runs in
  // every poll that gets past the early return, and _down holds back the repeats.
  if (axisDue || _axisRepeat == 0) Presses(out, which);
  if (buttonDue) Sticks(out, which);
  return 0;
}

void JoystickXInput::Releases(std::vector<SDL_Event*>* out, int which) {
  const XINPUT_GAMEPAD& was = _previous.Gamepad;
  const XINPUT_GAMEPAD& now = _current.Gamepad;
  // Only the first direction let go is reported in one poll.
  for (const ButtonCode& d : kDirections) {
    if ((was.wButtons & d.bit) && !(now.wButtons & d.bit)) {
      AddJoystickUpEvent(out, which, d.release, GetStateAlias(d.release));
      break;
    }
  }
  for (const ButtonCode& b : kButtons) {
    if ((was.wButtons & b.bit) && !(now.wButtons & b.bit)) {
      AddJoystickUpEvent(out, which, b.release, GetStateAlias(b.release));
    }
  }
  if (!_analogTriggers) {
    if (was.bLeftTrigger != 0 && now.bLeftTrigger == 0) AddJoystickUpEvent(out, which, 146, GetStateAlias(146));
    if (was.bRightTrigger != 0 && now.bRightTrigger == 0) AddJoystickUpEvent(out, which, 148, GetStateAlias(148));
  }
}

void JoystickXInput::Presses(std::vector<SDL_Event*>* out, int which) {
  const XINPUT_GAMEPAD& pad = _current.Gamepad;
  const bool up = pad.wButtons & XINPUT_GAMEPAD_DPAD_UP;
  const bool down = pad.wButtons & XINPUT_GAMEPAD_DPAD_DOWN;
  const bool left = pad.wButtons & XINPUT_GAMEPAD_DPAD_LEFT;
  const bool right = pad.wButtons & XINPUT_GAMEPAD_DPAD_RIGHT;
  int code = -1, x = 0, y = 0;
  // At most one direction code comes out of a call. Opposite directions held together are settled
  // by the order of the tests: up wins over down, left over right. The last test needs no
  // exclusions because right with up or down was caught above.
  if (up && !left && !right) {
    code = 111, y = kFull;
  } else if (down && !left && !right) {
    code = 119, y = -kFull;
  } else if (left && !up && !down) {
    code = 115, x = -kFull;
  } else if (up && left) {
    code = 113, x = -kDiagonal, y = kDiagonal;
  } else if (up && right) {
    code = 125, x = kDiagonal, y = kDiagonal;
  } else if (down && left) {
    code = 117, x = -kDiagonal, y = -kDiagonal;
  } else if (down && right) {
    code = 121, x = kDiagonal, y = -kDiagonal;
  } else if (right) {
    code = 123, x = kFull;
  }
  if (code != -1) AddJoystickDownEvent(out, which, code, GetStateAlias(code), x, y);

  for (const ButtonCode& b : kButtons) {
    if (pad.wButtons & b.bit) AddJoystickDownEvent(out, which, b.release + 1, GetStateAlias(b.release + 1), 0, 0);
  }
  if (!_analogTriggers) {
    if (pad.bLeftTrigger > 0) AddJoystickDownEvent(out, which, 147, GetStateAlias(147), 0, 0);
    if (pad.bRightTrigger > 0) AddJoystickDownEvent(out, which, 149, GetStateAlias(149), 0, 0);
  }
}

void JoystickXInput::Sticks(std::vector<SDL_Event*>* out, int which) {
  const XINPUT_GAMEPAD& pad = _current.Gamepad;
  int16_t lx = pad.sThumbLX, ly = pad.sThumbLY, rx = pad.sThumbRX, ry = pad.sThumbRY;
  if (_deadZone) {
    auto inside = [](int16_t v) { return v > -kStickDeadZone && v < kStickDeadZone; };
    // Both axes have to be inside before either is zeroed: (7864, 0) is centred, (7865, 0) is not,
    // and (20000, 500) keeps its small y.
    if (inside(lx) && inside(ly)) lx = ly = 0;
    if (inside(rx) && inside(ry)) rx = ry = 0;
  }
  if ((pad.bLeftTrigger > 0 || pad.bRightTrigger > 0) && (GetRemap(200).type != 0 || _analogTriggers)) {
    const Remap& r = GetRemap(200);
    Add(out, r.type, which, r.value ? r.value : 200, 0, pad.bLeftTrigger, pad.bRightTrigger);
  }
  Stick(out, which, JOY_EVENT_LEFT_STICK, lx, ly, _leftStickMoved);
  Stick(out, which, JOY_EVENT_RIGHT_STICK, rx, ry, _rightStickMoved);
}

void JoystickXInput::Stick(std::vector<SDL_Event*>* out, int which, int type, int16_t x, int16_t y, bool& moved) {
  if (x != 0 || y != 0) {
    const int d = _fourDirectionDeadZone;
    const int ax = std::abs(int(x)), ay = std::abs(int(y));
    int code;
    // An axis within d does not count towards the direction: with d = 1000 the reading (-12000,
    // 300) is 103, plain left, while with d = 0 it is 102. The x and y sent are not changed by
    // this.
    if (x < 0 && ay <= d) {
      code = 103;
    } else if (x > 0 && ay <= d) {
      code = 107;
    } else if (ax <= d) {
      code = y >= 1 ? 101 : 105;
    } else if (x < 0) {
      code = y > 0 ? 102 : 104;
    } else {
      code = y > 0 ? 108 : 106;
    }
    if (GetRemap(code).value != 0) code = GetRemap(code).value;
    const Remap& r = GetRemap(type);
    Add(out, r.type ? r.type : type, which, code, 0, x, y);
    moved = true;
  } else if (moved) {
    // One record with code 109 marks the return to the centre; clearing moved keeps a resting
    // stick silent afterwards.
    Add(out, type, which, 109, 0, 0, 0);
    moved = false;
  }
}
