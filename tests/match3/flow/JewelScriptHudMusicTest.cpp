// The museum musics' four starts and the player's completion figure.
#include <gtest/gtest.h>

#include <map>

#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "tests/match3/flow/JewelScriptHudSupport.h"

namespace {

// Checks which museum music the script starts, from which second and with what fade, and how the
// music state follows, then the completion percentage worked out from round tables. PlayMusicFrom
// is overridden to note its arguments, so the Music objects only serve as identities to compare. A
// forcedStart above 0 replaces the random pick, while 0 leaves the real one in place. The music
// state decides later whether a room keeps what plays or starts its own.
class HudMusic : public hudtest::HudFixture {};

TEST_F(HudMusic, EachStartPlaysItsMusicFromItsPlaceAndSetsTheMusicState) {
  Make();
  script->_museumMusic = std::make_unique<Music>(L"museum.ogg");  // never played here: the test notes it
  script->_nextRoomMusic = std::make_unique<Music>(L"nextroom.ogg");
  Music* museum = script->_museumMusic.get();
  Music* nextRoom = script->_nextRoomMusic.get();
  struct Case {
    int kind;
    int start;
    Music* music;
    int fadeMs;
    double seconds;
  };
  // Each start is tried with one kind only: 1 and 3 with the museum music (kind 2), 2 and 4 with
  // the next-room music (kind 6). The kind picks the music and the start picks the fade and the
  // place.
  for (const Case c : {Case{2, 1, museum, 0, 0.0}, Case{6, 2, nextRoom, 1000, 9.6}, Case{2, 3, museum, 500, 46.05},
                       Case{6, 4, nextRoom, 200, 40.79}}) {
    SCOPED_TRACE(c.start);
    script->musics.clear();
    script->forcedStart = c.start;
    script->PlayMuseumMusic(c.kind);
    ASSERT_EQ(script->musics.size(), 1u);
    EXPECT_EQ(script->musics[0].music, c.music);
    EXPECT_EQ(script->musics[0].fadeMs, c.fadeMs);
    EXPECT_DOUBLE_EQ(script->musics[0].seconds, c.seconds);
    EXPECT_EQ(script->GetMusicState(), c.kind);
  }
  script->_museumMusic.reset();
  script->_nextRoomMusic.reset();
  script->musics.clear();
  script->PlayMuseumMusic(2);
  EXPECT_TRUE(script->musics.empty()) << "a music that did not load plays nothing";
  // The last case left the state at 6, so 2 shows that the state is set even when there is no
  // music to play.
  EXPECT_EQ(script->GetMusicState(), 2);
}

TEST_F(HudMusic, TheFourStartsAreDrawnAlikeOverSeeds) {
  Make();
  script->_museumMusic = std::make_unique<Music>(L"museum.ogg");
  std::map<int, int> byFade;
  for (unsigned seed : {1u, 77u, 4242u}) {
    Framework::SetSeed(seed);
    byFade.clear();
    for (int i = 0; i < 200; ++i) {
      script->musics.clear();
      script->PlayMuseumMusic(2);
      ASSERT_EQ(script->musics.size(), 1u);
      // The four starts have different fades (0, 1000, 500 and 200 ms), so the fade alone tells
      // which start was drawn.
      ++byFade[script->musics[0].fadeMs];
    }
    ASSERT_EQ(byFade.size(), 4u) << seed;
    // An even draw gives 200 / 4 = 50 of each start; 26 to 74 is accepted, to leave room for
    // chance.
    for (const auto& [fade, n] : byFade) EXPECT_TRUE(n > 25 && n < 75) << seed << ", fade " << fade << ": " << n;
  }
}

TEST_F(HudMusic, CompletionCountsSilverGoldAndRegionQuestsOverTheirLevels) {
  Make();
  script->_levels->finalLevel = 3;
  // The bonus level's rounds count like the others: the total of 42 is 21 rounds from level 1 and
  // 21 from level 2.
  script->_levels->bonusLevel = 2;
  EXPECT_EQ(script->GetCompletionPercent(), 0) << "nothing to count";
  for (int level : {1, 2}) {
    script->roundCount[level][1] = script->roundCount[level][2] = 10;
    script->roundCount[level][3] = 1;
  }
  // If these ten rounds counted, the first result would be 31 x 100 / 52 = 59 instead of 50.
  script->roundCount[3][1] = 10;  // the final level itself does not count
  script->completed[3][1] = 10;
  script->completed[1][1] = 10;
  script->completed[2][1] = 5;
  script->completed[1][2] = 5;
  script->completed[2][3] = 1;
  EXPECT_EQ(script->CountCompletedLocations(2, 1), 5);
  // The completed rounds are 10 + 5 silver, 5 gold and 1 region quest, 21 in all.
  EXPECT_EQ(script->GetCompletionPercent(), 50) << "21 x 100 / 42";
  script->completed[2][2] = 1;
  EXPECT_EQ(script->GetCompletionPercent(), 52) << "22 x 100 / 42, truncated";
}

}  // namespace

