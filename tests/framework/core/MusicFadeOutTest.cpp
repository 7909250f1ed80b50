// Music fading out on SDL 1.2's dummy audio driver: freeing the track that
// fades, or starting another, returns at once (the mixer alone would sleep
// on the caller's thread, in steps of 100 ms, until the fade ended), and a
// track that is not going keeps playing.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/Audio.h"
#include "framework/core/Music.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/framework/support/WavTestSupport.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// A fade far longer than any call may take, and the longest a call may
// take: a wait on the fade sleeps 100 ms at least.
constexpr int kLongFadeMs = 3000;
constexpr double kAtOnceMs = 100.0;

class MusicFadeOut : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root = fs::path(KX_TEST_BINARY_DIR) / "musicfadeout" / name;
    fs::remove_all(root);
    fs::create_directories(root);
    saved = fs::current_path();
    fs::current_path(root);
    testsupport::WriteAll("First.wav", wavtest::MonoWav(1000, true));
    testsupport::WriteAll("Second.wav", wavtest::MonoWav(1000, true));
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 2));
    first.reset(Music::LoadMusic(L"First.wav"));
    second.reset(Music::LoadMusic(L"Second.wav"));
    ASSERT_TRUE(first->IsValid());
    ASSERT_TRUE(second->IsValid());
  }
  void TearDown() override {
    Music::Stop();
    first.reset();
    second.reset();
    Audio::Close();
    SDL_Quit();
    fs::current_path(saved);
  }
  // The first track looping, fading out over the long fade.
  void FirstFadingOut() {
    Music::Play(first.get(), -1);
    Music::FadeOut(kLongFadeMs);
    ASSERT_TRUE(Music::IsFadingOut());
  }
  static double MsOf(const std::function<void()>& step) {
    const SteadyClock::time_point start = SteadyClock::now();
    step();
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
  }

  fs::path root, saved;
  std::unique_ptr<Music> first, second;
};

TEST_F(MusicFadeOut, NoCallWaitsForTheFadeOfTheTrackThatGoes) {
  const struct {
    const char* what;
    std::function<void(std::unique_ptr<Music>& first, std::unique_ptr<Music>& second)> step;
    bool playingAfter;  // the second track plays afterwards
  } cases[] = {
      {"the fading track freed", [](auto& fading, auto&) { fading.reset(); }, false},
      {"another track started", [](auto&, auto& other) { Music::Play(other.get(), -1); }, true},
      {"the fading track freed after a start without a track",
       [](auto&, auto&) {
         // The mixer plays nothing new: the fading track stays the one it plays.
         Music none(nullptr);
         Music::Play(&none, -1);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) first.reset(Music::LoadMusic(L"First.wav"));
    ASSERT_NO_FATAL_FAILURE(FirstFadingOut());
    EXPECT_LT(MsOf([&] {
                c.step(first, second);
                first.reset();
              }),
              kAtOnceMs);
    EXPECT_EQ(Music::IsPlaying(), c.playingAfter);
    EXPECT_FALSE(Music::IsFadingOut()) << "what plays now is not the fading track";
    Music::Stop();
  }
}

TEST_F(MusicFadeOut, ATrackThatIsNotGoingKeepsPlaying) {
  const struct {
    const char* what;
    bool fading;  // the first track fades out before the second is freed
  } cases[] = {{"playing", false}, {"fading out", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!second) second.reset(Music::LoadMusic(L"Second.wav"));
    Music::Play(first.get(), -1);
    if (c.fading) Music::FadeOut(kLongFadeMs);
    // The second track was never handed to the mixer, then one played and
    // stopped: neither is the one it plays.
    second.reset();
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_EQ(Music::IsFadingOut(), c.fading) << "the first track's fade goes on";
    Music::Stop();
  }
  // A track played, then replaced by another, is freed without a word to
  // the one that plays.
  second.reset(Music::LoadMusic(L"Second.wav"));
  Music::Play(second.get(), -1);
  Music::Play(first.get(), -1);
  Music::FadeOut(kLongFadeMs);
  second.reset();
  EXPECT_TRUE(Music::IsPlaying());
  EXPECT_TRUE(Music::IsFadingOut());
}

}  // namespace
