// JewelScript: the award rules of a decided board (artifacts, jewels,
// regions, trophies) and the region checks that quest availability uses.
// Awards are stored in the player file.
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/StringUtils.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/levels/JewelLevelRecord.h"
#include "match3/flow/JewelScript.h"

namespace {

// Works out what a decided board earns and records it in the player file, where the stored values
// also show what was given before, so a repeated run does not award it again. Artifacts, jewels
// and regions start from the current level's record and depend on whether the region's quest is
// complete; trophies depend on tournament figures. New jewels and trophies are also left in the
// pending arrays, from which the award sequences later take them. The same completion test decides
// whether a region can be played.
constexpr int kHiddenQuest = 3;
constexpr int kAwardSilverQuest = 1;
constexpr int kAwardGoldQuest = 2;
// A region value above this opens that region (value - 100) for the gold quest.
constexpr int kGoldRegionBase = 100;
// Streak and wins that earn trophies 1 and 2.
constexpr int kStreakForTrophy1 = 5;
constexpr int kWinsForTrophy2 = 20;

std::wstring TypeKey(int n) { return L"type" + std::to_wstring(n); }
// Level 3 with quest 2 gives "r3-q2"; the stored progress hangs on this exact form.
std::wstring RegionKey(int level, int quest) { return L"r" + std::to_wstring(level) + L"-q" + std::to_wstring(quest); }

}  // namespace

// A non-null result also proves that _logic is set, which the award methods rely on when they use
// _logic without testing it again.
const JewelLevelRecord* JewelScript::CurrentLevelRecord() const {
  if (!_logic || !_levels) return nullptr;
  return _levels->GetLevel(_logic->GetLevelNumber());
}

int JewelScript::PlayerValue(const wchar_t* section, const std::wstring& key) const {
  if (!PlayerFile()) return 0;
  const double v = static_cast<double>(PlayerFile()->Value(section, key, 0.0));
  // Written as a negated range test so that NaN, which fails both comparisons, also ends as 0
  // instead of reaching the cast, where it would be undefined.
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return 0;
  return static_cast<int>(v);
}

void JewelScript::WritePlayerValue(const wchar_t* section, const std::wstring& key, int value) {
  if (PlayerFile()) PlayerFile()->Write(section, key, value);
}

// The hidden quest is a single check at location 0, while the others compare completed locations
// with the round count. A region with no rounds therefore counts as complete (0 == 0).
bool JewelScript::IsRegionQuestComplete(int level, int questType) {
  if (questType == kHiddenQuest) return IsQuestCompleted(level, 0, kHiddenQuest);
  return CountCompletedLocations(level, questType) == GetRoundCount(level, questType);
}

bool JewelScript::AllRegionsComplete() {
  const int finalLevel = _levels ? _levels->finalLevel : 0;
  // Stops before the final level, since this result is what unlocks it. With no levels, or a final
  // level of 1 or less, the loop does not run and the answer is true.
  for (int level = 1; level < finalLevel; ++level) {
    if (!IsRegionQuestComplete(level, kHiddenQuest)) return false;
  }
  return true;
}

bool JewelScript::IsRegionPlayable(int level, int questType) {
  if (_allUnlocked) return true;
  if (!IsRegionOpen(level, questType)) return false;
  // Gold play needs the region's hidden quest first, even when the region is already open for
  // gold.
  if (questType == kAwardGoldQuest && !IsRegionQuestComplete(level, kHiddenQuest)) return false;
  if (_levels && level == _levels->finalLevel && !AllRegionsComplete()) return false;
  return true;
}

bool JewelScript::AwardArtifacts() {
  const JewelLevelRecord* record = CurrentLevelRecord();
  if (!record) return false;
  const int level = _logic->GetLevelNumber();
  const int quest = _logic->GetQuestType();
  const int type = record->awardArtifactType;
  const int owned = PlayerValue(L"artifacts", TypeKey(type));
  // The stored number is a grade: 1 after silver, 2 after gold. Gold may go straight from 0 to 2,
  // and a later silver win then changes nothing because owned is no longer below 1.
  if (owned < 1 && quest == kAwardSilverQuest && IsRegionQuestComplete(level, kAwardSilverQuest)) {
    WritePlayerValue(L"artifacts", TypeKey(type), 1);
    _artifactAward[0] = type;
    _newAward[2] = true;
    return true;
  }
  if (owned < 2 && quest == kAwardGoldQuest && IsRegionQuestComplete(level, kAwardGoldQuest)) {
    WritePlayerValue(L"artifacts", TypeKey(type), 2);
    _artifactAward[1] = type;
    _newAward[2] = true;
    return true;
  }
  return false;
}

