#include "framework/core/Application.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/framework/support/EngineTestSupport.h"
#include "framework/core/EventHandler.h"
#include "framework/scene/InputCatcher.h"
#include "framework/core/SDL_VideoWrapper.h"

namespace {

using enginetest::Now;
using Calls = std::vector<std::string>;

// An engine object that writes down every handler call with its arguments.
class Recorder : public EventHandler {
 public:
  template <typename... A>
  void Note(const char* name, A... args) {
    std::ostringstream s;
    s << name;
    [[maybe_unused]] const char* sep = "(";
    ((s << sep << +args, sep = ","), ...);
    if (sizeof...(args)) s << ")";
    calls.push_back(s.str());
  }

  bool OnInit(int argc, char** argv) override {
    Note("OnInit");
    EventHandler::OnInit(argc, argv);
    return initResult;
  }
  void OnExit() override {
    Note("OnExit");
    EventHandler::OnExit();
  }
  void DoIt() override {
    Note("DoIt");
    if (doIt) doIt(++passes);
  }
  void OnIdle(unsigned ms) override { Note("OnIdle", ms); }

  void OnInputFocus() override { Note("OnInputFocus"); }
  void OnInputBlur() override { Note("OnInputBlur", BlurWithMinimize()); }
  void OnMouseFocus() override { Note("OnMouseFocus"); }
  void OnMouseBlur() override { Note("OnMouseBlur"); }
  void ResetScreenMode() override { Note("ResetScreenMode"); }
  void OnMinimize() override { Note("OnMinimize"); }
  void OnRestore() override { Note("OnRestore"); }
  void OnKeyDown(SDLKey k, SDLMod m, unsigned short u) override { Note("OnKeyDown", int(k), int(m), u); }
  void OnKeyUp(SDLKey k, SDLMod m, unsigned short u) override { Note("OnKeyUp", int(k), int(m), u); }
  void OnMouseMove(unsigned short x, unsigned short y, short xr, short yr, bool l, bool r, bool m, bool pad) override {
    Note("OnMouseMove", x, y, xr, yr, l, r, m, pad);
  }
  void OnLButtonDown(unsigned short x, unsigned short y) override { Note("OnLButtonDown", x, y); }
  void OnLButtonUp(unsigned short x, unsigned short y) override { Note("OnLButtonUp", x, y); }
  void OnRButtonDown(unsigned short x, unsigned short y) override { Note("OnRButtonDown", x, y); }
  void OnRButtonUp(unsigned short x, unsigned short y) override { Note("OnRButtonUp", x, y); }
  void OnMButtonDown(unsigned short x, unsigned short y) override { Note("OnMButtonDown", x, y); }
  void OnMButtonUp(unsigned short x, unsigned short y) override { Note("OnMButtonUp", x, y); }
  void OnJoyAxis(unsigned char w, unsigned char a, short v) override { Note("OnJoyAxis", w, a, v); }
  void OnJoyButtonDown(unsigned char w, unsigned char b) override { Note("OnJoyButtonDown", w, b); }
  void OnJoyButtonUp(unsigned char w, unsigned char b) override { Note("OnJoyButtonUp", w, b); }
  void OnJoyHat(unsigned char w, unsigned char h, unsigned char v) override { Note("OnJoyHat", w, h, v); }
  void OnJoyBall(unsigned char w, unsigned char b, short x, short y) override { Note("OnJoyBall", w, b, x, y); }
  void OnJoystickMove(unsigned char w, unsigned char t, unsigned char c, short x, short y) override {
    Note("OnJoystickMove", w, t, c, x, y);
  }
  void OnJoystickButtonDown(unsigned char w, unsigned char c) override { Note("OnJoystickButtonDown", w, c); }
  void OnJoystickButtonUp(unsigned char w, unsigned char c) override { Note("OnJoystickButtonUp", w, c); }
  void OnJoystickTrigger(unsigned char w, unsigned char c, short x, short y) override {
    Note("OnJoystickTrigger", w, c, x, y);
  }
  void OnResize(int w, int h) override { Note("OnResize", w, h); }
  void OnExpose() override { Note("OnExpose"); }
  void OnUser(unsigned char t, int c, void* d1, void* d2) override {
    Note("OnUser", t, c, d1 == &marker, d2 == nullptr);
  }
  bool FilterEvent(SDL_Event* e) override { return filterAll; }

