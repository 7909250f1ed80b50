/*
 * Checks how pad input turns into SDL events, using a fake pad source and a fake clock in place of
 * hardware and real time. A test changes the fake pad and calls Poll, which advances the clock,
 * lets the pad object read its state, collects the events and decodes them into tuples for
 * comparison. Timing matters throughout: a changed button is reported at once, but sticks and
 * repeated moves wait until the repeat interval has passed, which is why many polls step 60 ms.
 * Button unmapping is static state shared by all pads, so the fixture clears it around every test.
 * The last tests call the XInput functions directly.
 */
#include "framework/core/JoystickXInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "tests/framework/support/EngineTestSupport.h"

namespace {

using enginetest::FakePads;
using enginetest::Now;
// type, code, state, signed x, signed y
using Rec = std::tuple<int, int, int, int, int>;

class PadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetClock(&enginetest::FakeTicks);
    Now() = 1000;
    XInputSetStateSource(&fake);
    XInputEnable(true);
    // These tables belong to the class and not to a pad, so an unmapping left by one test would
    // otherwise change the next.
    std::memset(JoystickXInput::_btnUnMap, 0, sizeof JoystickXInput::_btnUnMap);
    JoystickXInput::_updateMappings = false;
    // Loading succeeds only if a pad is found, so the fake source has to be installed before this
    // call.
    ASSERT_TRUE(JoystickXInput::LoadLibrary());
    // The repeat times count from here, which makes the first poll's distance from the start
    // known.
    JoystickXInput::SetStartTime(Now());
    pad.SetID(0);
  }
  void TearDown() override {
    // The fake source is a member of this fixture and is about to be destroyed, so the library
    // must let go of it.
    XInputSetStateSource(nullptr);
    XInputEnable(true);
    Debug::SetClock(nullptr);
    std::memset(JoystickXInput::_btnUnMap, 0, sizeof JoystickXInput::_btnUnMap);
    JoystickXInput::_updateMappings = false;
  }

  // One pass of the main loop for the pad, `ms` after the previous one.
  std::vector<Rec> Poll(unsigned ms = 10, JoystickXInput* which = nullptr, int index = 0) {
    JoystickXInput& p = which ? *which : pad;
    Now() += ms;
    // The state has to be read first, because the events are made from what this call finds.
    p.UpdateJoystickState();
    std::vector<SDL_Event*> events;
    p.Joystick_PollEvent(&events, index);
    std::vector<Rec> out;
    for (SDL_Event* e : events) {
      JoystickEventRecord r = ReadJoystickEvent(*e);
      EXPECT_EQ(r.which, index);
      out.emplace_back(r.type, r.code, r.state, r.xValue, r.yValue);
      // The poll hands over events allocated with new, and the receiver deletes them.
      delete e;
    }
    return out;
  }
  void Hold(uint16_t buttons) { fake.pads[0].wButtons = buttons; }
  // With this mapping the directional pad sends button records, 201 for a press and 202 for a
  // release, in place of the pointer moves of type 208.
  void ButtonMode() { pad.MapControlButton(205, 0, 0); }

  FakePads fake;
  JoystickXInput pad;
};

TEST_F(PadTest, APressHeldAndReleasedIsOneMouseDownAndOneMouseUp) {
  // A is remapped to mouse button 1, so its records have type 207 for down and 206 for up instead
  // of 201 and 202.
  Hold(XINPUT_GAMEPAD_A);
  EXPECT_EQ(Poll(), (std::vector<Rec>{{207, 1, 1, 0, 0}}));
  EXPECT_TRUE(pad.IsMouseButtonDown(1));
  EXPECT_FALSE(pad.IsMouseButtonDown(3));
  EXPECT_TRUE(Poll().empty());
  EXPECT_TRUE(Poll(60).empty()) << "a repeat that is due reports no held button again";
  Hold(0);
  EXPECT_EQ(Poll(), (std::vector<Rec>{{206, 1, 0, 0, 0}}));
  EXPECT_FALSE(pad.IsMouseButtonDown(1));
}

