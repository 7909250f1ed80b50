// The animation manager's input: the queues and their order, the master
// switch, keys through the cast and the script, the key table, the forced
// pointer after a warp, hover after a rest, pause and the cast switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/InputCatcher.h"
#include "framework/core/Script.h"
#include "tests/framework/support/EngineTestSupport.h"

namespace {
namespace am_input {

using Log = std::vector<std::string>;

// Joins two numbers as "x,y", so that each expectation can compare a whole delivery, its order
// included, as one list of strings.
std::string Xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// Sees every event that no member takes (the casts here have none).
class CatcherLog : public InputCatcher {
 public:
  void MouseDown(int x, int y, int b, bool) override { log.push_back("down " + Xy(x, y) + " " + std::to_string(b)); }
  void MouseUp(int x, int y, int b, bool) override { log.push_back("up " + Xy(x, y) + " " + std::to_string(b)); }
  void MouseDrag(int x, int y, bool) override {
    log.push_back("drag " + Xy(x, y));
    // The exchange empties onDrag before the old function is called, so a drag that arrives during
    // or after that call finds no hook and is just logged.
    if (onDrag) std::exchange(onDrag, nullptr)();
  }
  void MouseMove(int x, int y, bool) override { log.push_back("move " + Xy(x, y)); }
  void MouseHover(int x, int y, bool) override { log.push_back("hover " + Xy(x, y)); }
  void MouseHoverEnded(int x, int y, bool) override { log.push_back("hoverEnded " + Xy(x, y)); }
  void JoystickButtonDown(int x, int y, int b, bool) override {
    log.push_back("padDown " + Xy(x, y) + " " + std::to_string(b));
  }
  void JoystickMove(int a, int b, int c, int d, bool) override {
    log.push_back("padMove " + Xy(a, b) + " " + std::to_string(c) + " " + std::to_string(d));
  }
  void JoystickTriggerMove(int a, int d, bool) override { log.push_back("trigger " + Xy(a, d)); }
  bool KeyDown(SDLKey key, SDLMod, unsigned short c, bool alnum) override {
    log.push_back("key " + std::to_string(c) + (alnum ? "a" : ""));
    // The answer decides whether a key goes further: false lets it pass on to the script, true
    // ends its way here.
    return takeKeys;
  }
  Log log;
  bool takeKeys = false;
  std::function<void()> onDrag;  // runs once, inside the frame's input
};

// Takes every key it is given, so a KeyDown on the manager that returns true while the catcher
// refuses keys shows that the script was reached.
class KeyScript : public Script {
 public:
  explicit KeyScript(GameTime* clock) : Script(clock) {}
  bool KeyDown(SDLKey key, SDLMod, unsigned short c, bool alnum) override {
    keys.push_back(std::to_string(key) + ":" + std::to_string(c) + (alnum ? "a" : ""));
    return true;
  }
  void AdjustPauseTime(unsigned ms) override { adjusted.push_back(ms); }
  Log keys;
  std::vector<unsigned> adjusted;
};

class AnimationManagerInput : public ::testing::Test {
 protected:
  // The fake clock stands at 1000 until a test moves it, which makes hover and pause spans exact.
  // It is set through a static function, so TearDown has to put it back.
  void SetUp() override {
    Debug::SetClock(&enginetest::FakeTicks);
    enginetest::Now() = 1000;
    // Kept apart from m.GetCast() because SetCast can replace the manager's cast. TearDown must
    // clean up this one even when a test ended on another cast.
    own = m.GetCast();
    own->SetInputCatcher(&catcher);
  }
  void TearDown() override {
    // The catcher is declared after the manager and so is destroyed before it. Detaching it here
    // keeps the cast from holding a dead pointer.
    own->SetInputCatcher(nullptr);
    Debug::SetClock(nullptr);
  }
  AnimationManager m{nullptr, nullptr, false, true};
  CatcherLog catcher;
  Cast* own = nullptr;  // the manager's own cast
};

// The calls answer true even for events that are then dropped, so the test reads the queue sizes
// and the log to see what was really kept.
TEST_F(AnimationManagerInput, PadsBeforeMouseInOrderAndNothingWhileMasterInputIsOff) {
  EXPECT_TRUE(m.MouseDown(1, 2, 3));
  EXPECT_TRUE(m.MouseUp(4, 5, 3));
  EXPECT_TRUE(m.JoystickButtonDown(1, 7));
  EXPECT_TRUE(m.JoystickMove(0, 2, 9, 5000, -3000));
  EXPECT_TRUE(m.JoystickTriggerMove(3, 6, 40, 0));
  EXPECT_TRUE(m.JoystickButtonDown(4, 7)) << "a pad that does not exist";
  m.SetMasterInput(false);
  EXPECT_TRUE(m.MouseMove(5, 5));
  EXPECT_TRUE(m.JoystickTriggerMove(0, 1, 2, 3));
  EXPECT_TRUE(m.JoystickButtonUp(0, 1));
  m.SetMasterInput(true);
  EXPECT_EQ(m.QueuedMouseEvents(), 2u);
  EXPECT_EQ(m.QueuedPadEvents(0), 1u);
  // The pads are emptied in index order, 0, 1, 3, although pad 1 was queued before pad 0 and the
  // mouse before both. The axis values come first at the catcher: JoystickMove(0, 2, 9, 5000,
  // -3000) arrives as 5000, -3000, 9, 2.
  m.DoIt();
  // Without a cursor member the pad pointer is the stick / 1000, y upward.
  EXPECT_EQ(catcher.log, (Log{"padMove 5000,-3000 9 2", "padDown 0,0 7", "trigger 0,6", "down 1,2 3", "up 4,5 3"}));
  EXPECT_EQ(m.GetLastJoystickX(), 0);
  EXPECT_EQ(m.QueuedMouseEvents(), 0u);
}

TEST_F(AnimationManagerInput, QueuesAreBoundedOldestFirst) {
  // Each move carries its index as x. With ten more than fit, moves 0 to 9 are pushed out and the
  // first one delivered is 10.
  for (size_t i = 0; i < AnimationManager::kMaxQueuedEvents + 10; ++i) m.MouseMove(static_cast<int>(i), 0);
  EXPECT_EQ(m.QueuedMouseEvents(), AnimationManager::kMaxQueuedEvents);
  m.DoIt();
  EXPECT_EQ(catcher.log.front(), "move 10,0");
}

TEST(AnimationManagerKeys, TranslateKeyAndAlphaNumericTable) {
  struct Case {
    // The key passed below is the same SDLK_a in each case, so the results depend on the character
    // and the modifiers alone. Shift makes '5' not alphanumeric, unless Ctrl is held as well.
    unsigned short unicode;
    int mod;
    unsigned short ch;
    bool alnum;
  };
  const Case cases[] = {
      {'a', 0, 'a', true},          {'Z', KMOD_LSHIFT, 'Z', true}, {' ', 0, ' ', true},
      {'_', KMOD_RSHIFT, '_', true}, {'-', 0, '-', false},        {'5', 0, '5', true},
      {'5', KMOD_LSHIFT, '5', false}, {'5', KMOD_LSHIFT | KMOD_RSHIFT, '5', false},
      {'5', KMOD_LCTRL, '5', true},  {'5', KMOD_LSHIFT | KMOD_LCTRL, '5', true},
      {0xE9, 0, 127, false},        {0x180, 0, 127, false},       {0x7F, 0, 127, false},
  };
  for (const Case& c : cases) {
    // The table holds a plain int because combining two KMOD flags with | gives an int, which C++
    // does not turn back into SDLMod by itself.
    const SDLMod mod = static_cast<SDLMod>(c.mod);
    EXPECT_EQ(AnimationManager::TranslateKey(SDLK_a, mod, c.unicode), c.ch) << c.unicode;
    EXPECT_EQ(AnimationManager::AlphaNumeric(SDLK_a, mod, c.unicode), c.alnum) << c.unicode << " mod " << c.mod;
  }
}

TEST_F(AnimationManagerInput, KeysGoToTheCastThenTheScriptAndEscapeWithAModifierToNeither) {
  // Keys are not queued like mouse events: the cast and the script are asked during the call, so
  // no DoIt is needed and the return value tells whether one of them took the key.
  EXPECT_FALSE(m.KeyDown(SDLK_a, KMOD_NONE, 'a')) << "nothing took it and there is no script";
  KeyScript script(m.GetGameTime());
  m.SetScript(&script);
  EXPECT_TRUE(m.KeyDown(SDLK_a, KMOD_NONE, 'a'));
  EXPECT_TRUE(m.KeyDown(SDLK_WORLD_0, KMOD_NONE, 0xE9));
  EXPECT_TRUE(m.KeyDown(SDLK_ESCAPE, KMOD_NONE, 27)) << "plain Escape is a key like others";
  EXPECT_FALSE(m.KeyDown(SDLK_ESCAPE, KMOD_LSHIFT, 27));
  EXPECT_FALSE(m.KeyUp(SDLK_ESCAPE, KMOD_LALT, 27));
  catcher.takeKeys = true;
  EXPECT_TRUE(m.KeyDown(SDLK_b, KMOD_NONE, 'b'));
  m.SetMasterInput(false);
  EXPECT_TRUE(m.KeyDown(SDLK_c, KMOD_NONE, 'c')) << "input off: straight to the script";
  EXPECT_EQ(catcher.log, (Log{"key 97a", "key 97a", "key 127", "key 27", "key 98a"}));
  EXPECT_EQ(script.keys, (Log{"97:97a", "160:127", "27:27", "99:99a"}));
  // The script is a local that dies before the fixture's manager, so it has to be detached first.
  m.SetScript(nullptr);
}

TEST_F(AnimationManagerInput, AWarpStandsInForThePointerForTheRestOfTheFrameAndTheNext) {
  m.DoIt();
  // The warp happens while the first drag is handled.
  catcher.onDrag = [&] {
    m.MouseWarped(100, 50);
    EXPECT_EQ(m.GetLastMouseX(), 100);
  };
  // The same three events are sent in each frame, so differences in the log come from the warp
  // alone. The last position stays 100,50 for two frames, even though the move to 9,10 is
  // delivered in both.
  for (int frame = 0; frame < 3; ++frame) {
    m.MouseDrag(7, 8);
    m.MouseDrag(5, 6);
    m.MouseMove(9, 10);
    m.DoIt();
    catcher.log.push_back("last " + Xy(m.GetLastMouseX(), m.GetLastMouseY()));
  }
  // A move reaches the cast at its own position; drags take the warped one
  // for the rest of the warp's frame and in the next, not in the third.
  EXPECT_EQ(catcher.log, (Log{"drag 7,8", "drag 100,50", "move 9,10", "last 100,50", "drag 100,50", "drag 100,50",
                              "move 9,10", "last 100,50", "drag 7,8", "drag 5,6", "move 9,10", "last 9,10"}));
}

TEST_F(AnimationManagerInput, OneHoverAfterASecondOfRestUntilAnEventEndsIt) {
  m.MouseMove(30, 40);
  m.DoIt();
  // The pointer rests from 1000 on. The first check is at 1999, 999 ms later, and finds no hover;
  // the second, at 2999, does. The later frames must not report it again.
  for (int i = 0; i < 3; ++i) {
    enginetest::Now() += 999;
    m.DoIt();
    EXPECT_EQ(m.Hovering(), i > 0) << i;
    enginetest::Now() += 1;
  }
  m.DoIt();
  EXPECT_EQ(catcher.log, (Log{"move 30,40", "hover 30,40"}));
  m.MouseDown(31, 40, 1);
  m.DoIt();
  EXPECT_FALSE(m.Hovering());
  // The end of the hover carries the position of the press, 31,40, not the resting place 30,40.
  EXPECT_EQ(catcher.log.back(), "hoverEnded 31,40");
}

TEST_F(AnimationManagerInput, ResumingHandsThePausedSpanToTheScript) {
  KeyScript script(m.GetGameTime());
  m.SetScript(&script);
  m.DoIt();
  m.PauseMode(false, false);
  EXPECT_FALSE(m.PauseMode()) << "unchanged: nothing";
  m.PauseMode(true, true);
  EXPECT_TRUE(m.PauseButtonPressed());
  // The pause began at 1000 and the next DoIt sees 1250, which gives the 250 ms.
  enginetest::Now() += 250;
  m.DoIt();
  EXPECT_EQ(m.GetElapsedTimePaused(), 250u);
  m.PauseMode(true, false);  // unchanged
  m.PauseMode(false, false);
  // Exactly one entry: neither the call that repeated "not paused" nor the one that repeated
  // "paused" handed the script a span.
  EXPECT_EQ(script.adjusted, std::vector<unsigned>{250});
  EXPECT_FALSE(m.PauseButtonPressed());
  m.SetScript(nullptr);
}

TEST_F(AnimationManagerInput, SetCastTakesEffectAtTheNextDoItAndDropsQueuedInput) {
  Cast other(&m);
  CatcherLog otherCatcher;
  other.SetInputCatcher(&otherCatcher);
  // One full frame uses up the first repaint. Without it, the pending repaint after the switch
  // could be left over from the start.
  m.DoIt();
  m.Render();
  EXPECT_FALSE(m.RepaintPending());
  m.MouseDown(1, 1, 1);
  m.JoystickButtonUp(2, 4);
  m.SetCast(&other);
  EXPECT_NE(m.GetCast(), &other) << "switches at the next frame";
  m.DoIt();
  EXPECT_EQ(m.GetCast(), &other);
  EXPECT_TRUE(m.RepaintPending());
  EXPECT_TRUE(otherCatcher.log.empty()) << "input meant for the old cast is dropped";
  EXPECT_TRUE(catcher.log.empty());
  EXPECT_EQ(m.QueuedPadEvents(2), 0u);
  m.MouseDown(2, 2, 1);
  m.DoIt();
  EXPECT_EQ(otherCatcher.log, (Log{"down 2,2 1"}));
}

TEST(AnimationManagerScreenMode, OnlyAFullScreenMainManagerResetsItsMode) {
  AnimationManager screen(nullptr, nullptr, true, true);
  AnimationManager windowed(nullptr, nullptr, false, true);
  AnimationManager sub(nullptr, nullptr, true, false);
  // All three get the same request. The windowed one fails on the mode and the sub-scene on not
  // being the main manager, so each condition is tested alone.
  for (AnimationManager* m : {&screen, &windowed, &sub}) m->ResetScreenMode();
  EXPECT_TRUE(screen.GetResetScreenModePending());
  EXPECT_TRUE(screen.AboutToSetNewScreenMode());
  EXPECT_FALSE(windowed.GetResetScreenModePending());
  EXPECT_FALSE(sub.AboutToSetNewScreenMode());
  windowed.SetScreenMode(false);
  EXPECT_FALSE(windowed.AboutToSetNewScreenMode()) << "the current mode changes nothing";
}

}  // namespace am_input
}  // namespace
