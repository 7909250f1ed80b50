// Sound: one sample (a file loaded into an SDL_mixer chunk), and the
// process-wide registry of named sounds through which the engine plays them.
//
// Settings files register the sounds of their "sounds" sections by name
// (SoundConfigHandler) and own them; lookups search the registered maps in
// registration order.  A group is the set of names made of the group name
// followed by 1 to 20; missing variants are skipped.  Main thread only.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/core/Debug.h"

class CueListener;

class Sound : public Debug {
 public:
  // The file name field holds at most this many characters (with its zero).
  static constexpr size_t kFileNameChars = 100;
  // The same name plays at most once within this many milliseconds.
  static constexpr uint32_t kDuplicateMs = 10;
  // Variants of a group: name1 .. name20.
  static constexpr int kGroupVariants = 20;

  using SoundMap = std::map<std::wstring, Sound*>;

  // A name of kFileNameChars characters or more is refused (logged), leaving
  // a sound that never loads.
  Sound(const wchar_t* file, bool deferLoad);
  ~Sound() override;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
  static Sound* LoadSound(std::wstring file, bool deferLoad);

  // Loads the sample when it is not loaded yet, then applies the own volume.
  void Init();
  // Takes a sample decoded elsewhere (SoundsAhead) when none is loaded yet,
  // then applies the own volume as Init does; false (the chunk left to the
  // caller) when one is loaded already.
  bool TakeDecoded(Mix_Chunk* chunk);
  // Decodes one file into a chunk the caller owns (null when it cannot):
  // what Init loads, on any thread.
  static Mix_Chunk* DecodeFile(const std::wstring& file);
  bool IsValid() const { return _chunk != nullptr; }
  Mix_Chunk* GetChunk() const { return _chunk; }
  std::wstring GetFileName() const { return _fileName; }
  void SetMyVolume(int volume) { _volume = volume; }
  void SetVolume(int volume);
  int GetVolume();
  int GetMyVolume() const { return _volume; }
  // Plays this sound on a free channel (the null channel included), the
  // file name as cue text; the channel's number or -1.
  int Play(int loops, CueListener* listener);

  // ---- by name ----------------------------------------------------------
  static int Play(std::wstring name, int loops, CueListener* listener, int endState, int delay);
  static int Play(std::wstring name, CueListener* listener, int endState, int delay);
  static int PlayOneOf(std::wstring group, int loops, CueListener* listener, int endState, int delay,
                       bool allowRepeat);
  static int PlayOneOf(std::wstring group, CueListener* listener, int endState, int delay, bool allowRepeat);
  static int PlayInOrder(std::wstring group, int loops, CueListener* listener, int endState, int delay, bool restart,
                         bool startAtFirst);
  static int PlayInOrder(std::wstring group, CueListener* listener, int endState, int delay, bool restart,
                         bool startAtFirst);
  static int FadeIn(std::wstring name, int ms, int loops, CueListener* listener, int endState, int delay);
  static int FadeIn(std::wstring name, int ms, CueListener* listener, int endState, int delay);
  // The variant of a group to play next, or "".
  static std::wstring GetOneOf(std::wstring group, bool inOrder, bool repeatOrRestart, bool startAtFirst);
  static Sound* GetSound(std::wstring name);
  static void Init(std::wstring name);
  static void InitGroup(std::wstring group);
  static void RegisterSounds(SoundMap& map);
  static void UnRegisterSounds(SoundMap& map);
  static size_t RegisteredMapCount() { return _soundMaps.size(); }

  // ---- volume and the new-sound block -----------------------------------
  static void ResetVolume(int channel);
  static void SetSystemVolume(int volume) { _systemVolume = volume; }
  static int GetSystemVolume() { return _systemVolume; }
  static void Pause();
  static void Resume();
  static void UsePreventNewSoundsFromPlaying(bool on) { _usePreventNewSounds = on; }
  static bool PreventNewSoundsFromPlaying() { return _preventNewSounds; }

  // ---- duplicate suppression --------------------------------------------
  static bool CheckSoundRecords(std::wstring name);
  static void AddSoundRecord(std::wstring name);
  static void ClearOldSoundRecords();
  static void DeleteAllSoundRecords();
  static void DeleteGlobals();

 private:
  friend class SoundsAhead;  // names the registered sounds
  struct SoundRecord {
    std::wstring name;
    uint32_t time;
  };
  static void ClearOldSoundRecords(uint32_t now);
  static size_t PickIndex(size_t count);

  Mix_Chunk* _chunk = nullptr;
  std::wstring _fileName;
  int _volume = 128;

  static std::vector<SoundMap> _soundMaps;
  static std::vector<SoundRecord> _soundRecords;
  static std::map<std::wstring, unsigned>* _groupPicks;
  static int _systemVolume;
  static bool _usePreventNewSounds;
  static bool _preventNewSounds;
};
