// The award rules of a decided board and the "Defines" the award
// sequences write.
#include <string>

#include "tests/match3/flow/JewelScriptRoundEndSupport.h"

namespace {

using roundendtest::RoundEndFixture;

// Replaces the first `from` after `after`.
std::string Swap(std::string t, const std::string& from, const std::string& to, const std::string& after = "") {
  // The search starts at the marker, so a key that occurs under several levels is changed in the
  // wanted one only. If the marker or the text is not found, the result is npos and the text comes
  // back as it was, so an edit must match the level file exactly.
  const size_t at = t.find(from, after.empty() ? 0 : t.find(after));
  if (at != std::string::npos) t.replace(at, from.size(), to);
  return t;
}

// Both levels name the final region (level 2) for the gold quest; level 2
// (the final level, always played as gold) also opens region 5; the game
// has no tournament level.
class RoundEndAwards : public RoundEndFixture {
 protected:
  // A value is 100 plus the region to open: 102 names region 2 and 105 region 5. The edits build
  // on each other, and the marker keeps level 2's changes away from the same keys in level 1.
  std::string LevelEdits(std::string t) const override {
    t = Swap(t, "openregion1ingoldquest=0", "openregion1ingoldquest=102", "[level1]");
    t = Swap(t, "openregion1ingoldquest=101", "openregion1ingoldquest=105", "[level2]");
    return Swap(t, "openregion2ingoldquest=0", "openregion2ingoldquest=102", "[level2]");
  }
};

// The tournament is played on level 1.
class RoundEndTournamentAwards : public RoundEndFixture {
 protected:
  // No marker is given, so the first "tournamentlevel=0" in the text is the one replaced.
  std::string LevelEdits(std::string t) const override { return Swap(t, "tournamentlevel=0", "tournamentlevel=1"); }
};

// Trophy 3 needs the gold quest of every round of the tournament level. With round 1 alone nothing
// is given; round 2 completes it.
TEST_F(RoundEndTournamentAwards, TheTournamentLevelsGoldGivesTrophy3AndOnce) {
  S()->Play(1, 1, 2);
  UsePlayer("[quests]\nr1-l1-q2=1\n");
  EXPECT_FALSE(S()->AwardTrophies());  // a round left
  S()->GetPlayerFile()->Write(L"quests", L"r1-l2-q2", 1);
  EXPECT_TRUE(S()->AwardTrophies());
  EXPECT_EQ(PlayerInt(L"trophies", L"type3"), 1);
  EXPECT_EQ(PlayerInt(L"trophies", L"type1"), 0);
  // Slots count from 0 and hold the trophy's number, so trophy 3 waits in slot 2.
  EXPECT_EQ(S()->GetPendingTrophy(2), 3);
  // The profile now holds the trophy, so the same completed quests do not award it a second time.
  EXPECT_FALSE(S()->AwardTrophies());
}

// Selects which of the script's four award methods a case calls.
enum class Rule { kArtifacts, kJewels, kRegions, kTrophies };

// One row of the table: the board that was played (quest 1 is silver, 2 is gold), the whole player
// file before the rule runs, the rule's return value, and the entries to check afterwards.
struct AwardCase {
  const char* name;
  Rule rule;
  int level, quest;
  const char* player;
  bool result;
  std::vector<std::pair<std::string, int>> after;  // "section/key" = value
};

// Both rounds of a level completed for quest 1 or 2, and the hidden quest.
constexpr char kSilverDone[] = "[quests]\nr1-l1-q1=1\nr1-l2-q1=1\n";
constexpr char kGoldDone[] = "[quests]\nr1-l1-q2=1\nr1-l2-q2=1\n";

// Each case gets a fixture of its own with the edited levels, so nothing written by one case
// reaches the next.
class RoundEndAwardRules : public RoundEndAwards, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(RoundEndAwardRules, WriteThePlayerFileAsTheRulesSay) {
  const AwardCase& c = GetParam();
  // The rules work on the board just played and return false without a board logic, so a board has
  // to be played before the rule is called.
  S()->Play(c.level, 1, c.quest);
  UsePlayer(c.player);
  bool result = false;
  switch (c.rule) {
    case Rule::kArtifacts: result = S()->AwardArtifacts(); break;
    case Rule::kJewels: result = S()->AwardJewels(); break;
    case Rule::kRegions: result = S()->AwardRegionCompletion(); break;
    case Rule::kTrophies: result = S()->AwardTrophies(); break;
  }
  EXPECT_EQ(result, c.result);
  for (const auto& [where, value] : c.after) {
    // "artifacts/type1" is split at index 9 into the section "artifacts" and the key "type1".
    // Every entry must contain a slash, and copying char by char into wide strings is enough for
    // these plain ASCII names.
    const size_t slash = where.find('/');
    const std::wstring section(where.begin(), where.begin() + static_cast<long>(slash));
    const std::wstring key(where.begin() + static_cast<long>(slash) + 1, where.end());
    // An expected 0 also fits a key the rule never wrote, which is how the cases show that
    // something was not awarded.
    EXPECT_EQ(PlayerInt(section.c_str(), key.c_str()), value) << where;
  }
}

// An artifact is 1 for silver and 2 for gold, and never awarded twice at the same value. On level
// 1 the hidden quest gives jewel 3 and the silver quest jewel 5. The final region needs two
// different levels: the first is only noted in r2-q2-p, the same level again changes nothing, and
// a second level opens the region if its own quest is complete. Trophies start at a streak of 5 or
// at 20 wins. The closing lambda makes each case's name part of its test's name, so names must be
// unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundEndAwardRules,
    ::testing::Values(
        AwardCase{"SilverWithEveryLocationGivesArtifact1", Rule::kArtifacts, 1, 1, kSilverDone, true,
                  {{"artifacts/type1", 1}}},
        AwardCase{"SilverWithALocationLeftGivesNothing", Rule::kArtifacts, 1, 1, "[quests]\nr1-l1-q1=1\n", false,
                  {{"artifacts/type1", 0}}},
        AwardCase{"GoldLaterRaisesItTo2", Rule::kArtifacts, 1, 2, "[artifacts]\ntype1=1\n[quests]\nr1-l1-q2=1\nr1-l2-q2=1\n",
                  true, {{"artifacts/type1", 2}}},
        AwardCase{"GoldAloneWrites2", Rule::kArtifacts, 1, 2, kGoldDone, true, {{"artifacts/type1", 2}}},
        AwardCase{"GoldAgainGivesNothing", Rule::kArtifacts, 1, 2, "[artifacts]\ntype1=2\n[quests]\nr1-l1-q2=1\nr1-l2-q2=1\n",
                  false, {{"artifacts/type1", 2}}},
        AwardCase{"AnOwnedJewelIsNotAwardedAgain", Rule::kJewels, 1, 1, "[jewels]\ntype5=1\n[quests]\nr1-l1-q1=1\nr1-l2-q1=1\n",
                  false, {{"jewels/type5", 1}, {"jewels/type3", 0}}},
        AwardCase{"HiddenAndQuestJewelsTogether", Rule::kJewels, 1, 1, "[quests]\nr1-q3=1\nr1-l1-q1=1\nr1-l2-q1=1\n", true,
                  {{"jewels/type3", 1}, {"jewels/type5", 1}}},
        AwardCase{"Region105OpensRegion5ForGold", Rule::kRegions, 2, 2, "[quests]\nr2-l1-q2=1\nr2-l2-q2=1\n", true,
                  {{"regions/r5-q2", 1}, {"regions/r5-q1", 0}}},
        AwardCase{"ARegionValueOfAnIncompleteQuestOpensNothing", Rule::kRegions, 2, 2, "[quests]\nr2-l1-q2=1\n", false,
                  {{"regions/r5-q2", 0}}},
        AwardCase{"TheFinalRegionFirstRecordsTheLevel", Rule::kRegions, 1, 2, "", false,
                  {{"regions/r2-q2-p", 1}, {"regions/r2-q2", 0}}},
        AwardCase{"TheSameLevelAgainChangesNothing", Rule::kRegions, 1, 2, "[regions]\nr2-q2-p=1\n[quests]\nr1-l1-q2=1\nr1-l2-q2=1\n",
                  false, {{"regions/r2-q2-p", 1}, {"regions/r2-q2", 0}}},
        AwardCase{"ASecondLevelOpensTheFinalRegion", Rule::kRegions, 2, 2,
                  "[regions]\nr2-q2-p=1\n[quests]\nr2-l1-q2=1\nr2-l2-q2=1\n", true,
                  {{"regions/r2-q2-p", 1}, {"regions/r2-q2", 1}, {"regions/r5-q2", 1}}},
        AwardCase{"ASecondLevelWithItsQuestLeftOpensNothing", Rule::kRegions, 2, 2,
                  "[regions]\nr2-q2-p=1\n[quests]\nr2-l1-q2=1\n", false, {{"regions/r2-q2", 0}}},
        AwardCase{"AStreakOf5GivesTrophy1", Rule::kTrophies, 1, 2, "[tournament]\ncurstreak=5\nwins=19\n", true,
                  {{"trophies/type1", 1}, {"trophies/type2", 0}, {"trophies/type3", 0}}},
        AwardCase{"AStreakOf4GivesNothing", Rule::kTrophies, 1, 2, "[tournament]\ncurstreak=4\n", false,
                  {{"trophies/type1", 0}}},
        AwardCase{"TwentyWinsGiveTrophy2Once", Rule::kTrophies, 1, 2,
                  "[trophies]\ntype2=1\n[tournament]\nwins=20\n", false, {{"trophies/type2", 1}}},
        AwardCase{"WithoutATournamentLevelNoTrophy3", Rule::kTrophies, 1, 2, "", false,
                  {{"trophies/type3", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The profile already earns two jewels, so the refusals at the start come from the absent board
// logic alone.
TEST_F(RoundEndAwards, TwoJewelsQueueInTheirSlotsAndNothingWithoutABoardLogic) {
  UsePlayer("[quests]\nr1-q3=1\nr1-l1-q1=1\nr1-l2-q1=1\n");
  EXPECT_FALSE(S()->AwardJewels());  // no logic yet
  EXPECT_FALSE(S()->AwardArtifacts());
  EXPECT_FALSE(S()->AwardRegionCompletion());
  EXPECT_FALSE(S()->AwardTrophies());
  EXPECT_EQ(PlayerInt(L"jewels", L"type3"), 0);
  // Playing a board creates the logic, and the same profile now pays out.
  S()->Play(1, 1, 1);
  ASSERT_TRUE(S()->AwardJewels());
  // The hidden quest's jewel takes the first slot and the silver quest's jewel the second, so both
  // can be shown one after the other.
  EXPECT_EQ(S()->GetPendingJewel(JewelScript::kSlotA), 3);
  EXPECT_EQ(S()->GetPendingJewel(JewelScript::kSlotB), 5);
  EXPECT_TRUE(S()->GetNewAward(0));
  EXPECT_TRUE(S()->GetNewAward(1));
  // The jewel rule flushes: the file on disc holds both.
  ConfigFile disc(std::wstring(playerName.begin(), playerName.end()), nullptr, false, true);
  // This is a second ConfigFile on the same name, so it sees what was written to disc and not the
  // script's copy in memory. The default of 0.0 makes a key that was not flushed fail.
  EXPECT_EQ(static_cast<int>(static_cast<double>(disc.Value(L"jewels", L"type3", 0.0))), 1);
  EXPECT_EQ(static_cast<int>(static_cast<double>(disc.Value(L"jewels", L"type5", 0.0))), 1);
}

TEST_F(RoundEndAwards, RegionPlayabilityNeedsTheRegionTheHiddenQuestForGoldAndEveryRegionForTheFinal) {
  // The final level's hidden quest counts as done until the file holds it:
  // here it holds it undone.
  UsePlayer("[regions]\nr2-q1=1\nr2-q2=1\n[quests]\nr2-q3=0\n");
  // Both of region 2's entries are open from the start, so whatever keeps it closed below is a
  // hidden quest and not the region itself.
  S()->Play(1, 1, 1);
  EXPECT_TRUE(S()->IsRegionPlayable(1, 1));   // level 1 silver is always open
  EXPECT_FALSE(S()->IsRegionPlayable(1, 2));  // not opened
  EXPECT_FALSE(S()->IsRegionPlayable(2, 1));  // the final level: level 1's hidden quest is not done
  // Level 1's hidden quest is enough to complete all regions for the final level's silver quest,
  // although the final level's own is still undone. Its gold quest needs that one too.
  S()->GetPlayerFile()->Write(L"quests", L"r1-q3", 1);
  EXPECT_TRUE(S()->AllRegionsComplete());
  EXPECT_TRUE(S()->IsRegionPlayable(2, 1));
  EXPECT_FALSE(S()->IsRegionPlayable(2, 2));  // its own hidden quest is not done
  S()->GetPlayerFile()->Write(L"quests", L"r2-q3", 1);
  EXPECT_TRUE(S()->IsRegionPlayable(2, 2));
  // Level 1's hidden quest is done by now and only its gold region was never opened, so this shows
  // that unlocking everything overrides the region entry.
  S()->SetAllUnlocked(true);
  EXPECT_TRUE(S()->IsRegionPlayable(1, 2));
}

// The default lies far from any real position. Negative positions are valid here, such as -69 for
// a corner, so a missing key could not be told by its sign.
int DefineOf(ConfigFile* file, const wchar_t* key) {
  return static_cast<int>(static_cast<double>(file->Value(L"Defines", key, -99999.0)));
}

TEST_F(RoundEndAwards, TheJewelSequenceWritesCentreAndCornerPositionsFromTheInputs) {
  S()->Play(1, 1, 1);
  // The first slot is empty and the second holds jewel 5; the sequence must still run with only
  // one jewel.
  S()->SetJewels(0, 5);
  ASSERT_EQ(S()->RunAwardSequence(false), 1);
  ConfigFile* s = S()->Settings(12);
  // Centre (410, 290) and corner (20, -5): real inputs are cut towards zero.
  const struct {
    // Each position is the target point less an offset fixed for that sprite: the jewel's corner
    // is 20 - 64 = -44 across and -5 - 64 = -69 down. Cutting towards zero matters for the
    // negative input, where rounding down would give -6 and move the sprite by one.
    const wchar_t* key;
    int value;
  } kOutputs[] = {
      {L"JEWEL_MOVE_TO_CENTER_X", 410 - 50},         {L"JEWEL_MOVE_TO_CENTER_Y", 290 - 64},
      {L"JEWEL_MOVE_TO_CORNER_X", 20 - 64},          {L"JEWEL_MOVE_TO_CORNER_Y", -5 - 64},
      {L"SHINE_MOVE_TO_CENTER_X", 410 - 175},        {L"SHINE_MOVE_TO_CORNER_Y", -5 - 175},
      {L"FIREWORKS_LARGE_MOVE_TO_CENTER_X", 410 - 180}, {L"FIREWORKS_SMALL_MOVE_TO_CENTER_Y", 290 - 90},
      {L"SPARKLES_BIG_MOVE_TO_CENTER_X", 410 - 90},
  };
  for (const auto& o : kOutputs) EXPECT_EQ(DefineOf(s, o.key), o.value) << std::string(o.key, o.key + wcslen(o.key));
  // The large fireworks get a centre position but none for the corner.
  EXPECT_FALSE(s->ValueExists(L"Defines", L"FIREWORKS_LARGE_MOVE_TO_CORNER_X"));
  // The positions are set without marking the settings as changed, so they last for the sequence
  // and are not due to be saved.
  EXPECT_FALSE(s->IsChanged());  // in memory only
}

// The trophy sequence uses settings of its own, 13 where the jewels use 12, and a centre of (400,
// 300), so the trophy lands at 336, 230.
TEST_F(RoundEndAwards, TheTrophySequenceWritesCentresOnly) {
  S()->Play(1, 1, 2);
  S()->SetTrophies(1, 0, 0);
  ASSERT_EQ(S()->RunTrophyAwardSequence(), 1);
  ConfigFile* s = S()->Settings(13);
  EXPECT_EQ(DefineOf(s, L"TROPHY_MOVE_TO_CENTER_X"), 400 - 64);
  EXPECT_EQ(DefineOf(s, L"TROPHY_MOVE_TO_CENTER_Y"), 300 - 70);
  EXPECT_EQ(DefineOf(s, L"SHINE_MOVE_TO_CENTER_Y"), 300 - 175);
  EXPECT_EQ(DefineOf(s, L"FIREWORKS_SMALL_MOVE_TO_CENTER_X"), 400 - 90);
  // No jewel key and no corner key may appear, since a trophy stays in the centre and does not
  // travel to a corner.
  EXPECT_FALSE(s->ValueExists(L"Defines", L"JEWEL_MOVE_TO_CENTER_X"));
  EXPECT_FALSE(s->ValueExists(L"Defines", L"SHINE_MOVE_TO_CORNER_X"));
  // The trophy given in the first slot is also the one to announce, its sprite exists once the
  // sequence has started, and exactly one big text is shown.
  EXPECT_EQ(S()->GetTrophyToAnnounce(0), 1);
  EXPECT_NE(S()->GetTrophySprite(0), nullptr);
  EXPECT_EQ(S()->bigTexts, std::vector<int>{127});
}

}  // namespace
