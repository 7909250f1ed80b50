// The sound tree: child chains, members, parameter propagation, output
// buses, event parameters, refused cycles and the per-block update list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "ProjectXmlSupport.h"
#include "audio/EventParameter.h"
#include "audio/Hash.h"
#include "audio/MixTime.h"
#include "audio/Sound.h"
#include "audio/VelaAPI.h"
#include "audio/VstProgram.h"
#include "audio/WhorlSoundSystem.h"

using namespace Whorl;

namespace {

using audiotest::H;
using audiotest::List;
using audiotest::Patch;
using audiotest::Tag;
// Builds small trees of sounds from project XML and checks how requests, parameters, buses and
// times travel through them. A test loads its patches, replaces the sounds it wants to watch with
// Recorder objects, then looks up the top sound, which makes the engine link the tree. Recorders
// count what reaches them and still act as ordinary sounds, so requests go on to their own
// children. Time comes from the global mix clock, which tests move by hand, so expected start
// times are exact. Shutting down after each test removes the engine and the objects it holds.
std::string Project(const std::string& patches) { return "<Project>" + patches + "</Project>"; }

// A sound that records the requests that reach it, then behaves as a cSound.
class Recorder : public cSound {
public:
    // Keeps the time exactly as the parent passed it, then runs the normal Play so that the
    // request still travels on to this sound's own child or members.
    int32_t Play(int64_t t) override {
        plays.push_back(t);
        return cSound::Play(t);
    }
    // Counts calls before handing them on, so a total of 1 also shows that a sound was not reached
    // by two routes.
    int32_t Stop(int64_t t) override {
        ++stops;
        return cSound::Stop(t);
    }
    int32_t Kill() override {
        ++kills;
        return cSound::Kill();
    }
    // The counter goes up before the hook runs, so a hook can recognise the first pass by updates
    // == 1. The base Update is not called.
    int32_t Update() override {
        ++updates;
        if (onUpdate) onUpdate();
        return 0;
    }
    std::vector<int64_t> plays;
    int stops = 0, kills = 0, updates = 0;
    // Empty unless a test sets it, and then run in the middle of an update pass.
    std::function<void()> onUpdate;
};

class SoundTreeTest : public ::testing::Test {
protected:
    // The engine must be made before any Load or Record. A failed assertion here skips the test
    // body, so the tests use the pointer without checking it again.
    void SetUp() override {
        cWhorlSoundSystem::Init();
        engine = cWhorlSoundSystem::Get();
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override { VelaShutdown(); }

    // The entry name is fixed, so a test that loads more than once unloads the earlier project
    // first, as the chain test does.
    void Load(const std::string& patches) {
        audiotest::MemoryReader r(Project(patches));
        ASSERT_EQ(engine->LoadProject("P.xml", &r), 0);
    }
    // Puts a recorder in the cache under the patch's name and attaches the
    // patch, as the factory would for a sound kind.
    Recorder* Record(const char* name) {
        // The cache takes ownership, so tests never delete a recorder. Record sounds before
        // looking up one that names them; otherwise the factory has already made its own object
        // under that name and CachePatch refuses this one.
        auto* r = new Recorder();
        cPropertySet* patch = nullptr;
        // Reports a misspelt patch name but does not stop, so the recorder is still cached and
        // returned.
        if (engine->FindPatchData(cString(name), &patch) != 0) ADD_FAILURE() << name;
        EXPECT_EQ(engine->CachePatch(H(name), r), 0);
        // Comes after caching, so that the name already leads to this recorder when the patch is
        // attached.
        r->SetPatch(patch);
        return r;
    }
    // The first lookup makes the sound and links its child and members; later ones return the same
    // object. The result code is dropped and failure shows as null, so tests assert the pointer
    // before using it.
    cSound* Sound(const char* name) {
        cSound* s = nullptr;
        engine->FindSound(tVariant(name), &s);
        return s;
    }
    cWhorlSoundSystem* engine = nullptr;
};

TEST_F(SoundTreeTest, ChildChainSkipsDisabledWrappers) {
    struct Case {
        bool wrapEnabled;
        bool wrapHasChild;
        bool wrapPlays, leafPlays;
    } cases[] = {
        {true, true, true, true},     // an enabled wrapper plays and passes on to its child
        {false, true, false, true},   // a disabled wrapper lets its child play directly
        {false, false, true, false},  // the last sound of the chain plays even when disabled
    };
    for (const Case& c : cases) {
        // Adds both flags to any failure message, since the three rounds run the same checks.
        SCOPED_TRACE(testing::Message() << c.wrapEnabled << c.wrapHasChild);
        // Deletes the previous round's recorders and frees their names. Without it the old sounds
        // would still be cached and Record would fail.
        engine->UnloadAllProjects();
        Load(Patch("Root", "MutualExclusion", Tag("ChildName", "Wrap") + Tag("Enabled", "true")) +
             Patch("Wrap", "MutualExclusion",
                   (c.wrapHasChild ? Tag("ChildName", "Leaf") : "") + Tag("Enabled", c.wrapEnabled ? "true" : "false")) +
             Patch("Leaf", "MutualExclusion", Tag("Enabled", "true")));
        // Leaf goes first because Wrap names it as its child.
        Recorder* leaf = Record("Leaf");
        Recorder* wrap = Record("Wrap");
        cSound* root = Sound("Root");
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->Child(), wrap);
        EXPECT_EQ(wrap->Parent(), root);
        // ChainSound gives the sound that will really take a request. With Wrap disabled and Leaf
        // below it, that is Leaf; in the other two rounds it is Wrap.
        EXPECT_EQ(root->ChainSound(), c.wrapEnabled || !c.wrapHasChild ? static_cast<cSound*>(wrap) : leaf);
        // An explicit time is handed down unchanged, so whoever plays must have recorded exactly
        // 500.
        root->Play(500);
        EXPECT_EQ(wrap->plays.size(), c.wrapPlays ? 1u : 0u);
        EXPECT_EQ(leaf->plays, c.leafPlays ? std::vector<int64_t>{500} : std::vector<int64_t>{});
        root->Kill();
        // Kill takes the same way as Play.
        EXPECT_EQ(wrap->kills, c.wrapPlays ? 1 : 0);
        EXPECT_EQ(leaf->kills, c.leafPlays ? 1 : 0);
    }
}

// A child takes Play away from the members, but Stop and Kill go to both, so members that were
// started in some other way are silenced too.
TEST_F(SoundTreeTest, ChildPlaysAloneButStopAndKillReachMembers) {
    Load(Patch("Root", "MutualExclusion", Tag("ChildName", "C") + List("SoundList", {"M1", "M2"})) +
         Patch("C", "MutualExclusion") + Patch("M1", "MutualExclusion") + Patch("M2", "MutualExclusion"));
    Recorder* c = Record("C");
    Recorder* m1 = Record("M1");
    Recorder* m2 = Record("M2");
    cSound* root = Sound("Root");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Members(), (std::vector<cSound*>{m1, m2}));
    EXPECT_EQ(m1->Parent(), root);
    // Set by hand so that IsPlaying has a flag to report and Stop has one to clear.
    root->SetActive(true);
    root->Play(77);
    EXPECT_EQ(c->plays, std::vector<int64_t>{77});
    EXPECT_TRUE(m1->plays.empty());
    EXPECT_TRUE(m2->plays.empty());
    EXPECT_TRUE(root->IsPlaying());  // the active flag
    root->Stop(90);
    EXPECT_FALSE(root->IsActive());
    root->Kill();
    // Exactly one of each: the child and both members are reached, and none of them twice.
    for (Recorder* r : {c, m1, m2}) {
        EXPECT_EQ(r->stops, 1);
        EXPECT_EQ(r->kills, 1);
    }
}

