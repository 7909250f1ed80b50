// Music: one streamed music track, and the static controls of the single
// music stream SDL_mixer plays.  After MusicOff() (set for the rest of the
// process) every control returns without calling SDL_mixer.  Music started
// while new sounds are blocked (Sound::Pause with the block in use) is
// paused at once.  Neither freeing the playing track nor starting another
// waits for a fade-out to end: the fading track is halted.
#pragma once

#include <SDL_mixer.h>

#include <string>

#include "framework/core/Debug.h"

class Music : public Debug {
 public:
  explicit Music(const wchar_t* file);
  ~Music() override;
  Music(const Music&) = delete;
  Music& operator=(const Music&) = delete;

  bool IsValid() const { return _music != nullptr; }
  Mix_Music* GetMusic() const { return _music; }
  int GetType();
  static Music* LoadMusic(std::wstring file);

  // loops: n > 0 plays n times; 0 and -1 go to SDL_mixer unchanged.
  static void Play(Music* music, int loops);
  static void FadeIn(Music* music, int ms, int loops, double position);
  static void Pause();
  static void Resume();
  static void Rewind();
  static void Stop();
  static void FadeOut(int ms);
  static void SetVolume(int volume);
  static int GetVolume();
  static bool IsPlaying();
  static bool IsPaused();
  static bool IsFading();
  static bool IsFadingOut();
  static bool IsFadingIn();
  static void MusicOff() { _musicOff = true; }
  static bool IsMusicOn() { return !_musicOff; }

  // The loop count handed to SDL_mixer for a requested count.
  static int MixerLoops(int loops) { return loops > 0 ? loops - 1 : loops; }

 private:
  // Halts the track the mixer plays when it is fading out.
  static void HaltFadingOut();

  Mix_Music* _music = nullptr;
  static bool _musicOff;
  // The track last handed to the mixer: the one its fade and pause apply to.
  static Mix_Music* _current;
};
