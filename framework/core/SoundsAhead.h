// SoundsAhead: the registered sounds not yet loaded, decoded beside the main
// thread so that no frame waits on a decode when one first plays.
//
// The main thread names them (their names and files, never the Sound
// objects); a loading thread decodes each file into a chunk of its own; the
// main thread then hands each chunk to the sound registered under its name,
// when that sound still has the same file and no sample, and frees the
// rest.  A sound played before the hand-over loads itself as it always
// does, and the chunk decoded for it goes.
//
// Name and HandOver on the main thread; Decode on one other thread between
// them, while the main thread leaves the object alone.
#pragma once

#include <SDL_mixer.h>

#include <cstddef>
#include <string>
#include <vector>

class SoundsAhead {
 public:
  SoundsAhead() = default;
  ~SoundsAhead();
  SoundsAhead(const SoundsAhead&) = delete;
  SoundsAhead& operator=(const SoundsAhead&) = delete;

  // Main thread: every registered sound with no sample yet whose file lies
  // under `folder` (every one for an empty folder), in the maps' order (a
  // name registered twice once, as the lookups find it).  What an earlier
  // naming left undecoded or not handed over goes.  Answers how many are
  // named.
  size_t Name(const std::wstring& folder = L"");
  // Any thread: decodes the named files (a file that cannot be decoded is
  // left to the sound, which tries again when it plays and says why).
  void Decode();
  // Main thread, after Decode: the decoded samples handed to their sounds.
  // Answers how many were taken.
  size_t HandOver();

  size_t GetNamedCount() const { return _named.size(); }

 private:
  struct Named {
    std::wstring name;
    std::wstring file;
    Mix_Chunk* chunk = nullptr;
  };
  void Free();
  std::vector<Named> _named;
};
