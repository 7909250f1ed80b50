// JewelScript: the least that other areas' operations do until their own
// versions take these places; each line says what the real one does.
#include <cstdio>

#include "framework/core/ConfigFile.h"
#include "match3/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"

// Opens the named player's profile, checking the name (profile).
void JewelScript::OpenHostedPlayerFile(const std::wstring&) {}
// Writes the whole profile to the log (profile).
void JewelScript::DumpPlayerConfig() {}
// The cached tournament values, re-read from the profile with fromFile (profile).
std::wstring JewelScript::GetTournamentPlayerName(bool) { return L""; }
std::wstring JewelScript::GetTournamentPlayerLocation(bool) { return L""; }
int JewelScript::GetTournamentRating(bool) { return _currentRating; }
int JewelScript::GetHighestRating(bool) { return _highestRating; }
int JewelScript::GetTournamentWins(bool) { return 0; }
int JewelScript::GetTournamentLosses(bool) { return 0; }
int JewelScript::GetTournamentTies(bool) { return 0; }
int JewelScript::GetBeatAverage(bool) { return 0; }
// The number of tournament games played, "experience" of section "tournament" (profile).
int JewelScript::GetExperience(bool) {
  return _playerFile ? static_cast<int>(static_cast<double>(_playerFile->Value(L"tournament", L"experience", 0.0))) : 0;
}
// The stored quest value is not 0 (profile).
bool JewelScript::IsQuestCompleted(int level, int round, int questType) {
  if (!_playerFile) return false;
  wchar_t key[48];
  if (questType == 3) {
    std::swprintf(key, 48, L"r%d-q%d", level, questType);
  } else {
    std::swprintf(key, 48, L"r%d-l%d-q%d", level, round, questType);
  }
  return static_cast<double>(_playerFile->Value(L"quests", key, 0.0)) > 0;
}
// Records quest progress, a better stored value staying (profile).
void JewelScript::SetQuestCompleted(int, int, int, int) {}
// The round's required jewels have all been awarded (profile).
bool JewelScript::HasRequiredJewels(int, int) { return true; }
// The region flag, and for gold the region-wide quest, is set (roundend).
bool JewelScript::IsRegionPlayable(int, int) { return _allUnlocked; }
// Every location of the level is completed for the quest type (roundend).
bool JewelScript::IsRegionQuestComplete(int, int) { return false; }
// The round's artifact and region awards (roundend).
void JewelScript::AwardArtifacts() {}
void JewelScript::AwardRegionCompletion() {}
// Loads the level's image set and marks the level as loaded (rooms).
void JewelScript::LoadLevelImages(int level, bool) { _levelImagesLevel = level; }
// Builds the round's HUD for the level (hud).
void JewelScript::CreateRoundHud(int) {}
// Draws the board's cells into the room's background (hud).
void JewelScript::ComposeBoardBackground() {}
// Puts the selection marker on the space, or parks it (hud).
void JewelScript::SetMarkerSpace(JewelSpace*) {}
// Shows the tournament score (hud).
void JewelScript::UpdateTournamentScore() {}
// Shows the free-gold charges on the button (pause).
void JewelScript::UpdateFreeGoldButton(bool) {}
// Opens popup hint `hint` at the point unless shown; true when it opened (pause).
bool JewelScript::ShowPopupHint(int, int, int) { return false; }
// Reports the level's start and end to the usage tracker (pause).
void JewelScript::ReportLevelStart() {}
void JewelScript::ReportLevelEnd(int) {}
// Grants the round's free-gold charge (pause).
void JewelScript::GrantRoundFreeGold() { ++_freeGoldCharges; }
// Makes the player's bonus counter in the game cast; false when it cannot (pause).
bool JewelScript::CreateBonusCounter(const std::wstring&, const std::wstring&, FrPoint) { return true; }
// The counter shows the count (pause).
void JewelScript::ShowBonusCount(int) {}
// The counter's transfer animation, which ends by handing its count back (pause).
void JewelScript::StartBonusTransfer() { OnBonusPointsCounted(_bonusCount); }
