// The player profile: quest progress, regions, awards and the look-ups of
// the level description they need.  The tournament record is in
// JewelScriptProfileTournament.cpp, opening and listing the file in
// JewelScriptProfileFile.cpp.
#include <string>

#include "framework/core/ConfigFile.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/flow/JewelScript.h"

namespace {

// Turns quest progress, open regions and awards into numbered keys of the player's file, and reads
// level facts from the level description. Reads go through ProfileInt, which gives the default
// when no file is open; writes go through WriteProfile, which then does nothing. Quest calls share
// QuestKey, so a value is read back under the key it was stored with.
constexpr int kMaxRoundItems = 100;  // items of one round looked at for required jewels

std::wstring ProfileKey(const wchar_t* format, int a) {
  wchar_t text[64];
  std::swprintf(text, 64, format, a);
  return text;
}

std::wstring ProfileKey(const wchar_t* format, int a, int b) {
  wchar_t text[64];
  std::swprintf(text, 64, format, a, b);
  return text;
}

std::wstring ProfileKey(const wchar_t* format, int a, int b, int c) {
  wchar_t text[64];
  std::swprintf(text, 64, format, a, b, c);
  return text;
}

// A region quest has one entry for the whole level, so the round is ignored: level 4 gives "r4-q3"
// for every round, while round 2 with quest type 1 gives "r4-l2-q1". DumpPlayerConfig spells these
// keys out itself and must change with them.
std::wstring QuestKey(int level, int round, int questType) {
  return questType == JewelScript::kRegionQuest ? ProfileKey(L"r%d-q%d", level, questType)
                                                : ProfileKey(L"r%d-l%d-q%d", level, round, questType);
}

// The value passes through double and the cast drops any fraction: 2.9 becomes 2.
int LevelInt(JewelConfigFile* levels, const std::wstring& section, const std::wstring& key, int def) {
  return static_cast<int>(static_cast<double>(levels->Value(section, key, static_cast<double>(def))));
}

}  // namespace

int JewelScript::ProfileInt(const wchar_t* section, const std::wstring& key, int def) const {
  if (!PlayerFile()) return def;
  return static_cast<int>(static_cast<double>(PlayerFile()->Value(section, key, static_cast<double>(def))));
}

void JewelScript::WriteProfile(const wchar_t* section, const std::wstring& key, int value) {
  if (!PlayerFile()) return;
  PlayerFile()->Write(section, key, value);
  // Flushed after each write, so a caller needs no closing step of its own.
  PlayerFile()->Flush();
}

void JewelScript::WriteProfile(const wchar_t* section, const std::wstring& key, const std::wstring& value) {
  if (!PlayerFile()) return;
  PlayerFile()->Write(section, key, value);
  PlayerFile()->Flush();
}

bool JewelScript::IsSpecialLevel(int level) const {
  // Level 0 is turned away first, so a special level left at 0 in the description matches nothing.
  if (!_levels || level <= 0) return false;
  return level == _levels->finalLevel || level == _levels->bonusLevel || level == _levels->tournamentLevel;
}

void JewelScript::SetQuestCompleted(int level, int round, int questType, int value) {
  if (_allUnlocked || !PlayerFile()) return;
  if (questType < kSilverQuest || questType > kRegionQuest) return;
  if (level < 1 || level > kLastStoredLevel || round < 1 || round > kLastStoredRound) return;
  // Special levels store progress for the gold quest only, in step with GetRoundCount.
  if (IsSpecialLevel(level) && questType != kGoldQuest) return;
  const std::wstring key = QuestKey(level, round, questType);
  // With 2 stored, a value of 1 is ignored, 3 is written and 0 is written as a reset.
  const int stored = ProfileInt(L"quests", key, 0);
  // Progress only rises; a value of 0 or less resets it.
  if (value <= 0 || value > stored) WriteProfile(L"quests", key, value);
}

void JewelScript::SetTournamentQuestCompleted(int round, int value) {
  // Without a level description the level is 0, which the range check in SetQuestCompleted
  // rejects.
  SetQuestCompleted(_levels ? _levels->tournamentLevel : 0, round, kGoldQuest, value);
}

bool JewelScript::IsQuestCompleted(int level, int round, int questType) {
  const std::wstring key = QuestKey(level, round, questType);
  if (ProfileInt(L"quests", key, 0) > 0) return true;
  // The region-wide quest of the final level and beyond needs no progress.
  if (questType != kRegionQuest || !_levels || _levels->finalLevel <= 0 || level < _levels->finalLevel) return false;
  // A positive entry has already returned true, so one that exists here holds 0 or less and means
  // not done. Only a missing entry, or no file, counts as done.
  return !PlayerFile() || !PlayerFile()->ValueExists(L"quests", key);
}

int JewelScript::GetQuestProgress(int level, int round, int questType) {
  return ProfileInt(L"quests", QuestKey(level, round, questType), 0);
}

int JewelScript::GetRoundCount(int level, int questType) {
  if (!_levels) return 0;
  // Tested before the special levels, so they too report one round for the region quest.
  if (questType == kRegionQuest) return 1;
  if (IsSpecialLevel(level) && questType != kGoldQuest) return 0;
  return LevelInt(_levels.get(), ProfileKey(L"level%d", level), L"numrounds", 0);
}

bool JewelScript::IsRegionOpen(int level, int questType) {
  if (_allUnlocked) return true;
  if (level == 1 && questType == kSilverQuest) return true;
  return ProfileInt(L"regions", ProfileKey(L"r%d-q%d", level, questType), 0) != 0;
}

bool JewelScript::HasRequiredJewels(int level, int round) {
  if (!_levels) return true;
  const std::wstring section = ProfileKey(L"level%d", level);
  for (int item = 1; item <= kMaxRoundItems; ++item) {
    const int kind = LevelInt(_levels.get(), section, ProfileKey(L"r%ditem%dtype", round, item), 0);
    // Items are numbered from 1 without gaps: the first one with no type ends the list.
    if (kind <= 0) break;
    const bool required = LevelInt(_levels.get(), section, ProfileKey(L"r%ditem%drequired", round, item), 0) != 0;
    const bool substitutable =
        LevelInt(_levels.get(), section, ProfileKey(L"r%ditem%dallowsubstitution", round, item), 1) != 0;
    // An item blocks the round only if it is required, its substitution is set to 0 (a missing
    // entry reads as 1, allowed) and its jewel is not yet awarded.
    if (required && !substitutable && !GetJewelAwarded(kind)) return false;
  }
  return true;
}

bool JewelScript::GetJewelAwarded(int kind) { return ProfileInt(L"jewels", ProfileKey(L"type%d", kind), 0) != 0; }

// Returns the stored number itself, where the jewel and trophy look-ups reduce theirs to yes or
// no.
int JewelScript::GetArtifactAwarded(int artifact) {
  return ProfileInt(L"artifacts", ProfileKey(L"type%d", artifact), 0);
}

bool JewelScript::GetTrophyAwarded(int trophy) {
  return ProfileInt(L"trophies", ProfileKey(L"type%d", trophy), 0) != 0;
}
