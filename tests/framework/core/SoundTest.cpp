// Sounds, channels and their end cues on SDL 1.2's dummy audio driver, with
// short WAV files that the tests write themselves.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/Audio.h"
#include "framework/core/Channel.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/CueListener.h"
#include "framework/core/EngineSecrets.h"
#include "framework/core/File.h"
#include "framework/core/Rand15.h"
#include "framework/core/Sound.h"
#include "framework/core/SoundConfigHandler.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/framework/support/WavTestSupport.h"

namespace {

namespace fs = std::filesystem;
using enginetest::Now;

// One call a listener received, flattened so that both kinds fit in one list. For a cue, a is the
// cue number and b is 1 when a member came along, 0 for null. For a state change, a is the state,
// b the delay, and text stays empty.
struct Heard {
  std::wstring what;
  int a;
  int b;
  std::wstring text;
  bool operator==(const Heard&) const = default;
};

// Keeps the calls in order of arrival, so comparing the whole list checks their number and order
// as well as their content. Several tests let it die while a channel still refers to it, which
// relies on its destruction withdrawing it from that channel.
class RecordingCues : public CueListener {
 public:
  void Cue(CastMember* member, int cue, std::wstring text) override {
    heard.push_back({L"cue", cue, member == nullptr ? 0 : 1, text});
  }
  void ChangeStateSound(int state, int delay) override { heard.push_back({L"state", state, delay, L""}); }
  std::vector<Heard> heard;
};

// Gives each test its own folder, an open mixer with four channels and a clock that moves when the
// test moves it. The registered maps hold plain pointers, so the Sound objects in the fixture must
// outlive their registration.
class SoundTest : public ::testing::Test {
 protected:
  // The dummy drivers are chosen before SDL_Init, which is where SDL picks its driver, and the
  // mixer must be open before channels can be allocated.
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    testsupport::UseTestVendor();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root = fs::path(KX_TEST_BINARY_DIR) / "soundtest" / name;
    // Clears what an earlier run left behind, so that a test finds just the files it writes.
    fs::remove_all(root);
    fs::create_directories(root / "sfx");
    // Taken before the switch to the test folder, as TearDown returns to it. Sound paths such as
    // sfx/click.wav are relative to the test folder.
    saved = fs::current_path();
    fs::current_path(root);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 2));
    ASSERT_TRUE(Channel::Allocate(4));
    // Time now stands still at 1000 until a test adds to Now(), so two plays of one name without a
    // step between them fall in the same moment.
    Debug::SetClock(&enginetest::FakeTicks);
    Now() = 1000;
  }
  void TearDown() override {
    // StopAll leaves end cues pending, so the check after it drains them before channels and
    // sounds are taken apart.
    Channel::StopAll();
    Channel::CheckSoundEndCues();
    if (handler) {
      // The settings files go while their handler is still installed, because their destruction is
      // what releases the sounds they registered.
      configs.clear();
      ConfigFile::SetSoundHandler(nullptr);
    }
    // Unregisters before the objects are freed; the other way round, the registry would hold
    // dangling pointers for a moment.
    for (Sound::SoundMap& map : maps) Sound::UnRegisterSounds(map);
    sounds.clear();
    // The block and the pause are static state that outlives the fixture: left on, they would
    // silence the sounds of the next test.
    Sound::UsePreventNewSoundsFromPlaying(false);
    Sound::Resume();
    Sound::DeleteAllSoundRecords();
    Sound::DeleteGlobals();
    Channel::Allocate(0);
    Channel::DeleteGlobals();
    Audio::Close();
    SDL_Quit();
    Debug::SetClock(nullptr);
    ConfigFile::TurnEncryption(true);
    fs::current_path(saved);
  }

  // Writes sfx/<file>.wav of `ms` ms and registers it under each name given
  // (one map per call).
  void Register(const std::vector<std::wstring>& names, int ms) {
    Sound::SoundMap map;
    for (const std::wstring& name : names) {
      const std::string file = "sfx/" + NativePath::Narrow(name) + ".wav";
      testsupport::WriteAll(file, wavtest::MonoWav(ms, true));
      // Held by unique_ptr so that a Sound keeps its address when the vector grows; the map stores
      // that address.
      sounds.push_back(std::make_unique<Sound>(NativePath::FromUtf8(file).c_str(), true));
      map[name] = sounds.back().get();
    }
    Sound::RegisterSounds(map);
    // The copy kept here is what TearDown hands to UnRegisterSounds.
    maps.push_back(map);
  }

  // Waits (a short real time: the dummy driver plays in real time) until the
  // channel's sound ended.
  static bool WaitForEnd(int n) {
    // Gives up after 3000 sleeps of at least 1 ms and returns false instead of hanging. The fake
    // clock plays no part here, and no cue is delivered: the caller still has to run
    // CheckSoundEndCues.
    Channel* channel = Channel::GetChannel(n);
    for (int i = 0; i < 3000 && channel->Busy(); ++i) SDL_Delay(1);
    return !channel->Busy();
  }

  fs::path root, saved;
  std::vector<std::unique_ptr<Sound>> sounds;
  std::vector<Sound::SoundMap> maps;
  std::unique_ptr<SoundConfigHandler> handler;
  // Declared after the handler, so by C++'s reverse order of destruction these would also go
  // before it.
  std::vector<std::unique_ptr<ConfigFile>> configs;
};

