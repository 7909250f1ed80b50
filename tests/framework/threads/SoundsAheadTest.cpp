// The registered sounds decoded on a thread of their own and handed to
// their sounds on the main thread (run under ThreadSanitizer too), on SDL
// 1.2's dummy audio driver with short WAV files the tests write.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/Audio.h"
#include "framework/core/NativePath.h"
#include "framework/core/Sound.h"
#include "framework/core/SoundsAhead.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/framework/support/WavTestSupport.h"

namespace {

namespace fs = std::filesystem;

class SoundsAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root = fs::path(KX_TEST_BINARY_DIR) / "soundsahead" / name;
    fs::remove_all(root);
    fs::create_directories(root / "sfx");
    saved = fs::current_path();
    fs::current_path(root);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 2));
  }
  void TearDown() override {
    for (Sound::SoundMap& map : maps) Sound::UnRegisterSounds(map);
    maps.clear();
    sounds.clear();
    Audio::Close();
    SDL_Quit();
    fs::current_path(saved);
  }
  // A sound of file sfx/<name>.wav (written unless `missing`) under `name`.
  Sound* Add(Sound::SoundMap& map, const std::wstring& name, bool missing = false) {
    const std::string file = "sfx/" + NativePath::Narrow(name) + ".wav";
    if (!missing) testsupport::WriteAll(file, wavtest::MonoWav(40, true));
    sounds.push_back(std::make_unique<Sound>(NativePath::FromUtf8(file).c_str(), true));
    sounds.back()->SetMyVolume(32);
    map[name] = sounds.back().get();
    return sounds.back().get();
  }
  void Register(const Sound::SoundMap& map) {
    Sound::RegisterSounds(const_cast<Sound::SoundMap&>(map));
    maps.push_back(map);
  }
  // Decode on a thread of its own, as a loading thread does.
  static void DecodeOnAThread(SoundsAhead& ahead) {
    std::thread worker([&] { ahead.Decode(); });
    worker.join();
  }

  fs::path root, saved;
  std::vector<std::unique_ptr<Sound>> sounds;
  std::vector<Sound::SoundMap> maps;
};

TEST_F(SoundsAheadTest, SoundsWithoutASampleAreDecodedOnAThreadAndHandedOverWithTheirVolume) {
  Sound::SoundMap map;
  Sound* click = Add(map, L"click");
  Sound* match = Add(map, L"match");
  Sound* loaded = Add(map, L"loaded");
  Register(map);
  loaded->Init();
  Mix_Chunk* own = loaded->GetChunk();
  ASSERT_NE(own, nullptr);

  SoundsAhead ahead;
  EXPECT_EQ(ahead.Name(), 2u) << "a sound with its sample already is left out";
  EXPECT_EQ(click->GetChunk(), nullptr) << "naming decodes nothing";
  DecodeOnAThread(ahead);
  EXPECT_EQ(click->GetChunk(), nullptr) << "the sounds are untouched until the hand-over";
  EXPECT_EQ(ahead.HandOver(), 2u);
  ASSERT_NE(click->GetChunk(), nullptr);
  ASSERT_NE(match->GetChunk(), nullptr);
  EXPECT_EQ(click->GetVolume(), 32) << "the sound's own volume, as a load of its own sets it";
  EXPECT_EQ(loaded->GetChunk(), own);
  // Init finds the sample there: no second decode.
  Mix_Chunk* handed = click->GetChunk();
  click->Init();
  EXPECT_EQ(click->GetChunk(), handed);
  EXPECT_EQ(ahead.GetNamedCount(), 0u);
}

TEST_F(SoundsAheadTest, ASoundThatLoadedOrWentBeforeTheHandOverKeepsWhatItHas) {
  Sound::SoundMap map;
  Sound* early = Add(map, L"early");
  Add(map, L"gone");
  Register(map);
  SoundsAhead ahead;
  ASSERT_EQ(ahead.Name(), 2u);
  DecodeOnAThread(ahead);
  // Played before the hand-over: it loaded its own sample.
  early->Init();
  Mix_Chunk* own = early->GetChunk();
  // The settings that registered "gone" went, and a new sound of another
  // file took its name.
  Sound::UnRegisterSounds(maps.back());
  maps.pop_back();
  Sound::SoundMap again;
  again[L"early"] = early;
  Sound* other = Add(again, L"other");
  again[L"gone"] = other;
  again.erase(L"other");
  Register(again);
  EXPECT_EQ(ahead.HandOver(), 0u);
  EXPECT_EQ(early->GetChunk(), own) << "the sample it loaded itself stays";
  EXPECT_EQ(other->GetChunk(), nullptr) << "a sample of another file is not given to the name's new sound";
}

TEST_F(SoundsAheadTest, AFileThatCannotBeDecodedIsLeftToTheSoundAndANameRegisteredTwiceIsDecodedOnce) {
  Sound::SoundMap first, second;
  Sound* missing = Add(first, L"missing", true);
  Sound* shared = Add(first, L"shared");
  Sound* shadowed = Add(second, L"shared");
  Register(first);
  Register(second);
  SoundsAhead ahead;
  EXPECT_EQ(ahead.Name(), 2u) << "the missing file and the first map's 'shared'";
  DecodeOnAThread(ahead);
  EXPECT_EQ(ahead.HandOver(), 1u);
  EXPECT_EQ(missing->GetChunk(), nullptr);
  EXPECT_NE(shared->GetChunk(), nullptr) << "the sound a lookup finds";
  EXPECT_EQ(shadowed->GetChunk(), nullptr);
}

TEST_F(SoundsAheadTest, OnlyTheSoundsOfTheFolderAskedForAreNamed) {
  Sound::SoundMap map;
  Add(map, L"click");
  Register(map);
  SoundsAhead ahead;
  EXPECT_EQ(ahead.Name(L"music/"), 0u) << "a sound of another folder is left to load when it plays";
  EXPECT_EQ(ahead.Name(L"sfx/"), 1u);
}

TEST_F(SoundsAheadTest, ANewNamingOrTheEndFreesWhatWasDecodedAndNotHandedOver) {
  Sound::SoundMap map;
  Sound* click = Add(map, L"click");
  Register(map);
  {
    SoundsAhead ahead;
    ASSERT_EQ(ahead.Name(), 1u);
    DecodeOnAThread(ahead);
    ASSERT_EQ(ahead.Name(), 1u) << "named again: the decoded sample went, the sound still has none";
    DecodeOnAThread(ahead);
  }  // the decoded sample goes with it (the leak checker of the sanitizer build sees it)
  EXPECT_EQ(click->GetChunk(), nullptr);
}

}  // namespace