bool JewelScript::AwardJewels() {
  const JewelLevelRecord* record = CurrentLevelRecord();
  if (!record) return false;
  const int level = _logic->GetLevelNumber();
  const int quest = _logic->GetQuestType();
  bool awarded = false;
  const int hidden = record->awardItemTypeInHiddenQuest;
  // Tested whichever quest is being played, so one board can award the hidden jewel in slot A and
  // the quest's own jewel in slot B.
  if (PlayerValue(L"jewels", TypeKey(hidden)) == 0 && IsRegionQuestComplete(level, kHiddenQuest)) {
    WritePlayerValue(L"jewels", TypeKey(hidden), 1);
    _newAward[0] = true;
    _jewelPending[kSlotA] = hidden;
    awarded = true;
  }
  const int kind = quest == kAwardSilverQuest ? record->awardItemTypeInSilverQuest : record->awardItemTypeInGoldQuest;
  if (PlayerValue(L"jewels", TypeKey(kind)) == 0 && IsRegionQuestComplete(level, quest)) {
    WritePlayerValue(L"jewels", TypeKey(kind), 1);
    _newAward[1] = true;
    _jewelPending[kSlotB] = kind;
    awarded = true;
  }
  if (awarded && PlayerFile()) PlayerFile()->Flush();
  return awarded;
}

// Silver values are plain region numbers and gold ones carry the base: 5 opens region 5 for quest
// 1, 105 opens region 5 for quest 2. Zero opens nothing. Returns true only when the region is
// newly opened.
bool JewelScript::OpenRegionFromValue(int value) {
  int quest = 1;
  if (value > kGoldRegionBase) {
    quest = 2;
    value -= kGoldRegionBase;
  }
  const int level = _logic->GetLevelNumber();
  if (_levels && value == _levels->finalLevel) {
    // The final region opens only when a second level reaches it.
    const std::wstring firstKey = RegionKey(value, quest) + L"-p";
    const int first = PlayerValue(L"regions", firstKey);
    if (first == 0) {
      WritePlayerValue(L"regions", firstKey, level);
      return false;
    }
    // The same level reaching the final region again does not count as the second one.
    if (first == level) return false;
  }
  if (value > 0 && PlayerValue(L"regions", RegionKey(value, quest)) == 0 &&
      IsRegionQuestComplete(level, _logic->GetQuestType())) {
    WritePlayerValue(L"regions", RegionKey(value, quest), 1);
    return true;
  }
  return false;
}

bool JewelScript::AwardRegionCompletion() {
  const JewelLevelRecord* record = CurrentLevelRecord();
  if (!record) return false;
  const bool silver = _logic->GetQuestType() == kAwardSilverQuest;
  bool opened = OpenRegionFromValue(silver ? record->openRegion1InSilverQuest : record->openRegion1InGoldQuest);
  // The call stands left of the || so that it runs even when the first region opened; the other
  // way round, short-circuiting would skip the second region.
  opened = OpenRegionFromValue(silver ? record->openRegion2InSilverQuest : record->openRegion2InGoldQuest) || opened;
  if (opened && PlayerFile()) PlayerFile()->Flush();
  return opened;
}

bool JewelScript::AwardTrophies() {
  if (!_logic) return false;
  bool awarded = false;
  auto award = [&](int type, bool earned) {
    // The stored mark makes each trophy a one-time award, even while the streak or win count stays
    // above its threshold.
    if (!earned || PlayerValue(L"trophies", TypeKey(type)) != 0) return;
    WritePlayerValue(L"trophies", TypeKey(type), 1);
    _trophyPending[type - 1] = type;
    awarded = true;
  };
  award(1, PlayerValue(L"tournament", L"curstreak") >= kStreakForTrophy1);
  award(2, PlayerValue(L"tournament", L"wins") >= kWinsForTrophy2);
  // A game without a tournament level has no rounds there to complete.
  const int tournamentLevel = _levels ? _levels->tournamentLevel : 0;
  award(3, tournamentLevel > 0 && IsRegionQuestComplete(tournamentLevel, kAwardGoldQuest));
  return awarded;
}
