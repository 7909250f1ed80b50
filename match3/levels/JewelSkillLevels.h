// JewelSkillLevels: the skill, speed, spread and force rate an opponent
// takes from its settings section ("ai" for the computer opponent,
// "versus" for the versus rival) and a rating.  Shared by JewelMoverAI and
// VersusAI.
#pragma once

#include <string>

class ConfigFile;

struct JewelSkillLevels {
  static constexpr int kMaxSkill = 7;
  static constexpr int kMaxSpeedMs = 10000;
  static constexpr int kMaxSpreadMs = 10000;
  static constexpr int kDefaultMs = 1000;  // speed and spread without settings

  int skill = 0;
  int speed = kDefaultMs;
  int spread = kDefaultMs;
  int forceRate = 0;
  bool refine = false;

  // Without settings the defaults stay.  The first skill whose
  // "skill%dmaxplayerrating" is at least the rating is taken (none: 0);
  // with "refineSkillLevels" the speed and spread move towards the next
  // skill's in proportion to where the rating lies between the two
  // thresholds.  The speed ends in 1..10000, the spread in 0..10000 (a
  // negative spread would make delays and the projected score divide by
  // nothing).
  static JewelSkillLevels Read(ConfigFile* settings, const std::wstring& section, int rating);
};

struct RoundRecord;
class FrPoint;
#include <vector>

// The target cells of a round's ai rows: digit 9 first down to 1, rows
// bottom up, columns left to right.  A missing row or a character past the
// end of a short row reads as '0' (no target).
std::vector<FrPoint> JewelTargetCells(const RoundRecord* round);
