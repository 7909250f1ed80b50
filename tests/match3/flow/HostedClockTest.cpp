// The hosted engine's clock: with no clock of a test's own, each frame's
// host time moves it on (never back), it stands between frames, and after
// the shut-down the engine's own clock goes on from the hosted reading.
#include "tests/match3/flow/HostedJewelSupport.h"

namespace {

class HostedClock : public hostedjewel::HostedJewelFixture {};

TEST_F(HostedClock, TheHostedEngineRunsOnTheHostsTime) {
  Debug::SetClock(nullptr);  // the engine's own clock, as in the shipped plug-in
  ASSERT_TRUE(Start());
  ASSERT_TRUE(FrameworkGame_DoIt(5000));
  const uint32_t held = Debug::Ticks();
  SDL_Delay(30);
  EXPECT_EQ(Debug::Ticks(), held) << "between frames the clock stands: it is the host's, not SDL's";

  const struct {
    const char* what;
    int32_t hostMs;
    uint32_t movedMs;  // since the first frame
  } frames[] = {
      {"one frame of the host", 5017, 17},
      {"a long frame", 6017, 1017},
      {"a host time that goes back moves nothing", 6000, 1017},
      {"the next frame moves on from there", 6010, 1027},
      {"a host time across the wrap", INT32_MAX, 1027u + uint32_t(INT32_MAX - 6010)},
      {"past the wrap", INT32_MIN + 9, 1027u + uint32_t(INT32_MAX - 6010) + 10u},
  };
  for (const auto& f : frames) {
    ASSERT_TRUE(FrameworkGame_DoIt(f.hostMs));
    EXPECT_EQ(Debug::Ticks() - held, f.movedMs) << f.what;
  }

  const uint32_t last = Debug::Ticks();
  ASSERT_TRUE(FrameworkGame_Shutdown());
  EXPECT_GE(static_cast<int32_t>(Debug::Ticks() - last), 0) << "the engine's own clock never goes back";
  const uint32_t own = Debug::Ticks();
  SDL_Delay(30);
  EXPECT_GE(Debug::Ticks() - own, 20u) << "and runs on SDL's tick count again";
}

TEST_F(HostedClock, AClockOfTheTestsOwnGoesBeforeTheHostsTime) {
  ASSERT_TRUE(Start());
  enginetest::Now() = 700;
  ASSERT_TRUE(FrameworkGame_DoIt(100));
  ASSERT_TRUE(FrameworkGame_DoIt(90000));
  EXPECT_EQ(Debug::Ticks(), 700u);
}

}  // namespace
