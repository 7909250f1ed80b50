// The container sounds over probe sounds: a mixer channel's static mix,
// mutual exclusion, random selection without repeats, the randomizer, the
// repeater on an injected millisecond clock and the envelope on the global
// mix time.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "ProjectXmlSupport.h"
#include "audio/Envelope.h"
#include "audio/Hash.h"
#include "audio/MixTime.h"
#include "audio/MixerSound.h"
#include "audio/Repeater.h"
#include "audio/Selector.h"
#include "audio/VelaAPI.h"
#include "audio/WhorlSoundSystem.h"

using namespace Whorl;

namespace {

using audiotest::H;
using audiotest::List;
using audiotest::Patch;
using audiotest::Tag;

// A leaf that records what reaches it and plays while told to.
class Probe : public cSound {
public:
    // A probe does not end by itself: it plays until Stop or Kill, or until a test clears playing
    // to act out the end of a sound.
    int32_t Play(int64_t t) override {
        plays.push_back(t);
        playing = true;
        return 0;
    }
    int32_t Stop(int64_t t) override {
        stops.push_back(t);
        playing = false;
        return 0;
    }
    int32_t Kill() override {
        ++kills;
        playing = false;
        return 0;
    }
    bool IsPlaying() override { return playing; }
    // The value is recorded and then passed to the base, so received keeps the whole history while
    // ParameterValues holds what is in force now.
    int32_t SetParameter(uint32_t key, float value, bool propagate) override {
        received[key].push_back(value);
        return cSound::SetParameter(key, value, propagate);
    }
    // -1 stands for a key that has not arrived; the values the tests send are 0 or more, so it
    // cannot be mistaken for one.
    float Last(uint32_t key) const {
        auto it = received.find(key);
        return it == received.end() || it->second.empty() ? -1.0f : it->second.back();
    }
    bool playing = false;
    std::vector<int64_t> plays, stops;
    int kills = 0;
    std::map<uint32_t, std::vector<float>> received;
};

uint32_t g_clockMs = 0;
// A plain function has no state of its own, so the time it returns is a global that SetUp resets
// and the tests move by hand.
uint32_t TestClock() { return g_clockMs; }

// No output runs here: a test calls engine->Update itself and moves time by hand, g_clockMs for
// the repeater and the global mix time for the envelope. The leaves are probes, so what a
// container does is read from the calls they recorded.
class ContainerSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        cWhorlSoundSystem::Init();
        engine = cWhorlSoundSystem::Get();
        ASSERT_NE(engine, nullptr);
        g_clockMs = 1000;
        cRepeater::SetClock(&TestClock);
    }
    void TearDown() override {
        // The clock belongs to the class and not to one repeater, so without this it would stay in
        // place after the test.
        cRepeater::SetClock(nullptr);
        VelaShutdown();
    }
    void Load(const std::string& patches) {
        engine->UnloadAllProjects();
        audiotest::MemoryReader r("<Project>" + patches + "</Project>");
        ASSERT_EQ(engine->LoadProject("P.xml", &r), 0);
    }
    // A probe in the cache under the patch's name, before anything names it.
    Probe* MakeProbe(const char* name) {
        // The leaf patches only give the project a name to know; the probe cached under that name
        // is what a container finds as its child, whatever class the patch states. So make the
        // probe before the first Find of its container. The test does not delete it.
        auto* p = new Probe();
        cPropertySet* patch = nullptr;
        // ADD_FAILURE and not ASSERT, because a failed ASSERT returns without a value and this
        // method has to return a probe.
        if (engine->FindPatchData(cString(name), &patch) != 0) ADD_FAILURE() << name;
        EXPECT_EQ(engine->CachePatch(H(name), p), 0);
        p->SetPatch(patch);
        return p;
    }
    template <class T>
    T* Find(const char* name) {
        cIPatchHolder* holder = nullptr;
        engine->FindPatch(H(name), &holder);
        return dynamic_cast<T*>(holder);
    }
    cWhorlSoundSystem* engine = nullptr;
};

