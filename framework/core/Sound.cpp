/*
 * Plays sounds either from a Sound object or by a name looked up in the registered maps. A call by
 * name finds the Sound, decodes its file if that has not happened yet, and hands it to a Channel,
 * which does the playing. Group calls first let GetOneOf turn the group's name into one numbered
 * variant. The maps, the last pick of each group, the recent play records and the pause block are
 * static, shared by all sounds.
 */
#include "framework/core/Sound.h"

#include <SDL.h>

#include <cwchar>

#include "framework/core/Channel.h"
#include "framework/core/NativePath.h"
#include "framework/core/Rand15.h"

std::vector<Sound::SoundMap> Sound::_soundMaps;
std::vector<Sound::SoundRecord> Sound::_soundRecords;
std::map<std::wstring, unsigned>* Sound::_groupPicks = nullptr;
int Sound::_systemVolume = 128;
bool Sound::_usePreventNewSounds = false;
bool Sound::_preventNewSounds = false;

namespace {
Debug& Log() {
  static Debug* log = [] {
    auto* made = new Debug(L"Sound");
    made->KeepForTheProcess();  // not a leak: it lives on purpose
    return made;
  }();
  return *log;
}
}  // namespace

// A null or overlong file name leaves _fileName empty, and Init then decodes nothing. With
// deferLoad the decoding waits for the first Init, which the play calls make themselves.
Sound::Sound(const wchar_t* file, bool deferLoad) : Debug(L"Sound: ") {
  const size_t length = file ? std::wcslen(file) : 0;
  if (length >= kFileNameChars) {
    DebugVar2(-1, L"Sound file name too long (%d characters) - %ls", static_cast<int>(length), file);
  } else if (file) {
    _fileName = file;
  }
  SetName(L"Sound: " + _fileName);
  if (!deferLoad) Init();
}

// The play records are shared, so deleting one sound forgets the recent plays of all of them.
Sound::~Sound() {
  DeleteAllSoundRecords();
  if (_chunk) Mix_FreeChunk(_chunk);
  _chunk = nullptr;
}

Sound* Sound::LoadSound(std::wstring file, bool deferLoad) { return new Sound(file.c_str(), deferLoad); }