TEST_F(PadTest, ButtonsWithoutRemapAreReportedAsPadButtonsWithTheirCodes) {
  // Each press code is odd and its release code is one lower, for example 127 and 126. A and B do
  // not belong in this table, as they come out as mouse buttons 1 and 3.
  struct Case {
    uint16_t bit;
    int press;
  } cases[] = {{XINPUT_GAMEPAD_START, 127},          {XINPUT_GAMEPAD_BACK, 129},
               {XINPUT_GAMEPAD_LEFT_THUMB, 131},     {XINPUT_GAMEPAD_RIGHT_THUMB, 133},
               {XINPUT_GAMEPAD_LEFT_SHOULDER, 135},  {XINPUT_GAMEPAD_RIGHT_SHOULDER, 137},
               {XINPUT_GAMEPAD_Y, 145}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    Hold(c.bit);
    EXPECT_EQ(Poll(), (std::vector<Rec>{{201, c.press, 1, 0, 0}}));
    Hold(0);
    EXPECT_EQ(Poll(), (std::vector<Rec>{{202, c.press - 1, 0, 0, 0}}));
  }
}

TEST_F(PadTest, DirectionalPadInPointerModeMovesAtEveryPollThatReachesThePresses) {
  Hold(XINPUT_GAMEPAD_DPAD_UP);
  // Positive y means up.
  const Rec up{208, 111, 1, 0, 10000};
  // The polls fall 10, 20, 80 and 140 ms after the start. The first sees a change, the second
  // neither a change nor a due repeat, and the last two a due repeat.
  EXPECT_EQ(Poll(), std::vector<Rec>{up});
  EXPECT_TRUE(Poll().empty()) << "no change and no repeat due";
  EXPECT_EQ(Poll(60), std::vector<Rec>{up});
  EXPECT_EQ(Poll(60), std::vector<Rec>{up});
  Hold(0);
  EXPECT_TRUE(Poll().empty()) << "pointer mode makes no release";
}

TEST_F(PadTest, DirectionalPadOffsetsOfEachDirection) {
  // The diagonals use 7071, about 10000 divided by the square root of 2, so the pointer moves
  // equally far in all eight directions.
  struct Case {
    uint16_t buttons;
    int code, x, y;
  } cases[] = {
      {XINPUT_GAMEPAD_DPAD_UP, 111, 0, 10000},
      {XINPUT_GAMEPAD_DPAD_DOWN, 119, 0, -10000},
      {XINPUT_GAMEPAD_DPAD_LEFT, 115, -10000, 0},
      {XINPUT_GAMEPAD_DPAD_RIGHT, 123, 10000, 0},
      {XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_LEFT, 113, -7071, 7071},
      {XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_RIGHT, 125, 7071, 7071},
      {XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_DPAD_LEFT, 117, -7071, -7071},
      {XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_DPAD_RIGHT, 121, 7071, -7071},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Hold(c.buttons);
    EXPECT_EQ(Poll(), (std::vector<Rec>{{208, c.code, 1, c.x, c.y}}));
    // Letting go and polling once makes the next direction count as a fresh change.
    Hold(0);
    Poll();
  }
}

TEST_F(PadTest, ButtonModeReleasesOnlyTheFirstDirectionLetGo) {
  ButtonMode();
  Hold(XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_LEFT);
  EXPECT_EQ(Poll(), (std::vector<Rec>{{201, 113, 1, 0, 0}}));
  EXPECT_TRUE(Poll(60).empty()) << "a held diagonal is reported once";
  Hold(0);
  // Up has press code 111, so 110 is its release. No separate release for left, 114, comes with
  // it.
  EXPECT_EQ(Poll(), (std::vector<Rec>{{202, 110, 0, 0, 0}}));
}