// The group turns kNow into a clock value once and hands that number on. If members received kNow
// and resolved it themselves, a clock that moved in between would pull them apart.
TEST_F(SoundTreeTest, MembersStartAtTheSameResolvedTime) {
    Load(Patch("Group", "MutualExclusion", List("SoundList", {"A", "B", "C"})) + Patch("A", "MutualExclusion") +
         Patch("B", "MutualExclusion") + Patch("C", "MutualExclusion"));
    Recorder* a = Record("A");
    Recorder* b = Record("B");
    Recorder* c = Record("C");
    // Moves the clock off its starting point. The expected time is then read back rather than
    // assumed to be 1234, so time left by earlier tests does no harm.
    AdvanceGlobalMixTime(1234);
    const int64_t now = static_cast<int64_t>(GetGlobalMixTime());
    cSound* group = Sound("Group");
    ASSERT_NE(group, nullptr);
    group->Play(kNow);
    EXPECT_EQ(group->PlayTime(), now);
    for (Recorder* r : {a, b, c}) EXPECT_EQ(r->plays, std::vector<int64_t>{now});
}

// A listed name without a patch leaves no hole: A, Missing, C becomes two members, with C at index
// 1.
TEST_F(SoundTreeTest, UndefinedListNamesAreSkipped) {
    Load(Patch("Group", "MutualExclusion", List("SoundList", {"A", "Missing", "C"})) + Patch("A", "MutualExclusion") +
         Patch("C", "MutualExclusion"));
    cSound* group = Sound("Group");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Members().size(), 2u);
    EXPECT_EQ(group->Members()[0], Sound("A"));
    EXPECT_EQ(group->Members()[1], Sound("C"));
}

