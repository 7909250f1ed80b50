// Links between sounds of two projects that name each other's sounds: each
// project may be unloaded first, and what stays keeps no pointer to what
// went (run under AddressSanitizer as well).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "ProjectXmlSupport.h"
#include "audio/Hash.h"
#include "audio/MixerSound.h"
#include "audio/Selector.h"
#include "audio/Sound.h"
#include "audio/VelaAPI.h"
#include "audio/WhorlSoundSystem.h"

using namespace Whorl;

namespace {

using audiotest::Tag;
using audiotest::List;
using audiotest::Patch;

// Project A: a mixer with mutual exclusion over its own channel and one of
// B's, a random selector over B's mixer, an enveloped channel of its own.
const std::vector<std::string> kNamesA = {"A Mixer", "A Channel", "A Selector", "A Envelope", "A Leaf"};
const std::string kProjectA =
    "<Project>" +
    Patch("A Mixer", "Mixer", Tag("MutualExclusionEnabled", "true") + List("SoundList", {"A Channel", "B Channel"})) +
    Patch("A Channel", "MixerChannel", Tag("ChildName", "B Leaf")) +
    Patch("A Selector", "RandomSelector", Tag("Enabled", "true") + Tag("ChildName", "B Mixer")) +
    Patch("A Envelope", "Envelope", Tag("Enabled", "true") + Tag("ChildName", "A Leaf")) +
    Patch("A Leaf", "MutualExclusion") + "</Project>";
// Project B: the root over A's sounds, an arrangement whose arguments A's
// envelope plays with, a mixer that A's selector picks from.
const std::vector<std::string> kNamesB = {"Root Control Mixer Channel", "B Channel", "B Mixer", "B Leaf",
                                          "B Other", "B Arrangement"};
const std::string kProjectB =
    "<Project>" + Patch("Root Control Mixer Channel", "MixerChannel", List("SoundList", {"A Mixer", "A Selector"})) +
    Patch("B Channel", "MixerChannel", Tag("ChildName", "B Leaf")) +
    Patch("B Mixer", "Mixer", List("SoundList", {"B Leaf", "B Other"})) + Patch("B Leaf", "MutualExclusion") +
    Patch("B Other", "MutualExclusion") +
    Patch("B Arrangement", "Arrangement", List("SoundList", {"A Envelope"})) + "</Project>";

class SoundLinkBase : public ::testing::Test {
protected:
    void SetUp() override {
        cWhorlSoundSystem::Init();
        engine = cWhorlSoundSystem::Get();
        ASSERT_NE(engine, nullptr);
        Load("A.xml", kProjectA);
        Load("B.xml", kProjectB);
    }
    void TearDown() override { VelaShutdown(); }
    void Load(const char* entry, const std::string& xml) {
        audiotest::MemoryReader r(xml);
        ASSERT_EQ(engine->LoadProject(entry, &r), 0);
    }
    cSound* Sound(const std::string& name) {
        cSound* s = nullptr;
        engine->FindSound(tVariant(name.c_str()), &s);
        return s;
    }
    cWhorlProject* Project(const char* entry) {
        for (const auto& p : engine->Projects())
            if (p.first == entry) return p.second.get();
        return nullptr;
    }
    // Every pointer a remaining sound keeps leads to a remaining sound.
    void ExpectOnlyLiveLinks(const std::vector<std::string>& names) {
        std::set<const cSound*> live;
        for (const auto& n : names) live.insert(Sound(n));
        auto ok = [&](const cSound* s) { return s == nullptr || live.count(s) != 0; };
        for (const auto& n : names) {
            cSound* s = Sound(n);
            ASSERT_NE(s, nullptr) << n;
            EXPECT_TRUE(ok(s->Child())) << n;
            EXPECT_TRUE(ok(s->Parent())) << n;
            for (const cSound* m : s->Members()) EXPECT_TRUE(ok(m)) << n;
            if (auto* mixer = dynamic_cast<cMixer*>(s)) {
                EXPECT_TRUE(ok(mixer->LastStartedChannel())) << n;
            }
            if (auto* selector = dynamic_cast<cRandomSelector*>(s)) {
                EXPECT_TRUE(ok(selector->LastPick())) << n;
            }
        }
    }
    cWhorlSoundSystem* engine = nullptr;
};

class SoundLinkTest : public SoundLinkBase, public ::testing::WithParamInterface<bool> {};

TEST_P(SoundLinkTest, EitherProjectUnloadsFirst) {
    const bool aFirst = GetParam();
    // Make every object and play through the cross links: the root plays
    // A's mixer and selector, B's channel becomes the last started channel
    // of A's mixer, the selector picks one of B's mixer's members, and the
    // arrangement hands its arguments to A's envelope.
    for (const auto& n : kNamesA) ASSERT_NE(Sound(n), nullptr) << n;
    for (const auto& n : kNamesB) ASSERT_NE(Sound(n), nullptr) << n;
    Sound("Root Control Mixer Channel")->Play(kNow);
    Sound("B Channel")->Play(kNow);
    Sound("B Arrangement")->Play(kNow);
    auto* mixer = dynamic_cast<cMixer*>(Sound("A Mixer"));
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->LastStartedChannel(), Sound("B Channel"));
    auto* selector = dynamic_cast<cRandomSelector*>(Sound("A Selector"));
    ASSERT_NE(selector, nullptr);
    EXPECT_NE(selector->LastPick(), nullptr);
    ASSERT_EQ(Sound("Root Control Mixer Channel")->Members().size(), 2u);
    cSound* envelope = Sound("A Envelope");
    EXPECT_EQ(envelope->GetArgumentSet(), Sound("B Arrangement")->GetArgumentSet());

    // Unload one project: the root's Kill and the deletion of its objects
    // run while the other project's sounds still point into it.
    ASSERT_EQ(engine->UnloadProject(Project(aFirst ? "A.xml" : "B.xml")), 0);
    const std::vector<std::string>& kept = aFirst ? kNamesB : kNamesA;
    ExpectOnlyLiveLinks(kept);
    if (aFirst) {
        EXPECT_TRUE(Sound("Root Control Mixer Channel")->Members().empty());
        EXPECT_TRUE(Sound("B Arrangement")->Members().empty());
        Sound("Root Control Mixer Channel")->Play(kNow);
    } else {
        EXPECT_EQ(mixer->LastStartedChannel(), nullptr);
        EXPECT_EQ(selector->LastPick(), nullptr);
        EXPECT_EQ(mixer->Members(), std::vector<cSound*>{Sound("A Channel")});
        EXPECT_EQ(envelope->GetArgumentSet(), nullptr);  // its owner went
        EXPECT_EQ(Sound("A Channel")->Child(), nullptr);
        Sound("A Mixer")->Play(kNow);
        Sound("A Selector")->Play(kNow);  // its child is gone: plays nothing
        Sound("A Envelope")->Stop(0);
    }
    // The second unload kills the root (when it stays) through what is left.
    ASSERT_EQ(engine->UnloadProject(Project(aFirst ? "B.xml" : "A.xml")), 0);
    EXPECT_EQ(engine->CachedPatchCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, SoundLinkTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "AFirst" : "BFirst"; });

// Shut down with both projects loaded and their objects linked both ways.
TEST_F(SoundLinkBase, ShutdownWithBothLoaded) {
    for (const auto& n : kNamesA) ASSERT_NE(Sound(n), nullptr) << n;
    Sound("Root Control Mixer Channel")->Play(kNow);
    Sound("B Arrangement")->Play(kNow);
    VelaShutdown();
    EXPECT_EQ(cWhorlSoundSystem::Get(), nullptr);
}

}  // namespace