TEST_F(PadTest, ButtonModeReportsEveryLaterDiagonalPress) {
  ButtonMode();
  // Several rounds show that the diagonal's held state is cleared by that single release;
  // otherwise the second round would stay silent. Code 118 is the release of down, 119.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Hold(XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_DPAD_RIGHT);
    EXPECT_EQ(Poll(), (std::vector<Rec>{{201, 121, 1, 0, 0}}));
    Hold(0);
    EXPECT_EQ(Poll(), (std::vector<Rec>{{202, 118, 0, 0, 0}}));
  }
  // From a diagonal to one of its directions: the other direction's release,
  // then the remaining direction's press.
  Hold(XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_LEFT);
  EXPECT_EQ(Poll(), (std::vector<Rec>{{201, 113, 1, 0, 0}}));
  Hold(XINPUT_GAMEPAD_DPAD_UP);
  // Left, 115, was let go and is released as 114 before up is pressed as 111.
  EXPECT_EQ(Poll(), (std::vector<Rec>{{202, 114, 0, 0, 0}, {201, 111, 1, 0, 0}}));
}

TEST_F(PadTest, SticksDeadZoneDirectionsAndCentring) {
  // The dead zone is tested for each axis: 7864 on both gives nothing, although the stick is then
  // further out than 7865 on one. Once one axis passes the limit, even a small value on the other
  // selects a diagonal, so 20000 with -3000 gives 106 and not 107. The reported coordinates are
  // the raw ones.
  struct Case {
    int16_t x, y;
    int code;  // 0: no record
  } cases[] = {
      {5000, -3000, 0},     {7864, 7864, 0},      {7865, 0, 107},       {20000, -3000, 106},
      {-20000, 0, 103},     {0, 20000, 101},      {0, -20000, 105},     {-20000, 9000, 102},
      {20000, 9000, 108},   {-20000, -9000, 104},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    fake.pads[0].sThumbRX = c.x;
    fake.pads[0].sThumbRY = c.y;
    std::vector<Rec> got = Poll(60);
    if (c.code == 0) {
      EXPECT_TRUE(got.empty());
    } else {
      EXPECT_EQ(got, (std::vector<Rec>{{204, c.code, 0, c.x, c.y}}));
    }
    fake.pads[0].sThumbRX = fake.pads[0].sThumbRY = 0;
    std::vector<Rec> centred = Poll(60);
    if (c.code != 0) {
      EXPECT_EQ(centred, (std::vector<Rec>{{204, 109, 0, 0, 0}}));
    }
    EXPECT_TRUE(Poll(60).empty()) << "centring is reported once";
  }
}

TEST_F(PadTest, LeftStickMovesThePointerAndFourDirectionZoneWidensStraightDirections) {
  fake.pads[0].sThumbLX = 20000;
  fake.pads[0].sThumbLY = -3000;
  EXPECT_EQ(Poll(60), (std::vector<Rec>{{208, 106, 0, 20000, -3000}}));
  // The deviation of 3000 is now below the limit of 5000, so the direction becomes a plain 107.
  // The coordinates are still passed on unchanged.
  pad.Set4DirectionDeadZone(5000);
  EXPECT_EQ(Poll(60), (std::vector<Rec>{{208, 107, 0, 20000, -3000}}));
  // Without the general dead zone a deflection of 5000 is reported, although it is below 7865.
  pad.SetDeadZone(false);
  fake.pads[0].sThumbLX = 5000;
  EXPECT_EQ(Poll(60), (std::vector<Rec>{{208, 107, 0, 5000, -3000}}));
  fake.pads[0].sThumbLX = fake.pads[0].sThumbLY = 0;
  EXPECT_EQ(Poll(60), (std::vector<Rec>{{203, 109, 0, 0, 0}})) << "centring keeps the stick's own type";
}

TEST_F(PadTest, SticksAreReadOnlyWhenTheButtonRepeatIsDue) {
  // The polls come 60, 120 and 180 ms after the start. The read at 60 sets the next one 100 ms
  // later, so 120 is too early and 180 is late enough.
  pad.SetButtonRepeat(100);
  fake.pads[0].sThumbRX = 20000;
  EXPECT_EQ(Poll(60).size(), 1u);   // first due at 50
  EXPECT_TRUE(Poll(60).empty());    // next due after 160
  EXPECT_EQ(Poll(60).size(), 1u);
}

