// Musical sync: the grid step and start time of a synced clip, and what each
// sync mode does with the music that plays already.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "TimelineTestSupport.h"
#include "audio/Arrangement.h"
#include "audio/ClipPlayer.h"
#include "audio/MixTime.h"
#include "audio/SyncSystem.h"
#include "audio/TrackPlayer.h"
#include "audio/VelaAPI.h"
#include "audio/WhorlSoundSystem.h"

using namespace Whorl;
using namespace timelinetest;

namespace {

class TimelineSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        cSyncSystem::Shutdown();
        cWhorlSoundSystem::Init();
        engine = cWhorlSoundSystem::Get();
        ASSERT_NE(engine, nullptr);
        // Time 0 means "none" for scheduled times: start after it.
        if (Now() == 0) AdvanceGlobalMixTime(kBlock);
    }
    void TearDown() override {
        cSyncSystem::Shutdown();
        VelaShutdown();
    }
    void Load(const std::string& patches) {
        engine->UnloadAllProjects();
        cSyncSystem::Shutdown();
        audiotest::MemoryReader r("<Project>" + patches + "</Project>");
        ASSERT_EQ(engine->LoadProject("P.xml", &r), 0);
    }
    template <class T>
    T* Find(const char* name) {
        cIPatchHolder* holder = nullptr;
        engine->FindPatch(H(name), &holder);
        return dynamic_cast<T*>(holder);
    }
    cPropertySet* PatchOf(const char* name) {
        cPropertySet* patch = nullptr;
        engine->FindPatchData(cString(name), &patch);
        return patch;
    }
    // One block of the engine's per-block step, with the mix time moved on.
    void Block() {
        engine->Update();
        AdvanceGlobalMixTime(kBlock);
    }
    // An arrangement "Arr n" with one track and one stand-in loop box, and
    // its clip "Clip n" (synced, looping, in the given mode).
    static std::string Music(int n, const std::string& mode, const std::string& clipExtra = "") {
        const std::string i = std::to_string(n);
        return Patch("Arr " + i, "Arrangement", List("SoundList", {"Track " + i})) +
               Patch("Track " + i, "TrackPlayer", List("SoundList", {"Box " + i})) +
               Patch("Box " + i, "LoopBox", Tag("TimeLineStartPosition", "0") + Tag("TimeLineEndPosition", "441000")) +
               Patch("Clip " + i, "ArrangementClip",
                     Tag("ResourceName", "Arr " + i) + Tag("SourceModeSyncEnabled", "true") +
                         Tag("SourceModeSyncSourceMode", mode) + Tag("ResourceStartPosition", "0") +
                         Tag("ResourceEndPosition", "441000") + Tag("TimeLineStartPosition", "0") +
                         Tag("TimeLineLoopEnabled", "true") + clipExtra);
    }
    static std::vector<std::string> Names(const cSyncSystem::tEntryList& list) {
        std::vector<std::string> names;
        for (const tSyncEntry& e : list) names.push_back(e.name);
        return names;
    }

    cWhorlSoundSystem* engine = nullptr;
};

