#include "framework/core/Music.h"

#include <exception>
#include <mutex>
#include <set>

#include "framework/core/DamagedGameFiles.h"
#include "framework/core/NativePath.h"
#include "framework/core/Sound.h"

namespace {

// A track is loaded each time it is to play: a file that cannot be used is
// told once.
bool FirstFailureOf(const std::wstring& file) {
  static std::mutex lock;
  static std::set<std::wstring> told;
  std::lock_guard<std::mutex> guard(lock);
  return told.insert(file).second;
}

}  // namespace

bool Music::_musicOff = false;
Mix_Music* Music::_current = nullptr;

Music::Music(const wchar_t* file) : Debug(std::wstring(L"Music") + (file ? file : L"")) {
  if (_musicOff || !file) return;
  const char* trouble = nullptr;
  try {
    _music = Mix_LoadMUS(NativePath::ForReading(file).c_str());
    if (!_music) trouble = Mix_GetError();
  } catch (const std::exception&) {
    _music = nullptr;
    trouble = "it could not be read";
  }
  if (!_music && FirstFailureOf(file))
    DebugVar2(-1, L"Cannot play the music file %ls: %s", file, trouble && *trouble ? trouble : "no reason given");
  // A file of the game's that is there and does not play is damaged.
  // (Only with the mixer open: without it no file plays.)
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!_music && Mix_QuerySpec(&rate, &format, &channels) != 0 && DamagedGameFiles::IsGameFolderFile(file))
    DamagedGameFiles::Note(file);
}

Music::~Music() {
  if (!_music) return;
  if (_music == _current) {
    // The mixer's free of the track it plays sleeps on the caller's thread
    // until a fade-out ends (for ever when the track or the device is
    // paused), and then halts it: the track is going anyway, so it is
    // halted first and the free returns at once.
    HaltFadingOut();
    _current = nullptr;
  }
  Mix_FreeMusic(_music);
}

void Music::HaltFadingOut() {
  if (Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
}

int Music::GetType() { return _music ? static_cast<int>(Mix_GetMusicType(_music)) : 0; }

Music* Music::LoadMusic(std::wstring file) { return new Music(file.c_str()); }

void Music::Play(Music* music, int loops) {
  if (_musicOff) return;
  Mix_Music* track = music ? music->_music : nullptr;
  if (track) {
    // The mixer starts a track only after the fade-out of the one it plays
    // has ended, sleeping on the caller's thread meanwhile; that one stops
    // for the new one anyway.  Without a track the mixer changes nothing,
    // and the one it plays stays the current one.
    HaltFadingOut();
    _current = track;
  }
  Mix_PlayMusic(track, MixerLoops(loops));
  if (Sound::PreventNewSoundsFromPlaying()) Pause();
}

void Music::FadeIn(Music* music, int ms, int loops, double position) {
  Stop();
  if (_musicOff) return;
  _current = music ? music->_music : nullptr;
  Mix_FadeInMusicPos(music ? music->_music : nullptr, MixerLoops(loops), ms, position);
  if (Sound::PreventNewSoundsFromPlaying()) Pause();
}

void Music::Pause() {
  if (!_musicOff) Mix_PauseMusic();
}
void Music::Resume() {
  if (!_musicOff) Mix_ResumeMusic();
}
void Music::Rewind() {
  if (!_musicOff) Mix_RewindMusic();
}
void Music::Stop() {
  if (!_musicOff) Mix_HaltMusic();
}
void Music::FadeOut(int ms) {
  if (!_musicOff) Mix_FadeOutMusic(ms);
}
void Music::SetVolume(int volume) {
  if (!_musicOff) Mix_VolumeMusic(volume);
}
int Music::GetVolume() { return _musicOff ? 0 : Mix_VolumeMusic(-1); }
bool Music::IsPlaying() { return !_musicOff && Mix_PlayingMusic() == 1; }
bool Music::IsPaused() { return !_musicOff && Mix_PausedMusic() == 1; }
bool Music::IsFading() { return !_musicOff && Mix_FadingMusic() != MIX_NO_FADING; }
bool Music::IsFadingOut() { return !_musicOff && Mix_FadingMusic() == MIX_FADING_OUT; }
bool Music::IsFadingIn() { return !_musicOff && Mix_FadingMusic() == MIX_FADING_IN; }
