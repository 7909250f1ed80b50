// The high-score table shared by every player: "Saved Games\highScores.xml"
// in the user folder, or the built-in table while that file does not exist.
// Each operation loads the table, changes its copy and writes it back.
#pragma once

#include <string>
#include <vector>

#include "adventure/SaveFiles.h"
#include "shell/FileSystem.h"

struct HighScoreEntry {
    std::wstring name;  // compared exactly with player names
    int score = 0;
    int level = 0;      // kFinishedLevel marks a finished game
};

using HighScoreTable = std::vector<HighScoreEntry>;

namespace highscores {

constexpr int kFinishedLevel = 666;
// The file holds at most this many entries; later keys are never read.
constexpr int kMaxEntries = 10;
constexpr const wchar_t* kPath = L"Saved Games\\highScores.xml";

// The highest level of the built-in entries.
constexpr int kBuiltInLevels = 12;
// The ten built-in entries, best first.  A game of fewer levels than
// kBuiltInLevels (levelCount above 0) gets their levels scaled to its own.
HighScoreTable DefaultHighScores(int levelCount = 0);
// The file's table (program data first, then the user folder); the built-in
// table when no file can be read or parsed.  Entries without a name are
// skipped.  A damaged file is moved aside and its sound backup read in its
// place; outcome (when given) says which happened.
HighScoreTable LoadHighScores(ts::FileSystem* fs, SaveReadOutcome* outcome = nullptr, int levelCount = 0);
// Replaces the file atomically; false (and logged) when it cannot be written.
bool SaveHighScores(ts::FileSystem* fs, const HighScoreTable& table);
// Highest score first: each position exchanges with every later one that
// scores strictly more.
void OrderHighScores(HighScoreTable& table);
// Puts the entry in: every unfinished entry of the same name takes its score
// and level; otherwise it is appended, the table ordered and its last entry
// dropped, so the size never changes.
void PutHighScore(HighScoreTable& table, const HighScoreEntry& entry);

}  // namespace highscores