Mix_Chunk* Sound::DecodeFile(const std::wstring& file) {
  if (file.empty()) return nullptr;
  SDL_RWops* stream = SDL_RWFromFile(NativePath::ForReading(file).c_str(), "rb");
  // The 1 makes SDL_mixer close the stream itself, also when decoding fails.
  return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

// May be called repeatedly: a loaded chunk is kept, while a failed load leaves _chunk null and is
// tried again next time. The volume set before loading is then applied to the new chunk.
void Sound::Init() {
  if (!_chunk && !_fileName.empty()) {
    _chunk = DecodeFile(_fileName);
    if (!_chunk) DebugVar2(2, L"Sound could not be loaded - %ls", _fileName.c_str());
  }
  SetVolume(_volume);
}

// Takes ownership of a chunk decoded elsewhere only when it returns true. On false, because a
// chunk is already loaded or none was given, the caller still owns what it passed.
bool Sound::TakeDecoded(Mix_Chunk* chunk) {
  if (_chunk || !chunk) return false;
  _chunk = chunk;
  SetVolume(_volume);
  return true;
}

void Sound::SetVolume(int volume) {
  _volume = volume;
  if (_chunk) Mix_VolumeChunk(_chunk, volume);
}

// A volume of -1 asks SDL_mixer for the present value without changing it.
int Sound::GetVolume() { return _chunk ? Mix_VolumeChunk(_chunk, -1) : 0; }

int Sound::Play(int loops, CueListener* listener) {
  if (_preventNewSounds) return -1;
  if (!_chunk) Init();
  Channel* channel = Channel::GetChannel(-1);
  if (!channel) return -1;
  channel->Play(this, loops, -1, listener, _fileName, -1, 1);
  return channel->GetChannelNum();
}

// ---- by name ----------------------------------------------------------------

int Sound::Play(std::wstring name, int loops, CueListener* listener, int endState, int delay) {
  if (_preventNewSounds) return -1;
  // A name played less than kDuplicateMs ago is dropped here with 0, before any lookup or channel
  // is spent on it.
  if (!CheckSoundRecords(name)) return 0;
  Sound* sound = GetSound(name);
  if (!sound) {
    Log().DebugVar2(2, L"Sound not found - %ls", name.c_str());
    return 0;
  }
  Init(name);
  Channel* channel = Channel::GetChannel(-1);
  const int n = channel ? channel->GetChannelNum() : -1;
  if (n != -1) {
    // Mix_Volume given -1 would set all channels, so it must stay behind the check on n.
    Mix_Volume(n, _systemVolume);
    channel->Play(sound, loops, -1, listener, name, endState, delay);
  }
  // Recorded even when no channel was available, so a quick repeat is dropped in that case too.
  AddSoundRecord(name);
  return n;
}

int Sound::Play(std::wstring name, CueListener* listener, int endState, int delay) {
  return Play(std::move(name), 0, listener, endState, delay);
}

int Sound::PlayOneOf(std::wstring group, int loops, CueListener* listener, int endState, int delay,
                     bool allowRepeat) {
  if (_preventNewSounds) return -1;
  // The last argument matters only for picks in order, so its value has no effect here.
  const std::wstring variant = GetOneOf(group, false, allowRepeat, true);
  if (variant.empty()) return 0;
  Init(variant);
  Sound* sound = GetSound(variant);
  if (!sound) return 0;
  Channel* channel = Channel::GetChannel(-1);
  const int n = channel ? channel->GetChannelNum() : -1;
  if (n != -1) {
    Mix_Volume(n, _systemVolume);
    // The channel is given the group's name, not that of the variant picked.
    channel->Play(sound, loops, -1, listener, group, endState, delay);
  }
  return n;
}

int Sound::PlayOneOf(std::wstring group, CueListener* listener, int endState, int delay, bool allowRepeat) {
  return PlayOneOf(std::move(group), 0, listener, endState, delay, allowRepeat);
}

int Sound::PlayInOrder(std::wstring group, int loops, CueListener* listener, int endState, int delay, bool restart,
                       bool startAtFirst) {
  if (_preventNewSounds) return -1;
  // The pick is stored before a channel is asked for, so the group's turn moves on even when none
  // is available.
  const std::wstring variant = GetOneOf(group, true, restart, startAtFirst);
  if (variant.empty()) return 0;
  Init(variant);
  Sound* sound = GetSound(variant);
  if (!sound) return 0;
  Channel* channel = Channel::GetChannel(-1);
  if (!channel) return -1;
  channel->Play(sound, loops, -1, listener, group, endState, delay);
  return channel->GetChannelNum();
}

int Sound::PlayInOrder(std::wstring group, CueListener* listener, int endState, int delay, bool restart,
                       bool startAtFirst) {
  return PlayInOrder(std::move(group), 0, listener, endState, delay, restart, startAtFirst);
}

int Sound::FadeIn(std::wstring name, int ms, int loops, CueListener* listener, int endState, int delay) {
  if (_preventNewSounds) return -1;
  // Decodes first, then searches the maps in registration order as GetSound does. Unlike Play by
  // name, fading in neither checks nor adds a play record.
  Init(name);
  for (SoundMap& map : _soundMaps) {
    auto it = map.find(name);
    if (it == map.end()) continue;
    Channel* channel = Channel::GetChannel(-1);
    if (!channel) return -1;
    channel->FadeIn(it->second, ms, loops, -1, listener, name, endState, delay);
    return channel->GetChannelNum();
  }
  return 0;
}

int Sound::FadeIn(std::wstring name, int ms, CueListener* listener, int endState, int delay) {
  return FadeIn(std::move(name), ms, 0, listener, endState, delay);
}

size_t Sound::PickIndex(size_t count) {
  // Scales a draw below 32768 to an index below count: with count 3, a draw of 16384 gives 1 and
  // 32767 gives 2. The 64-bit product keeps a large count from overflowing.
  return static_cast<size_t>(static_cast<uint64_t>(Rand15::Next()) * count / 32768u);
}

// Picks from the first map that holds any of group1 to group plus kGroupVariants, and returns an
// empty string when none does. Missing numbers are skipped, so the index counts the variants
// found, not their numbers. Random and ordered picks share one stored index per group.
std::wstring Sound::GetOneOf(std::wstring group, bool inOrder, bool repeatOrRestart, bool startAtFirst) {
  if (!_groupPicks) _groupPicks = new std::map<std::wstring, unsigned>();
  std::vector<std::wstring> variants;
  for (const SoundMap& map : _soundMaps) {
    for (int n = 1; n <= kGroupVariants; ++n) {
      std::wstring name = group + std::to_wstring(n);
      if (map.count(name)) variants.push_back(std::move(name));
    }
    if (!variants.empty()) break;
  }
  if (variants.empty()) return L"";
  const size_t count = variants.size();
  auto last = _groupPicks->find(group);
  size_t index = 0;
  if (!inOrder) {
    index = PickIndex(count);
    if (!repeatOrRestart && count > 1) {
      // Drawing the last index again moves on to the next variant, wrapping at the end: with 3
      // variants, 2 drawn after 2 becomes 0.
      if (last != _groupPicks->end() && last->second == index) index = index + 1 == count ? 0 : index + 1;
      (*_groupPicks)[group] = static_cast<unsigned>(index);
    }
  } else {
    if (repeatOrRestart) {
      index = 0;
    } else if (last != _groupPicks->end()) {
      // Using >= also brings the index back to 0 if the group now has fewer variants than when it
      // was stored.
      index = last->second + 1 >= count ? 0 : last->second + 1;
    } else {
      index = startAtFirst ? 0 : PickIndex(count);
    }
    (*_groupPicks)[group] = static_cast<unsigned>(index);
  }
  return variants[index];
}

// When several maps hold the name, the one registered earliest wins.
Sound* Sound::GetSound(std::wstring name) {
  for (SoundMap& map : _soundMaps) {
    auto it = map.find(name);
    if (it != map.end()) return it->second;
  }
  return nullptr;
}

void Sound::Init(std::wstring name) {
  if (Sound* sound = GetSound(std::move(name))) sound->Init();
}

// Loads the variants ahead of play, stopping at the first map that has any, the same map GetOneOf
// would pick from.
void Sound::InitGroup(std::wstring group) {
  for (SoundMap& map : _soundMaps) {
    bool found = false;
    for (int n = 1; n <= kGroupVariants; ++n) {
      auto it = map.find(group + std::to_wstring(n));
      if (it == map.end()) continue;
      found = true;
      it->second->Init();
    }
    if (found) return;
  }
}

// Stores a copy of the map: entries added to the caller's map later are not found, while the Sound
// objects are shared and must outlive the registration.
void Sound::RegisterSounds(SoundMap& map) { _soundMaps.push_back(map); }

void Sound::UnRegisterSounds(SoundMap& map) {
  for (auto it = _soundMaps.begin(); it != _soundMaps.end(); ++it) {
    // Maps are matched by content, so the caller's map must still hold the same names and pointers
    // as when it was registered. One call removes one registration.
    if (*it == map) {
      _soundMaps.erase(it);
      return;
    }
  }
}

void Sound::ResetVolume(int channel) { Mix_Volume(channel, _systemVolume); }

void Sound::Pause() {
  // New plays are refused during a pause only if _usePreventNewSounds is on; otherwise just the
  // channels already playing are paused.
  if (_usePreventNewSounds) _preventNewSounds = true;
  Mix_Pause(-1);
}

void Sound::Resume() {
  _preventNewSounds = false;
  Mix_Resume(-1);
}

// ---- duplicate suppression ----------------------------------------------------

bool Sound::CheckSoundRecords(std::wstring name) {
  const uint32_t now = Debug::Ticks();
  bool answer = true;
  for (auto it = _soundRecords.rbegin(); it != _soundRecords.rend(); ++it) {
    if (it->name == name && now < it->time + kDuplicateMs) {
      answer = false;
      break;
    }
  }
  // Expired records are dropped on each check, which keeps the list short.
  ClearOldSoundRecords(now);
  return answer;
}

void Sound::AddSoundRecord(std::wstring name) { _soundRecords.push_back({std::move(name), Debug::Ticks()}); }

void Sound::ClearOldSoundRecords() { ClearOldSoundRecords(Debug::Ticks()); }

void Sound::ClearOldSoundRecords(uint32_t now) {
  // Uses the exact opposite of the test in CheckSoundRecords, so a record is removed just when it
  // stops blocking its name.
  std::erase_if(_soundRecords, [now](const SoundRecord& r) { return now >= r.time + kDuplicateMs; });
}

void Sound::DeleteAllSoundRecords() { _soundRecords.clear(); }

// The game's end: a game started again afterwards (the host starts the
// plug-in's game anew) plays its sounds even when this one ended paused.
void Sound::DeleteGlobals() {
  // The pointer must be nulled, since GetOneOf makes a new map only when it finds null.
  delete _groupPicks;
  _groupPicks = nullptr;
  _usePreventNewSounds = false;
  _preventNewSounds = false;
}
