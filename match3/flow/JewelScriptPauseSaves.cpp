// JewelScript: the usage tracker's level reports and the saved-game
// information (the player file's keys and the operating system's rich
// saved-game file).
#include <string>
#include <utility>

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
// The rich saved game's extension and its folder under the saved games.
constexpr const wchar_t* kRichExtension = L"KX3SaveGame";
constexpr const wchar_t* kRichFolder = L"KestrelCrossIII";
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
  ConfigFile* playerFile = PlayerFile();  // an earlier save still being written ends first
  if (!playerFile || !_logic) return;
  // What the save's two files hold is settled here; the save writer's
  // thread then writes them, so the frame does not wait on the disk.
  // Saves land in the order they were made, each synced; until this one is
  // on disk every other use of the player file waits for it (PlayerFile).
  // 1.  The rich file, with the record of this moment.
  SaveWriter::Job richSave;
  if (_framework) {
    std::wstring name = GetPlayerBaseName() + L" " + (_tournamentMode ? L"(Tournament Mode)" : L"(Quest Mode)");
    ConfigFileGame* game = _framework->GetGameConfig();
    std::wstring guid =
        game ? static_cast<std::wstring>(game->Value(L"game", L"productguid", kDefaultProductGuid)) : kDefaultProductGuid;
    Framework* framework = _framework;
    framework->GetOSVersion();  // settled here: the hook asks for it on the writer's thread
    Jewel* jewel = dynamic_cast<Jewel*>(framework);
    const Jewel::RichRecord record = jewel ? jewel->BuildRichRecord() : Jewel::RichRecord{};
    richSave = [framework, jewel, record, name = std::move(name), guid = std::move(guid)] {
      if (jewel) {
        jewel->WriteRichSavedGameWithRecord(record, name, kRichExtension, kRichFolder, Jewel::kRichRecordSize, guid,
                                            L"");
      } else {
        framework->WriteRichSavedGame(name, kRichExtension, kRichFolder, Jewel::kRichRecordSize, guid, L"");
      }
    };
  }
  // 2.  The player file's keys (its flush follows the rich file's write).
  playerFile->Write(L"state", L"conseclosses", _logic->GetConsecutiveLosses());
  playerFile->Write(L"tournament", L"blacklisted", _blacklisted ? 1 : 0);
  for (int hint = 1; hint < kHintFlags; ++hint) {
    playerFile->Write(L"hints", L"hint" + std::to_wstring(hint), _hintsShown[hint] ? 1 : 0);
  }
  // 3.  The listing of the values the file is given (read here, before the
  // writer's thread takes the file).
  DumpPlayerConfig();
  _saveWriter.Post([this, playerFile, richSave = std::move(richSave)] {
    if (richSave) richSave();
    if (!playerFile->Flush()) DebugVar2(-1, L"WriteSavedGameInfo: the player file could not be written.");
  });
}