  Calls calls;
  bool initResult = true;
  bool filterAll = false;
  int passes = 0;
  std::function<void(int)> doIt;
  int marker = 0;
};

SDL_Event Active(int gain, int state) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_ACTIVEEVENT;
  e.active.gain = gain;
  e.active.state = state;
  return e;
}

SDL_Event Key(int type, SDLKey sym, SDLMod mod = KMOD_NONE, Uint16 unicode = 0) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.keysym.unicode = unicode;
  return e;
}

SDL_Event Motion(Uint16 x, Uint16 y, Sint16 xrel = 0, Sint16 yrel = 0, Uint8 state = 0) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  e.motion.state = state;
  return e;
}

SDL_Event Button(int type, int button, Uint16 x, Uint16 y) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Of(std::function<void(SDL_Event&)> fill) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  fill(e);
  return e;
}

// A pad record written byte by byte: 0 type, 1 pad, 2 code, 3 state, 4-7 two
// unsigned 16-bit values, 8-11 two signed 16-bit values (little-endian).
SDL_Event Pad(int type, int which, int code, int state, int ux, int uy, int sx, int sy) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  unsigned char* b = reinterpret_cast<unsigned char*>(&e);
  b[0] = type, b[1] = which, b[2] = code, b[3] = state;
  const int words[] = {ux, uy, sx, sy};
  for (int i = 0; i < 4; ++i) {
    b[4 + 2 * i] = words[i] & 0xFF;
    b[5 + 2 * i] = (words[i] >> 8) & 0xFF;
  }
  return e;
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    Debug::SetClock(&enginetest::FakeTicks);
    Now() = 1000;
    XInputSetStateSource(&pads);
    XInputEnable(true);
  }
  void TearDown() override {
    XInputSetStateSource(nullptr);
    Debug::SetClock(nullptr);
    SDL_Quit();
    enginetest::UseSdl12DummyDrivers();
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }
  static void Drain() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }

  enginetest::FakePads pads;
};

// ---- dispatch ---------------------------------------------------------------

struct DispatchCase {
  const char* what;
  SDL_Event event;
  Calls calls;
  bool usedJoystick;
};

