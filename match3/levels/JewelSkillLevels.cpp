/*
 * Turns a rating into an opponent's pace, and a round's ai rows into an ordered list of target
 * cells. Read picks a skill by its rating threshold, loads that skill's numbers, optionally shifts
 * them towards the next skill's, and clamps them last, so that file values and shifted values obey
 * the same limits. The target list is independent of this and needs only the round.
 */
#include "match3/levels/JewelSkillLevels.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "match3/levels/JewelKeys.h"

namespace {

// Puts k into the key format and drops any fraction of the value, so 2.9 reads as 2.
int ReadInt(ConfigFile* settings, const std::wstring& section, const wchar_t* format, int k, int def) {
  return static_cast<int>(static_cast<double>(settings->Value(section, jewelkeys::Key(format, k), double(def))));
}

// Lowers `value` towards `next` by the rating's share of the way from the
// previous threshold to this one; a reduction larger than the value is
// not applied.
int Refine(int value, int next, int rating, int previous, int threshold) {
  // The second test also keeps the division below from dividing by zero. Going from 500 towards
  // 300 with thresholds 0 and 100, a rating of 50 takes off (200 / 100) * 50 = 100 and gives 400.
  if (value <= next || threshold <= previous) return value;
  const int reduction = ((value - next) / (threshold - previous)) * (rating - previous);
  return reduction > value ? value : value - reduction;
}

}  // namespace

JewelSkillLevels JewelSkillLevels::Read(ConfigFile* settings, const std::wstring& section, int rating) {
  JewelSkillLevels out;
  if (!settings) return out;
  // A missing threshold reads as 0, so a positive rating passes over that skill.
  for (int k = 0; k <= kMaxSkill; ++k)
    if (rating <= ReadInt(settings, section, L"skill%dmaxplayerrating", k, 0)) {
      out.skill = k;
      break;
    }
  const int k = out.skill;
  out.refine = static_cast<double>(settings->Value(section, L"refineSkillLevels", 0.0)) >= 1.0;
  out.forceRate = ReadInt(settings, section, L"skill%dforcerate", k, 0);
  out.speed = ReadInt(settings, section, L"skill%dspeed", k, 500);
  out.spread = ReadInt(settings, section, L"skill%dspeedmaxmod", k, 500);
  if (out.refine) {
    const int previous = k == 0 ? 0 : ReadInt(settings, section, L"skill%dmaxplayerrating", k - 1, 0);
    const int threshold = ReadInt(settings, section, L"skill%dmaxplayerrating", k, 0);
    if (rating > previous) {
      out.speed = Refine(out.speed, ReadInt(settings, section, L"skill%dspeed", k + 1, 1), rating, previous, threshold);
      out.spread =
          Refine(out.spread, ReadInt(settings, section, L"skill%dspeedmaxmod", k + 1, 0), rating, previous, threshold);
    }
  }
  out.speed = std::clamp(out.speed, 1, kMaxSpeedMs);
  out.spread = std::clamp(out.spread, 0, kMaxSpreadMs);
  return out;
}

#include "framework/core/FrPoint.h"
#include "match3/levels/RoundRecord.h"

std::vector<FrPoint> JewelTargetCells(const RoundRecord* round) {
  std::vector<FrPoint> out;
  if (!round || round->aiRows.empty()) return out;
  // The digit is the outer loop, so every 9 on the board comes before any 8, wherever they lie.
  // Each cell is stored as (column, row).
  for (wchar_t digit = L'9'; digit >= L'1'; --digit)
    for (int r = 0; r < RoundRecord::kRows; ++r) {
      if (static_cast<size_t>(r) >= round->aiRows.size()) break;
      const std::wstring& line = round->aiRows[static_cast<size_t>(r)];
      for (int c = 0; c < RoundRecord::kColumns && static_cast<size_t>(c) < line.size(); ++c)
        if (line[static_cast<size_t>(c)] == digit) out.emplace_back(c, r);
    }
  return out;
}
