// The player profile on files of the test's own: quest progress and its
// rules, completion, rounds, regions, required jewels, the tournament record
// with its rating ring, the host's player file and its name check, and the
// profile's listing in the log.
#include <gtest/gtest.h>

#include <iterator>

#include <fstream>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "match3/levels/JewelConfigFile.h"
#include "tests/match3/flow/HostedJewelSupport.h"
#include "tests/match3/flow/JewelScriptEventsSupport.h"
#include "tests/match3/levels/JewelTestRound.h"

namespace jewelevents {
namespace {

namespace fs = std::filesystem;

// Levels 9, 10 and 11 play the special parts, which leaves 1 to 8 as ordinary levels. The expected
// keys in the quest cases spell these numbers out, such as "r10-l1-q2" for the bonus level, so a
// new value here needs new strings there.
constexpr int kFinal = 9;
constexpr int kBonus = 10;
constexpr int kTournament = 11;

// Each test starts with a hand-made level description and with Ada's profile open on an empty
// file. The tests act through the script and mostly read the result back through a separate
// reader, so they see what reached the disk and not merely what the script holds in its caches.
class JewelProfile : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    auto levels = jeweltest::MakeConfig();
    levels->finalLevel = kFinal;
    levels->bonusLevel = kBonus;
    levels->tournamentLevel = kTournament;
    // Level 1 gets twelve rounds so that the listing test can look for its last round and for none
    // after it. Level 2 gets no count, and the round count test expects 0 for it.
    levels->Write(L"level1", L"numrounds", 12);
    levels->Write(L"level9", L"numrounds", 3);
    levels->Write(L"level11", L"numrounds", 2);
    // Round 2 of level 1: jewel 5 required and not replaceable, jewel 6
    // required but replaceable, jewel 7 not required; the list ends at the
    // fourth item, so the fifth's rule is never read.
    for (auto [item, type, required, substitution] :
         {std::tuple{1, 5, 1, 0}, {2, 6, 1, 1}, {3, 7, 0, 0}, {4, 0, 1, 0}, {5, 8, 1, 0}}) {
      // Item 1, for example, becomes r2item1type=5, r2item1required=1 and
      // r2item1allowsubstitution=0 in section level1.
      const std::wstring prefix = L"r2item" + std::to_wstring(item);
      levels->Write(L"level1", prefix + L"type", type);
      levels->Write(L"level1", prefix + L"required", required);
      levels->Write(L"level1", prefix + L"allowsubstitution", substitution);
    }
    // The description is handed over here, so everything the tests need in it has to be written
    // before this line.
    script->_levels = std::move(levels);
    // The user folder is the test program's: no profile of an earlier test.
    for (const char* name : {"Ada.cfg", "Ada.cfgb", "Ada.cfge", "Bea.plr", "Bea.plrb", "Bea.plre"}) {
      // This has to come before the profile is opened, or old progress would be read in. The names
      // ending in b and e go too, and removing a file that does not exist is no error.
      fs::remove(WriteFolder() / name);
    }
    script->OpenHostedPlayerFile(L"Ada");
    ASSERT_NE(script->GetPlayerFile(), nullptr);
  }
  // The profile as a fresh reader finds it on disk.
  std::unique_ptr<ConfigFile> OnDisk(const std::wstring& name = L"Ada.cfg") {
    return std::make_unique<ConfigFile>(name, false, false, false, true);
  }
  fs::path WriteFolder() const { return fs::path(File::GetWriteFolder()); }
  // The default -99 stands for a key that is not in the file, which keeps it apart from a stored
  // 0. Every call reads Ada.cfg afresh, whichever profile the script has open at that moment.
  int Stored(const wchar_t* section, const std::wstring& key, int def = -99) {
    return static_cast<int>(static_cast<double>(OnDisk()->Value(section, key, static_cast<double>(def))));
  }
  ConfigFile* Profile() { return script->GetPlayerFile(); }
};

