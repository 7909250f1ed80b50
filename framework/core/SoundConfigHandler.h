// SoundConfigHandler: the sound layer's side of the settings files' "sounds"
// sections.  For each file it makes the sounds the file lists (loaded on
// first play), registers them by name, and unregisters and deletes them when
// the file goes.  Install() makes it the handler of every settings file.
#pragma once

#include <map>

#include "framework/core/ConfigFile.h"
#include "framework/core/Sound.h"

class SoundConfigHandler : public ConfigSoundHandler {
 public:
  void LoadSounds(ConfigFile& file, const std::vector<ConfigSound>& sounds, bool pause) override;
  void ReleaseSounds(ConfigFile& file) override;
  // The sounds registered for the file (null when it has none).
  const Sound::SoundMap* SoundsOf(const ConfigFile& file) const;

  static void Install();

 private:
  std::map<const ConfigFile*, Sound::SoundMap> _files;
};
