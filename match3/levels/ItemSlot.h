// ItemSlot: one item kind allowed in a round, with its dealing rules.
#pragma once

struct ItemSlot {
  int type = 0;  // item kind 1 to 30; 0 or below ends the round's slot list
  int freq = 0;
  int freqInGoldQuest = 0;
  int max = 0;
  int maxInGoldQuest = 0;
  int maxInSilverQuest = 0;
  int row = 0;
  int minNumInSequence = 0;
  int bonusModeFreq = 0;
  int bonusModeMax = 0;
  int bonusModeRow = 0;
  bool required = false;
  bool allowSubstitution = false;
  bool inBonusMode = false;
  bool inGoldQuest = false;
  bool inNonBonusMode = false;
  bool inSilverQuest = false;
};