// The grid step by unit and layer, and the start time from a source at a
// known position: the next grid point, never the current one.
TEST_F(TimelineSyncTest, StartsOnTheNextGridPoint) {
    struct Case {
        const char* what;
        std::string sourceArrangement;  // the source's arrangement patch
        std::string newClip;            // the starting clip's patch
        uint32_t position;              // of the source, from its origin
        int64_t wait;                   // frames from now
        const char* origin = "0";       // the source clip's timeline start
    } cases[] = {
        {"bars at 120", Tag("Tempo", "120.0") + Tag("BeatsPerBar", "4"), "", 100000, 76400},
        {"beats at 120", Tag("MasterModeSyncDenominator", "Beats"), "", 100000, 10250},
        {"two seconds", Tag("MasterModeSyncDenominator", "Seconds") + Tag("MasterModeSyncNumerator", "2"), "", 50000,
         38200},
        {"250 ms", Tag("MasterModeSyncDenominator", "Milliseconds") + Tag("MasterModeSyncNumerator", "250"), "",
         50000, 5125},
        {"on a grid point", "", "", 176400, 88200},
        {"at the origin", "", "", 0, 88200},
        {"samples", Tag("MasterModeSyncDenominator", "Samples") + Tag("MasterModeSyncNumerator", "100"), "", 1050, 50},
        {"3/4 at 60", Tag("Tempo", "60.0") + Tag("BeatsPerBar", "3"), "", 100000, 32300},
        {"loop points", Tag("MasterModeSyncDenominator", "LoopPoints") +
             Tag("TimeLineLoopStartPosition", "1000") + Tag("TimeLineLoopEndPosition", "5000"), "", 4500, 3500},
        {"loop points without a loop", Tag("MasterModeSyncDenominator", "LoopPoints") +
             Tag("TimeLineStartPosition", "0") + Tag("TimeLineEndPosition", "10000"), "", 4500, 5500},
        {"the new clip overrides", "",
         Tag("SourceModeSyncOverride", "true") + Tag("SourceModeSyncDenominator", "Beats"), 100000, 10250},
        {"no override, no change", "", Tag("SourceModeSyncDenominator", "Beats"), 100000, 76400},
        {"the new clip's bar length", "", Tag("BeatsPerBar", "2"), 100000, 32300},
        {"an unknown unit starts now", Tag("MasterModeSyncDenominator", "Fortnights"), "", 100000, 0},
        {"tempo 0 starts now", Tag("Tempo", "0.0"), "", 100000, 0},
        // The grid counts from the source clip's own timeline start.
        {"bars from an origin of 10000", Tag("Tempo", "120.0") + Tag("BeatsPerBar", "4"), "", 100000, 86400, "10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Patch("Source Arr", "Arrangement", c.sourceArrangement) +
             Patch("Source Clip", "ArrangementClip",
                   Tag("ResourceName", "Source Arr") + Tag("TimeLineStartPosition", c.origin)) +
             Patch("New Clip", "ArrangementClip", c.newClip));
        StubSound* source = CacheStub(engine, "Source Clip");
        ASSERT_NE(source, nullptr);
        source->playing = true;
        source->position = c.position;
        cSyncSystem::AddToArrangementList({"Source Clip", "Source Arr"}, true);
        int64_t time = -5;
        const int64_t now = Now();
        ASSERT_EQ(cSyncSystem::GetNextSyncTime(PatchOf("New Clip"), &time), 0);
        EXPECT_EQ(time - now, c.wait);

        // A source that does not play leaves the time alone.
        source->playing = false;
        time = -5;
        EXPECT_EQ(cSyncSystem::GetNextSyncTime(PatchOf("New Clip"), &time), 2);
        EXPECT_EQ(time, -5);
    }
    // Without any source the time is now.
    cSyncSystem::Shutdown();
    int64_t time = -5;
    EXPECT_EQ(cSyncSystem::GetNextSyncTime(PatchOf("New Clip"), &time), 0);
    EXPECT_EQ(time, Now());
}

