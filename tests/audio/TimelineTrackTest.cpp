// Tracks and clips on a timeline: when each clip's sound is started and
// stopped (once per loop when the track loops), a clip window handed to the
// arrangement, and automation clips turning the track position or an event
// argument into parameter values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "TimelineTestSupport.h"
#include "audio/Arrangement.h"
#include "audio/AutomationClip.h"
#include "audio/BusSound.h"
#include "audio/ClipPlayer.h"
#include "audio/MixTime.h"
#include "audio/SyncSystem.h"
#include "audio/TrackPlayer.h"
#include "audio/VelaAPI.h"
#include "audio/WhorlSoundSystem.h"

using namespace Whorl;
using namespace timelinetest;

namespace {

constexpr int64_t kTenSeconds = 10 * 44100;

class TimelineTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        cSyncSystem::Shutdown();
        cWhorlSoundSystem::Init();
        engine = cWhorlSoundSystem::Get();
        ASSERT_NE(engine, nullptr);
        if (Now() == 0) AdvanceGlobalMixTime(kBlock);  // time 0 means "none"
    }
    void TearDown() override {
        cSyncSystem::Shutdown();
        VelaShutdown();
    }
    void Load(const std::string& patches) {
        engine->UnloadAllProjects();
        audiotest::MemoryReader r("<Project>" + patches + "</Project>");
        ASSERT_EQ(engine->LoadProject("P.xml", &r), 0);
    }
    template <class T>
    T* Find(const char* name) {
        cIPatchHolder* holder = nullptr;
        engine->FindPatch(H(name), &holder);
        return dynamic_cast<T*>(holder);
    }
    void Block() {
        engine->Update();
        AdvanceGlobalMixTime(kBlock);
    }

    cWhorlSoundSystem* engine = nullptr;
};

// A clip's sound starts sample-exactly at the clip start and stops at its
// end; on a looping track it comes back once per loop.
TEST_F(TimelineTrackTest, ClipPlaysOncePerLoop) {
    struct Case {
        const char* what;
        std::string track;
        uint32_t clipStart, clipEnd;
        std::vector<int64_t> plays, stops;  // from the track's start, within three loop lengths
    } cases[] = {
        {"looping", Tag("TimeLineLoopEnabled", "true") + Tag("TimeLineLoopEndPosition", Frames(kTenSeconds)),
         100000, 200000,
         {100000, 100000 + kTenSeconds, 100000 + 2 * kTenSeconds},
         {200000, 200000 + kTenSeconds, 200000 + 2 * kTenSeconds}},
        {"not looping", "", 100000, 200000, {100000}, {200000}},
        {"a loop ending inside the clip cuts it",
         Tag("TimeLineLoopEnabled", "true") + Tag("TimeLineLoopEndPosition", "150000"), 100000, 200000,
         {100000, 250000, 400000, 550000, 700000, 850000, 1000000, 1150000, 1300000},
         {150000, 300000, 450000, 600000, 750000, 900000, 1050000, 1200000}},
        {"beyond the loop never plays",
         Tag("TimeLineLoopEnabled", "true") + Tag("TimeLineLoopEndPosition", Frames(kTenSeconds)),
         500000, 600000, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Patch("Track", "TrackPlayer", List("SoundList", {"Box"}) + c.track) +
             Patch("Box", "LoopBox",
                   Tag("TimeLineStartPosition", Frames(c.clipStart)) + Tag("TimeLineEndPosition", Frames(c.clipEnd))));
        StubSound* box = CacheStub(engine, "Box");
        auto* track = Find<cTrackPlayer>("Track");
        ASSERT_TRUE(box && track);
        ASSERT_EQ(track->Entries().size(), 1u);
        const int64_t start = Now();
        track->SetPendingPlayPosition(0);
        track->Play(start);
        while (Now() < start + 3 * kTenSeconds) Block();
        std::vector<int64_t> plays, stops;
        for (int64_t t : box->plays)
            if (t < start + 3 * kTenSeconds) plays.push_back(t - start);
        for (int64_t t : box->stops)
            if (t < start + 3 * kTenSeconds) stops.push_back(t - start);
        EXPECT_EQ(plays, c.plays);
        EXPECT_EQ(stops, c.stops);
        for (uint32_t offset : box->offsets) EXPECT_EQ(offset, 0u);
        track->Kill();
    }
}

