// The game's own files (beside the program) that were found damaged while
// they were read: a settings file with lines that are no setting or cut
// short, a music file or font that exists but does not load.  The log names
// each where it is found; the player is told once, in plain words, that
// part of the game's files is damaged.  Any thread.
#pragma once

#include <string>

class DamagedGameFiles {
 public:
  // Notes a damaged file of the game (its name as the engine reads it).
  static void Note(const std::wstring& file);
  // True once after a file was first noted: the first file's name goes to
  // `first`.  False when nothing was noted, or it was taken already.
  static bool TakeUntold(std::wstring& first);
  // Whether a file of that name lies beside the program (in the game's
  // folder, not the user's): only such a file is the game's own.
  static bool IsGameFolderFile(const std::wstring& file);
  // Forgets everything noted (tests).
  static void Reset();
};
