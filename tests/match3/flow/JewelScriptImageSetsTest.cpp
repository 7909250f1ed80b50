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
#include "tests/match3/flow/JewelScriptRoomsSupport.h"

namespace {

using roomstest::RoomsFixture;
using roomstest::RoomsScript;
using roomstest::SetInRegistry;

// Calls the image set loaders and releases on a script and then compares the registry, section by
// section, with the sections each case lists. Most tests walk a table and remake the script for
// each row. A load can run on the calling thread, be handed to a loading thread as a job number
// made by ImageSetJob::Encode, or fall back to the calling thread when no thread is to be had. The
// requested and loading flags of a family decide whether a load or release goes ahead, so some
// tests set them by hand instead of racing a real thread.
class JewelScriptImageSets : public RoomsFixture {};

// The list in `loaded` is complete: a section that is not named there must be absent after `act`,
// so a row checks releases as well as loads.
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
         // Brochures replace one another: loading 4 purges 3, which is why brochure_images_3 is
         // missing from the expected list.
         EXPECT_TRUE(s.LoadBrochureImages(3, false));
         EXPECT_TRUE(s.LoadBrochureImages(4, false));
         EXPECT_EQ(s.GetLoadedBrochure(), 4);
       },
       {"brochure_images_4"}},
      {"jewel kinds 5 and 7", false,
       [](RoomsScript& s) {
         // Jewel kinds add up instead of replacing one another, and both use the one effects
         // section, listed once.
         EXPECT_TRUE(s.LoadJewelAwardedImages(5, false));
         EXPECT_TRUE(s.LoadJewelAwardedImages(7, false));
         EXPECT_TRUE(s.IsJewelAwardedSetLoaded(5));
         EXPECT_TRUE(s.IsJewelAwardedSetLoaded(7));
       },
       {"jewel_awarded_type5", "jewel_awarded_type7", "jewel_awarded_effects"}},
      {"jewel kinds released, effects kept", false,
       [](RoomsScript& s) {
         s.LoadJewelAwardedImages(5, false);
         s.LoadTrophyAwardedImages(2, false);
         // With true the shared effects stay, which the trophy loaded above uses as well. The next
         // case passes false and the effects go too.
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
         // Jewel kinds run from 1 to 30 and trophy kinds from 1 to 3. A refused kind must not
         // bring in the shared effects either.
         EXPECT_FALSE(s.LoadJewelAwardedImages(31, false));
         EXPECT_FALSE(s.LoadJewelAwardedImages(0, true));
         EXPECT_FALSE(s.LoadTrophyAwardedImages(0, false));
         EXPECT_FALSE(s.LoadTrophyAwardedImages(4, false));
         EXPECT_FALSE(s.AreAwardEffectsLoaded());
       },
       {}},
      {"level and region sets one at a time, level released", false,
       [](RoomsScript& s) {
         // The level and region families hold one set each: 11 replaces 2 and 10 replaces 1.
         // Releasing the level sets its number to -1 and leaves the region alone.
         s.LoadLevelImages(2, false);
         s.LoadLevelImages(11, false);
         s.LoadRegionImages(1, false);
         s.LoadRegionImages(10, false);
         s.ReleaseLevelImages();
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
         // Loaded only to show that releasing the tournament room leaves another family's set in
         // place.
         s.LoadBrochureImages(1, false);
         s.ReleaseTournamentRoomImages();
         s.ReleaseRegionImages();  // nothing loaded: nothing to purge
       },
       {"brochure_images_1"}},
  };
  for (const LoaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    Remake(false);
    // Has to come before `act`, because the map room loader picks the section with or without the
    // tournament by this setting.
    script->SetTournamentAvailable(c.tournament);
    c.act(*script);
    // Goes through the whole list of sections, not just the expected ones, so a set left behind
    // fails the case as surely as a missing one.
    for (const std::string& section : roomstest::ImageSetSections()) {
      const bool expected = std::find(c.loaded.begin(), c.loaded.end(), section) != c.loaded.end();
      EXPECT_EQ(SetInRegistry(section), expected) << section;
    }
  }
}

