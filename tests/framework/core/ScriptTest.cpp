// Scripts, game clocks, timers and the animation manager's timer step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/core/Event.h"
#include "framework/core/GameTime.h"
#include "framework/scene/Listeners.h"
#include "framework/core/Script.h"
#include "framework/core/Timer.h"
#include "tests/framework/support/EngineTestSupport.h"

namespace {

using enginetest::Now;

// Puts a clock under the test's control: time stands still at 1000 until a test assigns to Now(),
// so the expected times below are exact. The clock is set for the whole process, which is why
// TearDown takes it away again.
class FakeClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetClock(&enginetest::FakeTicks);
    Now() = 1000;
  }
  void TearDown() override { Debug::SetClock(nullptr); }
};

// A script that records every state it enters.
class RecordingScript : public Script {
 public:
  RecordingScript() : Script(nullptr) {}
  // Only records and never asks for a change, so every state after the first comes from a request
  // made by the test.
  void DoState(int state) override { entered.push_back(state); }
  std::vector<int> entered;
};

// One step of a script table: an action and the states entered so far.
struct ScriptStep {
  // The kind decides how a and b are read. kRun takes the time in a, kChange the state in a and
  // the delay in b, kLock a non-zero a to lock, and kPauseShift the milliseconds in a; kChangeNext
  // reads neither.
  enum Kind { kRun, kChange, kLock, kPauseShift, kChangeNext } kind;
  int a;
  int b;
  std::vector<int> entered;  // after the step
  // This moves as soon as a change is accepted, before the state is entered: after a request for
  // state 5 it is 5 while `entered` still ends in 0.
  int state;                 // GetState() after the step
};

struct ScriptCase {
  const char* name;
  std::vector<ScriptStep> steps;
};

class ScriptTable : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTable, EntersStatesWhenDue) {
  RecordingScript script;
  int index = 0;
  for (const ScriptStep& step : GetParam().steps) {
    switch (step.kind) {
      case ScriptStep::kRun: script.DoScript(static_cast<unsigned>(step.a)); break;
      case ScriptStep::kChange: script.ChangeState(step.a, step.b); break;
      case ScriptStep::kLock: script.ChangeStateLock(step.a != 0); break;
      case ScriptStep::kPauseShift: script.AdjustPauseTime(static_cast<unsigned>(step.a)); break;
      case ScriptStep::kChangeNext: script.ChangeState(); break;
    }
    // The whole list is compared after each step, so a state entered too early, or entered twice,
    // fails at the step where it happens.
    EXPECT_EQ(script.entered, step.entered) << "step " << index;
    EXPECT_EQ(script.GetState(), step.state) << "step " << index;
    ++index;
  }
}

