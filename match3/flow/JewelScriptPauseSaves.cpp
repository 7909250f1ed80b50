// JewelScript: the usage tracker's level reports and the saved-game
// information (the player file's keys and the operating system's rich
// saved-game file).
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/core/Tracker.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/levels/RoundRecord.h"
#include "match3/flow/Jewel.h"
#include "match3/flow/JewelScript.h"

namespace {

// The game's product identifier in the rich saved-game header, unless the
// game's settings ("game" "productguid") name another.
constexpr const wchar_t* kDefaultProductGuid = L"{6B3F2A51-9C4E-4D7A-B1E8-3F5C7A92D04E}";
constexpr int kQuestTypeGold = 2;
constexpr int kQuestTypeRegion = 3;

}  // namespace

void JewelScript::ReportLevelStart() {
  Tracker* tracker = GetTracker();
  if (!tracker) return;
  _trackedLevel = true;
  tracker->TrackerLevelStart(_logic ? GetCompletionPercent() : 0, 1);
}

void JewelScript::ReportLevelEnd(int outcome) {
  Tracker* tracker = GetTracker();
  if (!tracker || !_trackedLevel) return;
  _trackedLevel = false;  // once per level start
  if (!_logic) {
    tracker->TrackerLevelEnd(0, 0, 1, outcome, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return;
  }
  const RoundRecord* round = _logic->GetRoundRecord();
  const int level = _logic->GetLevelNumber();
  const int roundNumber = _logic->GetRoundNumber();
  const int questType = _logic->GetQuestType();
  const bool questDone = questType == kQuestTypeGold || IsQuestCompleted(level, roundNumber, kQuestTypeRegion);
  tracker->TrackerLevelEnd(round ? round->boardId : 0, GetCompletionPercent(), 1, outcome, 0, _gameMode, questType,
                           level, roundNumber, questDone ? 1 : 0, CountCompletedLocations(level, questType),
                           _tournamentMode ? _tournamentTotal : 0, 0, 0, 0);
}

void JewelScript::ReportLevelPaused(bool paused) {
  Tracker* tracker = GetTracker();
  if (tracker && _trackedLevel) tracker->TrackerLevelPaused(paused);
}

void JewelScript::WriteSavedGameInfo() {
  if (!_playerFile || !_logic) return;
  // 1.
  if (_framework) {
    const std::wstring name = GetPlayerBaseName() + L" " + (_tournamentMode ? L"(Tournament Mode)" : L"(Quest Mode)");
    ConfigFileGame* game = _framework->GetGameConfig();
    const std::wstring guid =
        game ? static_cast<std::wstring>(game->Value(L"game", L"productguid", kDefaultProductGuid)) : kDefaultProductGuid;
    _framework->WriteRichSavedGame(name, L"KX3SaveGame", L"KestrelCrossIII", Jewel::kRichRecordSize, guid, L"");
  }
  // 2.
  _playerFile->Write(L"state", L"conseclosses", _logic->GetConsecutiveLosses());
  _playerFile->Write(L"tournament", L"blacklisted", _blacklisted ? 1 : 0);
  for (int hint = 1; hint < kHintFlags; ++hint) {
    _playerFile->Write(L"hints", L"hint" + std::to_wstring(hint), _hintsShown[hint] ? 1 : 0);
  }
  if (!_playerFile->Flush()) DebugVar2(-1, L"WriteSavedGameInfo: the player file could not be written.");
  // 3.
  DumpPlayerConfig();
}