// Parameter values and effective values are both checked at three levels, because a value set on
// the top must pass through the middle sound to reach the lowest.
TEST_F(SoundTreeTest, ParametersTravelDownTheChild) {
    Load(Patch("Top", "MutualExclusion", Tag("ChildName", "Mid")) +
         Patch("Mid", "MutualExclusion", Tag("ChildName", "Low")) + Patch("Low", "MutualExclusion"));
    cSound* top = Sound("Top");
    ASSERT_NE(top, nullptr);
    cSound* mid = top->Child();
    ASSERT_NE(mid, nullptr);
    cSound* low = mid->Child();
    ASSERT_NE(low, nullptr);
    const uint32_t volume = H("Volume");

    top->SetParameter(volume, 0.5f, true);
    // The fallback of -1 cannot be mistaken for 0.5, so a level that never received the value
    // fails.
    for (cSound* s : {top, mid, low}) {
        EXPECT_FLOAT_EQ(s->ParameterValues().GetFloat(volume, -1), 0.5f);
        EXPECT_FLOAT_EQ(s->EffectiveValues().GetFloat(volume, -1), 0.5f);
    }
    top->SetParameter(H("Pan"), 0.25f, false);  // not propagated
    EXPECT_FALSE(mid->ParameterValues().Contains(H("Pan")));

    // Clearing with propagation removes the entries themselves at each level instead of setting
    // them to zero, so Contains must be false in both sets.
    top->ClearParameter(volume, true);
    for (cSound* s : {top, mid, low}) {
        EXPECT_FALSE(s->ParameterValues().Contains(volume));
        EXPECT_FALSE(s->EffectiveValues().Contains(volume));
    }

    // PushParametersDown hands the own effective values to child and members.
    top->SetParameter(H("Mute"), 1.0f, false);
    // Neither value has left the top so far, since both were set without propagation. One push
    // carries Mute and the earlier Pan of 0.25 to the middle sound, and Mute is seen to arrive at
    // the lowest as well.
    top->PushParametersDown();
    EXPECT_FLOAT_EQ(mid->ParameterValues().GetFloat(H("Mute"), -1), 1.0f);
    EXPECT_FLOAT_EQ(low->ParameterValues().GetFloat(H("Mute"), -1), 1.0f);
    EXPECT_FLOAT_EQ(mid->ParameterValues().GetFloat(H("Pan"), -1), 0.25f);

    // A member takes its parent's values on request.
    low->ClearParameter(H("Pan"), false);
    // The lowest sound has just lost its own Pan, so finding 0.25 again shows that it was fetched
    // from the parent.
    low->ApplyInheritedParameters();
    EXPECT_FLOAT_EQ(low->ParameterValues().GetFloat(H("Pan"), -1), 0.25f);
}