// A looping track played again, after a kill or a stop in the middle of a
// loop, schedules its clip from the start of the timeline as on its first
// play.
TEST_F(TimelineTrackTest, ALoopingTrackPlayedAgainStartsItsClipsAfresh) {
    for (bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "killed" : "stopped");
        Load(Patch("Track", "TrackPlayer",
                   List("SoundList", {"Box"}) + Tag("TimeLineLoopEnabled", "true") +
                       Tag("TimeLineLoopEndPosition", Frames(kTenSeconds))) +
             Patch("Box", "LoopBox", Tag("TimeLineStartPosition", "100000") + Tag("TimeLineEndPosition", "200000")));
        StubSound* box = CacheStub(engine, "Box");
        auto* track = Find<cTrackPlayer>("Track");
        ASSERT_TRUE(box && track);
        int64_t start = Now();
        track->SetPendingPlayPosition(0);
        track->Play(start);
        while (Now() < start + kTenSeconds + 150000) Block();  // inside the clip's second pass
        ASSERT_EQ(std::count_if(box->plays.begin(), box->plays.end(), [](int64_t t) { return t <= Now(); }), 2);
        if (kill) {
            track->Kill();
        } else {
            track->Stop(Now());
        }
        for (int i = 0; i < 4; ++i) Block();
        box->plays.clear();
        box->stops.clear();
        start = Now();
        track->SetPendingPlayPosition(0);
        track->Play(start);
        while (Now() < start + 2 * kTenSeconds) Block();
        std::vector<int64_t> plays, stops;
        for (int64_t t : box->plays)
            if (t < start + 2 * kTenSeconds) plays.push_back(t - start);
        for (int64_t t : box->stops)
            if (t > start && t < start + 2 * kTenSeconds) stops.push_back(t - start);  // (a stop at the start cuts what was killed)
        EXPECT_EQ(plays, (std::vector<int64_t>{100000, 100000 + kTenSeconds}));
        EXPECT_EQ(stops, (std::vector<int64_t>{200000, 200000 + kTenSeconds}));
        track->Kill();
    }
}

// A clip player hands its window to the arrangement, whose tracks start
// from its start position: a clip under that position starts at once from
// the matching offset, a later clip when the track reaches it.
TEST_F(TimelineTrackTest, ClipWindowStartsTheTimelineAtItsStart) {
    Load(Patch("Arr", "Arrangement", List("SoundList", {"Track"})) +
         Patch("Track", "TrackPlayer", List("SoundList", {"Early", "Late"})) +
         Patch("Early", "LoopBox", Tag("TimeLineStartPosition", "50000") + Tag("TimeLineEndPosition", "150000")) +
         Patch("Late", "LoopBox", Tag("TimeLineStartPosition", "120000") + Tag("TimeLineEndPosition", "130000")) +
         Patch("Clip", "ArrangementClip",
               Tag("ResourceName", "Arr") + Tag("ResourceStartPosition", "100000") +
                   Tag("ResourceEndPosition", "300000") + Tag("TimeLineLoopEnabled", "true")));
    StubSound* early = CacheStub(engine, "Early");
    StubSound* late = CacheStub(engine, "Late");
    auto* clip = Find<cClipPlayer>("Clip");
    auto* arr = Find<cArrangement>("Arr");
    ASSERT_TRUE(early && late && clip && arr);
    const int64_t start = Now();
    ASSERT_EQ(clip->Play(kNow), 0);
    EXPECT_EQ(arr->TimeLineStart(), 100000u);
    EXPECT_EQ(arr->TimeLineEnd(), 300000u);
    EXPECT_EQ(arr->LoopStart(), 100000u);  // no loop start given: the window's start
    EXPECT_EQ(arr->LoopEnd(), 300000u);
    EXPECT_TRUE(arr->IsLoopEnabled());
    ASSERT_NE(arr->CurrentClip(), nullptr);
    EXPECT_EQ(arr->CurrentClip(), clip->GetPatch());
    while (Now() < start + 40000) Block();
    ASSERT_FALSE(early->plays.empty());
    EXPECT_EQ(early->plays.front(), start);
    EXPECT_EQ(early->offsets.front(), 50000u);
    EXPECT_EQ(early->stops.front(), start + 50000);
    ASSERT_FALSE(late->plays.empty());
    EXPECT_EQ(late->plays.front(), start + 20000);
    EXPECT_EQ(late->offsets.front(), 0u);
    arr->Kill();
}

