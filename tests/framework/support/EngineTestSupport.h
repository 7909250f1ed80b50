// Helpers of the tests of the application object and the game pads: SDL
// 1.2's dummy drivers, a clock the test moves, and a pad source the test
// fills.
#pragma once

#include <cstdlib>
#include <vector>

#include "framework/core/Debug.h"
#include "platform/xinput/XInput.h"

namespace enginetest {

// SDL 1.2 has no "offscreen" video driver (the shared test environment's
// choice for SDL2): the engine runs on its dummy drivers.
inline void UseSdl12DummyDrivers() {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline uint32_t& Now() {
  static uint32_t now = 1000;
  return now;
}
inline uint32_t FakeTicks() { return Now(); }

// Pads whose readings the test sets; a pad answers while it is present.
class FakePads : public XInputStateSource {
 public:
  unsigned PadCount() override { return count; }
  bool Read(unsigned index, XINPUT_GAMEPAD& reading) override {
    if (index >= XUSER_MAX_COUNT || !answers[index]) return false;
    reading = pads[index];
    return true;
  }

  unsigned count = 1;
  bool answers[XUSER_MAX_COUNT] = {true, true, true, true};
  XINPUT_GAMEPAD pads[XUSER_MAX_COUNT];
};

}  // namespace enginetest
