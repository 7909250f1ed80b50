// The pad reading calls over the current state source.
#include "platform/xinput/XInput.h"

#include <cstring>

namespace {

struct PadRecord {
  bool seen = false;          // a reading has been taken
  XINPUT_GAMEPAD last;        // the last reading handed out
  // Starts at 0 and moves only between two differing readings, so a caller can compare packet
  // numbers instead of whole states.
  uint32_t packet = 0;        // raised on every change of `last`
};

struct XInputState {
  XInputStateSource* source = nullptr;  // null: the SDL joystick
  bool enabled = true;
  PadRecord pads[XUSER_MAX_COUNT];
};

XInputState& State() {
  static XInputState state;
  return state;
}

XInputStateSource& Source() {
  XInputState& s = State();
  return s.source ? *s.source : XInputSdlSource();
}

bool Same(const XINPUT_GAMEPAD& a, const XINPUT_GAMEPAD& b) {
  return a.wButtons == b.wButtons && a.bLeftTrigger == b.bLeftTrigger && a.bRightTrigger == b.bRightTrigger &&
         a.sThumbLX == b.sThumbLX && a.sThumbLY == b.sThumbLY && a.sThumbRX == b.sThumbRX &&
         a.sThumbRY == b.sThumbRY;
}

// The index is tested before the source is asked, and the limit of four holds even if a source
// reports more pads.
bool Connected(unsigned index) { return index < XUSER_MAX_COUNT && index < Source().PadCount(); }

}  // namespace

struct XInputLibrary {
  int unused = 0;
};

void XInputEnable(bool enable) { State().enabled = enable; }

// Reads the pad afresh on each call, then compares with the stored record to decide the packet
// number. A pad that fails to answer leaves both its record and `*state` untouched, so numbering
// carries on when it returns.
unsigned XInputGetState(unsigned userIndex, XINPUT_STATE* state) {
  if (userIndex >= XUSER_MAX_COUNT || !state) return ERROR_BAD_ARGUMENTS;
  XINPUT_GAMEPAD reading;
  if (!Connected(userIndex) || !Source().Read(userIndex, reading)) return ERROR_DEVICE_NOT_CONNECTED;
  // Replaced before the comparison, so switching off counts as a change: with A held, the packet
  // goes from 5 to 6 here, and to 7 at the first read after switching on again.
  if (!State().enabled) reading = XINPUT_GAMEPAD();  // switched off: at rest
  PadRecord& pad = State().pads[userIndex];
  if (!pad.seen || !Same(pad.last, reading)) {
    // The first reading has nothing to differ from and keeps packet 0.
    if (pad.seen) ++pad.packet;
    pad.seen = true;
    pad.last = reading;
  }
  state->dwPacketNumber = pad.packet;
  state->Gamepad = pad.last;
  return ERROR_SUCCESS;
}

unsigned XInputSetState(unsigned userIndex, XINPUT_VIBRATION* vibration) {
  if (userIndex >= XUSER_MAX_COUNT || !vibration) return ERROR_BAD_ARGUMENTS;
  return Connected(userIndex) ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
}

XInputLibrary* XInputLoadLibrary(const char* name) {
  static XInputLibrary library;
  if (!name || (std::strcmp(name, "xinput1_1.dll") != 0 && std::strcmp(name, "XInput9_1_0.dll") != 0)) {
    return nullptr;
  }
  return Source().PadCount() > 0 ? &library : nullptr;
}

// The result is untyped: the caller must cast it back to the exact signature of the named
// function.
void* XInputGetProcAddress(XInputLibrary* library, const char* name) {
  if (!library || !name) return nullptr;
  if (std::strcmp(name, "XInputEnable") == 0) return reinterpret_cast<void*>(&XInputEnable);
  if (std::strcmp(name, "XInputGetState") == 0) return reinterpret_cast<void*>(&XInputGetState);
  if (std::strcmp(name, "XInputSetState") == 0) return reinterpret_cast<void*>(&XInputSetState);
  return nullptr;
}

// The library is a static object, so there is nothing to release.
void XInputFreeLibrary(XInputLibrary*) {}

void XInputSetStateSource(XInputStateSource* source) {
  XInputState& s = State();
  s.source = source;
  for (PadRecord& pad : s.pads) pad = PadRecord();
}
