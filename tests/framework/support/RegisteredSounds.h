// Short test sounds registered by name on SDL_mixer's driver (the dummy one
// in the tests), so that the code under test plays them by name and a test
// can tell which one a channel is playing.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Audio.h"
#include "framework/core/Channel.h"
#include "framework/core/NativePath.h"
#include "framework/core/Sound.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/framework/support/WavTestSupport.h"

namespace testsupport {

class RegisteredSounds {
 public:
  RegisteredSounds() = default;
  RegisteredSounds(const RegisteredSounds&) = delete;
  RegisteredSounds& operator=(const RegisteredSounds&) = delete;
  ~RegisteredSounds() { Close(); }

  // Opens the audio with `channels` channels and registers, for each name, a
  // tone of `ms` milliseconds written beside the test as "snd_<name>.wav" (a
  // sound's file name has at most 99 characters).
  void Open(std::initializer_list<const wchar_t*> names, int channels, int ms) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    _open = true;
    ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 2));
    ASSERT_TRUE(Channel::Allocate(channels));
    for (const wchar_t* name : names) {
      const std::string file = "snd_" + NativePath::Narrow(name) + ".wav";
      WriteAll(file, wavtest::MonoWav(ms, true));
      _sounds.push_back(std::make_unique<Sound>(NativePath::FromUtf8(file).c_str(), false));
      _map[name] = _sounds.back().get();
    }
    Sound::RegisterSounds(_map);
  }
  // The registered sound on channel n, by its name; "" when it plays none.
  std::wstring ChannelSound(int n) const {
    if (n >= Channel::ChannelCount() || !Mix_Playing(n)) return L"";
    Mix_Chunk* chunk = Mix_GetChunk(n);
    for (const auto& [name, sound] : _map) {
      if (sound->GetChunk() == chunk) return name;
    }
    return L"?";
  }
  void Close() {
    if (!_open) return;
    Channel::StopAll();
    Sound::UnRegisterSounds(_map);
    _map.clear();
    Sound::DeleteAllSoundRecords();
    Channel::Allocate(0);
    _sounds.clear();
    Audio::Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
  }

 private:
  bool _open = false;
  std::vector<std::unique_ptr<Sound>> _sounds;
  Sound::SoundMap _map;
};

}  // namespace testsupport