TEST_F(ContainerSoundsTest, MixerChannelCombinesPatchAndGivenValues) {
    // Volumes and send levels multiply: 0.8 * 0.5 = 0.4. Pans add up as offsets from the centre
    // 0.5: 0.7 + 0.2 - 0.5 = 0.4. Mute is 1 only if neither side is 0, and it is 1 when nobody
    // sets it.
    struct Case {
        const char* key;
        const char* patchValue;  // "" for none
        float given;             // < 0: nothing given
        float expected;          // < 0: no effective value
    } cases[] = {
        {"Volume", "0.8", 0.5f, 0.4f},      {"Volume", "", 0.5f, 0.5f},       {"Volume", "0.8", -1, 0.8f},
        {"SendLevel3", "0.5", 0.5f, 0.25f}, {"Pan", "0.7", 0.2f, 0.4f},       {"Pan", "", 0.2f, 0.2f},
        {"Pan", "0.7", -1, 0.7f},           {"Mute", "0.0", 1.0f, 0.0f},      {"Mute", "false", 1.0f, 0.0f},
        {"Mute", "1.0", 0.0f, 0.0f},        {"Mute", "1.0", 1.0f, 1.0f},      {"Mute", "", 0.0f, 0.0f},         {"Mute", "", -1, 1.0f},
        {"Solo", "", 1.0f, 1.0f},           {"Solo", "", -1, -1},             {"Pitch", "", 0.3f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " '" << c.patchValue << "' " << c.given);
        // Left out for an empty string, so that the channel has no value of its own.
        const std::string own = *c.patchValue ? Tag(c.key, c.patchValue) : "";
        Load(Patch("Channel", "MixerChannel", Tag("ChildName", "Leaf") + own) + Patch("Leaf", "MutualExclusion"));
        Probe* leaf = MakeProbe("Leaf");
        auto* channel = Find<cMixerChannel>("Channel");
        ASSERT_NE(channel, nullptr);
        ASSERT_EQ(channel->Child(), leaf);
        // For a case with nothing given, the key is cleared although it was not set since Load.
        // What remains is the patch's value or, for Mute, the default of 1.
        if (c.given >= 0)
            channel->SetParameter(H(c.key), c.given, true);
        else
            channel->ClearParameter(H(c.key), false);
        const tVariant* effective = channel->EffectiveValues().Find(H(c.key));
        // No effective value must show as no entry, not as an entry of 0. Pitch gets none even
        // when a value is given, Solo only when there is one.
        if (c.expected < 0) {
            EXPECT_EQ(effective, nullptr);
            continue;
        }
        ASSERT_NE(effective, nullptr);
        EXPECT_FLOAT_EQ(NumericFloat(*effective), c.expected);
        // The channel sends down the combined value and not the given one: the leaf gets 0.4, not
        // 0.5. Keys that are not mix parameters are not checked at the leaf.
        if (c.given >= 0 && cWhorlSoundSystem::IsMixParameter(H(c.key))) {
            EXPECT_FLOAT_EQ(leaf->Last(H(c.key)), c.expected);  // handed down as played
        }
    }
}

TEST_F(ContainerSoundsTest, MutualExclusionStopsTheOtherChannels) {
    for (bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive);
        Load(Patch("Mix", "Mixer",
                   List("SoundList", {"A", "B"}) + Tag("MutualExclusionEnabled", exclusive ? "true" : "false")) +
             Patch("A", "MixerChannel", Tag("ChildName", "LeafA")) +
             Patch("B", "MixerChannel", Tag("ChildName", "LeafB")) + Patch("LeafA", "MutualExclusion") +
             Patch("LeafB", "MutualExclusion"));
        // Probes first, then the mixer, then its channels, so that the channels are members before
        // the first one plays.
        Probe* a = MakeProbe("LeafA");
        Probe* b = MakeProbe("LeafB");
        auto* mix = Find<cMixer>("Mix");
        ASSERT_NE(mix, nullptr);
        ASSERT_EQ(mix->Members().size(), 2u);
        cSound* channelA = Find<cSound>("A");
        cSound* channelB = Find<cSound>("B");
        // With exclusion, A at 100 stops B at 100, B at 200 stops A at 200, and B at 300 stops
        // nothing more, which leaves one stop time on each side. Without it neither is stopped.
        channelA->Play(100);
        EXPECT_TRUE(mix->IsPlaying());
        channelB->Play(200);
        channelB->Play(300);  // the last started channel: nothing stops
        EXPECT_EQ(a->plays, std::vector<int64_t>{100});
        EXPECT_EQ(b->plays, (std::vector<int64_t>{200, 300}));
        EXPECT_EQ(a->stops, exclusive ? std::vector<int64_t>{200} : std::vector<int64_t>{});
        // Every other member stops at each new channel's start, playing or not.
        EXPECT_EQ(b->stops, exclusive ? std::vector<int64_t>{100} : std::vector<int64_t>{});
        EXPECT_EQ(mix->IsPlaying(), true);
        // The test ends B by hand. Under exclusion A was stopped at 200, so nothing plays any
        // more; otherwise A still plays and keeps the mixer playing.
        b->playing = false;
        EXPECT_EQ(mix->IsPlaying(), !exclusive);  // the mixer plays while any member does
    }
}

