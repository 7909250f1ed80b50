// JoystickXInput: one game pad, read through the pad library
// (platform/xinput), turned into SDL-style event records that the event
// dispatcher handles like SDL's own (EventHandler).
//
// Pad codes: even = release, odd = press, 110..125 the directional pad
// (diagonals share down flag 0), 126..149 START, BACK, the stick buttons,
// the shoulders, A, B, X, Y and the triggers as buttons; 101..109 the stick
// directions, 200 the analog triggers, 203 and 204 the sticks, 205 the
// directional pad as pointer motion.  A remap table per pad turns codes into
// other event types: by default A, B and X are the left, right and middle
// mouse buttons, and the left stick and the directional pad move the pointer.
//
// Main thread only.  Times come from Debug::Ticks().
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/xinput/XInput.h"

// The record of a pad event inside an SDL_Event.
struct JoystickEventRecord {
  uint8_t type = 0;
  uint8_t which = 0;  // pad index
  uint8_t code = 0;
  uint8_t state = 0;  // 1 pressed, 0 released
  uint16_t x = 0;     // unsigned x and y (0 as the pads make them)
  uint16_t y = 0;
  int16_t xValue = 0;  // signed values: offsets, stick or trigger values
  int16_t yValue = 0;
};
static_assert(sizeof(JoystickEventRecord) == 12, "pad record layout");
static_assert(sizeof(SDL_Event) >= sizeof(JoystickEventRecord), "pad record fits an SDL event");

SDL_Event MakeJoystickEvent(const JoystickEventRecord& record);
JoystickEventRecord ReadJoystickEvent(const SDL_Event& event);

// Event types of the pads.
enum JoystickEventType {
  JOY_EVENT_TRIGGERS = 200,
  JOY_EVENT_BUTTON_DOWN = 201,
  JOY_EVENT_BUTTON_UP = 202,
  JOY_EVENT_LEFT_STICK = 203,
  JOY_EVENT_RIGHT_STICK = 204,
  JOY_EVENT_MOUSE_BUTTON_UP = 206,
  JOY_EVENT_MOUSE_BUTTON_DOWN = 207,
  JOY_EVENT_MOUSE_MOTION = 208,
};

class JoystickXInput {
 public:
  static constexpr int kFirstCode = 100;
  static constexpr int kCodeCount = 150;  // codes 100 .. 249
  static constexpr int kAliasCount = 17;
  static constexpr int kPads = 4;
  static constexpr unsigned kNoEnd = 4294967295u;  // vibration without an end

  struct Remap {
    int type = 0;   // event type, 0 = not remapped
    int value = 0;  // code or button, 0 = not remapped
    int alias = 0;  // the down flag the code uses
  };

  JoystickXInput();
  JoystickXInput(const JoystickXInput&) = delete;
  JoystickXInput& operator=(const JoystickXInput&) = delete;

  // Loads the pad library; when pads are enabled switches them on and
  // records the start time.  The argument is not used.
  static void Initialize(bool unused = false);
  static void Shutdown();
  static void Enable(bool on) { _enabled = on; }
  static bool IsEnabled() { return _enabled; }
  // Loads the library ("xinput1_1.dll", else "XInput9_1_0.dll"); pads are
  // enabled only when both state calls were found.  True when enabled.
  static bool LoadLibrary();
  // Calls the library's switch when it has one.
  static void EnableLibrary(bool on);
  // The pads' clock starts now (ms of Debug::Ticks()).
  static void SetStartTime(unsigned ms) {
    _startTime = ms;
    _elapsedTime = 0;
  }

  void SetID(int index);
  int GetID() const { return _id; }
  // Reads the pad; the library's result (0 when pads are off).
  long UpdateJoystickState();
  bool IsConnected() const { return _connected; }
  unsigned GetLastResult() const { return _lastResult; }

  // Percentages are clamped to 0..100.
  void SetVibrationPercent(float left, float right, unsigned long durationMs);
  const XINPUT_VIBRATION& GetVibration() const { return _vibration; }
  void SetButtonRepeat(unsigned ms) { _buttonRepeat = ms; }
  void SetAxisRepeat(unsigned ms) { _axisRepeat = ms; }
  void Set4DirectionDeadZone(int zone) { _fourDirectionDeadZone = zone; }
  void SetAnalogTriggers(bool on) { _analogTriggers = on; }
  void SetDeadZone(bool on) { _deadZone = on; }

  // Appends the records made by the state just read; the caller dispatches
  // and deletes them.  Always 0.
  int Joystick_PollEvent(std::vector<SDL_Event*>* out, int padIndex);
  // One press (in pointer mode, for a directional-pad code, one motion) or
  // one release record for a code, as the poll makes them; -1 does nothing.
  void AddJoystickDownEvent(std::vector<SDL_Event*>* out, int which, int code, int alias, int x, int y);
  void AddJoystickUpEvent(std::vector<SDL_Event*>* out, int which, int code, int alias);

  bool IsMouseButtonDown(int button) const;
  void MapControlButton(int code, int type, int value);
  void SetDefaultRemaps();
  // Marks the code of that pad to lose its remap at the pad's next read.
  static void UnMapControlButton(int pad, int code);
  void UpdateDefaults();
  const Remap& GetRemap(int code) const;
  bool IsDown(int alias) const { return alias >= 0 && alias < kAliasCount && _down[alias]; }

  static unsigned _startTime;
  static unsigned _elapsedTime;
  static bool _updateMappings;
  static bool _btnUnMap[kPads][kCodeCount];

 private:
  static int GetStateAlias(int code);
  static bool ValidCode(int code) { return code >= kFirstCode && code < kFirstCode + kCodeCount; }
  Remap& Entry(int code);
  bool PointerMode() const { return GetRemap(205).type != 0; }
  void Add(std::vector<SDL_Event*>* out, int type, int which, int code, int state, int x, int y);
  void Releases(std::vector<SDL_Event*>* out, int which);
  void Presses(std::vector<SDL_Event*>* out, int which);
  void Sticks(std::vector<SDL_Event*>* out, int which);
  void Stick(std::vector<SDL_Event*>* out, int which, int type, int16_t x, int16_t y, bool& moved);

  bool _deadZone = true;
  int _fourDirectionDeadZone = 0;
  int _id = -1;
  XINPUT_STATE _previous;
  XINPUT_STATE _current;
  XINPUT_VIBRATION _vibration;
  unsigned _vibrationEnd = 0;
  bool _connected = false;
  unsigned _lastResult = 0;
  unsigned _buttonRepeat = 50;
  unsigned _axisRepeat = 0;
  unsigned _nextButtonRepeat = 50;
  unsigned _nextAxisRepeat = 0;
  Remap _remap[kCodeCount];
  bool _down[kAliasCount] = {};
  bool _analogTriggers = false;
  bool _leftStickMoved = false;
  bool _rightStickMoved = false;

  static bool _enabled;
  // Pads whose marks in _btnUnMap wait for their next read.
  static bool _padUnMapPending[kPads];
};
