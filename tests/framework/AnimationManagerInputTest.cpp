// What the engine core relies on of an animation manager: its input queues
// with the master switch and warp suppression, keys through the script,
// pause and the switch to a pending cast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/AnimationManager.h"
#include "framework/Cast.h"
#include "framework/Script.h"
#include "tests/framework/EngineTestSupport.h"

namespace {

using Log = std::vector<std::string>;

class QueueRecorder : public AnimationManager {
 public:
  QueueRecorder() : AnimationManager(nullptr, nullptr, false, false) {}
  Log log;

 protected:
  void ProcessEvent(const Event& e) override {
    log.push_back(std::to_string(e.GetType()) + ":" + std::to_string(e.GetX()) + "," + std::to_string(e.GetY()) +
                  ":" + std::to_string(e.GetButtonNum()));
  }
};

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
  void SetUp() override {
    Debug::SetClock(&enginetest::FakeTicks);
    enginetest::Now() = 1000;
  }
  void TearDown() override { Debug::SetClock(nullptr); }
  QueueRecorder m;
};

TEST_F(AnimationManagerInput, PadsBeforeMouseAndNothingWhileMasterInputIsOff) {
  EXPECT_TRUE(m.MouseDown(1, 2, 3));
  EXPECT_TRUE(m.JoystickButtonDown(1, 7));
  EXPECT_TRUE(m.JoystickMove(0, 2, 5, 10, 20));
  EXPECT_TRUE(m.JoystickButtonDown(9, 7)) << "a pad that does not exist";
  m.SetMasterInput(false);
  EXPECT_TRUE(m.MouseMove(5, 5));
  EXPECT_TRUE(m.JoystickTriggerMove(0, 1, 2, 3));
  m.SetMasterInput(true);
  EXPECT_EQ(m.QueuedMouseEvents(), 1u);
  m.DoIt();
  EXPECT_EQ(m.log, (Log{"15:10,20:2", "14:0,0:7", "1:1,2:3"}));
  EXPECT_EQ(m.QueuedMouseEvents(), 0u);
}

TEST_F(AnimationManagerInput, AWarpIsNotTakenForTheUsersMotionForTwoFrames) {
  m.MouseWarped(100, 50);
  for (int frame = 0; frame < 3; ++frame) {
    m.MouseMove(100, 50);
    m.MouseDrag(101, 50);
    m.DoIt();
  }
  EXPECT_EQ(m.log, (Log{"4:101,50:0", "4:101,50:0", "3:100,50:0", "4:101,50:0"}));
}

TEST_F(AnimationManagerInput, QueuesAreBounded) {
  for (size_t i = 0; i < AnimationManager::kMaxQueuedEvents + 10; ++i) m.MouseMove(static_cast<int>(i), 0);
  EXPECT_EQ(m.QueuedMouseEvents(), AnimationManager::kMaxQueuedEvents);
  m.DoIt();
  EXPECT_EQ(m.log.front(), "3:10,0:0") << "the oldest input went first";
}

TEST_F(AnimationManagerInput, KeysGoToTheScriptInSevenBitsEscapeNever) {
  EXPECT_FALSE(m.KeyDown(SDLK_a, KMOD_NONE, 'a')) << "no script";
  KeyScript script(m.GetGameTime());
  m.SetScript(&script);
  EXPECT_TRUE(m.KeyDown(SDLK_a, KMOD_NONE, 'a'));
  EXPECT_TRUE(m.KeyDown(SDLK_WORLD_0, KMOD_NONE, 0xE9));
  EXPECT_TRUE(m.KeyDown(SDLK_MINUS, KMOD_NONE, '-'));
  EXPECT_FALSE(m.KeyDown(SDLK_ESCAPE, KMOD_LSHIFT, 27));
  EXPECT_EQ(script.keys, (Log{"97:97a", "160:127", "45:45"}));
  m.SetScript(nullptr);
}

TEST_F(AnimationManagerInput, ResumingShiftsTheScriptByThePausedSpan) {
  KeyScript script(m.GetGameTime());
  m.SetScript(&script);
  m.PauseMode(false, false);
  EXPECT_FALSE(m.IsPaused()) << "unchanged: nothing";
  m.PauseMode(true, true);
  EXPECT_TRUE(m.GetPauseFlag());
  enginetest::Now() += 250;
  m.PauseMode(true, false);  // unchanged
  m.PauseMode(false, false);
  EXPECT_EQ(script.adjusted, std::vector<unsigned>{250});
  EXPECT_FALSE(m.GetPauseFlag());
  m.SetScript(nullptr);
}

TEST_F(AnimationManagerInput, APendingCastStartsWithARepaintAndEmptyQueues) {
  Cast cast(&m);
  m.DoIt();
  m.Render();
  EXPECT_FALSE(m.RepaintPending());
  m.MouseDown(1, 1, 1);
  m.JoystickButtonUp(2, 4);
  m.SetCurrentCast(&cast);
  EXPECT_EQ(m.GetCurrentCast(), nullptr) << "switches at the next step";
  m.DoIt();
  EXPECT_EQ(m.GetCurrentCast(), &cast);
  EXPECT_TRUE(m.RepaintPending());
  EXPECT_TRUE(m.log.empty()) << "input meant for the old cast is dropped";
  EXPECT_EQ(m.QueuedPadEvents(2), 0u);
}

TEST(AnimationManagerScreenMode, OnlyAFullScreenScreenManagerReappliesItsMode) {
  AnimationManager screen(nullptr, nullptr, true, true);
  AnimationManager windowed(nullptr, nullptr, false, true);
  AnimationManager sub(nullptr, nullptr, true, false);
  for (AnimationManager* m : {&screen, &windowed, &sub}) m->ResetScreenMode();
  EXPECT_TRUE(screen.GetRestoreFlag());
  EXPECT_FALSE(windowed.GetRestoreFlag());
  EXPECT_FALSE(sub.GetRestoreFlag());
}

}  // namespace
