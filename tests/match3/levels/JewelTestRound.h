// An in-memory level description for the board model's tests, fuzz target
// and benchmark: item slots with the file's defaults, full 13 by 11 rounds,
// and a description with the sample game's scoring constants and no file.
#pragma once

#include <memory>
#include <vector>

#include "match3/levels/JewelConfigFile.h"

namespace jeweltest {

// An item slot with the level description's defaults.
inline ItemSlot Slot(int type, int freq = -1) {
  ItemSlot s;
  s.type = type;
  s.freq = freq;
  s.freqInGoldQuest = -1;
  s.max = 99;
  s.row = 1;
  s.minNumInSequence = 3;
  s.bonusModeFreq = -1;
  s.bonusModeMax = 99;
  s.bonusModeRow = 1;
  s.allowSubstitution = true;
  s.inBonusMode = s.inGoldQuest = s.inNonBonusMode = s.inSilverQuest = true;
  return s;
}

// A round of 13 by 11 cells (every main row "3333333333333"), the given
// goal and slots, all layers empty.
inline std::unique_ptr<RoundRecord> MakeRound(int level, int number, int goal, const std::vector<ItemSlot>& slots) {
  auto round = std::make_unique<RoundRecord>();
  round->backImageKey = L"back";
  round->levelNumber = level;
  round->number = number;
  round->goal = goal;
  round->rows.assign(RoundRecord::kRows, L"3333333333333");
  for (auto* rows : {&round->goldQuestRows, &round->bRows, &round->iRows, &round->dRows, &round->tRows})
    rows->assign(RoundRecord::kRows, RoundRecord::EmptyRow());
  for (size_t k = 0; k < slots.size() && k < RoundRecord::kSlots; ++k) {
    round->items[k + 1] = slots[k];
    round->hasKind27 = round->hasKind27 || slots[k].type == 27;
  }
  return round;
}

// A level description held in memory: the scoring constants of the sample
// game and no file behind it (lookups of further keys come from Write).
inline std::unique_ptr<JewelConfigFile> MakeConfig() {
  auto config = std::make_unique<JewelConfigFile>(L"cfg/no-such-jewel-file.cfg", false);
  config->AllowFlushes(false);  // the keys tests write stay in memory: no file is left behind
  config->levels.clear();
  config->numLevels = 3;
  config->maxMultiple = 10;
  config->silverPoints = 25;
  config->goldPoints = 50;
  config->curseBonusDeduction = 25;
  config->curseBonus = 74;
  config->finalLevel = 0;
  config->bonusLevel = 0;
  config->tournamentLevel = 0;
  config->winOnFirstMove = false;
  return config;
}

// Adds a level holding the round; answers the round.
inline RoundRecord* AddRound(JewelConfigFile& config, std::unique_ptr<RoundRecord> round) {
  const int level = round->levelNumber;
  while (static_cast<int>(config.levels.size()) < level) {
    auto record = std::make_unique<JewelLevelRecord>();
    record->image = L"map";
    record->number = static_cast<int>(config.levels.size()) + 1;
    config.levels.push_back(std::move(record));
  }
  RoundRecord* raw = round.get();
  config.levels[static_cast<size_t>(level - 1)]->rounds.push_back(std::move(round));
  return raw;
}

}  // namespace jeweltest
