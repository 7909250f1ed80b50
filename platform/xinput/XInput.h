// The game-pad reading calls of the plug-in's pads: a pad's state record
// (buttons, two triggers, two sticks, packet number), vibration, and a switch
// for all pads.  Pads are read from a state source: by default the SDL 1.2
// joystick (XInputSdlSource.cpp); tests install one of their own.
//
// A pad's packet number is raised whenever its reading changes.  Vibration
// is accepted for a connected pad and otherwise ignored.  While the calls are
// switched off (XInputEnable(false)) connected pads read as at rest.
//
// Main thread only.
#pragma once

#include <cstdint>

constexpr unsigned XUSER_MAX_COUNT = 4;

// The success code is shared by the registry and pad stand-ins; whichever
// header comes first defines it.
#ifndef KX_ERROR_SUCCESS_DEFINED
#define KX_ERROR_SUCCESS_DEFINED
constexpr long ERROR_SUCCESS = 0;
#endif
constexpr unsigned ERROR_BAD_ARGUMENTS = 160;
constexpr unsigned ERROR_DEVICE_NOT_CONNECTED = 1167;

// Button bits of XINPUT_GAMEPAD::wButtons.
constexpr uint16_t XINPUT_GAMEPAD_DPAD_UP = 0x0001;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
constexpr uint16_t XINPUT_GAMEPAD_START = 0x0010;
constexpr uint16_t XINPUT_GAMEPAD_BACK = 0x0020;
constexpr uint16_t XINPUT_GAMEPAD_LEFT_THUMB = 0x0040;
constexpr uint16_t XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080;
constexpr uint16_t XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100;
constexpr uint16_t XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200;
constexpr uint16_t XINPUT_GAMEPAD_A = 0x1000;
constexpr uint16_t XINPUT_GAMEPAD_B = 0x2000;
constexpr uint16_t XINPUT_GAMEPAD_X = 0x4000;
constexpr uint16_t XINPUT_GAMEPAD_Y = 0x8000;

struct XINPUT_GAMEPAD {
  uint16_t wButtons = 0;
  uint8_t bLeftTrigger = 0;
  uint8_t bRightTrigger = 0;
  int16_t sThumbLX = 0;
  int16_t sThumbLY = 0;
  int16_t sThumbRX = 0;
  int16_t sThumbRY = 0;
};

struct XINPUT_STATE {
  uint32_t dwPacketNumber = 0;
  XINPUT_GAMEPAD Gamepad;
};

struct XINPUT_VIBRATION {
  uint16_t wLeftMotorSpeed = 0;
  uint16_t wRightMotorSpeed = 0;
};

void XInputEnable(bool enable);
unsigned XInputGetState(unsigned userIndex, XINPUT_STATE* state);
unsigned XInputSetState(unsigned userIndex, XINPUT_VIBRATION* vibration);

// The entry points of an opened pad library, looked up by name as the pads
// load them ("XInputEnable", "XInputGetState", "XInputSetState").
struct XInputLibrary;
// Opens the pad library of that name ("xinput1_1.dll" or "XInput9_1_0.dll");
// null for another name or when the state source has no pad at all.
XInputLibrary* XInputLoadLibrary(const char* name);
// The named entry point, or null.
void* XInputGetProcAddress(XInputLibrary* library, const char* name);
void XInputFreeLibrary(XInputLibrary* library);

// Where the calls read pads from.
class XInputStateSource {
 public:
  virtual ~XInputStateSource() = default;
  // How many pads there are (at most XUSER_MAX_COUNT are used).
  virtual unsigned PadCount() = 0;
  // The current reading of pad `index` (packet number ignored); false when
  // the pad does not answer.
  virtual bool Read(unsigned index, XINPUT_GAMEPAD& reading) = 0;
};

// Replaces the state source (not owned); null restores the SDL 1.2
// joystick.  Forgets every pad's last reading and packet number.
void XInputSetStateSource(XInputStateSource* source);
// The SDL 1.2 joystick source (needs SDL's joystick subsystem).
XInputStateSource& XInputSdlSource();