// The value of an automation clip's points at a position.
TEST_F(TimelineTrackTest, AutomationPointsInterpolate) {
    struct Case {
        uint32_t position;
        float value;
    } cases[] = {
        {0, 0.25f},          // before the first point
        {1000, 0.25f},       // at the first point
        {23050, 0.5f},       // half-way between the first two
        {45100, 0.75f},      // at the second point
        {50000, 0.75f},      // between two equal points
        {60000, 0.0f},       // at the last point
        {70000, 0.0f},       // after it
    };
    Load(Patch("Auto", "AutomationClip",
               Points({{1000, 0.25f}, {45100, 0.75f}, {55000, 0.75f}, {60000, 0.0f}})));
    auto* clip = Find<cAutomationClip>("Auto");
    ASSERT_NE(clip, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        clip->SetPosition(c.position);
        float value = -1.0f;
        ASSERT_EQ(clip->GetValue(&value, 0), 0);
        EXPECT_FLOAT_EQ(value, c.value);
    }
    // No points: 1.0; a volume controller squares the value.
    Load(Patch("Plain", "AutomationClip") +
         Patch("Fader", "AutomationClip", Points({{0, 0.5f}}) + Tag("AutomationController", "Volume")));
    float value = 0.0f;
    ASSERT_EQ(Find<cAutomationClip>("Plain")->GetValue(&value, 0), 0);
    EXPECT_FLOAT_EQ(value, 1.0f);
    ASSERT_EQ(Find<cAutomationClip>("Fader")->GetValue(&value, 0), 0);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

// A clip started now a second time (its loop box fired again by an event)
// runs its points from the start again, as its loop box's player does.
TEST_F(TimelineTrackTest, AnAutomationClipStartedNowAgainRunsFromItsStart) {
    Load(Patch("Rise", "AutomationClip", Points({{0, 0.0f}, {44100, 1.0f}})));
    auto* clip = Find<cAutomationClip>("Rise");
    ASSERT_NE(clip, nullptr);
    clip->SetPendingPlayPosition(0);
    auto valueAfterBlocks = [&](int blocks) {
        float value = -1.0f;
        for (int i = 0; i <= blocks; ++i) {
            EXPECT_EQ(clip->GetValue(&value, kBlock), 0);
            AdvanceGlobalMixTime(kBlock);
        }
        return value;
    };
    clip->Play(kNow);
    const float early = valueAfterBlocks(5);
    EXPECT_NEAR(early, 5.0f * kBlock / 44100, 0.03f);
    EXPECT_FLOAT_EQ(valueAfterBlocks(60), 1.0f);  // past its last point
    clip->Play(kNow);
    EXPECT_NEAR(valueAfterBlocks(5), early, 0.03f);
}

// An automation clip on a track drives a parameter of its target from the
// track position, block by block: the value changes at the first block
// whose position passes the step in the points.
TEST_F(TimelineTrackTest, AutomationChangesTheParameterAtTheRightFrame) {
    // A step from 0.2 to 0.9 between frames 22050 and 22051 (block 25 of a
    // track started on a block boundary sits at 22050, block 26 past it).
    Load(Patch("Track", "TrackPlayer", List("SoundList", {"Box"}) + List("Automation", {"Pan Ride"})) +
         Patch("Box", "LoopBox", Tag("TimeLineStartPosition", "0") + Tag("TimeLineEndPosition", "441000")) +
         Patch("Target", "LoopBox") +
         Patch("Pan Ride", "AutomationClip",
               Tag("AutomationTarget", "Target") + Tag("AutomationController", "Pan") +
                   Points({{0, 0.2f}, {22050, 0.2f}, {22051, 0.9f}})));
    CacheStub(engine, "Box");
    StubSound* target = CacheStub(engine, "Target");
    auto* track = Find<cTrackPlayer>("Track");
    ASSERT_TRUE(target && track);
    const int64_t start = Now();
    track->SetPendingPlayPosition(0);
    track->Play(start);
    std::vector<float> perBlock;
    for (int b = 0; b < 28; ++b) {
        target->changes.clear();
        Block();
        ASSERT_EQ(target->changes.size(), 1u) << "block " << b;
        EXPECT_EQ(target->changes[0].first, H("Pan"));
        perBlock.push_back(NumericFloat(target->changes[0].second));
    }
    for (int b = 0; b < 28; ++b) EXPECT_FLOAT_EQ(perBlock[b], b <= 25 ? 0.2f : 0.9f) << "block " << b;
    track->Kill();
}

// An automation clip bound to an event parameter takes the event's
// argument from the argument set of the sound that plays it.
TEST_F(TimelineTrackTest, AutomationFollowsAnEventArgument) {
    Load(Patch("Speed", "Parameter", Tag("Index", "1")) +
         Patch("Ride", "AutomationClip", List("ParameterList", {"Speed"}) + Tag("AutomationController", "SendLevel2")));
    auto* clip = Find<cAutomationClip>("Ride");
    ASSERT_NE(clip, nullptr);
    cPropertySet arguments;
    arguments[0] = 0.1f;
    arguments[1] = 0.6f;
    clip->SetArgumentSet(&arguments);
    float value = 0.0f;
    ASSERT_EQ(clip->GetValue(&value, 0), 0);
    EXPECT_FLOAT_EQ(value, 0.36f);  // a send level is squared
    EXPECT_FALSE(clip->IsPlaying());
}

// A track with insert effects plays through its insert bus: the members
// are routed into it and the track's mixing values go to the bus, not to
// the members.
TEST_F(TimelineTrackTest, InsertEffectsRouteTheTrackThroughItsBus) {
    audiotest::MessageCapture quiet;  // the effect itself is not loaded
    Load(Patch("Master Bus Bus", "Bus") + Patch("FX Bus", "Bus", Tag("InsertBus", "Master Bus Bus")) +
         Patch("Reverb", "VstEffectPlugin", Tag("Url", "reverb.so")) +
         Patch("Track", "TrackPlayer",
               List("SoundList", {"Box"}) + Tag("InsertBus", "FX Bus") + List("InsertEffects", {"Reverb"})) +
         Patch("Box", "LoopBox", Tag("TimeLineStartPosition", "0")));
    StubSound* box = CacheStub(engine, "Box");
    auto* track = Find<cTrackPlayer>("Track");
    auto* bus = Find<cBus>("FX Bus");
    ASSERT_TRUE(box && track && bus);
    EXPECT_EQ(track->InsertBus(), bus);
    EXPECT_EQ(box->InheritedInsertBus(), H("FX Bus"));
    track->SetParameter(H("Volume"), 0.5f, true);
    const tVariant* busVolume = bus->EffectiveValues().Find(H("Volume"));
    ASSERT_NE(busVolume, nullptr);
    EXPECT_FLOAT_EQ(NumericFloat(*busVolume), 0.5f);
    EXPECT_EQ(box->ParameterValues().Find(H("Volume")), nullptr);

    // Without effects there is no insert bus: the values reach the members.
    Load(Patch("Track", "TrackPlayer", List("SoundList", {"Box"}) + Tag("InsertBus", "FX Bus")) +
         Patch("FX Bus", "Bus") + Patch("Box", "LoopBox"));
    box = CacheStub(engine, "Box");
    track = Find<cTrackPlayer>("Track");
    ASSERT_TRUE(box && track);
    EXPECT_EQ(track->InsertBus(), nullptr);
    track->SetParameter(H("Volume"), 0.5f, true);
    EXPECT_NE(box->ParameterValues().Find(H("Volume")), nullptr);
}

}  // namespace
