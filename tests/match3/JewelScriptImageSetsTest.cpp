// The image sets of the rooms, rounds and awards: what each loader and
// release leaves in the registry and in the script's bookkeeping, the
// loading and requested flags, the foreground load when no thread can be
// made, and the loading-thread jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "framework/core/Thread.h"
#include "tests/match3/JewelScriptRoomsSupport.h"

namespace {

using roomstest::RoomsFixture;
using roomstest::RoomsScript;
using roomstest::SetInRegistry;

class JewelScriptImageSets : public RoomsFixture {};

// A case runs its calls, with checks of its own, and then the whole registry is compared with the
// list. The list must therefore be complete: a section that is present but not named fails the
// case just as a missing one does.
struct LoaderCase {
  const char* what;
  bool tournament;  // the tournament is available
  std::function<void(RoomsScript&)> act;
  std::vector<std::string> loaded;  // sections in the registry afterwards
};

TEST_F(JewelScriptImageSets, LoadersAndReleasesLeaveTheirSectionsInTheRegistry) {
  const std::vector<LoaderCase> cases = {
      {"brochure 3 then 4", false,
       [](RoomsScript& s) {
         EXPECT_TRUE(s.LoadBrochureImages(3, false));
         EXPECT_TRUE(s.LoadBrochureImages(4, false));
         // The brochures hold one set at a time, so asking for 4 throws out 3.
         EXPECT_EQ(s.GetLoadedBrochure(), 4);
       },
       {"brochure_images_4"}},
      {"jewel kinds 5 and 7", false,
       [](RoomsScript& s) {
         EXPECT_TRUE(s.LoadJewelAwardedImages(5, false));
         EXPECT_TRUE(s.LoadJewelAwardedImages(7, false));
         // Award kinds pile up, unlike brochures, and share a single effects section that comes in
         // with the first of them.
         EXPECT_TRUE(s.IsJewelAwardedSetLoaded(5));
         EXPECT_TRUE(s.IsJewelAwardedSetLoaded(7));
       },
       {"jewel_awarded_type5", "jewel_awarded_type7", "jewel_awarded_effects"}},
      {"jewel kinds released, effects kept", false,
       [](RoomsScript& s) {
         s.LoadJewelAwardedImages(5, false);
         s.LoadTrophyAwardedImages(2, false);
         // True keeps the shared effects, which the trophy set still needs; the next case passes
         // false and loses them.
         s.ReleaseJewelAwardedImages(true);
         EXPECT_TRUE(s.AreAwardEffectsLoaded());
         EXPECT_TRUE(s.IsTrophyAwardedSetLoaded(2)) << "the trophies are a family of their own";
       },
       {"trophy_awarded_type2", "jewel_awarded_effects"}},
      {"trophies released with the effects", false,
       [](RoomsScript& s) {
         s.LoadTrophyAwardedImages(1, false);
         s.LoadTrophyAwardedImages(3, false);
         s.ReleaseTrophyAwardedImages(false);
         EXPECT_FALSE(s.AreAwardEffectsLoaded());
         // The effects come back with the next kind.
         s.LoadJewelAwardedImages(30, false);
       },
       {"jewel_awarded_type30", "jewel_awarded_effects"}},
      {"kinds outside the families", false,
       [](RoomsScript& s) {
         // Jewel kinds run from 1 to 30 and trophies from 1 to 3. A kind outside is refused before
         // anything is loaded, so not even the effects come in, and asking for a background load
         // makes no difference.
         EXPECT_FALSE(s.LoadJewelAwardedImages(31, false));
         EXPECT_FALSE(s.LoadJewelAwardedImages(0, true));
         EXPECT_FALSE(s.LoadTrophyAwardedImages(0, false));
         EXPECT_FALSE(s.LoadTrophyAwardedImages(4, false));
         EXPECT_FALSE(s.AreAwardEffectsLoaded());
       },
       {}},
      {"level and region sets one at a time, level released", false,
       [](RoomsScript& s) {
         s.LoadLevelImages(2, false);
         s.LoadLevelImages(11, false);
         s.LoadRegionImages(1, false);
         s.LoadRegionImages(10, false);
         s.ReleaseLevelImages();
         // -1 stands for no set loaded. The region keeps its last set, because a level release
         // touches only its own family.
         EXPECT_EQ(s.GetLoadedLevelSet(), -1);
         EXPECT_EQ(s.GetLoadedRegionSet(), 10);
       },
       {"region_images_10"}},
      {"map room with the tournament", true, [](RoomsScript& s) { s.LoadMapRoomImages(false); },
       {"map_room_with_tournament_images", "map_room_images"}},
      {"map room without the tournament", false, [](RoomsScript& s) { s.LoadMapRoomImages(false); },
       {"map_room_without_tournament_images", "map_room_images"}},
      {"map room released", true,
       [](RoomsScript& s) {
         s.LoadMapRoomImages(false);
         s.ReleaseMapRoomImages();
         EXPECT_FALSE(s.AreMapRoomImagesLoaded());
       },
       {}},
      {"tournament room loaded and released", false,
       [](RoomsScript& s) {
         s.LoadTournamentRoomImages(false);
         EXPECT_TRUE(s.AreTournamentRoomImagesLoaded());
         s.LoadBrochureImages(1, false);
         s.ReleaseTournamentRoomImages();
         s.ReleaseRegionImages();  // nothing loaded: nothing to purge
       },
       {"brochure_images_1"}},
  };
  for (const LoaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh script for each case, so that no set from the case before is found in the registry.
    Remake(false);
    script->SetTournamentAvailable(c.tournament);
    c.act(*script);
    for (const std::string& section : roomstest::ImageSetSections()) {
      // All known sections are walked, not just the expected ones, to catch sets that should have
      // been released.
      const bool expected = std::find(c.loaded.begin(), c.loaded.end(), section) != c.loaded.end();
      EXPECT_EQ(SetInRegistry(section), expected) << section;
    }
  }
}

TEST_F(JewelScriptImageSets, ARequestOrALoadInProgressAnswersTrueAndLoadsNothing) {
  Make(false);
  // The flags are set by hand, as no thread runs here. A request holds back only another
  // background ask; a foreground load goes ahead and clears it.
  script->Brochures().requested = true;
  EXPECT_TRUE(script->LoadBrochureImages(2, true));
  EXPECT_FALSE(SetInRegistry("brochure_images_2")) << "a thread is on its way";
  EXPECT_TRUE(script->LoadBrochureImages(2, false)) << "the foreground does not wait for the thread";
  EXPECT_TRUE(SetInRegistry("brochure_images_2"));
  EXPECT_FALSE(script->Brochures().requested);

  // A load in progress is stronger than a request: it turns away foreground asks too. Jewels and
  // trophies share this one record, so a single flag stops both, and the answer is true although
  // nothing was loaded.
  script->AwardSets().loading = true;
  EXPECT_TRUE(script->LoadTrophyAwardedImages(1, false));
  EXPECT_TRUE(script->LoadJewelAwardedImages(4, false));
  EXPECT_FALSE(SetInRegistry("trophy_awarded_type1"));
  EXPECT_FALSE(SetInRegistry("jewel_awarded_type4"));
  script->AwardSets().loading = false;

  script->MapRoomSet().requested = true;
  EXPECT_TRUE(script->LoadMapRoomImages(true));
  EXPECT_FALSE(script->AreMapRoomImagesLoaded());
}

TEST_F(JewelScriptImageSets, AReleaseWhileItsFamilyLoadsDoesNothing) {
  Make(false);
  script->LoadBrochureImages(3, false);
  script->LoadJewelAwardedImages(9, false);
  script->LoadMapRoomImages(false);
  // A release must not take images away from under a thread that is filling the same family. It is
  // dropped, not put off: after the flag is cleared the caller has to ask again, as the end of
  // this test does.
  script->Brochures().loading = true;
  script->AwardSets().loading = true;
  script->MapRoomSet().loading = true;
  script->ReleaseBrochureImages();
  script->ReleaseJewelAwardedImages(false);
  script->ReleaseMapRoomImages();
  EXPECT_TRUE(SetInRegistry("brochure_images_3"));
  EXPECT_EQ(script->GetLoadedBrochure(), 3);
  EXPECT_TRUE(SetInRegistry("jewel_awarded_type9"));
  EXPECT_TRUE(SetInRegistry("jewel_awarded_effects"));
  EXPECT_TRUE(script->AreMapRoomImagesLoaded());
  script->Brochures().loading = false;
  script->ReleaseBrochureImages();
  EXPECT_FALSE(SetInRegistry("brochure_images_3")) << "once the load has ended the release goes through";
}

// Plays the failure of thread creation, which SDL reports as a null thread.
SDL_Thread* NoThread(int (*)(void*), void*) { return nullptr; }

TEST_F(JewelScriptImageSets, ABackgroundLoadWithoutAThreadLoadsOnTheCallingThread) {
  // Threads must be allowed here, or the loads would run in the foreground without ever asking the
  // creator.
  Make(true);
  Thread::SetCreator(&NoThread);
  const bool brochure = script->LoadBrochureImages(2, true);
  const bool jewel = script->LoadJewelAwardedImages(6, true);
  const bool tournament = script->LoadTournamentRoomImages(true);
  const bool map = script->LoadMapRoomImages(true);
  // The answers are kept in variables so that the creator can be put back before the checks are
  // made.
  Thread::SetCreator(nullptr);
  EXPECT_TRUE(brochure && jewel && tournament && map);
  EXPECT_EQ(script->GetLoadedBrochure(), 2);
  EXPECT_TRUE(SetInRegistry("brochure_images_2"));
  EXPECT_TRUE(SetInRegistry("jewel_awarded_type6"));
  EXPECT_TRUE(script->AreTournamentRoomImagesLoaded()) << "state 108 would wait for this set for ever";
  EXPECT_TRUE(script->AreMapRoomImagesLoaded());
  EXPECT_FALSE(script->Brochures().requested) << "no request is left behind";
  EXPECT_FALSE(script->AwardSets().requested);
  EXPECT_EQ(script->GetLoadingThreadCount(), 0u);
}

// The other way to a foreground load: with threads switched off, a background ask loads before it
// returns and leaves no thread behind.
TEST_F(JewelScriptImageSets, ABackgroundLoadWithThreadsNotAllowedLoadsAtOnce) {
  Make(false);
  EXPECT_TRUE(script->LoadRegionImages(4, true));
  EXPECT_EQ(script->GetLoadedRegionSet(), 4);
  EXPECT_EQ(script->GetLoadingThreadCount(), 0u);
}

// One number names both family and set: 101 to 104 are brochures, 105 to 134 jewels, 135 to 145
// levels, 146 the map room, 147 to 156 regions, 157 the tournament room and 158 to 160 trophies.
// The set is the job less the family's first job plus one, so 134 is jewel 134 - 105 + 1 = 30.
struct JobCase {
  int job;
  int answer;
  std::vector<std::string> sections;  // loaded by the job
};

TEST_F(JewelScriptImageSets, EachJobLoadsItsFamilysSetOnTheCallingThread) {
  const std::string effects = "jewel_awarded_effects";
  // Both ends of the numbered families are tried, and 100 and 161, just outside the whole range,
  // must answer 0 and load nothing.
  const std::vector<JobCase> cases = {
      {100, 0, {}},
      {101, 1, {"brochure_images_1"}},
      {104, 1, {"brochure_images_4"}},
      {105, 1, {"jewel_awarded_type1", effects}},
      {134, 1, {"jewel_awarded_type30", effects}},
      {135, 1, {"level_images_1"}},
      {145, 1, {"level_images_11"}},
      {146, 1, {"map_room_without_tournament_images", "map_room_images"}},
      {147, 1, {"region_images_1"}},
      {156, 1, {"region_images_10"}},
      {157, 1, {"tournament_room_images"}},
      {158, 1, {"trophy_awarded_type1", effects}},
      {160, 1, {"trophy_awarded_type3", effects}},
      {161, 0, {}},
  };
  for (const JobCase& c : cases) {
    SCOPED_TRACE(c.job);
    Remake(true);  // threads allowed: the job still loads here
    // Job 146 picks one of two map room sets by this flag, so it is fixed for the expected names
    // to hold.
    script->SetTournamentAvailable(false);
    EXPECT_EQ(script->LoadImageSetJob(c.job, true), c.answer);
    // The job is the work a loading thread does, so it must load here and not start a thread of
    // its own, even with threads allowed.
    EXPECT_EQ(script->GetLoadingThreadCount(), 0u);
    for (const std::string& section : roomstest::ImageSetSections()) {
      const bool expected = std::find(c.sections.begin(), c.sections.end(), section) != c.sections.end();
      EXPECT_EQ(SetInRegistry(section), expected) << section;
    }
  }
}

}  // namespace