TEST_F(ContainerSoundsTest, MixerPassesValuesToEveryMember) {
    Load(Patch("Mix", "Mixer", List("SoundList", {"A", "B"})) + Patch("A", "MutualExclusion") +
         Patch("B", "MutualExclusion"));
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    auto* mix = Find<cMixer>("Mix");
    ASSERT_NE(mix, nullptr);
    mix->SetParameter(H("Volume"), 0.25f, true);
    EXPECT_FLOAT_EQ(a->Last(H("Volume")), 0.25f);
    EXPECT_FLOAT_EQ(b->Last(H("Volume")), 0.25f);
    mix->ClearParameter(H("Volume"), true);
    // Checked in the probe's stored values, since received still holds the 0.25 after the clear.
    EXPECT_FALSE(a->ParameterValues().Contains(H("Volume")));
    EXPECT_FALSE(b->ParameterValues().Contains(H("Volume")));
    mix->SetParameter(H("Pan"), 0.1f, false);  // not propagated
    // -1 is the answer of Last for a key that has not arrived.
    EXPECT_FLOAT_EQ(a->Last(H("Pan")), -1.0f);
}

TEST_F(ContainerSoundsTest, RandomSelectorNeverRepeatsAPick) {
    struct Case {
        // distinct is smaller than the number of names when one sound is listed twice; the picks
        // must then still alternate between the two sounds.
        std::vector<std::string> names;  // the child mixer's list
        size_t distinct;
    } cases[] = {
        {{"A", "B", "C"}, 3},
        {{"A", "B"}, 2},
        // One sound named twice ("0x..." names a hash) beside another.
        {{"A", "B", "0x" + [] {
              // Room for eight hex digits and the closing zero.
              char hex[9];
              std::snprintf(hex, sizeof hex, "%08x", HashSymbolName("A"));
              return std::string(hex);
          }()},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        Load(Patch("Pick", "RandomSelector", Tag("ChildName", "Mix") + Tag("Enabled", "true")) +
             Patch("Mix", "Mixer", List("SoundList", c.names)) + Patch("A", "MutualExclusion") +
             Patch("B", "MutualExclusion") + Patch("C", "MutualExclusion"));
        // All three probes are made in each case, also when C is not listed, so that a pick can be
        // turned into its letter.
        std::map<cSound*, char> probes = {{MakeProbe("A"), 'A'}, {MakeProbe("B"), 'B'}, {MakeProbe("C"), 'C'}};
        auto* pick = Find<cRandomSelector>("Pick");
        ASSERT_NE(pick, nullptr);
        ASSERT_EQ(Find<cMixer>("Mix")->Members().size(), c.names.size());
        std::string picks;
        // With 300 picks a repeat has many chances to show, and each listed sound is practically
        // sure to turn up.
        for (int i = 0; i < 300; ++i) {
            EXPECT_EQ(pick->Play(i), 0);
            ASSERT_NE(pick->LastPick(), nullptr);
            picks += probes[pick->LastPick()];
            // The pick is silenced after each round, so no sound is still playing when the next
            // one is chosen. The cast holds because the mixer's members are probes.
            static_cast<Probe*>(pick->LastPick())->playing = false;
        }
        // Letters are compared and not list entries, so A picked through its hash name right after
        // A counts as a repeat. On failure the picks up to that point are printed.
        for (size_t i = 1; i < picks.size(); ++i) ASSERT_NE(picks[i], picks[i - 1]) << picks.substr(0, i + 1);
        // The first distinct letters of ABC are the sounds of the list: with 2, A and B have to
        // occur.
        for (char name : std::string("ABC").substr(0, c.distinct)) EXPECT_NE(picks.find(name), std::string::npos);
        EXPECT_FALSE(pick->IsActive());
    }
}

TEST_F(ContainerSoundsTest, RandomSelectorEdgeCases) {
    audiotest::MessageCapture capture;
    // One member, also when it is listed under two names: picked every time
    // and played only while silent.
    for (const std::string& alias : {std::string(), std::string("0x") + [] {
                                         char hex[9];
                                         std::snprintf(hex, sizeof hex, "%08x", HashSymbolName("A"));
                                         return std::string(hex);
                                     }()}) {
        SCOPED_TRACE(alias);
        std::vector<std::string> names = {"A"};
        // The second pass lists A by name and by hash, which gives the mixer two members that are
        // one sound. Avoiding a repeat is impossible there, so A has to be picked again.
        if (!alias.empty()) names.push_back(alias);
        Load(Patch("Pick", "RandomSelector", Tag("ChildName", "Mix") + Tag("Enabled", "true")) +
             Patch("Mix", "Mixer", List("SoundList", names)) + Patch("A", "MutualExclusion"));
        Probe* a = MakeProbe("A");
        auto* pick = Find<cRandomSelector>("Pick");
        ASSERT_NE(pick, nullptr);
        pick->Play(1);
        pick->Play(2);  // still playing: not started again
        a->playing = false;
        pick->Play(3);
        EXPECT_EQ(a->plays, (std::vector<int64_t>{1, 3}));
        EXPECT_EQ(pick->LastPick(), a);
    }
    // Checked after both passes with a capture that spans the whole test, so it does not matter
    // which pass wrote the message.
    EXPECT_TRUE(capture.Contains("same sound"));

    // A child that is not a mixer, and an empty mixer, play nothing.
    Load(Patch("Pick", "RandomSelector", Tag("ChildName", "A") + Tag("Enabled", "true")) +
         Patch("Empty", "RandomSelector", Tag("ChildName", "Mix") + Tag("Enabled", "true")) + Patch("Mix", "Mixer") +
         Patch("A", "MutualExclusion"));
    Probe* a = MakeProbe("A");
    // Having nothing to pick from is not an error: both selectors answer 0, and the probe shows
    // that nothing was started.
    EXPECT_EQ(Find<cRandomSelector>("Pick")->Play(5), 0);
    EXPECT_EQ(Find<cRandomSelector>("Empty")->Play(5), 0);
    EXPECT_TRUE(a->plays.empty());

    // A disabled selector plays its child as a plain sound and answers 0,
    // whatever the child answers (here a randomizer without a child, 2).
    Load(Patch("Pick", "RandomSelector", Tag("ChildName", "Vary")) +
         Patch("Vary", "Randomizer", Tag("Enabled", "true")));
    ASSERT_NE(Find<cRandomizer>("Vary"), nullptr);
    // The child's own answer of 2 is checked first, so that the 0 on the next line is known to be
    // the selector's.
    EXPECT_EQ(Find<cRandomizer>("Vary")->Play(5), 2);
    EXPECT_EQ(Find<cRandomSelector>("Pick")->Play(5), 0);
}

TEST_F(ContainerSoundsTest, RandomizerVariesVolumeAndPan) {
    struct Case {
        // Raw XML added to the patch. Volume and pan vary independently of each other, and the one
        // without a range is not sent to the child.
        const char* ranges;
        bool volumeSet, panSet;
    } cases[] = {
        {"", false, false},
        {"<VolumeVaryMin>0.2</VolumeVaryMin><VolumeVaryMax>0.4</VolumeVaryMax>", true, false},
        {"<PanVaryMin>0.0</PanVaryMin><PanVaryMax>1.0</PanVaryMax>", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges);
        Load(Patch("Vary", "Randomizer", Tag("ChildName", "A") + Tag("Enabled", "true") + c.ranges) +
             Patch("A", "MutualExclusion"));
        Probe* a = MakeProbe("A");
        auto* vary = Find<cRandomizer>("Vary");
        ASSERT_NE(vary, nullptr);
        // The probe goes on playing through all 20 and still gets each play: unlike the random
        // selector, the randomizer also starts a child that is playing.
        for (int i = 0; i < 20; ++i) vary->Play(i);
        EXPECT_EQ(a->plays.size(), 20u);
        // The index operator adds an empty list for a key that has not arrived, so the size reads
        // 0. A std::map does not move its entries, so this reference outlives the next lookup.
        const std::vector<float>& volumes = a->received[H("Volume")];
        const std::vector<float>& pans = a->received[H("Pan")];
        // One value is drawn for each play, so there are 20 or none.
        EXPECT_EQ(volumes.size(), c.volumeSet ? 20u : 0u);
        EXPECT_EQ(pans.size(), c.panSet ? 20u : 0u);
        for (float v : volumes) {
            EXPECT_GE(v, 0.2f);
            EXPECT_LE(v, 0.4f);
        }
        for (float p : pans) {
            EXPECT_GE(p, 0.0f);
            EXPECT_LE(p, 1.0f);
        }
        // True as soon as one value differs from the first; 20 equal values would mean a single
        // draw used over and over.
        auto varies = [](const std::vector<float>& values) {
            for (float v : values)
                if (v != values.front()) return true;
            return false;
        };
        if (c.volumeSet) {
            EXPECT_TRUE(varies(volumes));
        }
        if (c.panSet) {
            EXPECT_TRUE(varies(pans));
        }
    }
    Load(Patch("Alone", "Randomizer", Tag("Enabled", "true")));
    // Enabled but without a child, so the play fails with 2.
    EXPECT_EQ(Find<cRandomizer>("Alone")->Play(0), 2);
}

// The repeater on an injected clock, updated every 20 ms like the output;
// its child plays for one second after each start.
TEST_F(ContainerSoundsTest, RepeaterTiming) {
    // The first case starts at the first update, 20, and again 5,000 ms later; the child then
    // plays until 6,020, which ends the repeater. Immediate makes the first start wait out the
    // interval, so it comes at 5,000 and not at 20, despite its name. The infinite case starts for
    // the last time at 9,020, as 12,020 lies beyond the 11,000 ms of the loop.
    struct Case {
        const char* props;
        std::vector<uint32_t> starts;  // ms after the play
        int64_t stoppedAt;             // ms of the update that ends it, -1 still running
    } cases[] = {
        {"<RepeatsMin>2</RepeatsMin><RepeatsMax>2</RepeatsMax><IntervalMin>5000</IntervalMin>"
         "<IntervalMax>5000</IntervalMax>",
         {20, 5020}, 6020},
        // The second repetition falls due at the next update while the
        // child plays: it counts, and starts nothing.
        {"<RepeatsMin>2</RepeatsMin><RepeatsMax>2</RepeatsMax><IntervalMin>0</IntervalMin>"
         "<IntervalMax>0</IntervalMax>",
         {20}, 1020},
        {"<RepeatsMin>1</RepeatsMin><RepeatsMax>1</RepeatsMax><IntervalMin>5000</IntervalMin>"
         "<IntervalMax>5000</IntervalMax><Immediate>true</Immediate>",
         {5000}, 6000},
        {"<IntervalMin>3000</IntervalMin><IntervalMax>3000</IntervalMax><Infinite>true</Infinite>",
         {20, 3020, 6020, 9020}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.props);
        Load(Patch("Again", "Repeater", Tag("ChildName", "A") + Tag("Enabled", "true") + c.props) +
             Patch("A", "MutualExclusion"));
        Probe* a = MakeProbe("A");
        auto* again = Find<cRepeater>("Again");
        ASSERT_NE(again, nullptr);
        g_clockMs = 100000;
        // The times in the table count from here, which keeps them independent of what the clock
        // shows.
        const uint32_t t0 = g_clockMs;
        EXPECT_EQ(again->Play(kNow), 0);
        EXPECT_TRUE(a->plays.empty());  // the play itself starts nothing
        EXPECT_TRUE(again->IsPlaying());
        // The repeater makes its starts from engine->Update, so it has to be in the update list
        // while it runs and out of it once it ends.
        EXPECT_TRUE(engine->SoundUpdateList().Contains(again));
        std::vector<uint32_t> starts;
        int64_t stoppedAt = -1;
        for (uint32_t ms = 20; ms <= 11000; ms += 20) {
            g_clockMs = t0 + ms;
            // The child ends before the update of the same step, so the repeater sees it at once:
            // started at 5,020, silenced at 6,020, and the repeater stops at 6,020 and not at
            // 6,040.
            if (!starts.empty() && ms - starts.back() >= 1000) a->playing = false;
            // A start shows only as a new entry in plays; counting before and after Update ties it
            // to this step.
            const size_t before = a->plays.size();
            engine->Update();
            if (a->plays.size() > before) starts.push_back(ms);
            if (stoppedAt < 0 && !again->IsPlaying()) stoppedAt = ms;
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(stoppedAt, c.stoppedAt);
        if (stoppedAt >= 0) {
            EXPECT_FALSE(engine->SoundUpdateList().Contains(again));
        }
        // Also called on a repeater that has already ended, which must stay stopped and out of the
        // list.
        again->Stop(0);
        EXPECT_FALSE(again->IsPlaying());
        EXPECT_FALSE(engine->SoundUpdateList().Contains(again));
        // By now the child has been stopped at least once, whether the repeater ran out or was
        // stopped here.
        EXPECT_FALSE(a->stops.empty());
    }
}

TEST_F(ContainerSoundsTest, RepeaterIntervalLimits) {
    Load(Patch("Again", "Repeater", "<IntervalMin>1500</IntervalMin><IntervalMax>1000</IntervalMax>"));
    auto* again = Find<cRepeater>("Again");
    ASSERT_NE(again, nullptr);
    // A maximum below the minimum is raised to it, so both limits read 1,500.
    EXPECT_EQ(again->IntervalMin(), 1500u);
    EXPECT_EQ(again->IntervalMax(), 1500u);
    // Random intervals and repeats stay within their limits.
    Load(Patch("Again", "Repeater",
               Tag("ChildName", "A") + Tag("Enabled", "true") +
                   "<IntervalMin>100</IntervalMin><IntervalMax>200</IntervalMax><RandomInterval>true</RandomInterval>"
                   "<RepeatsMin>3</RepeatsMin><RepeatsMax>6</RepeatsMax><RandomRepeats>true</RandomRepeats>"
                   "<Immediate>true</Immediate>") +
         Patch("A", "MutualExclusion"));
    // The test does not look at the probe; it only has to be in the cache as the repeater's child.
    MakeProbe("A");
    again = Find<cRepeater>("Again");
    ASSERT_NE(again, nullptr);
    // Play is called 50 times without a Stop in between and draws afresh each time. The upper
    // limits are exclusive: 3 to 5 repeats and 100 to 199 ms. Immediate makes the first start wait
    // a full interval, so IntervalLeft can be read right after Play.
    for (int i = 0; i < 50; ++i) {
        again->Play(kNow);
        EXPECT_GE(again->RepeatsLeft(), 3);
        EXPECT_LT(again->RepeatsLeft(), 6);
        EXPECT_GE(again->IntervalLeft(), 100u);
        EXPECT_LT(again->IntervalLeft(), 200u);
    }
    again->Stop(0);
}

// The envelope on the global mix time: an attack of 100 ms reaches the full
// level 4410 frames after the start; the child's volume is the square.
TEST_F(ContainerSoundsTest, EnvelopeAttackAndRelease) {
    // The releases lie on both sides of the limit: 10 ms cuts the child off, and exactly 20 ms
    // already fades it.
    struct Case {
        double release;
        bool fades;
    } cases[] = {{10.0, false}, {20.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        Load(Patch("Ramp", "Envelope",
                   Tag("ChildName", "A") + Tag("Enabled", "true") + "<Attack>100</Attack>" +
                       Tag("Release", std::to_string(c.release))) +
             Patch("A", "MutualExclusion"));
        Probe* a = MakeProbe("A");
        auto* ramp = Find<cEnvelope>("Ramp");
        ASSERT_NE(ramp, nullptr);
        ramp->SetParameter(H("Volume"), 0.5f, false);  // its own volume scales the ramp
        ramp->Play(kNow);
        EXPECT_EQ(a->plays.size(), 1u);
        EXPECT_EQ(ramp->Phase(), cEnvelope::kAttack);
        EXPECT_TRUE(engine->SoundUpdateList().Contains(ramp));

        // 1,764 of the 4,410 attack frames give a level of 0.4. The child gets 0.4 squared times
        // the envelope's own 0.5, which is 0.08.
        AdvanceGlobalMixTime(1764);  // 40 ms
        engine->Update();
        EXPECT_NEAR(ramp->Level(), 0.4, 1e-9);
        EXPECT_NEAR(a->Last(H("Volume")), 0.16 * 0.5, 1e-6);
        ramp->Play(kNow);  // during the attack: ignored
        EXPECT_EQ(a->plays.size(), 1u);
        EXPECT_NEAR(ramp->Level(), 0.4, 1e-9);

        // The remaining 2,646 frames, so that the end of the attack is met exactly and not passed.
        AdvanceGlobalMixTime(4410 - 1764);
        engine->Update();
        EXPECT_EQ(ramp->Phase(), cEnvelope::kSustain);
        EXPECT_DOUBLE_EQ(ramp->Level(), 1.0);
        EXPECT_NEAR(a->Last(H("Volume")), 0.5, 1e-6);
        // The number of volumes sent so far. In sustain the level stands still, so the next update
        // must not add another.
        const size_t applied = a->received[H("Volume")].size();
        AdvanceGlobalMixTime(882);
        engine->Update();  // sustain applies nothing
        EXPECT_EQ(a->received[H("Volume")].size(), applied);

        ramp->Stop(0);
        if (!c.fades) {
            EXPECT_EQ(a->kills, 1);  // a release under 20 ms stops the child at once
            EXPECT_EQ(ramp->Phase(), cEnvelope::kIdle);
            EXPECT_FALSE(engine->SoundUpdateList().Contains(ramp));
            continue;
        }
        EXPECT_EQ(ramp->Phase(), cEnvelope::kRelease);
        EXPECT_EQ(a->kills, 0);  // the child plays on while the level falls
        // Half of the release leaves a level of 0.5, and the child gets 0.25 * 0.5 = 0.125.
        AdvanceGlobalMixTime(441);  // 10 ms of 20
        engine->Update();
        EXPECT_NEAR(ramp->Level(), 0.5, 1e-9);
        EXPECT_NEAR(a->Last(H("Volume")), 0.25 * 0.5, 1e-6);
        EXPECT_EQ(a->kills, 0);
        AdvanceGlobalMixTime(441);  // 882 frames in all: finished
        engine->Update();
        EXPECT_EQ(a->kills, 1);
        EXPECT_EQ(ramp->Phase(), cEnvelope::kIdle);
        EXPECT_NEAR(a->Last(H("Volume")), 0.5, 1e-6);  // the child gets back the envelope's own volume
        EXPECT_FALSE(engine->SoundUpdateList().Contains(ramp));
    }
}

TEST_F(ContainerSoundsTest, EnvelopeReplayDuringReleaseRestartsTheAttack) {
    Load(Patch("Ramp", "Envelope",
               Tag("ChildName", "A") + Tag("Enabled", "true") + "<Attack>10</Attack><Release>100</Release>") +
         Patch("A", "MutualExclusion"));
    Probe* a = MakeProbe("A");
    auto* ramp = Find<cEnvelope>("Ramp");
    ASSERT_NE(ramp, nullptr);
    ramp->Play(kNow);
    // 882 frames are 20 ms, twice the attack of 10 ms, so the envelope is past its ramp and in
    // sustain.
    AdvanceGlobalMixTime(882);
    engine->Update();
    ASSERT_EQ(ramp->Phase(), cEnvelope::kSustain);
    ramp->Stop(0);
    // 20 ms of a 100 ms release take off a fifth: 1.0 - 0.2 = 0.8.
    AdvanceGlobalMixTime(882);
    engine->Update();
    EXPECT_NEAR(ramp->Level(), 0.8, 1e-9);
    // The new attack begins at 0 and not at the 0.8 the release had reached, and the child gets a
    // second play.
    ramp->Play(kNow);
    EXPECT_EQ(ramp->Phase(), cEnvelope::kAttack);
    EXPECT_DOUBLE_EQ(ramp->Level(), 0.0);
    EXPECT_EQ(a->plays.size(), 2u);
    // Turning the envelope off while it plays holds the full level.
    tVariant off;
    off = false;
    // The change arrives at the start of the attack, at level 0. Holding that level would leave
    // the child silent, so it jumps to full.
    ramp->HandleParameterChange(H("Enabled"), off, false);
    EXPECT_EQ(ramp->Phase(), cEnvelope::kSustain);
    EXPECT_DOUBLE_EQ(ramp->Level(), 1.0);
    EXPECT_FALSE(ramp->IsEnabled());
    ramp->Kill();
    EXPECT_FALSE(engine->SoundUpdateList().Contains(ramp));
}

TEST_F(ContainerSoundsTest, EnvelopeFinishedAndReplayedInOnePassKeepsRamping) {
    // A repeater restarts the envelope in the very update that ends its
    // release: the envelope leaves the update list and joins it again within
    // one pass, and must go on being updated.
    Load(Patch("Ramp", "Envelope",
               Tag("ChildName", "A") + Tag("Enabled", "true") + "<Attack>100</Attack><Release>20</Release>") +
         Patch("Again", "Repeater", Tag("ChildName", "Ramp") + Tag("Enabled", "true") + Tag("Infinite", "true") + "<IntervalMin>0</IntervalMin>") +
         Patch("A", "MutualExclusion"));
    Probe* a = MakeProbe("A");
    auto* ramp = Find<cEnvelope>("Ramp");
    auto* again = Find<cRepeater>("Again");
    ASSERT_NE(ramp, nullptr);
    ASSERT_NE(again, nullptr);
    ramp->Play(kNow);    // listed first, so updated before the repeater
    // While the envelope plays, a repetition that falls due starts nothing, so the repeater leaves
    // the ramp alone until the release has ended.
    again->Play(kNow);
    // The whole attack in one step. The test clock stands still during this test, but an interval
    // of 0 falls due at an update all the same.
    AdvanceGlobalMixTime(4410);
    engine->Update();
    ASSERT_EQ(ramp->Phase(), cEnvelope::kSustain);
    // The envelope is stopped directly and not through the repeater, which therefore goes on and
    // will start it again.
    ramp->Stop(0);
    ASSERT_EQ(ramp->Phase(), cEnvelope::kRelease);
    // The whole release of 20 ms, so the coming update first finishes the envelope, which kills
    // the child, and then lets the repeater play it.
    AdvanceGlobalMixTime(882);
    engine->Update();  // the release ends, the repeater plays the envelope again
    EXPECT_EQ(a->kills, 1);
    EXPECT_EQ(a->plays.size(), 2u);
    EXPECT_EQ(ramp->Phase(), cEnvelope::kAttack);
    EXPECT_TRUE(engine->SoundUpdateList().Contains(ramp));
    // An envelope lost from the update list would still be at level 0 after this. Half of the
    // attack gives 0.5, squared 0.25, with no volume of its own set.
    AdvanceGlobalMixTime(2205);  // 50 ms of the 100 ms attack
    engine->Update();
    EXPECT_NEAR(ramp->Level(), 0.5, 1e-9);
    EXPECT_NEAR(a->Last(H("Volume")), 0.25, 1e-6);
    again->Stop(0);  // stops the envelope's release, which the update list must still reach
    // 20 ms finish the release, and with the repeater stopped nothing starts the envelope again,
    // so it leaves the list after the second kill.
    AdvanceGlobalMixTime(882);
    engine->Update();
    EXPECT_EQ(a->kills, 2);
    EXPECT_FALSE(engine->SoundUpdateList().Contains(ramp));
}

}  // namespace
