// The default pad source: SDL 1.2's joystick.  Pad i is SDL joystick i, read
// with the Linux layout of a common twin-stick pad: buttons 0 A, 1 B, 2 X,
// 3 Y, 4 and 5 the shoulders, 6 BACK, 7 START, 9 and 10 the stick buttons;
// axes 0 and 1 the left stick, then (six axes) 2 the left trigger, 3 and 4
// the right stick, 5 the right trigger, or (four axes) 2 and 3 the right
// stick; hat 0 the directional pad.  SDL's vertical axes grow downwards and
// are turned round; a trigger counts from the middle of its axis, so an axis
// that has not reported yet (0) reads as released.
#include <SDL.h>

#include "platform/xinput/XInput.h"

namespace {

int16_t Flip(Sint16 v) { return v == -32768 ? int16_t(32767) : int16_t(-v); }

uint8_t Trigger(Sint16 v) { return v <= 0 ? 0 : static_cast<uint8_t>(v * 255 / 32767); }

class SdlJoystickSource : public XInputStateSource {
 public:
  unsigned PadCount() override {
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return 0;
    int n = SDL_NumJoysticks();
    return n > 0 ? static_cast<unsigned>(n) : 0;
  }

  bool Read(unsigned index, XINPUT_GAMEPAD& out) override {
    if (index >= PadCount()) return false;
    const int i = static_cast<int>(index);
    // SDL 1.2 hands out no joystick by index without opening it; an open
    // joystick is opened again and closed, so its count stays as it was.
    const bool wasOpen = SDL_JoystickOpened(i) != 0;
    SDL_Joystick* j = SDL_JoystickOpen(i);
    if (!j) return false;
    SDL_JoystickUpdate();
    Fill(j, out);
    if (wasOpen) SDL_JoystickClose(j);
    return true;
  }

 private:
  static void Fill(SDL_Joystick* j, XINPUT_GAMEPAD& out) {
    out = XINPUT_GAMEPAD();
    static const uint16_t kButtons[] = {XINPUT_GAMEPAD_A,
                                        XINPUT_GAMEPAD_B,
                                        XINPUT_GAMEPAD_X,
                                        XINPUT_GAMEPAD_Y,
                                        XINPUT_GAMEPAD_LEFT_SHOULDER,
                                        XINPUT_GAMEPAD_RIGHT_SHOULDER,
                                        XINPUT_GAMEPAD_BACK,
                                        XINPUT_GAMEPAD_START,
                                        0,
                                        XINPUT_GAMEPAD_LEFT_THUMB,
                                        XINPUT_GAMEPAD_RIGHT_THUMB};
    const int buttons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < buttons && b < int(sizeof kButtons / sizeof kButtons[0]); ++b) {
      if (SDL_JoystickGetButton(j, b)) out.wButtons |= kButtons[b];
    }
    if (SDL_JoystickNumHats(j) > 0) {
      const Uint8 hat = SDL_JoystickGetHat(j, 0);
      if (hat & SDL_HAT_UP) out.wButtons |= XINPUT_GAMEPAD_DPAD_UP;
      if (hat & SDL_HAT_DOWN) out.wButtons |= XINPUT_GAMEPAD_DPAD_DOWN;
      if (hat & SDL_HAT_LEFT) out.wButtons |= XINPUT_GAMEPAD_DPAD_LEFT;
      if (hat & SDL_HAT_RIGHT) out.wButtons |= XINPUT_GAMEPAD_DPAD_RIGHT;
    }
    const int axes = SDL_JoystickNumAxes(j);
    if (axes >= 2) {
      out.sThumbLX = SDL_JoystickGetAxis(j, 0);
      out.sThumbLY = Flip(SDL_JoystickGetAxis(j, 1));
    }
    if (axes >= 6) {
      out.bLeftTrigger = Trigger(SDL_JoystickGetAxis(j, 2));
      out.sThumbRX = SDL_JoystickGetAxis(j, 3);
      out.sThumbRY = Flip(SDL_JoystickGetAxis(j, 4));
      out.bRightTrigger = Trigger(SDL_JoystickGetAxis(j, 5));
    } else if (axes >= 4) {
      out.sThumbRX = SDL_JoystickGetAxis(j, 2);
      out.sThumbRY = Flip(SDL_JoystickGetAxis(j, 3));
    }
  }
};

}  // namespace

XInputStateSource& XInputSdlSource() {
  static SdlJoystickSource source;
  return source;
}