namespace {

// Covers the choice made one step earlier, from the screen kind and the current music state. These
// tests set both by hand before the call, since the same screen may start, keep or stop a music
// depending on the state.
class HudRoomMusic : public hudtest::HudFixture {};

// The room music and the menu music by screen kind and what plays (the
// museum musics count as loaded).
TEST_F(HudRoomMusic, EachRoomKeepsItsOwnMusicAndStartsItWhenNoneOfItPlays) {
  struct Case {
    const char* name;
    bool menuMusic;  // StartMenuMusic, else PlayRoomMusic
    int screen;
    int stateBefore;
    // The title's theme is not noted in the musics list, so its row has 0 here and shows only as
    // state 7 afterwards.
    int played;  // the museum music started (0 none)
    int stateAfter;
  };
  const Case cases[] = {
      {"entryway starts the next-room music", false, JewelScript::kScreenEntryway, 0, 6, 6},
      {"entryway keeps it", false, JewelScript::kScreenEntryway, 6, 0, 6},
      {"tournament room after the map room", false, JewelScript::kScreenTournamentRoom, 2, 6, 6},
      {"map room after the entryway", false, JewelScript::kScreenMapRoom, 6, 2, 2},
      {"map room keeps its own", false, JewelScript::kScreenMapRoom, 2, 0, 2},
      {"the title plays no museum music", false, JewelScript::kScreenTitle, 0, 0, 0},
      {"the title's theme", true, JewelScript::kScreenTitle, 0, 0, 7},
      {"the outer museum keeps the title's theme", true, JewelScript::kScreenOutsideMuseum, 7, 0, 7},
      {"the outer museum stops the next-room music", true, JewelScript::kScreenOutsideMuseum, 6, 0, 0},
      {"the entryway through the menu music", true, JewelScript::kScreenEntryway, 0, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, Make would construct the new script while the old one still existed. The new
    // script also starts with an empty musics list.
    script.reset();
    Make();
    script->_museumMusic = std::make_unique<Music>(L"museum.ogg");
    script->_nextRoomMusic = std::make_unique<Music>(L"nextroom.ogg");
    // Takes the random pick out of the test; only the music and the state are compared below.
    script->forcedStart = 1;
    script->SetScreenKind(c.screen);
    script->SetMusicState(c.stateBefore);
    if (c.menuMusic) {
      script->StartMenuMusic();
    } else {
      script->PlayRoomMusic();
    }
    ASSERT_EQ(script->musics.size(), c.played ? 1u : 0u);
    if (c.played) {
      EXPECT_EQ(script->musics[0].music, (c.played == 6 ? script->_nextRoomMusic : script->_museumMusic).get());
    }
    EXPECT_EQ(script->GetMusicState(), c.stateAfter);
  }
}

TEST_F(HudRoomMusic, NothingChangesWhileAnAwardWaitsForItsAnnouncement) {
  Make();
  script->_museumMusic = std::make_unique<Music>(L"museum.ogg");
  script->SetScreenKind(JewelScript::kScreenMapRoom);
  // On the map room, state 6 would normally bring in the museum music and state 2, so an unchanged
  // state comes from the waiting award.
  script->SetMusicState(6);
  script->SetArtifactAwardWaiting(1);
  script->PlayRoomMusic();
  EXPECT_TRUE(script->musics.empty());
  EXPECT_EQ(script->GetMusicState(), 6);
}

TEST_F(HudRoomMusic, AClickedTitleStartsNoThemeAndAMissingMusicPlaysNothing) {
  Make();
  script->SetScreenKind(JewelScript::kScreenTitle);
  script->SetSplashSkipped(true);
  script->StartMenuMusic();
  // With the splash not skipped, the same call on the title screen leads to state 7.
  EXPECT_EQ(script->GetMusicState(), 0);
  // No menu layout: the museum musics stay absent and nothing starts.
  script->SetScreenKind(JewelScript::kScreenEntryway);
  script->PlayRoomMusic();
  EXPECT_TRUE(script->musics.empty());
  // Unlike a direct PlayMuseumMusic call, which sets the state even without a music, the room's
  // choice leaves it alone when the musics are absent.
  EXPECT_EQ(script->GetMusicState(), 0);
}

}  // namespace