TEST_F(PadTest, UnMappedButtonLosesItsRemapAtThePadsNextRead) {
  Hold(XINPUT_GAMEPAD_B);
  EXPECT_EQ(Poll(), (std::vector<Rec>{{207, 3, 1, 0, 0}}));
  Hold(0);
  EXPECT_EQ(Poll(), (std::vector<Rec>{{206, 3, 0, 0, 0}}));
  // Code 141 is the press of B. The request is only noted here, and the flag stays set until the
  // pad next reads its state.
  JoystickXInput::UnMapControlButton(0, 141);
  EXPECT_TRUE(JoystickXInput::_updateMappings);
  Hold(XINPUT_GAMEPAD_B);
  EXPECT_EQ(Poll(), (std::vector<Rec>{{201, 141, 1, 0, 0}}));
  EXPECT_FALSE(JoystickXInput::_updateMappings);
  Hold(0);
  EXPECT_EQ(Poll(), (std::vector<Rec>{{206, 3, 0, 0, 0}})) << "only the press code was unmapped";
}

TEST_F(PadTest, UnMappingOnePadIsNotUsedUpByAnotherPadsRead) {
  // The second pad has to exist in the fake source, or its read would fail.
  fake.count = 2;
  JoystickXInput second;
  second.SetID(1);
  JoystickXInput::UnMapControlButton(1, 141);
  fake.pads[1].wButtons = XINPUT_GAMEPAD_B;
  Hold(XINPUT_GAMEPAD_B);
  EXPECT_EQ(Poll(), (std::vector<Rec>{{207, 3, 1, 0, 0}})) << "pad 0 keeps its remap";
  // Pad 0 has just done its own read, yet the request for pad 1 must still be waiting. The clock
  // stands still here, which a changed button does not mind.
  EXPECT_EQ(Poll(0, &second, 1), (std::vector<Rec>{{201, 141, 1, 0, 0}}));
}

TEST_F(PadTest, TriggersAsButtonsOrAsAnalogValues) {
  fake.pads[0].bLeftTrigger = 100;
  // As a button, the left trigger is pressed as 147 and released as 146.
  EXPECT_EQ(Poll(), (std::vector<Rec>{{201, 147, 1, 0, 0}}));
  fake.pads[0].bLeftTrigger = 0;
  EXPECT_EQ(Poll(), (std::vector<Rec>{{202, 146, 0, 0, 0}}));

  pad.SetAnalogTriggers(true);
  pad.MapControlButton(200, 200, 0);
  fake.pads[0].bRightTrigger = 255;
  // The raw trigger position arrives in the y field, and the state stays 0.
  EXPECT_EQ(Poll(60), (std::vector<Rec>{{200, 200, 0, 0, 255}}));
  fake.pads[0].bRightTrigger = 0;
  EXPECT_TRUE(Poll(60).empty()) << "analog triggers make no button release";
}

TEST_F(PadTest, VibrationIsClampedAndEndsAfterItsDuration) {
  // Half of 65535 is 32767.5, which is cut to 32767.
  pad.SetVibrationPercent(50, 100, 500);
  EXPECT_EQ(pad.GetVibration().wLeftMotorSpeed, 32767);
  EXPECT_EQ(pad.GetVibration().wRightMotorSpeed, 65535);
  // The duration is checked while polling: at exactly 500 ms the motors still run, and one
  // millisecond later they stop.
  Poll(500);
  EXPECT_EQ(pad.GetVibration().wRightMotorSpeed, 65535) << "still on exactly at its end";
  Poll(1);
  EXPECT_EQ(pad.GetVibration().wLeftMotorSpeed, 0);
  EXPECT_EQ(pad.GetVibration().wRightMotorSpeed, 0);

  // Percentages are limited to 0 to 100, so 150 gives full speed and -20 gives none.
  pad.SetVibrationPercent(150, -20, JoystickXInput::kNoEnd);
  EXPECT_EQ(pad.GetVibration().wLeftMotorSpeed, 65535);
  EXPECT_EQ(pad.GetVibration().wRightMotorSpeed, 0);
  Poll(100000);
  EXPECT_EQ(pad.GetVibration().wLeftMotorSpeed, 65535) << "no end";
}

