/*
 * Holds a list of named files, each with room for a decoded chunk. Name fills the list from the
 * registered maps, Decode adds the chunks, and HandOver offers them to the sounds and empties the
 * list.
 */
#include "framework/core/SoundsAhead.h"

#include <set>

#include "framework/core/Sound.h"

SoundsAhead::~SoundsAhead() { Free(); }

void SoundsAhead::Free() {
  for (Named& named : _named)
    if (named.chunk) Mix_FreeChunk(named.chunk);
  _named.clear();
}

size_t SoundsAhead::Name(const std::wstring& folder) {
  Free();
  std::set<std::wstring> seen;
  for (const Sound::SoundMap& map : Sound::_soundMaps)
    for (const auto& [name, sound] : map) {
      // The first map that holds a name is the one a lookup finds.
      if (!seen.insert(name).second) continue;
      // The name already counts as seen, so a loaded sound hides an unloaded one in a later map.
      if (!sound || sound->GetChunk() || sound->_fileName.empty()) continue;
      if (sound->_fileName.compare(0, folder.size(), folder) != 0) continue;
      _named.push_back(Named{name, sound->_fileName, nullptr});
    }
  return _named.size();
}

void SoundsAhead::Decode() {
  for (Named& named : _named)
    if (!named.chunk) named.chunk = Sound::DecodeFile(named.file);
}

size_t SoundsAhead::HandOver() {
  size_t taken = 0;
  for (Named& named : _named) {
    if (!named.chunk) continue;
    Sound* sound = Sound::GetSound(named.name);
    if (sound && sound->_fileName == named.file && sound->TakeDecoded(named.chunk)) {
      // The sound owns the chunk now; without this, Free would free it too.
      named.chunk = nullptr;
      ++taken;
    }
  }
  Free();
  return taken;
}