using S = ScriptStep;
// A request falls due at the time of the last run plus its delay plus any pause shift: 1000 + 300
// + 200 = 1500 in PauseShiftMovesTheChange. A run at time 0 enters nothing, and a delay of 0
// leaves the request waiting for good. In the lock case, the change to 7 was accepted before the
// lock, so it still fires at 101; entering it lifts the lock, and the request for 8 is taken.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptTable,
    ::testing::Values(
        ScriptCase{"FirstStateAtTimeOne", {{S::kRun, 0, 0, {}, 0}, {S::kRun, 1, 0, {0}, 0}, {S::kRun, 50, 0, {0}, 0}}},
        ScriptCase{"DelayedChange",
                   {{S::kRun, 1000, 0, {0}, 0},
                    {S::kChange, 5, 300, {0}, 5},
                    {S::kRun, 1299, 0, {0}, 5},
                    {S::kRun, 1300, 0, {0, 5}, 5},
                    {S::kRun, 1400, 0, {0, 5}, 5}}},
        ScriptCase{"PauseShiftMovesTheChange",
                   {{S::kRun, 1000, 0, {0}, 0},
                    {S::kChange, 5, 300, {0}, 5},
                    {S::kPauseShift, 200, 0, {0}, 5},
                    {S::kRun, 1300, 0, {0}, 5},
                    {S::kRun, 1499, 0, {0}, 5},
                    {S::kRun, 1500, 0, {0, 5}, 5}}},
        // The shifted request lies after now: not due, however the
        // unsigned difference would wrap.
        ScriptCase{"RequestLaterThanNowIsNotDue",
                   {{S::kRun, 1000, 0, {0}, 0},
                    {S::kChange, 3, 10, {0}, 3},
                    {S::kPauseShift, 5000, 0, {0}, 3},
                    {S::kRun, 1020, 0, {0}, 3},
                    {S::kRun, 6009, 0, {0}, 3},
                    {S::kRun, 6010, 0, {0, 3}, 3}}},
        ScriptCase{"LockIgnoresRequestsUntilAStateIsEntered",
                   {{S::kRun, 1, 0, {0}, 0},
                    {S::kLock, 1, 0, {0}, 0},
                    {S::kChange, 7, 1, {0}, 0},
                    {S::kRun, 100, 0, {0}, 0},
                    {S::kLock, 0, 0, {0}, 0},
                    {S::kChange, 7, 1, {0}, 7},
                    {S::kLock, 1, 0, {0}, 7},
                    {S::kRun, 101, 0, {0, 7}, 7},
                    {S::kChange, 8, 1, {0, 7}, 8}}},
        ScriptCase{"MinusOneRequestsTheNextState",
                   {{S::kRun, 1, 0, {0}, 0},
                    {S::kChange, 4, 1, {0}, 4},
                    {S::kRun, 2, 0, {0, 4}, 4},
                    {S::kChange, -1, 1, {0, 4}, 5},
                    {S::kRun, 3, 0, {0, 4, 5}, 5},
                    {S::kChangeNext, 0, 0, {0, 4, 5}, 6},
                    {S::kRun, 4, 0, {0, 4, 5, 6}, 6}}},
        ScriptCase{"NoDelayNeverFires",
                   {{S::kRun, 1, 0, {0}, 0}, {S::kChange, 2, 0, {0}, 2}, {S::kRun, 100000, 0, {0}, 2}}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST(Script, SubScriptRunsFirstAndTakesThePauseShift) {
  RecordingScript outer;
  RecordingScript inner;
  outer.SetSubScript(&inner);
  outer.DoScript(1000);
  EXPECT_EQ(inner.entered, std::vector<int>{0});
  inner.ChangeState(2, 100);
  // The shift is given to the outer script only and has to reach the inner one: its change, due at
  // 1000 + 100, moves to 1150, so the run at 1100 enters nothing.
  outer.AdjustPauseTime(50);
  outer.DoScript(1100);
  EXPECT_EQ(inner.entered, std::vector<int>{0});
  outer.DoScript(1150);
  EXPECT_EQ(inner.entered, (std::vector<int>{0, 2}));
  EXPECT_EQ(inner.GetPrevState(), 0);
  // -1 means that no request is waiting any more.
  EXPECT_EQ(inner.GetNextState(), -1);
}

// ---- game time ----------------------------------------------------------------

TEST_F(FakeClockTest, StoppedClockHoldsItsTime) {
  GameTime clock;
  Now() = 1500;
  EXPECT_EQ(clock.Time(), 1500);
  clock.Stop();
  EXPECT_TRUE(clock.Stopped());
  Now() = 90000;
  EXPECT_EQ(clock.Time(), 1500);
  clock.Start();
  Now() = 90100;
  // The clock goes on from where it stopped: 1500 plus the 100 ms since Start. The time from 1500
  // to 90000 is left out.
  EXPECT_EQ(clock.Time(), 1600);
}

TEST_F(FakeClockTest, UnpauseableClockIgnoresStop) {
  GameTime clock;
  clock.SetPauseable(false);
  clock.Stop();
  EXPECT_FALSE(clock.Stopped());
  Now() = 2000;
  EXPECT_EQ(clock.Time(), 2000);
}

TEST_F(FakeClockTest, SlowModeAdvancesOneMillisecondAReading) {
  GameTime clock;
  GameTime::SetTestSlow(1);  // sleeps 1 ms a reading
  const int first = clock.Time();
  // The fake clock does not move here, so each step of one comes from the reading itself.
  EXPECT_EQ(clock.Time(), first + 1);
  EXPECT_EQ(clock.Time(), first + 2);
  // The setting is static and would slow the clocks of later tests. With it off, the clock follows
  // the fake time again.
  GameTime::SetTestSlow(0);
  EXPECT_EQ(clock.Time(), 1000);
}

// ---- timers -------------------------------------------------------------------

class RecordingTimerListener : public TimerListener {
 public:
  void TimerStarted(int id, unsigned remaining) override { Add(L"started", remaining); }
  void TimerAdjusted(int id, unsigned remaining) override { Add(L"adjusted", remaining); }
  void TimerPause(int id, unsigned remaining) override { Add(L"pause", remaining); }
  void TimerUnpause(int id, unsigned remaining) override { Add(L"unpause", remaining); }
  void TimerStopped(int id, unsigned remaining) override { Add(L"stopped", remaining); }
  void TimerTicked(int id, unsigned remaining, int ticks) override {
    Add(L"ticked", remaining);
    lastTicks = ticks;
  }
  void TimerExpired(int id) override {
    log.push_back(L"expired");
    if (deleteOnExpiry) deleteOnExpiry->reset();
  }
  void Add(const wchar_t* what, unsigned remaining) {
    // The cast makes a remaining time that fell below zero show as a negative number instead of a
    // huge unsigned one.
    log.push_back(std::wstring(what) + L" " + std::to_wstring(static_cast<int>(remaining)));
  }
  std::vector<std::wstring> log;
  int lastTicks = 0;
  // Points at a pointer owned by the test. TimerExpired resets it, which destroys that timer in
  // the middle of the manager's step.
  std::unique_ptr<Timer>* deleteOnExpiry = nullptr;
};

// The manager and the listener are members and the timers are locals of the tests, so the timers
// are destroyed first, while both can still be reached from their destructors.
class TimerTest : public FakeClockTest {
 protected:
  // One frame at game time `now`.
  void Frame(uint32_t now) {
    Now() = now;
    manager.DoIt();
  }
  AnimationManager manager{nullptr, nullptr, false, true};
  RecordingTimerListener listener;
};

// Runs 3000 ms with an interval of 1000 from a start at 1000. The tick at 2001 leaves 3000 - 1001
// = 1999, and the next interval is measured from that tick, so 3001 is too early and 3002 leaves
// 998. At 4000 nothing is left, and the listener hears of the stop before the expiry.
TEST_F(TimerTest, TicksAfterMoreThanTheIntervalAndExpiresWithStopFirst) {
  Timer timer(manager.GetGameTime(), 4, &manager, &listener);
  Frame(1000);
  timer.Start(3000, 1000);
  EXPECT_TRUE(manager.HasTimer(&timer));
  Frame(1000);  // takes the start time
  Frame(2000);  // exactly the interval: no tick
  Frame(2001);
  Frame(3001);  // again exactly the interval since the last tick
  Frame(3002);
  EXPECT_EQ(listener.lastTicks, 1);
  Frame(4000);
  EXPECT_EQ(listener.log, (std::vector<std::wstring>{L"started 3000", L"ticked 1999", L"ticked 998",
                                                     L"stopped 0", L"expired"}));
  EXPECT_FALSE(timer.Started());
  // The stopped timer leaves the list at the next frame and may start again.
  EXPECT_TRUE(timer.CanDetach() || !manager.HasTimer(&timer));
  // Stopping only marks the timer; the manager drops it from the list in its next step, and that
  // clears the mark.
  Frame(4001);
  EXPECT_FALSE(manager.HasTimer(&timer));
  EXPECT_FALSE(timer.CanDetach());
}

TEST_F(TimerTest, SubtractClampsAndExpiresAtTheNextFrame) {
  Timer timer(manager.GetGameTime(), 1, &manager, &listener);
  timer.Start(5000, 1000);
  Frame(1000);
  Frame(3000);
  EXPECT_EQ(timer.GetTimeRemaining(), 3000);
  // 3000 ms are left, so taking off 5000 stops at 0 instead of wrapping around. The timer still
  // counts as started, because expiry is handled only in a frame's step.
  timer.Subtract(5000, true);
  EXPECT_EQ(timer.GetTimeRemaining(), 0);
  EXPECT_TRUE(timer.Started());
  Frame(3001);
  EXPECT_FALSE(timer.Started());
  EXPECT_EQ(listener.log.back(), L"expired");
}

TEST_F(TimerTest, AddClampsToTheDuration) {
  Timer timer(manager.GetGameTime(), 1, &manager, &listener);
  timer.Start(5000, 1000);
  Frame(1000);
  Frame(2000);
  timer.Add(300, false);
  EXPECT_EQ(timer.GetTimeRemaining(), 4300);
  // 4300 + 10000 would exceed the duration, so the remaining time is held at 5000. The frame at
  // 2500 then takes off the 500 ms since the last frame.
  timer.Add(10000, true);
  EXPECT_EQ(timer.GetTimeRemaining(), 5000);
  Frame(2500);
  EXPECT_EQ(timer.GetTimeRemaining(), 4500);
  EXPECT_EQ(timer.GetTicksRemaining(), 4u);
}

TEST_F(TimerTest, PausedTimeDoesNotCount) {
  Timer timer(manager.GetGameTime(), 1, &manager, &listener);
  timer.Start(1000, 1000);
  Frame(1000);
  Frame(1400);
  timer.Pause();
  Frame(5000);
  EXPECT_TRUE(timer.Started());
  // The timer ran 400 ms before the pause and runs 100 ms after it, from the frame at 5000 to the
  // one at 5100: 1000 - 500 leaves 500.
  timer.Unpause();
  Frame(5100);
  EXPECT_EQ(timer.GetTimeRemaining(), 500);
}

TEST_F(FakeClockTest, TimerWithoutManagerPausesOnItsOwnClock) {
  GameTime clock;
  RecordingTimerListener listener;
  Timer timer(&clock, 9, nullptr, &listener);
  timer.Start(1000, 100);
  timer.DoIt();  // takes the start time, 1000
  Now() = 1200;
  timer.DoIt();
  // There is no manager to supply a frame time, so the moments of Pause and Unpause, 1200 and
  // 1700, come from the timer's own clock.
  timer.Pause();
  Now() = 1700;
  timer.Unpause();
  Now() = 1800;
  timer.DoIt();
  // 300 ms of running time counted, the 500 ms pause not.
  EXPECT_EQ(timer.GetTimeRemaining(), 700);
}

TEST_F(TimerTest, DestroyedTimerLeavesTheList) {
  auto timer = std::make_unique<Timer>(manager.GetGameTime(), 1, &manager, &listener);
  timer->Start(1000, 100);
  Frame(1000);
  timer.reset();
  EXPECT_EQ(manager.TimerCount(), 0u);
  // Destroying a running timer reports a stop. The only frame so far just took the start time, so
  // all 1000 ms remain.
  EXPECT_EQ(listener.log.back(), L"stopped 1000");
  Frame(1500);  // would touch the freed timer
}

TEST_F(TimerTest, TimerDeletedByAListenerDuringTheStep) {
  auto first = std::make_unique<Timer>(manager.GetGameTime(), 1, &manager, &listener);
  auto second = std::make_unique<Timer>(manager.GetGameTime(), 2, &manager, nullptr);
  // The first timer expires in the frame at 1200, and its listener then destroys the second while
  // the manager is still going through its timers. The manager must not touch the second one after
  // that, in this frame or the next.
  listener.deleteOnExpiry = &second;
  first->Start(100, 1000);
  second->Start(5000, 1000);
  Frame(1000);
  Frame(1200);
  EXPECT_EQ(second, nullptr);
  EXPECT_FALSE(manager.HasTimer(first.get()) && first->Started());
  Frame(1300);
}

TEST_F(FakeClockTest, ManagerDestroyedBeforeItsTimer) {
  auto manager = std::make_unique<AnimationManager>(nullptr, nullptr, false, true);
  RecordingTimerListener listener;
  Timer timer(manager->GetGameTime(), 1, manager.get(), &listener);
  timer.Start(1000, 100);
  // The timer's clock belongs to the manager and goes with it, so the manager has to clear the
  // timer's pointer to it before it is gone.
  manager.reset();
  EXPECT_EQ(timer.GetAnimationManager(), nullptr);
  timer.Pause();  // neither the manager nor its clock is read
  timer.Unpause();
  EXPECT_TRUE(timer.Running());
}

TEST_F(TimerTest, OneDetachAFrame) {
  Timer a(manager.GetGameTime(), 1, &manager, nullptr);
  Timer b(manager.GetGameTime(), 2, &manager, nullptr);
  a.Start(100, 1000);
  b.Start(100, 1000);
  Frame(1000);
  a.Stop(false);
  b.Stop(false);
  Frame(1010);
  // Both timers are ready to leave, but a step takes out only one, so the second stays in the list
  // until the next frame.
  EXPECT_EQ(manager.TimerCount(), 1u);
  Frame(1020);
  EXPECT_EQ(manager.TimerCount(), 0u);
  // A silent stop never detaches.
  a.Start(100, 1000);
  a.Stop(true);
  Frame(1030);
  EXPECT_TRUE(manager.HasTimer(&a));
}

TEST_F(TimerTest, ManagerRunsTimersThenItsScriptWithTheFrameTime) {
  RecordingScript script;
  manager.SetScript(&script);
  Frame(1000);
  EXPECT_EQ(script.entered, std::vector<int>{0});
  // The delay counts from the frame at 1000, so the change is due at 1250 and the frame at 1249
  // comes 1 ms too early.
  script.ChangeState(3, 250);
  Frame(1249);
  EXPECT_EQ(script.entered, std::vector<int>{0});
  Frame(1250);
  EXPECT_EQ(script.entered, (std::vector<int>{0, 3}));
  EXPECT_EQ(manager.GetTime(), 1250u);
}

// ---- events -------------------------------------------------------------------

TEST(Event, FourConstructors) {
  Event pad(Event::kPadMove, 3, 4, 9, 2);
  // This constructor gives a fixed name. The other three number their events from one shared
  // counter, which is why the mouse event after it is still 1. The numbers below hold only if no
  // such event was built earlier in the process.
  EXPECT_EQ(pad.GetName(), L"EVENT JOY");
  EXPECT_EQ(pad.GetJoyData(), 9);
  EXPECT_EQ(pad.GetButtonNum(), 2);
  EXPECT_EQ(pad.GetKey(), 0);
  Event mouse(Event::kMouseDown, 10, 20, 1);
  EXPECT_EQ(mouse.GetName(), L"EVENT 1");
  EXPECT_EQ(mouse.GetX(), 10);
  EXPECT_EQ(mouse.GetY(), 20);
  EXPECT_EQ(mouse.GetButtonNum(), 1);
  SDLKey key = SDLK_a;
  Event keyed(7, key);
  EXPECT_EQ(keyed.GetName(), L"EVENT 2");
  EXPECT_EQ(keyed.GetKey(), SDLK_a);
  // What a constructor is not given reads as -1 for position, joystick data and button, but as 0
  // for the key.
  EXPECT_EQ(keyed.GetX(), -1);
  EXPECT_EQ(keyed.GetJoyData(), -1);
  Event bare(5);
  EXPECT_EQ(bare.GetName(), L"EVENT 3");
  EXPECT_EQ(bare.GetType(), 5);
  EXPECT_EQ(bare.GetButtonNum(), -1);
  EXPECT_EQ(bare.GetKey(), 0);
}

}  // namespace
