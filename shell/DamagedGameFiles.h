// The game's own files that the program found missing or damaged while it
// runs (a font's TrueType file, a bitmap font shipped with the game), kept
// for the game to tell the player once that the game should be installed
// again.  The shell notes them where it reads them, on any thread (fonts load
// on the loading threads); the game's script takes the news on its thread.
#pragma once

#include <string>

namespace ts {

// Notes one damaged file of the game, named as the game names it.
void NoteDamagedGameFile(const std::wstring& path);

// True when files were noted since the last call; first is then the first of
// them.  Files noted later are news again.
bool TakeDamagedGameFiles(std::wstring& first);

}  // namespace ts