TEST_F(JewelScriptImageSets, ARequestOrALoadInProgressAnswersTrueAndLoadsNothing) {
  Make(false);
  // Set by hand to get the state between asking for a thread and its load, with no thread
  // involved. In that state a second background call answers true and leaves the work to the
  // first.
  script->Brochures().requested = true;
  EXPECT_TRUE(script->LoadBrochureImages(2, true));
  EXPECT_FALSE(SetInRegistry("brochure_images_2")) << "a thread is on its way";
  EXPECT_TRUE(script->LoadBrochureImages(2, false)) << "the foreground does not wait for the thread";
  EXPECT_TRUE(SetInRegistry("brochure_images_2"));
  // The foreground load has done the work, so it also clears the request. If the flag stayed set,
  // later background loads of a brochure would be turned away.
  EXPECT_FALSE(script->Brochures().requested);

  // Jewels and trophies share this flag, so one load in progress turns away both loaders. Unlike
  // `requested`, `loading` stops a foreground call too: it answers true but loads nothing.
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
  script->Brochures().loading = true;
  script->AwardSets().loading = true;
  script->MapRoomSet().loading = true;
  // While `loading` is set a release changes neither the registry nor the loaded numbers, since it
  // could purge sections that a load is still filling. The release is dropped, not queued: the
  // caller has to ask again afterwards, as the last lines do for the brochure.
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

// Stands in for a thread creator that fails: SDL reports a thread it could not create by returning
// null.
SDL_Thread* NoThread(int (*)(void*), void*) { return nullptr; }

TEST_F(JewelScriptImageSets, ABackgroundLoadWithoutAThreadLoadsOnTheCallingThread) {
  Make(true);
  // Threads are allowed by Make(true), so the creator's failure is the only reason for these loads
  // to run on the calling thread.
  Thread::SetCreator(&NoThread);
  const bool brochure = script->LoadBrochureImages(2, true);
  const bool jewel = script->LoadJewelAwardedImages(6, true);
  const bool tournament = script->LoadTournamentRoomImages(true);
  const bool map = script->LoadMapRoomImages(true);
  // The creator is static and outlives this test, so it is put back before any check. That is why
  // the four answers are held in locals until then.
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

TEST_F(JewelScriptImageSets, ABackgroundLoadWithThreadsNotAllowedLoadsAtOnce) {
  Make(false);
  // The background is asked for, but with threads not allowed the set is there as soon as the call
  // returns, and no join is needed.
  EXPECT_TRUE(script->LoadRegionImages(4, true));
  EXPECT_EQ(script->GetLoadedRegionSet(), 4);
  EXPECT_EQ(script->GetLoadingThreadCount(), 0u);
}

// `answer` is what LoadImageSetJob returns: 1 for a job that names a set. The rows take the first
// and last number of each numbered family and 0 for the two single sets.
struct JobCase {
  ImageSetFamily family;
  int number;
  int answer;
  std::vector<std::string> sections;  // loaded by the job
};

TEST_F(JewelScriptImageSets, EachJobLoadsItsFamilysSetOnTheCallingThread) {
  using F = ImageSetFamily;
  const std::string effects = "jewel_awarded_effects";
  const std::vector<JobCase> cases = {
      {F::kBrochure, 1, 1, {"brochure_images_1"}},
      {F::kBrochure, 4, 1, {"brochure_images_4"}},
      {F::kJewelAwarded, 1, 1, {"jewel_awarded_type1", effects}},
      {F::kJewelAwarded, 30, 1, {"jewel_awarded_type30", effects}},
      {F::kLevel, 1, 1, {"level_images_1"}},
      {F::kLevel, 11, 1, {"level_images_11"}},
      {F::kMapRoom, 0, 1, {"map_room_without_tournament_images", "map_room_images"}},
      {F::kRegion, 1, 1, {"region_images_1"}},
      {F::kRegion, 10, 1, {"region_images_10"}},
      {F::kTournamentRoom, 0, 1, {"tournament_room_images"}},
      {F::kTrophyAwarded, 1, 1, {"trophy_awarded_type1", effects}},
      {F::kTrophyAwarded, 3, 1, {"trophy_awarded_type3", effects}},
  };
  for (const JobCase& c : cases) {
    // The family and the number travel as one int, so loading the right sections also proves that
    // the job decodes to the pair it was made from.
    const int job = ImageSetJob::Encode(c.family, c.number);
    SCOPED_TRACE(testing::Message() << "family " << static_cast<int>(c.family) << " number " << c.number
                                    << " job " << job);
    Remake(true);  // threads allowed: the job still loads here
    // Fixes which of the two map room sections the kMapRoom row expects.
    script->SetTournamentAvailable(false);
    // Called here directly, the job has to load in place. If it went through the background path
    // again it would start another thread, which the count of 0 below rules out.
    EXPECT_EQ(script->LoadImageSetJob(job, true), c.answer);
    EXPECT_EQ(script->GetLoadingThreadCount(), 0u);
    for (const std::string& section : roomstest::ImageSetSections()) {
      const bool expected = std::find(c.sections.begin(), c.sections.end(), section) != c.sections.end();
      EXPECT_EQ(SetInRegistry(section), expected) << section;
    }
  }
}

TEST_F(JewelScriptImageSets, AJobOfNoImageSetLoadsNothing) {
  // Codes that miss every set: the two values that are no image set job, one step outside each end
  // of the range, and the code right after each single set, where a numbered family would have its
  // next member.
  const int jobs[] = {ImageSetJob::kNone,
                      JewelScript::kRoomPictureJob,
                      ImageSetJob::kFirst - 1,
                      ImageSetJob::kLast + 1,
                      ImageSetJob::Encode(ImageSetFamily::kMapRoom, 0) + 1,
                      ImageSetJob::Encode(ImageSetFamily::kTournamentRoom, 0) + 1};
  for (int job : jobs) {
    SCOPED_TRACE(job);
    Remake(true);
    EXPECT_EQ(script->LoadImageSetJob(job, true), 0);
    for (const std::string& section : roomstest::ImageSetSections()) EXPECT_FALSE(SetInRegistry(section)) << section;
  }
  // Encode answers kNone for a pair that names no possible set, so that a bad number can't become
  // the code of another family's job.
  EXPECT_EQ(ImageSetJob::Encode(ImageSetFamily::kMapRoom, 1), ImageSetJob::kNone) << "a single set has number 0 only";
  EXPECT_EQ(ImageSetJob::Encode(ImageSetFamily::kLevel, -1), ImageSetJob::kNone);
  EXPECT_EQ(ImageSetJob::Encode(ImageSetFamily::kNone, 1), ImageSetJob::kNone);
}

// A loader asked for a set in the background hands a loading thread a job;
// the thread's job must load that very set, whatever the number, and never
// a set of the neighbouring family.
struct BackgroundCase {
  const char* what;
  std::function<bool(RoomsScript&)> load;
  std::vector<std::string> sections;  // in the registry once the thread ends
};

TEST_F(JewelScriptImageSets, ABackgroundLoadsThreadLoadsTheSetItsLoaderNamed) {
  const std::string effects = "jewel_awarded_effects";
  // Numbers past the end sit next to the last good ones, such as level 11 and 12, because an
  // overrun there is what could reach into the neighbouring family. Those rows expect an empty
  // registry.
  const std::vector<BackgroundCase> cases = {
      {"brochure 4", [](RoomsScript& s) { return s.LoadBrochureImages(4, true); }, {"brochure_images_4"}},
      {"brochure 5, past the last", [](RoomsScript& s) { return s.LoadBrochureImages(5, true); }, {}},
      {"jewel kind 30", [](RoomsScript& s) { return s.LoadJewelAwardedImages(30, true); },
       {"jewel_awarded_type30", effects}},
      {"level 0", [](RoomsScript& s) { return s.LoadLevelImages(0, true); }, {}},
      {"level 11", [](RoomsScript& s) { return s.LoadLevelImages(11, true); }, {"level_images_11"}},
      {"level 12, past the last", [](RoomsScript& s) { return s.LoadLevelImages(12, true); }, {}},
      {"map room", [](RoomsScript& s) { return s.LoadMapRoomImages(true); },
       {"map_room_without_tournament_images", "map_room_images"}},
      {"region 0", [](RoomsScript& s) { return s.LoadRegionImages(0, true); }, {}},
      {"region 10", [](RoomsScript& s) { return s.LoadRegionImages(10, true); }, {"region_images_10"}},
      {"region 11, past the last", [](RoomsScript& s) { return s.LoadRegionImages(11, true); }, {}},
      {"tournament room", [](RoomsScript& s) { return s.LoadTournamentRoomImages(true); },
       {"tournament_room_images"}},
      {"trophy 1", [](RoomsScript& s) { return s.LoadTrophyAwardedImages(1, true); },
       {"trophy_awarded_type1", effects}},
      {"a number past every job", [](RoomsScript& s) { return s.LoadRegionImages(ImageSetJob::kFamilyJobs, true); },
       {}},
  };
  for (const BackgroundCase& c : cases) {
    SCOPED_TRACE(c.what);
    Remake(true);
    script->SetTournamentAvailable(false);
    // True is expected in each row, also for level 0 or level 12, which have no set. In the
    // background the answer tells that the request was taken, not that images exist; only the
    // registry shows that.
    EXPECT_TRUE(c.load(*script));
    // The thread fills the registry, so the check has to wait for its end, or the result would
    // depend on timing.
    script->JoinLoadingThreads();
    for (const std::string& section : roomstest::ImageSetSections()) {
      const bool expected = std::find(c.sections.begin(), c.sections.end(), section) != c.sections.end();
      EXPECT_EQ(SetInRegistry(section), expected) << section;
    }
  }
}

}  // namespace