// The order of choice is a sound's own InsertBus first, then a bus that comes from its output
// channel or its parent. The bus is reported as the hash of its name.
TEST_F(SoundTreeTest, OutputBusResolution) {
    Load(Patch("Sfx", "MutualExclusion", Tag("ChildName", "Sfx Bus")) + Patch("Sfx Bus", "MutualExclusion") +
         Patch("Group", "MutualExclusion", Tag("OutputBusMixerChannel", "Sfx") + List("SoundList", {"Plain", "Own"})) +
         Patch("Plain", "MutualExclusion") + Patch("Own", "MutualExclusion", Tag("InsertBus", "Own Bus")) +
         Patch("Self", "MutualExclusion", Tag("OutputBusMixerChannel", "Self")));
    // Looked up before its members, because making the group is what gives "Plain" and "Own" a
    // parent to inherit from.
    cSound* group = Sound("Group");
    ASSERT_NE(group, nullptr);
    uint32_t bus = 0;
    EXPECT_EQ(group->GetInsertBus(&bus), 0);
    EXPECT_EQ(bus, H("Sfx Bus"));  // the named channel's "ChildName"
    // "Plain" names no bus, so it uses the group's, which was itself found through the channel
    // "Sfx".
    EXPECT_EQ(Sound("Plain")->InheritedInsertBus(), H("Sfx Bus"));
    EXPECT_EQ(Sound("Plain")->GetInsertBus(&bus), 0);
    EXPECT_EQ(bus, H("Sfx Bus"));
    // "InsertBus" wins over what the parent hands down and over an override.
    cSound* own = Sound("Own");
    // Sets up the conflict: "Own" now has a bus from its parent, an override and its own
    // InsertBus, and the last of these must win.
    own->SetOutputBusName(H("Elsewhere"), true);
    EXPECT_EQ(own->GetInsertBus(&bus), 0);
    EXPECT_EQ(bus, H("Own Bus"));
    // A channel naming itself clears the override: no bus at all.
    cSound* self = Sound("Self");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->OutputBusOverride(), 0u);
    // Code 2 comes with the output set to 0, replacing the hash left in the variable by the call
    // before.
    EXPECT_EQ(self->GetInsertBus(&bus), 2);
    EXPECT_EQ(bus, 0u);
}

// Firing an event twice restarts the cached object instead of making a second one, and its start
// time follows the mix clock, so 441 on the clock moves it by exactly 441.
TEST_F(SoundTreeTest, SameEventPlaysTheSameObjectAgain) {
    Load(Patch("Hit", "MutualExclusion"));
    cSound* first = Sound("Hit");
    ASSERT_NE(first, nullptr);
    // Never read, because "Hit" has no parameter list and so takes no values from the event.
    va_list none{};
    AdvanceGlobalMixTime(10);
    engine->FireEvent("Hit", none);
    const int64_t t1 = first->PlayTime();
    AdvanceGlobalMixTime(441);
    engine->FireEvent("Hit", none);
    EXPECT_EQ(Sound("Hit"), first);
    EXPECT_EQ(first->PlayTime(), t1 + 441);
    EXPECT_EQ(first->PlayTime(), static_cast<int64_t>(GetGlobalMixTime()));
}