// A clip started while another plays, by mode: which lists it joins, which
// clip is the sync source and whether the first music goes on.
TEST_F(TimelineSyncTest, ModesDecideWhatHappensToThePlayingMusic) {
    struct Case {
        const char* mode;
        std::vector<std::string> arrangements, unison;
        bool firstStops;
    } cases[] = {
        {"Follow", {"Clip 1", "Clip 2"}, {}, false},
        {"RoundTrip", {"Clip 2", "Clip 1"}, {}, false},
        {"Unison", {"Clip 1"}, {"Clip 2"}, false},
        {"Stop", {"Clip 2"}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Load(Music(1, "Stop") + Music(2, c.mode));
        StubSound* box1 = CacheStub(engine, "Box 1");
        StubSound* box2 = CacheStub(engine, "Box 2");
        auto* clip1 = Find<cClipPlayer>("Clip 1");
        auto* clip2 = Find<cClipPlayer>("Clip 2");
        ASSERT_TRUE(clip1 && clip2 && box1 && box2);

        const int64_t start = Now();
        EXPECT_EQ(clip1->Play(kNow), 0);  // nothing plays: at once
        Block();
        ASSERT_EQ(box1->plays, std::vector<int64_t>{start});
        EXPECT_EQ(Names(cSyncSystem::ArrangementList()), std::vector<std::string>{"Clip 1"});

        // Clip 1's track is one block in: the next bar is 88200 frames from
        // its start.
        EXPECT_EQ(clip2->Play(kNow), 0);
        Block();
        EXPECT_EQ(box2->plays, std::vector<int64_t>{start + 88200});
        EXPECT_EQ(Names(cSyncSystem::ArrangementList()), c.arrangements);
        EXPECT_EQ(Names(cSyncSystem::UnisonList()), c.unison);
        EXPECT_EQ(std::string(cSyncSystem::GetCurrentSyncSource()), c.arrangements.front());
        // Stopped before the end of its loop, or fading out?
        EXPECT_EQ(box1->RequestedIn(start + 1, start + 441000) || box1->kills > 0 ||
                      Find<cArrangement>("Arr 1")->FadeRate() < 0.0,
                  c.firstStops);
    }
}

// A round trip ends: when its arrangement is killed the old music is the
// sync source again.
TEST_F(TimelineSyncTest, RoundTripReturnsToTheOldSource) {
    Load(Music(1, "Stop") + Music(2, "RoundTrip"));
    CacheStub(engine, "Box 1");
    CacheStub(engine, "Box 2");
    Find<cClipPlayer>("Clip 1")->Play(kNow);
    Block();
    Find<cClipPlayer>("Clip 2")->Play(kNow);
    Block();
    EXPECT_EQ(std::string(cSyncSystem::GetCurrentSyncSource()), "Clip 2");
    Find<cArrangement>("Arr 2")->Kill();
    EXPECT_EQ(std::string(cSyncSystem::GetCurrentSyncSource()), "Clip 1");
    EXPECT_FALSE(cSyncSystem::IsInSyncLists(H("Arr 2"), true));
    EXPECT_TRUE(cSyncSystem::IsInSyncLists(H("Arr 1"), true));
}

// A "Stop" clip started while two others play: the one with a master fade
// time fades out over it and is killed at its end, the other stops at the
// sync time; afterwards the lists hold only the new clip.
TEST_F(TimelineSyncTest, StopModeEndsEverythingElse) {
    Load(Music(1, "Stop", Tag("MasterModeFadeTime", "500")) + Music(2, "RoundTrip") + Music(3, "Stop"));
    StubSound* box1 = CacheStub(engine, "Box 1");
    StubSound* box2 = CacheStub(engine, "Box 2");
    StubSound* box3 = CacheStub(engine, "Box 3");
    Find<cClipPlayer>("Clip 1")->Play(kNow);
    Block();
    Find<cClipPlayer>("Clip 2")->Play(kNow);
    Block();
    Find<cClipPlayer>("Clip 3")->Play(kNow);
    EXPECT_EQ(Names(cSyncSystem::ArrangementList()), std::vector<std::string>{"Clip 3"});
    EXPECT_TRUE(cSyncSystem::UnisonList().empty());
    auto* arr1 = Find<cArrangement>("Arr 1");
    EXPECT_DOUBLE_EQ(arr1->FadeRate(), -1.0 / 22050.0);
    for (int i = 0; i < 200 && box1->kills == 0; ++i) Block();
    EXPECT_GT(box1->kills, 0);
    ASSERT_FALSE(box3->plays.empty());
    // Clip 2 never got going: its start was withdrawn at the sync time.
    for (int i = 0; i < 10; ++i) Block();
    EXPECT_FALSE(box2->IsPlaying());
    EXPECT_TRUE(box3->IsPlaying());
}

// Starting the current clip again in "Stop" mode neither restarts nor stops
// it, but it stands at the front of the arrangement list once more.
TEST_F(TimelineSyncTest, RestartingTheCurrentClipOnlyListsItAgain) {
    Load(Music(1, "Stop"));
    StubSound* box = CacheStub(engine, "Box 1");
    auto* clip = Find<cClipPlayer>("Clip 1");
    clip->Play(kNow);
    Block();
    clip->Play(kNow);
    for (int i = 0; i < 5; ++i) Block();
    // Only the loop's own replay at its end is asked for.
    ASSERT_FALSE(box->plays.empty());
    const int64_t start = box->plays.front();
    EXPECT_FALSE(box->RequestedIn(start + 1, start + 441000));
    EXPECT_EQ(box->kills, 0);
    EXPECT_EQ(Names(cSyncSystem::ArrangementList()), (std::vector<std::string>{"Clip 1", "Clip 1"}));
}

// A clip without a loop is scheduled to stop after its window; one without
// a window stops at once.
TEST_F(TimelineSyncTest, AClipWithoutALoopStopsAfterItsWindow) {
    Load(Patch("Arr", "Arrangement", List("SoundList", {"Track"})) +
         Patch("Track", "TrackPlayer", List("SoundList", {"Box"})) +
         Patch("Box", "LoopBox", Tag("TimeLineStartPosition", "0") + Tag("TimeLineEndPosition", "441000")) +
         Patch("Clip", "ArrangementClip",
               Tag("ResourceName", "Arr") + Tag("SourceModeSyncEnabled", "true") +
                   Tag("ResourceStartPosition", "1000") + Tag("ResourceEndPosition", "45100")));
    StubSound* box = CacheStub(engine, "Box");
    const int64_t start = Now();
    Find<cClipPlayer>("Clip")->Play(kNow);
    for (int i = 0; i < 60; ++i) Block();
    ASSERT_FALSE(box->stops.empty());
    EXPECT_EQ(box->stops.front(), start + 44100);
}

}  // namespace
