// The audio device and music on SDL 1.2's dummy audio driver.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "framework/core/Audio.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/framework/support/WavTestSupport.h"

namespace {

namespace fs = std::filesystem;

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root = fs::path(KX_TEST_BINARY_DIR) / "musictest" / name;
    fs::remove_all(root);
    fs::create_directories(root);
    saved = fs::current_path();
    fs::current_path(root);
    testsupport::WriteAll("Theme.wav", wavtest::MonoWav(3000));
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 2));
  }
  void TearDown() override {
    Music::Stop();
    Sound::UsePreventNewSoundsFromPlaying(false);
    Sound::Resume();
    Audio::Close();
    SDL_Quit();
    fs::current_path(saved);
  }
  fs::path root, saved;
};

TEST(MusicLoops, CountHandedToTheMixer) {
  const struct {
    int asked;
    int mixer;
  } cases[] = {{1, 0}, {3, 2}, {0, 0}, {-1, -1}, {2, 1}};
  for (const auto& c : cases) EXPECT_EQ(Music::MixerLoops(c.asked), c.mixer) << c.asked;
}

TEST_F(MusicTest, DeviceFormat) {
  EXPECT_EQ(Audio::GetFrequency(), 22050);
  EXPECT_EQ(Audio::GetFormat(), AUDIO_S16SYS);
  EXPECT_EQ(Audio::GetChannels(), 2);
}

TEST_F(MusicTest, CloseAfterTwoOpensClosesBoth) {
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 256), 0);  // a second, nested open
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 2);
  Audio::Close();
  EXPECT_EQ(Audio::GetFrequency(), 0);
  EXPECT_EQ(Audio::GetChannels(), 0);
  // Open closes what is open first, so it never nests.
  ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 2));
  ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 1));
  EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
  EXPECT_EQ(Audio::GetChannels(), 1);
}

TEST_F(MusicTest, PlayPauseAndFade) {
  std::unique_ptr<Music> music(Music::LoadMusic(L"theme.wav"));  // case matched
  ASSERT_TRUE(music->IsValid());
  EXPECT_EQ(music->GetType(), MUS_WAV);
  Music::Play(music.get(), 1);
  EXPECT_TRUE(Music::IsPlaying());
  EXPECT_FALSE(Music::IsPaused());
  Music::Pause();
  EXPECT_TRUE(Music::IsPaused());
  Music::Resume();
  Music::SetVolume(50);
  EXPECT_EQ(Music::GetVolume(), 50);
  Music::FadeIn(music.get(), 500, 2, 0.0);
  EXPECT_TRUE(Music::IsFadingIn());
  EXPECT_TRUE(Music::IsFading());
  EXPECT_FALSE(Music::IsFadingOut());
  Music::Stop();
  EXPECT_FALSE(Music::IsPlaying());
  std::unique_ptr<Music> missing(Music::LoadMusic(L"none.wav"));
  EXPECT_FALSE(missing->IsValid());
  EXPECT_EQ(missing->GetType(), 0);
}

TEST_F(MusicTest, MusicStartedWhileBlockedIsPaused) {
  std::unique_ptr<Music> music(Music::LoadMusic(L"Theme.wav"));
  Sound::UsePreventNewSoundsFromPlaying(true);
  Sound::Pause();
  Music::Play(music.get(), -1);
  EXPECT_TRUE(Music::IsPlaying());
  EXPECT_TRUE(Music::IsPaused());
}

// The mixer's free waits for a fade-out to end; paused, the fade never moves.
// It runs in a child that a watchdog ends if the free waits.
TEST_F(MusicTest, ATrackFreedPausedInItsFadeOutIsFreedAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::thread([] {
          std::this_thread::sleep_for(std::chrono::seconds(5));
          std::_Exit(3);
        }).detach();
        Music* music = Music::LoadMusic(L"Theme.wav");
        Music::Play(music, -1);
        Music::FadeOut(60000);
        Music::Pause();
        if (!Music::IsFadingOut()) std::exit(2);
        delete music;
        std::exit(Music::IsPlaying() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Music off lasts for the rest of the process, so it runs in a child.
TEST_F(MusicTest, MusicOffSilencesEveryControl) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::unique_ptr<Music> before(Music::LoadMusic(L"Theme.wav"));
        Music::Play(before.get(), -1);
        Music::SetVolume(90);
        if (!Music::IsPlaying()) std::exit(2);
        Music::MusicOff();
        std::unique_ptr<Music> after(Music::LoadMusic(L"Theme.wav"));
        const bool quiet = !Music::IsPlaying() && Music::GetVolume() == 0 && !Music::IsPaused() &&
                           !Music::IsMusicOn() && before->IsValid() && !after->IsValid();
        Music::SetVolume(10);  // not handed to the mixer
        const bool mixerUntouched = Mix_VolumeMusic(-1) == 90 && Mix_PlayingMusic() == 1;
        std::exit(quiet && mixerUntouched ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A track is loaded each time it is to play: one that cannot be loaded is
// told once, with its file and the mixer's reason (on standard error while
// the engine keeps no log file, as when it is hosted).
TEST_F(MusicTest, AMusicFileThatCannotBeLoadedIsToldOnce) {
  const struct {
    const char* what;
    const char* file;
    const char* bytes;  // null: the file is not there
    bool told;
  } cases[] = {
      {"a sound", "Theme.wav", nullptr, false},
      {"no sound at all", "Noise.ogg", "not a sound, only letters where a sound should be", true},
      {"missing", "Missing.ogg", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.bytes) testsupport::WriteAll(c.file, std::string(4000 / std::strlen(c.bytes) + 1, ' ') + c.bytes);
    const std::wstring file(c.file, c.file + std::strlen(c.file));
    ::testing::internal::CaptureStderr();
    for (int play = 0; play < 3; ++play) {
      std::unique_ptr<Music> music(Music::LoadMusic(file));
      EXPECT_EQ(music->IsValid(), !c.told);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = err.find(std::string("Cannot play the music file ") + c.file + ": "); at != std::string::npos;
         at = err.find(std::string("Cannot play the music file ") + c.file + ": ", at + 1))
      ++lines;
    EXPECT_EQ(lines, c.told ? 1u : 0u) << err;
  }
}

}  // namespace