// Position in the list does not matter: "Speed" comes first but has Index 1, so "Angle" with Index
// 0 holds key 0. "Ghost" has no patch and is left out, which makes the size 2.
TEST_F(SoundTreeTest, ParameterListOrdersArgumentsByIndex) {
    Load(Patch("Hit", "MutualExclusion", List("ParameterList", {"Speed", "Angle", "Ghost"})) +
         Patch("Speed", "Parameter", Tag("Index", "1")) + Patch("Angle", "Parameter", Tag("Index", "0")));
    cSound* hit = Sound("Hit");
    ASSERT_NE(hit, nullptr);
    const cPropertySet* list = hit->GetParameterList();
    ASSERT_EQ(list->Size(), 2u);
    cIPatchHolder* angle = nullptr;
    cIPatchHolder* speed = nullptr;
    engine->FindPatch(H("Angle"), &angle);
    engine->FindPatch(H("Speed"), &speed);
    // The lookup codes above are not checked, but a cast of a null pointer gives null, so a failed
    // lookup of "Angle" stops the test here.
    ASSERT_NE(dynamic_cast<cEventParameter*>(angle), nullptr);
    EXPECT_EQ(list->Find(0)->Reference(), angle);
    EXPECT_EQ(list->Find(1)->Reference(), speed);
    // The list holds references to the cached parameter objects, not copies of their values.
    EXPECT_EQ(list->Find(0)->Kind(), kVariantReference);
}

// Covers a loop through a child and a member list (Loop A to Loop B and back to Loop A), a sound
// that is its own child, and an outsider that merely points into the loop.
TEST_F(SoundTreeTest, CyclesAreRefusedWithALogLine) {
    audiotest::MessageCapture capture;
    Load(Patch("Loop A", "MutualExclusion", Tag("ChildName", "Loop B")) +
         Patch("Loop B", "MutualExclusion", List("SoundList", {"Fine", "Loop A"})) + Patch("Fine", "MutualExclusion") +
         Patch("Narcissus", "MutualExclusion", Tag("ChildName", "Narcissus")) +
         Patch("Holder", "MutualExclusion", Tag("ChildName", "Loop A") + List("SoundList", {"Fine"})));
    // Looking up the holder leads into Loop A, then Loop B and "Fine", and back to Loop A while
    // that is still being made. That is where the chain is refused.
    cSound* holder = Sound("Holder");
    ASSERT_NE(holder, nullptr);  // a sound that only names a cycle still exists...
    EXPECT_EQ(holder->Child(), nullptr);  // ...without the refused child
    EXPECT_TRUE(capture.Contains("'Loop A' names itself"));
    for (const char* name : {"Loop A", "Loop B", "Narcissus"}) {
        // A dummy that is not null, so the check below shows that a refused lookup resets the
        // caller's pointer.
        cSound* s = reinterpret_cast<cSound*>(1);
        EXPECT_EQ(engine->FindSound(tVariant(name), &s), 2) << name;
        EXPECT_EQ(s, nullptr) << name;
    }
    EXPECT_TRUE(capture.Contains("'Narcissus' names itself"));
    // The innocent member made during the cycle stays, no longer pointing at
    // a refused parent.
    cSound* fine = Sound("Fine");
    ASSERT_NE(fine, nullptr);
    // Both results are allowed because "Holder" lists "Fine" as well and may have become its
    // parent.
    EXPECT_TRUE(fine->Parent() == nullptr || fine->Parent() == holder);
    // Walks the links that remain, where a pointer to a deleted sound of the loop would be
    // followed.
    holder->Play(kNow);
    holder->Kill();
    va_list none{};
    engine->FireEvent("Loop A", none);  // refused: nothing happens
}