TEST_F(AppTest, DispatchTable) {
  Recorder app;
  const std::vector<DispatchCase> cases = {
      {"mouse focus gained", Active(1, SDL_APPMOUSEFOCUS), {"OnMouseFocus"}, false},
      {"mouse focus lost", Active(0, SDL_APPMOUSEFOCUS), {"OnMouseBlur"}, false},
      {"input focus gained", Active(1, SDL_APPINPUTFOCUS), {"OnInputFocus"}, false},
      {"input focus lost", Active(0, SDL_APPINPUTFOCUS), {"OnInputBlur(0)"}, false},
      {"restored", Active(1, SDL_APPACTIVE), {"ResetScreenMode", "OnRestore"}, false},
      {"minimised", Active(0, SDL_APPACTIVE), {"OnMinimize"}, false},
      {"blur with minimise", Active(0, SDL_APPINPUTFOCUS | SDL_APPACTIVE), {"OnInputBlur(1)", "OnMinimize"}, false},
      {"all three gained", Active(1, 7), {"OnMouseFocus", "OnInputFocus", "ResetScreenMode", "OnRestore"}, false},
      {"key down", Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 65), {"OnKeyDown(97,1,65)"}, false},
      {"key up", Key(SDL_KEYUP, SDLK_ESCAPE), {"OnKeyUp(27,0,0)"}, false},
      {"motion with left and right held", Motion(10, 20, -3, 4, 1 | 4), {"OnMouseMove(10,20,-3,4,1,1,0,0)"}, false},
      {"motion with middle held", Motion(1, 2, 0, 0, 2), {"OnMouseMove(1,2,0,0,0,0,1,0)"}, false},
      {"left down", Button(SDL_MOUSEBUTTONDOWN, 1, 5, 6), {"OnLButtonDown(5,6)"}, false},
      {"middle down", Button(SDL_MOUSEBUTTONDOWN, 2, 5, 6), {"OnMButtonDown(5,6)"}, false},
      {"right down", Button(SDL_MOUSEBUTTONDOWN, 3, 5, 6), {"OnRButtonDown(5,6)"}, false},
      {"left up", Button(SDL_MOUSEBUTTONUP, 1, 7, 8), {"OnLButtonUp(7,8)"}, false},
      {"middle up", Button(SDL_MOUSEBUTTONUP, 2, 7, 8), {"OnMButtonUp(7,8)"}, false},
      {"right up", Button(SDL_MOUSEBUTTONUP, 3, 7, 8), {"OnRButtonUp(7,8)"}, false},
      {"wheel up", Button(SDL_MOUSEBUTTONDOWN, 4, 1, 1), {}, false},
      {"wheel down", Button(SDL_MOUSEBUTTONDOWN, 5, 1, 1), {}, false},
      {"wheel released", Button(SDL_MOUSEBUTTONUP, 4, 1, 1), {}, false},
      {"joystick axis", Of([](SDL_Event& e) { e.type = SDL_JOYAXISMOTION, e.jaxis.which = 1, e.jaxis.axis = 2, e.jaxis.value = -300; }),
       {"OnJoyAxis(1,2,-300)"}, true},
      {"joystick ball", Of([](SDL_Event& e) { e.type = SDL_JOYBALLMOTION, e.jball.which = 1, e.jball.ball = 0, e.jball.xrel = 5, e.jball.yrel = -6; }),
       {"OnJoyBall(1,0,5,-6)"}, true},
      {"joystick hat", Of([](SDL_Event& e) { e.type = SDL_JOYHATMOTION, e.jhat.which = 2, e.jhat.hat = 0, e.jhat.value = SDL_HAT_UP; }),
       {"OnJoyHat(2,0,1)"}, true},
      {"joystick button down", Of([](SDL_Event& e) { e.type = SDL_JOYBUTTONDOWN, e.jbutton.which = 0, e.jbutton.button = 7; }),
       {"OnJoyButtonDown(0,7)"}, true},
      {"joystick button up", Of([](SDL_Event& e) { e.type = SDL_JOYBUTTONUP, e.jbutton.which = 0, e.jbutton.button = 7; }),
       {"OnJoyButtonUp(0,7)"}, true},
      {"quit", Of([](SDL_Event& e) { e.type = SDL_QUIT; }), {}, false},
      {"window manager", Of([](SDL_Event& e) { e.type = SDL_SYSWMEVENT; }), {}, false},
      {"resize", Of([](SDL_Event& e) { e.type = SDL_VIDEORESIZE, e.resize.w = 640, e.resize.h = 480; }), {"OnResize(640,480)"}, false},
      {"expose", Of([](SDL_Event& e) { e.type = SDL_VIDEOEXPOSE; }), {"OnExpose"}, false},
      {"pad triggers", Pad(200, 1, 200, 0, 0, 0, 12, 255), {"OnJoystickTrigger(1,200,12,255)"}, true},
      {"pad button down", Pad(201, 2, 141, 1, 0, 0, 0, 0), {"OnJoystickButtonDown(2,141)"}, true},
      {"pad button up", Pad(202, 3, 140, 0, 0, 0, 0, 0), {"OnJoystickButtonUp(3,140)"}, true},
      {"left stick", Pad(203, 0, 106, 0, 0, 0, 20000, -3000), {"OnJoystickMove(0,203,106,20000,-3000)"}, true},
      {"right stick", Pad(204, 1, 109, 0, 0, 0, 0, 0), {"OnJoystickMove(1,204,109,0,0)"}, true},
      {"pad mouse down", Pad(207, 0, 1, 1, 0, 0, 0, 0), {"OnLButtonDown(0,0)"}, true},
      {"pad mouse up right", Pad(206, 0, 3, 0, 0, 0, 0, 0), {"OnRButtonUp(0,0)"}, true},
      {"pad pointer motion", Pad(208, 0, 111, 1, 300, 200, 0, 10000), {"OnMouseMove(300,200,0,10000,0,0,0,1)"}, true},
      {"pad type 205 is a user event", Pad(205, 0, 0, 0, 0, 0, 0, 0), {"OnUser(205,0,0,1)"}, false},
      {"user event", Of([&app](SDL_Event& e) { e.type = SDL_USEREVENT + 2, e.user.code = -7, e.user.data1 = &app.marker; }),
       {"OnUser(26,-7,1,1)"}, false},
      {"above the pad types", Pad(209, 0, 0, 0, 0, 0, 0, 0), {"OnUser(209,0,0,1)"}, false},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Start each case from the other value of the pad flag, so both
    // directions of its change are seen; events that keep it are checked
    // against the value it had.
    const bool before = !c.usedJoystick;
    SDL_Event reset = before ? Pad(201, 0, 0, 0, 0, 0, 0, 0) : Key(SDL_KEYUP, SDLK_UNKNOWN);
    app.OnEvent(&reset);
    app.calls.clear();
    SDL_Event e = c.event;
    app.OnEvent(&e);
    EXPECT_EQ(app.calls, c.calls);
    const bool keepsFlag = e.type == SDL_MOUSEMOTION || e.type == SDL_ACTIVEEVENT || e.type == SDL_QUIT ||
                           e.type == SDL_SYSWMEVENT || e.type == SDL_VIDEORESIZE || e.type == SDL_VIDEOEXPOSE ||
                           e.type == 205 || (e.type >= SDL_USEREVENT && e.type < 200) || e.type > 208;
    EXPECT_EQ(app.UsedJoystick(), keepsFlag ? before : c.usedJoystick);
    EXPECT_FALSE(app.BlurWithMinimize());
  }
}

