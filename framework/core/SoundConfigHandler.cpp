/*
 * Keeps one map of sounds per settings file, keyed by the file's address. Loading first releases
 * what the file had, then builds, registers and stores the new map; releasing undoes this.
 */
#include "framework/core/SoundConfigHandler.h"

void SoundConfigHandler::LoadSounds(ConfigFile& file, const std::vector<ConfigSound>& sounds, bool) {
  ReleaseSounds(file);
  Sound::SoundMap map;
  for (const ConfigSound& entry : sounds) {
    Sound* sound = Sound::LoadSound(entry.file, true);
    sound->SetMyVolume(entry.volume);
    // When a file lists a name twice, the last entry wins; the earlier sound is deleted because no
    // map would own it.
    auto [it, added] = map.emplace(entry.name, sound);
    if (!added) {
      delete it->second;
      it->second = sound;
    }
  }
  if (map.empty()) return;
  Sound::RegisterSounds(map);
  _files.emplace(&file, std::move(map));
}

void SoundConfigHandler::ReleaseSounds(ConfigFile& file) {
  auto it = _files.find(&file);
  if (it == _files.end()) return;
  // Unregistering comes first, so no lookup finds a deleted sound.
  Sound::UnRegisterSounds(it->second);
  for (auto& [name, sound] : it->second) delete sound;
  _files.erase(it);
}

const Sound::SoundMap* SoundConfigHandler::SoundsOf(const ConfigFile& file) const {
  auto it = _files.find(&file);
  return it == _files.end() ? nullptr : &it->second;
}

void SoundConfigHandler::Install() {
  static SoundConfigHandler* handler = new SoundConfigHandler();
  ConfigFile::SetSoundHandler(handler);
}
