// JewelLevelRecord: one level (a region of the world map) with its rounds,
// its music and the rewards of its quests.  Read-only once loaded.
//
// Records are found by position, not by the number they carry: a gap in the
// level description shifts the later records down.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "match3/levels/RoundRecord.h"

struct JewelLevelRecord {
  std::vector<std::unique_ptr<RoundRecord>> rounds;  // only the rounds the file describes
  std::wstring image;
  std::wstring music;
  int number = 0;
  // The goal kinds of the hidden, silver and gold quests ("hiddenquestgoal",
  // "silverquestgoal", "goldquestgoal"; 0 when the file gives none).  With
  // kGoalLocksOpenByRuns a run matched on a cell orthogonally next to a goal
  // lock opens it: the lock becomes a plain space, turned as any other.
  // Goal kind 0 leaves every lock closed.
  static constexpr int kGoalLocksOpenByRuns = 1;
  int hiddenQuestGoal = 0;
  int silverQuestGoal = 0;
  int goldQuestGoal = 0;
  int awardArtifactType = 0;
  int awardItemTypeInHiddenQuest = 0;
  int awardItemTypeInSilverQuest = 0;
  int awardItemTypeInGoldQuest = 0;
  int openRegion1InSilverQuest = 0;
  int openRegion2InSilverQuest = 0;
  int openRegion1InGoldQuest = 0;
  int openRegion2InGoldQuest = 0;

  // The r-th round (1-based position), or null for 0, a negative r or one
  // beyond the list.
  const RoundRecord* GetRound(int r) const {
    if (r < 1 || static_cast<size_t>(r) > rounds.size()) return nullptr;
    return rounds[r - 1].get();
  }
};