TEST_F(AppTest, FilterEventConsumesEverything) {
  Recorder app;
  app.filterAll = true;
  SDL_Event e = Key(SDL_KEYDOWN, SDLK_a);
  app.OnEvent(&e);
  e = Active(0, 7);
  app.OnEvent(&e);
  EXPECT_TRUE(app.calls.empty());
}

TEST_F(AppTest, InputCatcherDefaultsDoNothing) {
  InputCatcher c;
  EXPECT_FALSE(c.KeyDown(SDLK_a, KMOD_NONE, 'a', false));
  EXPECT_FALSE(c.KeyUp(SDLK_a, KMOD_NONE, 'a', true));
}

// ---- the stand-alone loop ---------------------------------------------------

TEST_F(AppTest, MotionsAreCoalescedAfterThePassesOtherEvents) {
  Recorder app;
  Drain();
  Push(Motion(1, 1));
  Push(Motion(2, 2));
  Push(Key(SDL_KEYDOWN, SDLK_b));
  Push(Motion(3, 3, 1, 1));
  app.doIt = [](int) { Application::Quit(0); };
  EXPECT_EQ(Application::Execute(0, nullptr), 0);
  EXPECT_EQ(app.calls, (Calls{"OnInit", "OnKeyDown(98,0,0)", "OnMouseMove(3,3,1,1,0,0,0,0)", "DoIt", "OnExit"}));
}

TEST_F(AppTest, QuitMidPollLeavesLaterEventsQueuedStillPollsPadsAndSkipsDoIt) {
  Recorder app;
  Drain();
  Push(Key(SDL_KEYDOWN, SDLK_a));
  Push(Of([](SDL_Event& e) { e.type = SDL_QUIT; }));
  Push(Key(SDL_KEYDOWN, SDLK_c));
  // Pad 0's A goes down between the start-up read and the first pass.
  struct PressA : public XInputStateSource {
    int reads = 0;
    unsigned PadCount() override { return 1; }
    bool Read(unsigned index, XINPUT_GAMEPAD& r) override {
      r = XINPUT_GAMEPAD();
      if (index == 0 && ++reads > 1) r.wButtons = XINPUT_GAMEPAD_A;
      return index == 0;
    }
  } pressA;
  XInputSetStateSource(&pressA);
  EXPECT_EQ(Application::Execute(0, nullptr), 0);
  EXPECT_EQ(app.calls, (Calls{"OnInit", "OnKeyDown(97,0,0)", "OnLButtonDown(0,0)", "OnExit"}));
  SDL_Event left;
  ASSERT_EQ(SDL_PollEvent(&left), 1);
  EXPECT_EQ(left.type, SDL_KEYDOWN);
  EXPECT_EQ(left.key.keysym.sym, SDLK_c);
}