TEST_F(JewelProfile, ANewPlayerHasDoneNothingAndHoldsTheStartingRatings) {
  EXPECT_EQ(fw->GetPlayerName(), L"Ada");
  EXPECT_EQ(fw->GetPlayerFileName(), L"Ada.cfg");
  // With the file known to be empty, all the values that follow are defaults: 1500 for both
  // ratings, zero or nothing for the rest. Only quest type 1 of level 1 is open to a new player.
  EXPECT_FALSE(Profile()->HasContent());
  EXPECT_FALSE(script->IsQuestCompleted(1, 1, 1));
  EXPECT_FALSE(script->IsQuestCompleted(1, 1, 2));
  EXPECT_TRUE(script->IsRegionOpen(1, 1));
  EXPECT_FALSE(script->IsRegionOpen(1, 2));
  EXPECT_FALSE(script->IsRegionOpen(2, 1));
  EXPECT_EQ(script->GetTournamentRating(true), 1500);
  EXPECT_EQ(script->GetHighestRating(true), 1500);
  EXPECT_EQ(script->GetTournamentRatingChange(), 0);
  EXPECT_EQ(script->GetBeatAveragePercent(), 0);
  EXPECT_EQ(script->GetTournamentPlayerName(true), L"");
  EXPECT_FALSE(script->GetJewelAwarded(5));
  EXPECT_EQ(script->GetArtifactAwarded(1), 0);
  EXPECT_FALSE(script->GetTrophyAwarded(1));
}

// The arguments of one SetQuestCompleted call, in the order it takes them.
struct Store {
  int level, round, type, value;
};

struct QuestCase {
  const char* name;
  std::vector<Store> stores;
  // In a key, r is followed by the level and l by the round, so level 1, round 2, type 1 is
  // "r1-l2-q1". The region-wide type 3 has no round in its key: "r2-q3".
  const wchar_t* key;
  int want;  // -99: the key is not in the file
};

// Every case runs as a test of its own and so gets the fresh, empty profile from SetUp; no case
// sees what another stored.
class JewelProfileQuests : public JewelProfile, public ::testing::WithParamInterface<QuestCase> {};

// The stores run in order and only the last state of one key is checked. A lower value is ignored,
// so 5 then 3 stays 5, but 0 is the exception and resets: 5 then 0 gives 0.
TEST_P(JewelProfileQuests, ProgressOnlyRisesAndOnlyWhatCountsIsStored) {
  const QuestCase& c = GetParam();
  for (const Store& s : c.stores) script->SetQuestCompleted(s.level, s.round, s.type, s.value);
  EXPECT_EQ(Stored(L"quests", c.key), c.want);
}