// The first play is at 1000. At 1005 the same name is refused, and at 1010, ten after the first,
// it plays again. The 500 ms file keeps the first channel busy, so the third call has to get
// another one.
TEST_F(SoundTest, SameNameWithinTenMillisecondsPlaysOnce) {
  Register({L"click"}, 500);
  const int first = Sound::Play(L"click", nullptr, -1, 1);
  EXPECT_GE(first, 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  Now() += 5;
  // The refusal returns 0, which is also a valid channel number, so the count of playing channels
  // is what proves that nothing started.
  EXPECT_EQ(Sound::Play(L"click", nullptr, -1, 1), 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  Now() += 5;
  const int third = Sound::Play(L"click", nullptr, -1, 1);
  EXPECT_NE(third, first);
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(SoundTest, UnregisteredNamePlaysNothing) {
  Register({L"click"}, 100);
  EXPECT_EQ(Sound::Play(L"missing", nullptr, -1, 1), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Sound::GetSound(L"missing"), nullptr);
  EXPECT_EQ(Sound::FadeIn(L"missing", 50, nullptr, -1, 1), 0);
}

// With the audio closed there are no channels to hand out: a sound asked
// for then plays on the null channel, and nothing reaches the closed mixer.
TEST_F(SoundTest, WithTheAudioClosedNoChannelIsMade) {
  Register({L"click"}, 100);
  Audio::Close();  // the four channels of the set-up are still listed
  // With the mixer closed, each request empties the list, and 0 is the one that counts as success,
  // since zero channels is then what was asked for.
  for (int wanted : {2, 0, 1, 6}) {
    SCOPED_TRACE(wanted);
    EXPECT_EQ(Channel::Allocate(wanted), wanted == 0);
    EXPECT_EQ(Channel::ChannelCount(), 0);
  }
  EXPECT_EQ(Channel::GetChannel(-1), Channel::NullChannel());
  EXPECT_EQ(Sound::Play(L"click", nullptr, -1, 1), -1);
  ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 2));
  EXPECT_TRUE(Channel::Allocate(3));
  EXPECT_EQ(Channel::ChannelCount(), 3);
}

TEST_F(SoundTest, OwnVolumeAndSystemVolume) {
  Register({L"click"}, 100);
  Sound* sound = Sound::GetSound(L"click");
  sound->SetMyVolume(40);
  // The own volume is remembered at once, but GetVolume reads 0 until the first play loads the
  // file; after it the 40 shows.
  EXPECT_EQ(sound->GetVolume(), 0);  // not loaded yet
  Sound::SetSystemVolume(70);
  const int n = Sound::Play(L"click", nullptr, -1, 1);
  EXPECT_TRUE(sound->IsValid());
  EXPECT_EQ(sound->GetVolume(), 40);
  // A level of -1 makes Mix_Volume report without changing anything. The channel carries the
  // system volume of 70, apart from the sound's own 40.
  EXPECT_EQ(Mix_Volume(n, -1), 70);
  // Puts the static system volume back to SDL_mixer's maximum for the tests that follow.
  Sound::SetSystemVolume(128);
}

// HIT3 is missing on purpose: the search for variants must not end at the gap, or HIT4 would not
// turn up. The fixed seed makes the 200 picks the same on each run.
TEST_F(SoundTest, RandomVariantsSkipGapsAndNeverRepeat) {
  Register({L"HIT1", L"HIT2", L"HIT4"}, 50);
  Rand15::Seed(7);
  std::set<std::wstring> seen;
  std::wstring last;
  for (int i = 0; i < 200; ++i) {
    const std::wstring pick = Sound::GetOneOf(L"HIT", false, false, true);
    ASSERT_TRUE(pick == L"HIT1" || pick == L"HIT2" || pick == L"HIT4") << NativePath::Narrow(pick);
    EXPECT_NE(pick, last) << "call " << i;
    last = pick;
    seen.insert(pick);
  }
  EXPECT_EQ(seen.size(), 3u);
  // The cue text of a group's play is the group name.
  RecordingCues cues;
  const int n = Sound::PlayOneOf(L"HIT", &cues, -1, 1, false);
  ASSERT_GE(n, 0);
  ASSERT_TRUE(WaitForEnd(n));
  Channel::CheckSoundEndCues();
  EXPECT_EQ(cues.heard, (std::vector<Heard>{{L"cue", 11, 0, L"HIT"}}));
  EXPECT_EQ(Sound::PlayOneOf(L"NONE", nullptr, -1, 1, true), 0);
}

// After STEP3 the order wraps to STEP1. The restart flag then gives STEP1 each time and leaves the
// position there, so the next plain call gives STEP2.
TEST_F(SoundTest, InOrderVariantsAndRestart) {
  Register({L"STEP1", L"STEP2", L"STEP3"}, 50);
  std::vector<std::wstring> picks;
  for (int i = 0; i < 4; ++i) picks.push_back(Sound::GetOneOf(L"STEP", true, false, true));
  EXPECT_EQ(picks, (std::vector<std::wstring>{L"STEP1", L"STEP2", L"STEP3", L"STEP1"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Sound::GetOneOf(L"STEP", true, true, true), L"STEP1");
  EXPECT_EQ(Sound::GetOneOf(L"STEP", true, false, true), L"STEP2");
  EXPECT_GE(Sound::PlayInOrder(L"STEP", nullptr, -1, 1, false, true), 0);
}

// Starts from the four channels of the set-up and lets the list grow one busy channel at a time up
// to its limit of 50. The extra -1, SDL_mixer's value for endless looping, keeps early channels
// from falling free.
TEST_F(SoundTest, FiftyBusyChannelsThenTheNullChannel) {
  Register({L"loop"}, 200);
  for (int i = 0; i < Channel::kMaxGrownChannels; ++i) {
    // Steps past the ten millisecond window; without it the second play of the same name would be
    // refused.
    Now() += 10;
    ASSERT_EQ(Sound::Play(L"loop", -1, nullptr, -1, 1), i) << "play " << i;
  }
  EXPECT_EQ(Channel::ChannelCount(), 50);
  EXPECT_EQ(Mix_Playing(-1), 50);
  Now() += 10;
  EXPECT_EQ(Sound::Play(L"loop", nullptr, -1, 1), -1);
  EXPECT_EQ(Mix_Playing(-1), 50);
  EXPECT_EQ(Channel::ChannelCount(), 50);
  // The member play goes to the null channel, whose listener the sprite
  // withdraws when it goes.
  {
    RecordingCues cues;
    // The play fails with -1, yet the null channel still takes the listener. The inner block ends
    // the listener's life so that the check after it can see the pointer gone.
    EXPECT_EQ(Sound::GetSound(L"loop")->Play(0, &cues), -1);
    EXPECT_EQ(Channel::NullChannel()->GetCueListener(), &cues);
  }
  EXPECT_EQ(Channel::NullChannel()->GetCueListener(), nullptr);
  EXPECT_EQ(Channel::GetChannel(60), Channel::NullChannel());
  EXPECT_EQ(Channel::GetChannel(-7), Channel::NullChannel());
}

TEST_F(SoundTest, EndCuesArriveInTheFirstFrameAfterTheEnd) {
  // Long enough that the first still plays when the second starts, also
  // under the sanitizers (a door that ended first would free its channel).
  Register({L"door", L"bell"}, 300);
  RecordingCues cues;
  // The number after the listener selects the call made at the end: 7 arrives as a state change
  // with delay 300, while the -1 given for the bell brings a plain cue with the sound's name.
  const int door = Sound::Play(L"door", &cues, 7, 300);
  const int bell = Sound::Play(L"bell", &cues, -1, 1);
  ASSERT_GE(door, 0);
  ASSERT_GE(bell, 0);
  ASSERT_NE(door, bell);
  ASSERT_TRUE(WaitForEnd(door));
  ASSERT_TRUE(WaitForEnd(bell));
  cues.heard.clear();
  Channel::CheckSoundEndCues();
  std::vector<Heard> expected = {{L"state", 7, 300, L""}, {L"cue", 11, 0, L"bell"}};
  // Cues are delivered in order of channel number, so the expected pair is swapped if the bell got
  // the lower channel.
  if (bell < door) std::swap(expected[0], expected[1]);
  EXPECT_EQ(cues.heard, expected);
  // A second check adds nothing: each end is reported once.
  Channel::CheckSoundEndCues();
  EXPECT_EQ(cues.heard.size(), 2u);
}

TEST_F(SoundTest, EverySoundThatEndsIsLogged) {
  Debug::CloseDebugFile();
  // Removes the old log, so that the lines found below come from this test.
  fs::remove_all(testsupport::AppDataPath(L""));
  File::GetAppDataFolder();
  Debug::AllowDebugDotText(true);
  Debug opener;  // makes the log
  opener.DebugOn(true);
  // The channels' static lines are level 2: they show once the level is raised.
  struct RaisedLevel {
    // Member initializers run before the constructor body, so this holds the old level. The
    // destructor restores it even when a failed ASSERT leaves the test early.
    int before = Channel::StaticLog().GetLogLevel();
    RaisedLevel() { Channel::StaticLog().SetLogLevel(3); }
    ~RaisedLevel() { Channel::StaticLog().SetLogLevel(before); }
  } raised;
  Register({L"tick"}, 20);
  const int n = Sound::Play(L"tick", nullptr, -1, 1);
  ASSERT_GE(n, 0);
  ASSERT_TRUE(WaitForEnd(n));
  // Written out before the file is read. CheckSoundEndCues has not run in this test, so the line
  // must not depend on cue delivery.
  Debug::DebugFlush();
  const std::string log = testsupport::ReadAll(testsupport::AppDataPath(L"debug.txt"));
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(false);
  EXPECT_NE(log.find("(Channel:::"), std::string::npos) << log;
  EXPECT_NE(log.find("Channel " + std::to_string(n) + " is done"), std::string::npos) << log;
}

TEST_F(SoundTest, LongSoundIsNotCuedWhilePlaying) {
  Register({L"long"}, 2000);
  RecordingCues cues;
  const int n = Sound::Play(L"long", &cues, -1, 1);
  ASSERT_GE(n, 0);
  Channel::CheckSoundEndCues();
  EXPECT_TRUE(cues.heard.empty());
  EXPECT_TRUE(Channel::GetChannel(n)->Busy());
}

// Stop on one channel drops its cue for good. StopAll makes no call itself but leaves the cue
// pending for the next check.
TEST_F(SoundTest, StopNeverCuesAndStopAllCuesNextFrame) {
  Register({L"a", L"b"}, 2000);
  RecordingCues cues;
  const int a = Sound::Play(L"a", &cues, 3, 10);
  ASSERT_GE(a, 0);
  Channel::GetChannel(a)->Stop();
  Channel::CheckSoundEndCues();
  EXPECT_TRUE(cues.heard.empty());
  const int b = Sound::Play(L"b", &cues, -1, 1);
  ASSERT_GE(b, 0);
  Channel::StopAll();
  EXPECT_TRUE(cues.heard.empty());
  Channel::CheckSoundEndCues();
  EXPECT_EQ(cues.heard, (std::vector<Heard>{{L"cue", 11, 0, L"b"}}));
}

TEST_F(SoundTest, FreeChannelSearchDeliversAPendingCue) {
  Register({L"a", L"b"}, 2000);
  RecordingCues cues;
  ASSERT_EQ(Sound::Play(L"a", &cues, 5, 20), 0);
  Channel::StopAll();  // channel 0 finished, its cue pending
  EXPECT_TRUE(cues.heard.empty());
  // Asking for -1 searches for a free channel. Channel 0 has finished with its cue pending, so the
  // cue is delivered before the channel is handed out; otherwise the next sound's listener would
  // replace it and the cue would be lost.
  EXPECT_EQ(Channel::GetChannel(-1), Channel::GetChannel(0));
  EXPECT_EQ(cues.heard, (std::vector<Heard>{{L"state", 5, 20, L""}}));
  EXPECT_EQ(Channel::GetChannel(0)->GetCueListener(), nullptr);
}

TEST_F(SoundTest, ListenerDestroyedBeforeItsSoundEnds) {
  Register({L"a"}, 2000);
  auto cues = std::make_unique<RecordingCues>();
  const int n = Sound::Play(L"a", cues.get(), -1, 1);
  ASSERT_GE(n, 0);
  EXPECT_EQ(Channel::GetChannel(n)->GetCueListener(), cues.get());
  cues.reset();
  EXPECT_EQ(Channel::GetChannel(n)->GetCueListener(), nullptr);
  Channel::StopAll();
  Channel::CheckSoundEndCues();  // would call the freed listener
}

// Freeing the channels discards the pending cue. The listener outlives them and dies after four
// new ones exist, so its destruction must cope with channels it was not attached to.
TEST_F(SoundTest, ChannelsFreedBeforeTheListener) {
  Register({L"a"}, 2000);
  RecordingCues cues;
  ASSERT_GE(Sound::Play(L"a", &cues, -1, 1), 0);
  Channel::StopAll();
  Channel::Allocate(0);
  Channel::DeleteGlobals();
  EXPECT_EQ(Channel::ChannelCount(), 0);
  Channel::CheckSoundEndCues();
  EXPECT_TRUE(cues.heard.empty());
  ASSERT_TRUE(Channel::Allocate(4));
}

TEST_F(SoundTest, DetachCueListener) {
  Register({L"a", L"b"}, 2000);
  RecordingCues one, two;
  const int a = Sound::Play(L"a", &one, -1, 1);
  const int b = Sound::Play(L"b", &two, -1, 1);
  Channel::DetachCueListener(&one);
  EXPECT_EQ(Channel::GetChannel(a)->GetCueListener(), nullptr);
  EXPECT_EQ(Channel::GetChannel(b)->GetCueListener(), &two);
  // Null stands for every listener, so the one left on the second channel goes as well.
  Channel::DetachCueListener(nullptr);
  EXPECT_EQ(Channel::GetChannel(b)->GetCueListener(), nullptr);
}

// A game that ends paused leaves no block behind: the next one plays.
TEST_F(SoundTest, TheGamesEndLiftsTheBlockOfNewSounds) {
  Register({L"a"}, 100);
  Sound::UsePreventNewSoundsFromPlaying(true);
  Sound::Pause();
  ASSERT_TRUE(Sound::PreventNewSoundsFromPlaying());
  // Clears both the block and the switch that enables it, which is why the later Pause blocks
  // nothing.
  Sound::DeleteGlobals();
  EXPECT_FALSE(Sound::PreventNewSoundsFromPlaying());
  EXPECT_GE(Sound::Play(L"a", nullptr, -1, 1), 0);
  Sound::Pause();  // the block is not in use until asked for again
  EXPECT_FALSE(Sound::PreventNewSoundsFromPlaying());
}

TEST_F(SoundTest, BlockStopsNewSoundsUntilResume) {
  Register({L"a", L"GRP1"}, 100);
  Sound::Pause();  // the block not in use: plays go on
  EXPECT_FALSE(Sound::PreventNewSoundsFromPlaying());
  Sound::Resume();
  Sound::UsePreventNewSoundsFromPlaying(true);
  Sound::Pause();
  EXPECT_TRUE(Sound::PreventNewSoundsFromPlaying());
  // A blocked play gives -1, unlike the 0 for an unknown name or a quick repeat. Each way of
  // starting a sound is tried, as each must respect the block.
  EXPECT_EQ(Sound::Play(L"a", nullptr, -1, 1), -1);
  EXPECT_EQ(Sound::PlayOneOf(L"GRP", nullptr, -1, 1, true), -1);
  EXPECT_EQ(Sound::PlayInOrder(L"GRP", nullptr, -1, 1, false, true), -1);
  EXPECT_EQ(Sound::FadeIn(L"a", 10, nullptr, -1, 1), -1);
  EXPECT_EQ(Sound::GetSound(L"a")->Play(0, nullptr), -1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  Sound::Resume();
  // The clock has not moved since the refused plays, so this also shows that a refused play does
  // not open the ten millisecond window.
  EXPECT_GE(Sound::Play(L"a", nullptr, -1, 1), 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SoundTest, FadePanAndChannelStates) {
  Register({L"a"}, 2000);
  const int n = Sound::FadeIn(L"a", 500, nullptr, -1, 1);
  ASSERT_GE(n, 0);
  Channel* channel = Channel::GetChannel(n);
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_TRUE(channel->IsFadingIn());
  EXPECT_TRUE(channel->Pan(255, 0));
  channel->Pause();
  EXPECT_TRUE(channel->IsPaused());
  // A paused channel still counts as in use.
  EXPECT_FALSE(Channel::AllStopped());
  // A paused channel is stopped, not faded.
  Channel::FadeOutChannel(n, 100);
  // Holds at once, without waiting out the 100 ms of the fade.
  EXPECT_FALSE(channel->Busy());
  EXPECT_TRUE(Channel::AllStopped());
}

// The limit is exclusive: a name of kFileNameChars characters is dropped whole, not cut, and one
// character less is kept.
TEST_F(SoundTest, TooLongFileNameIsRefused) {
  const std::wstring name(Sound::kFileNameChars, L'x');
  Sound sound(name.c_str(), false);
  EXPECT_EQ(sound.GetFileName(), L"");
  EXPECT_FALSE(sound.IsValid());
  const std::wstring fits(Sound::kFileNameChars - 1, L'y');
  EXPECT_EQ(Sound(fits.c_str(), true).GetFileName(), fits);
}

TEST_F(SoundTest, SettingsFileRegistersAndReleasesItsSounds) {
  ConfigFile::TurnEncryption(false);
  testsupport::WriteAll("sfx/Click.wav", wavtest::MonoWav(40, true));
  testsupport::WriteAll("snd.cfg", "[sounds]\nclick=SFX\\click.wav,64\n");
  handler = std::make_unique<SoundConfigHandler>();
  // Must come before the settings file is made, since reading the file is what registers its
  // sounds. The entry gives a path and then the own volume, here 64.
  ConfigFile::SetSoundHandler(handler.get());
  configs.push_back(std::make_unique<ConfigFile>(L"snd.cfg"));
  Sound* sound = Sound::GetSound(L"click");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->GetMyVolume(), 64);
  EXPECT_FALSE(sound->IsValid());  // loaded on first play
  const int n = Sound::Play(L"click", nullptr, -1, 1);
  EXPECT_GE(n, 0);
  EXPECT_TRUE(sound->IsValid());  // found through case matching and "\"
  EXPECT_EQ(Mix_Playing(-1), 1);
  configs.clear();
  EXPECT_EQ(Sound::GetSound(L"click"), nullptr);
  EXPECT_EQ(Sound::RegisteredMapCount(), 0u);
}

// The end-of-channel callback runs on the audio thread while the main
// thread grows the channel list, reads the flags and delivers cues: run
// under ThreadSanitizer this shows the flags are shared safely.
TEST_F(SoundTest, CallbackFlagsWhileTheListGrows) {
  Register({L"tick"}, 5);
  RecordingCues cues;
  int started = 0;
  for (int round = 0; round < 40; ++round) {
    // Ten per round clears the repeat window, so all 40 rounds start a sound. The 5 ms file
    // outlasts the 1 ms sleep, so rounds overlap and the list has to grow.
    Now() += 10;
    if (Sound::Play(L"tick", &cues, -1, 1) >= 0) ++started;
    Channel::CheckSoundEndCues();
    SDL_Delay(1);
  }
  for (int i = 0; i < 3000 && !Channel::AllStopped(); ++i) SDL_Delay(1);
  ASSERT_TRUE(Channel::AllStopped());
  Channel::CheckSoundEndCues();
  // One cue per started sound: a lower number means a lost end, a higher one an end delivered
  // twice.
  EXPECT_EQ(static_cast<int>(cues.heard.size()), started);
  EXPECT_EQ(started, 40);
}

}  // namespace