TEST_F(AppTest, IdleSpansRestartAfterEveryPolledEvent) {
  Recorder app;
  Drain();
  app.doIt = [](int pass) {
    Now() += 40;
    if (pass == 2) Push(Key(SDL_KEYDOWN, SDLK_x));
    if (pass == 5) Application::Quit(0);
  };
  Application::Execute(0, nullptr);
  EXPECT_EQ(app.calls, (Calls{"OnInit", "OnIdle(0)", "DoIt", "OnIdle(40)", "DoIt", "OnKeyDown(120,0,0)", "DoIt",
                              "OnIdle(0)", "DoIt", "OnIdle(40)", "DoIt", "OnExit"}));
}

TEST_F(AppTest, PadEventsReachTheHandlersWithThePadsMouseButtons) {
  struct Script : public XInputStateSource {
    std::vector<XINPUT_GAMEPAD> readings;
    size_t next = 0;
    unsigned PadCount() override { return 1; }
    bool Read(unsigned index, XINPUT_GAMEPAD& r) override {
      if (index != 0) return false;
      r = readings[std::min(next, readings.size() - 1)];
      ++next;
      return true;
    }
  } script;
  XINPUT_GAMEPAD rest, a, aStick;
  a.wButtons = XINPUT_GAMEPAD_A;
  aStick = a;
  aStick.sThumbLX = 30000;
  script.readings = {rest, a, aStick, rest};
  XInputSetStateSource(&script);
  Recorder app;
  Drain();
  app.doIt = [&app](int pass) {
    Now() += 60;
    if (pass == 1) {
      ASSERT_NE(Application::GetJoystick(0), nullptr);
      EXPECT_EQ(Application::GetJoystick(1), nullptr) << "not connected";
      EXPECT_EQ(Application::GetJoystick(4), nullptr);
      EXPECT_EQ(Application::GetJoystick(-1), nullptr);
      EXPECT_TRUE(app.UsedJoystick());
    }
    if (pass == 3) Application::Quit(0);
  };
  Application::Execute(0, nullptr);
  EXPECT_EQ(app.calls, (Calls{"OnInit", "OnLButtonDown(0,0)", "OnIdle(0)", "DoIt",  //
                              "OnMouseMove(0,0,30000,0,1,0,0,1)", "OnIdle(60)", "DoIt",  //
                              "OnLButtonUp(0,0)", "OnJoystickMove(0,203,109,0,0)", "OnIdle(120)", "DoIt", "OnExit"}));
  EXPECT_EQ(Application::GetJoystick(0), nullptr) << "the pads go with OnExit";
}

// ---- the hosted pass --------------------------------------------------------

TEST_F(AppTest, HostedPassCoalescesIdlesAndStopsAtQuitWithoutPads) {
  pads.pads[0].wButtons = XINPUT_GAMEPAD_A;
  Recorder app;
  ASSERT_TRUE(app.OnInit(0, nullptr));
  pads.pads[0].wButtons = 0;  // a change no hosted pass reads
  Drain();
  app.calls.clear();
  Application::HostedPass();
  Now() += 25;
  Application::HostedPass();
  Push(Motion(4, 4));
  Push(Key(SDL_KEYUP, SDLK_d));
  Push(Motion(5, 6));
  Application::HostedPass();
  Application::HostedPass();
  EXPECT_EQ(app.calls, (Calls{"OnIdle(0)", "DoIt", "OnIdle(25)", "DoIt", "OnKeyUp(100,0,0)",
                              "OnMouseMove(5,6,0,0,0,0,0,0)", "DoIt", "OnIdle(0)", "DoIt"}));
  app.calls.clear();
  Push(Of([](SDL_Event& e) { e.type = SDL_QUIT; }));
  Push(Key(SDL_KEYDOWN, SDLK_e));
  Application::HostedPass();
  EXPECT_TRUE(Application::IsQuitting());
  EXPECT_TRUE(app.calls.empty()) << "neither the key behind the quit nor DoIt";
  SDL_Event left;
  ASSERT_EQ(SDL_PollEvent(&left), 1);
  EXPECT_EQ(left.key.keysym.sym, SDLK_e);
  app.OnExit();
}

