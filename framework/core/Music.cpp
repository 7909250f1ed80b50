#include "framework/core/Music.h"

#include <exception>

#include "framework/core/NativePath.h"
#include "framework/core/Sound.h"

bool Music::_musicOff = false;
Mix_Music* Music::_current = nullptr;

Music::Music(const wchar_t* file) : Debug(std::wstring(L"Music") + (file ? file : L"")) {
  if (_musicOff || !file) return;
  try {
    _music = Mix_LoadMUS(NativePath::ForReading(file).c_str());
  } catch (const std::exception&) {
    _music = nullptr;
  }
}

Music::~Music() {
  if (!_music) return;
  if (_music == _current) {
    // The mixer's free waits for a fade-out to end, and a paused track (or a
    // paused device) never fades: halt it first, which nobody can hear.
    if (Mix_FadingMusic() == MIX_FADING_OUT && (Mix_PausedMusic() == 1 || SDL_GetAudioStatus() != SDL_AUDIO_PLAYING))
      Mix_HaltMusic();
    _current = nullptr;
  }
  Mix_FreeMusic(_music);
}

int Music::GetType() { return _music ? static_cast<int>(Mix_GetMusicType(_music)) : 0; }

Music* Music::LoadMusic(std::wstring file) { return new Music(file.c_str()); }

void Music::Play(Music* music, int loops) {
  if (_musicOff) return;
  _current = music ? music->_music : nullptr;
  Mix_PlayMusic(music ? music->_music : nullptr, MixerLoops(loops));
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
