// JewelScript: the least of other areas' operations that the round end
// calls, until their own versions land.
#include <string>

#include "framework/core/ConfigFile.h"
#include "match3/JewelConfigFile.h"
#include "match3/JewelGame.h"
#include "match3/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"

namespace {
std::wstring QuestKey(int level, int round, int quest) {
  if (quest == 3) return L"r" + std::to_wstring(level) + L"-q3";
  return L"r" + std::to_wstring(level) + L"-l" + std::to_wstring(round) + L"-q" + std::to_wstring(quest);
}
}  // namespace

// The real one reads the round's own won flag.
bool JewelScript::IsBoardWon() { return _logic && _logic->IsRoundOver(); }

// The real one also counts a hidden quest at or beyond the final level as done.
bool JewelScript::IsQuestCompleted(int level, int round, int questType) {
  return PlayerValue(L"quests", QuestKey(level, round, questType)) > 0;
}

// The real one zeroes the final, bonus and tournament levels' silver rounds.
int JewelScript::GetRoundCount(int level, int questType) {
  if (questType == 3) return 1;
  if (!_levels) return 0;
  return static_cast<int>(static_cast<double>(_levels->Value(L"level" + std::to_wstring(level), L"numrounds", 0.0)));
}

// The real one is the same look-up.
bool JewelScript::IsRegionOpen(int level, int questType) {
  if (_allUnlocked || (level == 1 && questType == 1)) return true;
  return PlayerValue(L"regions", L"r" + std::to_wstring(level) + L"-q" + std::to_wstring(questType)) != 0;
}

// The real one is the same count.
int JewelScript::CountCompletedLocations(int level, int questType) {
  int n = 0;
  for (int round = 1; round <= GetRoundCount(level, questType); ++round) n += IsQuestCompleted(level, round, questType);
  return n;
}

// The real ones ask the image registry whether the award set and its shared
// effects are loaded; every kind that has pictures counts as loaded here.
bool JewelScript::IsJewelAwardedSetLoaded(int kind) { return kind >= kFirstJewelKind && kind <= kLastJewelKind; }
bool JewelScript::IsTrophyAwardedSetLoaded(int type) { return type >= 1 && type <= kTrophies; }
// The real one compares the loaded region set's level.
bool JewelScript::IsRegionSetLoaded(int) { return true; }
// The real one parks the selection marker off the board.
void JewelScript::SetMarkerSpace(JewelSpace*) {}
// The real one starts the gold shimmer sweep in high detail.
void JewelScript::QueueGoldShimmer(int) {}
// The real ones load an award's or a region's image set, maybe on a thread.
bool JewelScript::LoadJewelAwardedImages(int kind, bool) { return IsJewelAwardedSetLoaded(kind); }
bool JewelScript::LoadTrophyAwardedImages(int type, bool) { return IsTrophyAwardedSetLoaded(type); }
bool JewelScript::LoadRegionImages(int, bool) { return true; }
// The real one builds the outside museum or the entryway.
void JewelScript::BuildMuseumRoom(bool) {}
// The real one switches the museum sprites' input.
void JewelScript::SetMuseumInputEnabled(bool) {}
// The real one removes the museum's sprites.
void JewelScript::DeleteMuseumObjects() {}
// The real one takes the round's HUD down and clears the board's sprites.
void JewelScript::ClearBoardSprites() {}
// The real one answers the tournament room's trophy buttons.
CastMember* JewelScript::GetTrophyRoomButton(int) { return nullptr; }
// The real ones make and remove the celebration's banner, ropes, scene and newspaper.
void JewelScript::ShowWinBanner() {}
void JewelScript::ShowWinCelebration() {}
void JewelScript::DeleteWinBanner() {}
void JewelScript::DeleteNewspaper() {}
// The real one is the pause area's flag.
bool JewelScript::IsPauseFlagSet() { return false; }
// The real one fades the board view's members out.
void JewelScript::HideBoardFaded() {
  if (_board) _board->FadeOutBoard(false);
}
// The real one waits for and deletes the image-set loading threads.
void JewelScript::StopLoadingThreads() {}
// The real one picks the next tournament board.
void JewelScript::ChooseTournamentBoard() {}