TEST_F(PadTest, APadThatStopsAnsweringIsNotConnected) {
  EXPECT_TRUE(pad.IsConnected());
  fake.answers[0] = false;
  EXPECT_EQ(pad.UpdateJoystickState(), long(ERROR_DEVICE_NOT_CONNECTED));
  EXPECT_FALSE(pad.IsConnected());
  // A pad that answers again is connected after its next read, without loading the library anew.
  fake.answers[0] = true;
  EXPECT_EQ(pad.UpdateJoystickState(), 0);
  EXPECT_TRUE(pad.IsConnected());
}

TEST_F(PadTest, NoPadMeansPadsOff) {
  // Loading counts the pads again, so this undoes the success from the fixture's setup.
  fake.count = 0;
  EXPECT_FALSE(JoystickXInput::LoadLibrary());
  EXPECT_FALSE(JoystickXInput::IsEnabled());
  // With pads switched off the read returns 0 and not an error, so connection has to be asked for
  // separately. Vibration requests are ignored as well.
  EXPECT_EQ(pad.UpdateJoystickState(), 0);
  EXPECT_FALSE(pad.IsConnected());
  pad.SetVibrationPercent(100, 100, 10);
  EXPECT_EQ(pad.GetVibration().wLeftMotorSpeed, 0);

  // SDL's own joystick without its subsystem has no pad either.
  XInputSetStateSource(nullptr);
  EXPECT_EQ(XInputSdlSource().PadCount(), 0u);
  EXPECT_FALSE(JoystickXInput::LoadLibrary());
}

// ---- the stand-in of the pad library ----------------------------------------

TEST_F(PadTest, LibraryRaisesThePacketNumberOnEveryChange) {
  XINPUT_STATE s;
  ASSERT_EQ(XInputGetState(0, &s), ERROR_SUCCESS);
  // The tests compare against this first number, since the starting value itself is not fixed.
  const uint32_t first = s.dwPacketNumber;
  ASSERT_EQ(XInputGetState(0, &s), ERROR_SUCCESS);
  EXPECT_EQ(s.dwPacketNumber, first) << "unchanged";
  fake.pads[0].sThumbLX = 1;
  ASSERT_EQ(XInputGetState(0, &s), ERROR_SUCCESS);
  EXPECT_EQ(s.dwPacketNumber, first + 1);
  EXPECT_EQ(s.Gamepad.sThumbLX, 1);
  fake.pads[0].bRightTrigger = 9;
  ASSERT_EQ(XInputGetState(0, &s), ERROR_SUCCESS);
  EXPECT_EQ(s.dwPacketNumber, first + 2);

  // Switching off counts as a change too, because the reported state goes from deflected to rest.
  // The fake pad itself keeps its values.
  XInputEnable(false);
  ASSERT_EQ(XInputGetState(0, &s), ERROR_SUCCESS);
  EXPECT_EQ(s.Gamepad.sThumbLX, 0) << "switched off: at rest";
  EXPECT_EQ(s.Gamepad.bRightTrigger, 0);
  EXPECT_EQ(s.dwPacketNumber, first + 3);
}

TEST_F(PadTest, LibraryAnswersOnlyForPadsThatExist) {
  XINPUT_STATE s;
  XINPUT_VIBRATION v;
  v.wLeftMotorSpeed = 1000;
  EXPECT_EQ(XInputSetState(0, &v), ERROR_SUCCESS);
  // Index 1 is a possible pad that is not there, while index 4 lies beyond the four that XInput
  // knows, so the two errors differ.
  EXPECT_EQ(XInputGetState(1, &s), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(XInputSetState(1, &v), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(XInputGetState(4, &s), ERROR_BAD_ARGUMENTS);
  EXPECT_EQ(XInputGetState(0, nullptr), ERROR_BAD_ARGUMENTS);
  EXPECT_EQ(XInputLoadLibrary("other.dll"), nullptr);
  XInputLibrary* lib = XInputLoadLibrary("XInput9_1_0.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_NE(XInputGetProcAddress(lib, "XInputGetState"), nullptr);
  // An entry point that is not provided gives null, so a caller can tell before calling it.
  EXPECT_EQ(XInputGetProcAddress(lib, "XInputGetCapabilities"), nullptr);
}

}  // namespace
