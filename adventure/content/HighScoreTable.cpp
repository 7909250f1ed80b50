#include "adventure/content/HighScoreTable.h"

#include <algorithm>
#include <string>
#include <utility>

#include "adventure/SaveDocument.h"
#include "adventure/SaveChecks.h"
#include "adventure/SaveFiles.h"
#include "adventure/SaveKeyName.h"

namespace highscores {

namespace {

SaveKeyName HighScoreKey(int index, const char* field) { return SaveKeyName("highScore", index, field); }

}  // namespace

HighScoreTable DefaultHighScores(int levelCount) {
    HighScoreTable table = {
        {L"{click=0}Ottilie{/click}", 100000, 12}, {L"{click=0}Maren{/click}", 75000, 10},
        {L"{click=0}Odile{/click}", 50000, 9},     {L"{click=0}Brisa{/click}", 30000, 8},
        {L"{click=0}Rosamund{/click}", 25000, 5},  {L"{click=0}Ysolde{/click}", 20000, 5},
        {L"{click=0}Tobias{/click}", 15000, 4},    {L"{click=0}Bram{/click}", 10000, 4},
        {L"{click=0}Leopold{/click}", 5000, 3},    {L"{click=0}Casimir{/click}", 1000, 2},
    };
    // The levels come from a game of kBuiltInLevels levels; a shorter game
    // sees them scaled to its own (rounded, at least level 1), so no row
    // names a level the game does not have.
    if (levelCount > 0 && levelCount < kBuiltInLevels)
        for (HighScoreEntry& entry : table)
            entry.level = std::max(1, (entry.level * levelCount + kBuiltInLevels / 2) / kBuiltInLevels);
    return table;
}

HighScoreTable LoadHighScores(ts::FileSystem* fs, SaveReadOutcome* outcome, int levelCount) {
    if (outcome) *outcome = SaveReadOutcome::kMissing;
    if (!fs) return DefaultHighScores(levelCount);
    TiXmlDocument doc;
    TiXmlNode* root = nullptr;
    SaveKeys keys;
    const SaveReadOutcome read = SaveFiles::ReadChecked(*fs, kPath, savecheck::SoundHighScores, doc, root, keys);
    if (outcome) *outcome = read;
    if (!root) return DefaultHighScores(levelCount);
    HighScoreTable table;
    for (int i = 0; i < kMaxEntries; ++i) {
        HighScoreEntry entry;
        entry.name = ReadStringData(keys, HighScoreKey(i, "name").c_str());
        // A name without its numbers (never written so) counts as 0.
        entry.score = ReadIntDataOrDefault(keys, HighScoreKey(i, "score").c_str(), 0);
        entry.level = ReadIntDataOrDefault(keys, HighScoreKey(i, "level").c_str(), 0);
        entry.score = std::max(entry.score, 0);
        entry.level = std::clamp(entry.level, 0, kFinishedLevel);
        if (!entry.name.empty()) table.push_back(std::move(entry));
    }
    return table;
}

bool SaveHighScores(ts::FileSystem* fs, const HighScoreTable& table) {
    SaveDocument doc;
    for (size_t i = 0; i < table.size(); ++i) {
        const int index = static_cast<int>(i);
        WriteStringData(doc, HighScoreKey(index, "name").c_str(), table[i].name);
        WriteIntData(doc, HighScoreKey(index, "score").c_str(), table[i].score);
        WriteIntData(doc, HighScoreKey(index, "level").c_str(), table[i].level);
    }
    // The writer logs a failure; the old file stays until the new one is whole.
    return fs && SaveFiles::WriteDocument(*fs, kPath, doc, savecheck::SoundHighScores);
}

void OrderHighScores(HighScoreTable& table) {
    for (size_t p = 0; p + 1 < table.size(); ++p) {
        for (size_t q = p + 1; q < table.size(); ++q) {
            if (table[q].score > table[p].score) std::swap(table[p], table[q]);
        }
    }
}

void PutHighScore(HighScoreTable& table, const HighScoreEntry& given) {
    // A running score can be below zero; the table holds it as 0, as its
    // reader does, so the file written stays sound.
    HighScoreEntry entry = given;
    entry.score = std::max(entry.score, 0);
    bool matched = false;
    for (HighScoreEntry& row : table) {
        if (row.level < kFinishedLevel && row.name == entry.name) {
            row.score = entry.score;
            row.level = entry.level;
            matched = true;
        }
    }
    OrderHighScores(table);
    if (!matched) {
        table.push_back(entry);
        OrderHighScores(table);
        table.pop_back();
    }
}

}  // namespace highscores