// ---- quit codes -------------------------------------------------------------

TEST_F(AppTest, SecondApplicationQuitsWithMinusTwo) {
  auto first = std::make_unique<Recorder>();
  EXPECT_FALSE(Application::IsQuitting());
  auto second = std::make_unique<Recorder>();
  EXPECT_TRUE(Application::IsQuitting());
  EXPECT_EQ(Application::GetQuitCode(), -2);
  EXPECT_EQ(Application::GetApplication(), second.get());
  EXPECT_EQ(Application::Execute(0, nullptr), -2);
  EXPECT_EQ(second->calls, (Calls{"OnInit", "OnExit"}));
  EXPECT_TRUE(first->calls.empty());
}

TEST_F(AppTest, DestroyedApplicationGivesItsSlotBackInEitherOrder) {
  for (bool firstGoesFirst : {true, false}) {
    SCOPED_TRACE(firstGoesFirst);
    auto first = std::make_unique<Recorder>();
    auto second = std::make_unique<Recorder>();
    if (firstGoesFirst) {
      first.reset();
      EXPECT_EQ(Application::GetApplication(), second.get());
      second.reset();
    } else {
      second.reset();
      EXPECT_EQ(Application::GetApplication(), nullptr);
      first.reset();
    }
    EXPECT_EQ(Application::GetApplication(), nullptr);
    EXPECT_EQ(Application::Execute(0, nullptr), -3);
    SDL_Quit();
  }
  // A hosted start after a shut-down is a first object again.
  Recorder again;
  EXPECT_FALSE(Application::IsQuitting());
  EXPECT_EQ(Application::GetQuitCode(), 0);
  EXPECT_EQ(Application::GetApplication(), &again);
}

TEST_F(AppTest, PadsGoWithTheApplicationWhenOnExitNeverRan) {
  {
    Recorder app;
    ASSERT_TRUE(app.OnInit(0, nullptr));
    EXPECT_NE(Application::GetJoystick(0), nullptr);
  }
  EXPECT_EQ(Application::GetJoystick(0), nullptr);
}

TEST_F(AppTest, NoApplicationGivesMinusThree) {
  ASSERT_EQ(Application::GetApplication(), nullptr);
  EXPECT_EQ(Application::Execute(0, nullptr), -3);
  Application::HostedPass();  // nothing to run
}

TEST_F(AppTest, FailedStartUpGivesMinusFour) {
  Recorder app;
  app.initResult = false;
  EXPECT_EQ(Application::Execute(0, nullptr), -4);
  EXPECT_EQ(app.calls, (Calls{"OnInit", "OnExit"}));
  EXPECT_EQ(Application::GetQuitCode(), -4);
}

TEST_F(AppTest, SdlThatFailsToStartGivesMinusOne) {
  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  Recorder app;
  EXPECT_TRUE(Application::IsQuitting());
  EXPECT_EQ(Application::GetQuitCode(), -1);
  EXPECT_EQ(Application::Execute(0, nullptr), -1);
  EXPECT_EQ(app.calls, (Calls{"OnInit", "OnExit"}));
}

TEST_F(AppTest, QuitStoresTheCodeAndShadowSwitches) {
  Recorder app;
  EXPECT_GT(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  Application::Quit(7);
  EXPECT_TRUE(Application::IsQuitting());
  EXPECT_EQ(Application::GetQuitCode(), 7);
  EXPECT_EQ(Application::GetIme(), nullptr);
  EXPECT_TRUE(Application::DialogDropShadowsAllowed());
  Application::AllowDialogDropShadows(false);
  EXPECT_TRUE(Application::DropShadowsAllowed());
  EXPECT_FALSE(Application::DialogDropShadowsAllowed());
  Application::AllowDialogDropShadows(true);
  Application::AllowDropShadows(false);
  EXPECT_FALSE(Application::DropShadowsAllowed());
  EXPECT_FALSE(Application::DialogDropShadowsAllowed()) << "needs both switches";
  Application::AllowDropShadows(true);
}

}  // namespace