// Sounds may register and unregister from inside Update, so such changes must not disturb the pass
// that is walking the list.
TEST_F(SoundTreeTest, UpdateListDefersChangesToTheNextPass) {
    Load(Patch("A", "MutualExclusion") + Patch("B", "MutualExclusion"));
    Recorder* a = Record("A");
    Recorder* b = Record("B");
    // Runs inside the engine's pass. The test on the first update keeps the changes from being
    // made again if it is called once more.
    a->onUpdate = [&] {
        if (a->updates == 1) {
            b->RegisterForUpdates();  // joins after this pass
            a->UnregisterFromUpdates();  // still called in this pass, gone after it
        }
    };
    a->RegisterForUpdates();
    EXPECT_TRUE(a->IsRegistered());
    // First pass: "A" is called once and changes the list, while "B" is not called yet although it
    // is now waiting to join.
    engine->Update();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 0);
    EXPECT_FALSE(a->IsRegistered());
    // Second pass: the changes have taken effect, so "A" stays at 1 and "B" reaches 1.
    engine->Update();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
    EXPECT_TRUE(engine->SoundUpdateList().Contains(b));
}

// A sound without playback of its own answers queries with codes rather than failing: 10 for a
// fade, and 2 where there is no position or pending start to report.
TEST_F(SoundTreeTest, PlainSoundAnswers) {
    Load(Patch("Lone", "MutualExclusion"));
    cSound* lone = Sound("Lone");
    ASSERT_NE(lone, nullptr);
    // Starts at 99 so that the zero checked below must have been written by the call, even though
    // it returns 2.
    uint32_t position = 99;
    EXPECT_EQ(lone->Fade(100.0f, true, true, kNow), 10);
    EXPECT_EQ(lone->GetCurrentPosition(&position), 2);
    EXPECT_EQ(position, 0u);
    position = 99;
    EXPECT_EQ(lone->GetPendingPlayPosition(&position), 2);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(lone->CancelPendingPlay(), 2);
    EXPECT_FALSE(lone->IsPlaying());
    float level = -1;
    // Unlike the position queries, the level succeeds and reports silence as 0.
    EXPECT_EQ(lone->GetChannelLevel(0, &level, false), 0);
    EXPECT_EQ(level, 0.0f);
}

// A Mute of 1.0 is among the audible defaults, so do not read it as a flag for "muted". Pan starts
// at 0.5, as in the engine's default properties.
TEST_F(SoundTreeTest, MixDefaultsAreAudible) {
    struct Case {
        const char* key;
        float value;
    } cases[] = {{"Mute", 1.0f}, {"Volume", 1.0f}, {"Pan", 0.5f}, {"Pitch", 0.0f}, {"SendLevel3", 1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(engine->MixParameterDefault(H(c.key)), c.value) << c.key;
}

// The program's settings are read from its patch even when no plug-in can be had: the number from
// text, the path as written, and the parameter map from its nested XML, where key 2 holds 0.75.
TEST_F(SoundTreeTest, VstProgramWithoutHostStaysInert) {
    Load(Patch("Reverb", "VstProgram",
               Tag("ProgramNumber", "3") + Tag("Url", "plugins/reverb.dll") +
                   "<VstParameterList><FloatMap><FloatMapEntry><FloatMapKey>2</FloatMapKey><FloatMapValue>0.75"
                   "</FloatMapValue></FloatMapEntry></FloatMap></VstParameterList>"));
    cIPatchHolder* holder = nullptr;
    ASSERT_EQ(engine->FindPatch(H("Reverb"), &holder), 0);
    // FindPatch hands out the general holder type, so the cast also proves which class the factory
    // made for VstProgram.
    auto* program = dynamic_cast<cVstProgram*>(holder);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->ProgramNumber(), 3);
    EXPECT_EQ(program->PluginPath(), "plugins/reverb.dll");
    ASSERT_EQ(program->ParameterList().size(), 1u);
    EXPECT_FLOAT_EQ(program->ParameterList().at(2), 0.75f);
    // Preset to a dummy so that the null check shows GetPlugin cleared it when it answered 2.
    cVstPlugin* plugin = reinterpret_cast<cVstPlugin*>(1);
    EXPECT_EQ(program->GetPlugin(&plugin), 2);
    EXPECT_EQ(plugin, nullptr);
}

}  // namespace