// The cases sit at the edges of what is accepted: level 11 is stored but 0 and 12 are not, round
// 40 is but 41 is not, and type 4 is refused. Type 1 is refused on the three special levels, while
// type 2 is kept on the bonus and tournament levels. The case names become part of the test names,
// so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, JewelProfileQuests,
    ::testing::Values(QuestCase{"Stored", {{1, 2, 1, 5}}, L"r1-l2-q1", 5},
                      QuestCase{"ThreeAfterFiveChangesNothing", {{1, 2, 1, 5}, {1, 2, 1, 3}}, L"r1-l2-q1", 5},
                      QuestCase{"SevenAfterFiveRises", {{1, 2, 2, 5}, {1, 2, 2, 7}}, L"r1-l2-q2", 7},
                      QuestCase{"ZeroAfterFiveResets", {{1, 2, 1, 5}, {1, 2, 1, 0}}, L"r1-l2-q1", 0},
                      QuestCase{"SilverOnTheBonusLevel", {{kBonus, 1, 1, 5}}, L"r10-l1-q1", -99},
                      QuestCase{"SilverOnTheFinalLevel", {{kFinal, 1, 1, 5}}, L"r9-l1-q1", -99},
                      QuestCase{"SilverOnTheTournamentLevel", {{kTournament, 1, 1, 5}}, L"r11-l1-q1", -99},
                      QuestCase{"RegionWideOnTheFinalLevel", {{kFinal, 1, 3, 5}}, L"r9-q3", -99},
                      QuestCase{"GoldOnTheBonusLevel", {{kBonus, 1, 2, 5}}, L"r10-l1-q2", 5},
                      QuestCase{"GoldOnTheTournamentLevel", {{kTournament, 2, 2, 900}}, L"r11-l2-q2", 900},
                      QuestCase{"Level12", {{12, 1, 1, 5}}, L"r12-l1-q1", -99},
                      QuestCase{"Round41", {{1, 41, 1, 5}}, L"r1-l41-q1", -99},
                      QuestCase{"Round40", {{8, 40, 1, 5}}, L"r8-l40-q1", 5},
                      QuestCase{"Level0", {{0, 1, 1, 5}}, L"r0-l1-q1", -99},
                      QuestCase{"QuestType4", {{1, 1, 4, 5}}, L"r1-l1-q4", -99},
                      QuestCase{"TheRegionWideQuestIgnoresTheRound", {{2, 7, 3, 1}}, L"r2-q3", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The stand-alone starts of play (the museum's state 12 and a launched saved
// game) open the application's current player file afresh, whatever the
// profile held before.
TEST_F(JewelProfile, TheMuseumsStartOfPlayReopensTheApplicationsPlayerFile) {
  for (bool savedGame : {false, true}) {
    SCOPED_TRACE(savedGame ? "a launched saved game" : "the museum's play button");
    script->OpenPlayerFile(L"Bea.plr");
    // This progress is the mark that tells the two profiles apart: Bea's has it and Ada's does
    // not, which is confirmed once Ada's is open again.
    script->SetQuestCompleted(1, 3, 1, 4);
    script->OpenHostedPlayerFile(L"Ada");  // the profile is Ada's again
    ASSERT_FALSE(script->IsQuestCompleted(1, 3, 1));
    // Only the application's file name changes here; the script still has Ada's file open. Bea's
    // progress can therefore show up later only if the start of play opens the file by that name.
    fw->SetPlayerFileName(L"Bea.plr");
    // Both modes are switched on so that the checks after the start can tell that it cleared them.
    script->SetTournamentMode(true);
    script->SetMuseumStart(true);
    script->Place(5);
    if (savedGame) {
      // This path leaves the script marked as resuming a saved game, and it is the next press of
      // the start button that clears the mark.
      EXPECT_EQ(script->DetermineModeToEnterOnSaveGame(L"Quest Mode"), 0) << "no start button is pressed after it";
      EXPECT_TRUE(script->IsResumingSavedGame());
    } else {
      EXPECT_TRUE(script->HandleOptionalStartButtonBehavior()) << "the museum takes the play button over";
      EXPECT_EQ(script->PendingState(), 12);
      EXPECT_EQ(script->PendingDelay(), 100);
      // The state is run directly instead of waiting out the delay of 100.
      EXPECT_TRUE(script->DoRoomState(12));
    }
    EXPECT_TRUE(script->IsQuestCompleted(1, 3, 1)) << "Bea's profile is open";
    EXPECT_FALSE(script->IsTournamentMode());
    EXPECT_FALSE(script->IsMuseumStart());
    // The press that follows is the engine's own start, and the next one
    // again asks nothing of a saved game.
    EXPECT_FALSE(script->HandleOptionalStartButtonBehavior());
    EXPECT_FALSE(script->IsResumingSavedGame());
  }
}

TEST_F(JewelProfile, StoringTheSameProgressAgainWritesNothing) {
  script->SetQuestCompleted(1, 1, 1, 1);
  ASSERT_TRUE(fs::exists(WriteFolder() / "Ada.cfg"));
  // With the file and its twins gone, the file's existence alone tells whether the next call
  // wrote. The open profile still holds the value 1, which is why storing 1 again counts as no
  // change.
  for (const char* name : {"Ada.cfg", "Ada.cfgb", "Ada.cfge"}) fs::remove(WriteFolder() / name);
  script->SetQuestCompleted(1, 1, 1, 1);
  EXPECT_FALSE(fs::exists(WriteFolder() / "Ada.cfg"));  // nothing written the second time
  script->SetQuestCompleted(1, 1, 1, 2);
  EXPECT_EQ(Stored(L"quests", L"r1-l1-q1"), 2);  // a rise is written at once
}

TEST_F(JewelProfile, CompletionAndTheRegionWideQuestBeyondTheFinalLevel) {
  // On the final and bonus levels type 3 counts as done with nothing stored, which goes with the
  // rule that it is never stored for the final level. Level 8, just below, still has to earn it.
  EXPECT_TRUE(script->IsQuestCompleted(kFinal, 1, 3));  // an empty file
  EXPECT_TRUE(script->IsQuestCompleted(kBonus, 1, 3));
  EXPECT_FALSE(script->IsQuestCompleted(kFinal - 1, 1, 3));
  script->SetQuestCompleted(2, 1, 3, 4);
  // Progress stored under round 1 answers for round 9 as well, because the region-wide key carries
  // no round.
  EXPECT_TRUE(script->IsQuestCompleted(2, 9, 3));
  EXPECT_EQ(script->GetQuestProgress(2, 9, 3), 4);
  // Tournament scores share the quest store: round 1 is kept as type 2 of the tournament level,
  // and so the rule that progress only rises keeps the best score.
  script->SetTournamentQuestCompleted(1, 1234);
  EXPECT_EQ(script->GetQuestProgress(kTournament, 1, 2), 1234);
  script->SetTournamentQuestCompleted(1, 1000);  // the best score stays
  EXPECT_EQ(script->GetQuestProgress(kTournament, 1, 2), 1234);
}

TEST_F(JewelProfile, RoundCountsComeFromTheLevelDescription) {
  // The second argument is the quest type. Types 1 and 2 take their count from numrounds, type 3
  // counts as a single round, and the final level has no rounds of type 1, hence 0 there against 3
  // for type 2.
  EXPECT_EQ(script->GetRoundCount(1, 1), 12);
  EXPECT_EQ(script->GetRoundCount(1, 3), 1);
  EXPECT_EQ(script->GetRoundCount(kFinal, 1), 0);
  EXPECT_EQ(script->GetRoundCount(kFinal, 2), 3);
  EXPECT_EQ(script->GetRoundCount(kFinal, 3), 1);
  EXPECT_EQ(script->GetRoundCount(2, 1), 0);
  // With no level description even type 3, otherwise 1, falls to 0.
  script->_levels.reset();
  EXPECT_EQ(script->GetRoundCount(1, 1), 0);
  EXPECT_EQ(script->GetRoundCount(1, 3), 0);
}

TEST_F(JewelProfile, AllUnlockedStoresNothingAndOpensEveryRegion) {
  script->SetAllUnlocked(true);
  // While everything is unlocked, progress is dropped before it reaches the file, so a session
  // played this way leaves no trace in the profile.
  script->SetQuestCompleted(1, 1, 1, 5);
  script->SetQuestCompleted(2, 1, 3, 5);
  EXPECT_FALSE(fs::exists(WriteFolder() / "Ada.cfg"));
  for (int level : {1, 2, 5, kFinal}) {
    for (int type : {1, 2}) EXPECT_TRUE(script->IsRegionOpen(level, type)) << level << " " << type;
  }
  // The switch has to be off before the stored key is tried, since with it on every region would
  // be open anyway. The key r3-q2 then opens type 2 of level 3 and leaves type 1 shut.
  script->SetAllUnlocked(false);
  Profile()->Write(L"regions", L"r3-q2", 1);
  EXPECT_TRUE(script->IsRegionOpen(3, 2));
  EXPECT_FALSE(script->IsRegionOpen(3, 1));
}

TEST_F(JewelProfile, RequiredJewelsThatCannotBeReplacedMustHaveBeenAwarded) {
  // Of round 2's items only the first counts: type 5 is required and has no substitute, so the
  // answer hangs on "type5" in the jewels section.
  EXPECT_FALSE(script->HasRequiredJewels(1, 2));
  Profile()->Write(L"jewels", L"type6", 1);  // the replaceable one does not help
  EXPECT_FALSE(script->HasRequiredJewels(1, 2));
  Profile()->Write(L"jewels", L"type5", 1);
  EXPECT_TRUE(script->HasRequiredJewels(1, 2));  // the list ended before jewel 8's rule
  EXPECT_TRUE(script->HasRequiredJewels(1, 1));  // a round with no items
}

TEST_F(JewelProfile, TheFirstRatingKeepsTheStartingOneBeforeIt) {
  script->SetTournamentRating(1620, true);
  // The first rating fills two places of the ring: the starting 1500 goes to place 1 and 1620 to
  // place 2, and nextrating names the place to write next, 3. That gives the first game a change
  // to report, 1620 - 1500 = 120.
  EXPECT_EQ(Stored(L"tournament", L"rating1"), 1500);
  EXPECT_EQ(Stored(L"tournament", L"rating2"), 1620);
  EXPECT_EQ(Stored(L"tournament", L"nextrating"), 3);
  script->SetTournamentRating(1, false);  // only the cache
  EXPECT_EQ(script->GetTournamentRating(false), 1);
  EXPECT_EQ(script->GetTournamentRating(true), 1620);
  EXPECT_EQ(script->GetTournamentRatingChange(), 120);
}

TEST_F(JewelProfile, ElevenRatingsWrapTheRingAndKeepTheLastTen) {
  // The starting 1500 takes place 1, so 1601 to 1609 land in places 2 to 10 and the counter goes
  // back to 1.
  for (int i = 1; i <= 9; ++i) script->SetTournamentRating(1600 + i, true);
  EXPECT_EQ(Stored(L"tournament", L"nextrating"), 1);  // wrapped from 10
  EXPECT_EQ(Stored(L"tournament", L"rating10"), 1609);
  // 1610 now replaces the starting 1500 in place 1 and 1611 replaces 1601 in place 2, leaving the
  // counter at 3.
  script->SetTournamentRating(1610, true);
  script->SetTournamentRating(1611, true);
  EXPECT_EQ(Stored(L"tournament", L"nextrating"), 3);
  EXPECT_EQ(Stored(L"tournament", L"rating1"), 1610);
  EXPECT_EQ(Stored(L"tournament", L"rating2"), 1611);
  for (int entry = 3; entry <= 10; ++entry) {
    // Rating 1600 + i went to place i + 1, so place 3 holds 1602 and place 10 holds 1609.
    EXPECT_EQ(Stored(L"tournament", L"rating" + std::to_wstring(entry)), 1599 + entry);
  }
  EXPECT_EQ(script->GetTournamentRating(true), 1611);
  // The oldest rating is the one in the place to be overwritten next, here place 3 with 1602, so
  // the change is 9.
  EXPECT_EQ(script->GetTournamentRatingChange(), 1611 - 1602);  // against the oldest held
}

TEST_F(JewelProfile, ADamagedRingCounterStartsAgainAtOne) {
  Profile()->Write(L"tournament", L"rating1", 1500);
  Profile()->Write(L"tournament", L"rating2", 1600);
  // The ring has places 1 to 10, so 57 points nowhere. The change is then reported as 0, and the
  // next rating goes to place 1 over the 1500 there, with the counter set to 2.
  Profile()->Write(L"tournament", L"nextrating", 57);
  EXPECT_EQ(script->GetTournamentRatingChange(), 0);
  script->SetTournamentRating(1650, true);
  EXPECT_EQ(Stored(L"tournament", L"nextrating"), 2);
  EXPECT_EQ(Stored(L"tournament", L"rating1"), 1650);
  EXPECT_EQ(Stored(L"tournament", L"rating57"), -99);
  // Putting 1 in the cache makes sure that the 1650 read next comes from the file.
  script->SetTournamentRating(1, false);
  EXPECT_EQ(script->GetTournamentRating(true), 1650);  // the current rating follows again
}

TEST_F(JewelProfile, TheHighestRatingNeverFallsBelowTheStartingOne) {
  // The starting 1500 is the floor, so 1400 is stored as 1500. After 1700 the lower 1600 changes
  // neither the file nor the cache.
  script->SetHighestRating(1400, true);
  EXPECT_EQ(Stored(L"tournament", L"highestrating"), 1500);
  script->SetHighestRating(1700, true);
  script->SetHighestRating(1600, true);
  EXPECT_EQ(Stored(L"tournament", L"highestrating"), 1700);
  EXPECT_EQ(script->GetHighestRating(false), 1700);
}

TEST_F(JewelProfile, TournamentValuesWriteOnlyWhenAskedAndReadOnlyWhenAsked) {
  // For a setter the flag means write to the file, for a getter it means read from it. The 4 stays
  // in the cache only, and a read from the file gives 0 instead of falling back on it.
  script->SetTournamentWins(4, false);
  EXPECT_FALSE(fs::exists(WriteFolder() / "Ada.cfg"));
  EXPECT_EQ(script->GetTournamentWins(false), 4);
  EXPECT_EQ(script->GetTournamentWins(true), 0);  // the file has none
  script->SetTournamentLosses(2, true);
  script->SetTournamentTies(1, true);
  script->SetTournamentPlayerName(L"Ada Lee", true);
  script->SetTournamentPlayerLocation(L"Leeds", true);
  // The key in the file is spelled "loses", unlike the method's name.
  EXPECT_EQ(Stored(L"tournament", L"loses"), 2);
  EXPECT_EQ(Stored(L"tournament", L"ties"), 1);
  EXPECT_EQ(static_cast<std::wstring>(OnDisk()->Value(L"tournament", L"playername", L"")), L"Ada Lee");
  // Writing to the profile directly goes past the script's cache, so the two ways of reading now
  // give different answers.
  Profile()->Write(L"tournament", L"playerlocation", L"York");
  EXPECT_EQ(script->GetTournamentPlayerLocation(false), L"Leeds");
  EXPECT_EQ(script->GetTournamentPlayerLocation(true), L"York");
}

TEST_F(JewelProfile, TheBeatAveragePercentageIsOfTheGamesPlayed) {
  script->SetBeatAverage(2, false);  // caches do not count: the file is read
  EXPECT_EQ(script->GetBeatAveragePercent(), 0);
  script->SetExperience(3, true);
  script->SetBeatAverage(2, true);
  // 2 of 3 games is 66.67 percent, cut down to 66 and not rounded up. With no games stored the
  // answer is 0, as checked above.
  EXPECT_EQ(script->GetBeatAveragePercent(), 66);
}

TEST_F(JewelProfile, WithoutAFileSettersOnlyKeepTheirCaches) {
  // With no file to read, a getter asked to read gives its cached value, while questions about
  // stored progress get a new player's answers: no change in rating, no quest done, the first
  // region open.
  script->SetPlayerFile(nullptr);
  script->SetTournamentRating(1700, true);
  script->SetExperience(5, true);
  script->SetQuestCompleted(1, 1, 1, 5);
  EXPECT_EQ(script->GetTournamentRating(true), 1700);
  EXPECT_EQ(script->GetExperience(true), 5);
  EXPECT_EQ(script->GetTournamentRatingChange(), 0);
  EXPECT_FALSE(script->IsQuestCompleted(1, 1, 1));
  EXPECT_TRUE(script->IsRegionOpen(1, 1));
  EXPECT_FALSE(fs::exists(WriteFolder() / "Ada.cfg"));
}

// The hosted profile "<name>.cfg" sits beside the engine's own settings
// "game.cfg" and their twins ("game.cfge", "game.cfgb", "game.cfgeb"): a
// player "game" opens no profile, so her rounds never write over them.  So
// do the names the main program keeps files of its own under.
TEST_F(JewelProfile, AHostedPlayerNamedAfterTheEnginesSettingsOpensNoFile) {
  const std::string before = "[game]\nmusicvolume=77\n";
  // The temporary stream closes at the end of this statement, so the text is on disk before any
  // name is tried. Binary mode keeps the bytes as written for the comparison later.
  std::ofstream(WriteFolder() / "game.cfg", std::ios::binary) << before;
  // Letter case does not matter to the check. Each name is tried both as a host's player name and,
  // with ".cfg" added, as a file name, since either way could reach the same file.
  for (const wchar_t* name : {L"game", L"Game", L"GAME", L"Profiles", L"latestuser", L"HighScores"}) {
    script->OpenHostedPlayerFile(name);
    EXPECT_EQ(script->GetPlayerFile(), nullptr) << name;
    EXPECT_EQ(fw->GetPlayerFileName(), L"") << name;
    script->SetQuestCompleted(1, 1, 1, 5);
    script->SetTournamentRating(1650, true);
    EXPECT_FALSE(script->OpenPlayerFile(std::wstring(name) + L".cfg")) << name;
  }
  std::ifstream in(WriteFolder() / "game.cfg", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), before);
  // Names that only begin like it are players like any other, and their
  // progress is written to a profile of their own: "gameb.cfg" and
  // "gamee.cfg" are no twins of the engine's settings.
  for (const wchar_t* name : {L"gamer", L"games", L"Gamelyn", L"gameb", L"GameE", L"game.cfg"}) {
    script->OpenHostedPlayerFile(name);
    ASSERT_NE(script->GetPlayerFile(), nullptr) << name;
    script->SetTournamentRating(1650, true);
    // Closing and reopening the profile means the 1650 has to have gone through the player's own
    // file.
    script->SetPlayerFile(nullptr);  // written out
    script->OpenHostedPlayerFile(name);
    EXPECT_EQ(script->GetTournamentRating(true), 1650) << name;
  }
  // The first stream was read to its end before these players wrote anything, so the file is
  // opened and compared again.
  std::ifstream again(WriteFolder() / "game.cfg", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
}

TEST_F(JewelProfile, ANameThatCouldLeaveTheFolderOpensNoFile) {
  // Ada's profile gets progress first, so that there is a previous file into which a refused
  // player's progress could wrongly go; the check for r1-l1-q2 after the loop looks for exactly
  // that.
  script->SetQuestCompleted(1, 1, 1, 1);
  // The refused names are the empty one, the parent folder, names with either kind of slash, and
  // one with a tab in it.
  const wchar_t* unsafe[] = {L"", L"..", L"../escape", L"a/b", L"a\\b", L"tab\tescape", L"..\\escape"};
  for (const wchar_t* name : unsafe) {
    script->OpenHostedPlayerFile(name);
    EXPECT_EQ(script->GetPlayerFile(), nullptr) << name;
    script->SetQuestCompleted(1, 1, 2, 5);  // acts as with no file
    script->SetTournamentRating(1650, true);
    // Nor is the previous player's file opened again for this one.
    EXPECT_EQ(fw->GetPlayerName(), L"") << name;
    EXPECT_EQ(fw->GetPlayerFileName(), L"") << name;
    EXPECT_FALSE(script->ReopenPlayerFile()) << name;
  }
  // Opening by file name applies the same check, and ".plr" is refused because nothing stands
  // before the extension.
  EXPECT_FALSE(script->OpenPlayerFile(L"../escape.plr"));
  EXPECT_FALSE(script->OpenPlayerFile(L".plr"));
  EXPECT_EQ(script->GetPlayerFile(), nullptr);
  EXPECT_FALSE(fs::exists(WriteFolder().parent_path() / "escape.cfg"));
  EXPECT_FALSE(fs::exists(WriteFolder() / "escape.cfg"));
  // The search starts one folder up, where "../escape" would have landed, and goes through
  // everything below it.
  for (const auto& entry : fs::recursive_directory_iterator(WriteFolder().parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(Stored(L"quests", L"r1-l1-q2"), -99);
  // A sound name opens its own file, which starts empty.
  EXPECT_TRUE(script->OpenPlayerFile(L"Bea.plr"));
  ASSERT_NE(script->GetPlayerFile(), nullptr);
  EXPECT_FALSE(script->IsQuestCompleted(1, 1, 1));
}

TEST_F(JewelProfile, TheListingWritesEverySectionWithTextsAsTheyAre) {
  Debug::AllowDebugDotText(true);
  Debug on;
  on.DebugOn(true);
  script->SetDebugFlag(true);
  script->SetLogLevel(10);
  // The percent signs would be taken as conversions if the name were ever used as a format string,
  // so the listing must show them unchanged.
  script->SetTournamentPlayerName(L"Ada %s %n", true);
  script->SetQuestCompleted(1, 2, 1, 7);
  Profile()->Write(L"seed", L"seed2", 1203);
  script->DumpPlayerConfig();
  // The debug switches are put back before the first check, so a failed assertion cannot leave
  // them on for later tests.
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(false);
  const Calls& log = script->log;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), L"PlayerConfigFile dumping contents ----------------------------------------");
  // Gives the index of the first line that matches exactly, or -1. A missing section header
  // therefore breaks the chain of comparisons below, and a missing entry fails against its
  // header's index.
  auto at = [&](const std::wstring& line) {
    for (size_t i = 0; i < log.size(); ++i) {
      if (log[i] == line) return static_cast<int>(i);
    }
    return -1;
  };
  const int hints = at(L"[hints]"), jewels = at(L"[jewels]"), quests = at(L"[quests]"), seed = at(L"[seed]");
  const int state = at(L"[state]"), tournament = at(L"[tournament]"), trophies = at(L"[trophies]");
  EXPECT_TRUE(hints > 0 && hints < jewels && jewels < quests && quests < seed && seed < state && state < tournament &&
              tournament < trophies);
  EXPECT_GT(at(L"PlayerConfigFile r1-l2-q1: 7"), quests);
  // Level 1 has twelve rounds, so round 12 is listed with 0 although nothing was stored for it.
  EXPECT_GT(at(L"PlayerConfigFile r1-l12-q1: 0"), quests);
  EXPECT_EQ(at(L"PlayerConfigFile r1-l13-q1: 0"), -1);  // past the level's rounds
  EXPECT_GT(at(L"PlayerConfigFile seed2: 1203"), seed);
  EXPECT_GT(at(L"PlayerConfigFile playername: Ada %s %n"), tournament);
  // No rating was stored in this test, so the listing shows the defaults, 1500 and counter 1.
  EXPECT_GT(at(L"PlayerConfigFile highestrating: 1500"), tournament);
  EXPECT_GT(at(L"PlayerConfigFile nextrating: 1"), tournament);
  EXPECT_EQ(log.back(), L"PlayerConfigFile trophy3: 0");
}

TEST_F(JewelProfile, TheListingIsSilentWithoutDebugOutputOrAFile) {
  // Ada's profile is open, but the debug switches that the test above turns on are not set here.
  script->DumpPlayerConfig();
  EXPECT_TRUE(script->log.empty());
}

}  // namespace
}  // namespace jewelevents

namespace jewelevents {
namespace {

// The same opening and closing of profiles, driven by the host's messages in a running game
// instead of by direct calls.
class JewelProfileHosted : public hostedjewel::HostedJewelFixture {};

TEST_F(JewelProfileHosted, TheHostsPlayerNameOpensTheProfileAndAnUnsafeOneClosesIt) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  wchar_t ada[] = L"Ada";
  // The message carries only the address of the name, so the array has to live until the frame
  // that handles it is over.
  PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(ada), 0);
  Frame();
  ASSERT_NE(Script()->GetPlayerFile(), nullptr);
  EXPECT_EQ(Script()->GetPlayerFile()->GetFileName(), L"Ada.cfg");
  wchar_t unsafe[] = L"x/y";
  PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(unsafe), 0);
  // The refused name also clears the game's player file name, so that a later start of play has no
  // name to reopen Ada's profile by.
  Frame();
  EXPECT_EQ(Script()->GetPlayerFile(), nullptr);
  EXPECT_EQ(Game()->GetPlayerFileName(), L"") << "no round reopens Ada's file for this player";
}

}  // namespace
}  // namespace jewelevents
