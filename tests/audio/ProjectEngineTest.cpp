// Projects, the patch cache, the factory codes, events and the library's
// start-up and shut-down without an output device.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "ProjectXmlSupport.h"
#include "audio/Hash.h"
#include "audio/Persist.h"
#include "audio/SoundFactory.h"
#include "audio/Unhasher.h"
#include "audio/VelaAPI.h"
#include "audio/VelWriter.h"
#include "audio/WhorlSoundSystem.h"

using namespace Whorl;

namespace {

using audiotest::Patch;
// Feeds the engine small projects built as XML strings and checks its return codes, search order,
// object lifetimes and argument passing. The fixture makes an engine for each test with Init and
// drops it with VelaShutdown, so projects and cached objects do not carry over. Where a test must
// see a sound being asked to play or being deleted, it puts a RecordingSound in the cache under a
// loaded patch's name, and lookups and events then reach that object instead of a factory-made
// one. The lifecycle tests work without the fixture and start the library on container files in a
// temporary folder.
std::string ProjectXml(int priority, const std::string& patches) {
    // The Name element is a decoy: LoadPriorityOrdersTheSearch expects a project to be called
    // after its entry, such as "B.xml". The priority travels in a patch of type ProjectSettings.
    return "<Project><Name>ignored</Name>" +
           Patch("Project Settings", "ProjectSettings", "<LoadPriority>" + std::to_string(priority) + "</LoadPriority>") +
           patches + "</Project>";
}

// A sound that records what the engine asks of it.
class RecordingSound : public cSound {
public:
    // Fills slots 0 to parameters - 1, because the size of this list decides how many event values
    // are taken. The slots refer back to this sound, so no separate parameter objects are needed.
    explicit RecordingSound(size_t parameters, bool* destroyed = nullptr) : m_destroyed(destroyed) {
        for (size_t i = 0; i < parameters; ++i) m_parameters[static_cast<uint32_t>(i)].SetReference(this);
    }
    // The flag lives outside the object, so a test can still read it after the deletion; it must
    // outlive the sound.
    ~RecordingSound() override {
        if (m_destroyed) *m_destroyed = true;
    }
    cPropertySet* GetParameterList() override { return &m_parameters; }
    cPropertySet* GetArgumentSet() override { return &arguments; }
    // Does not call cSound::Play, so the recorded time is the raw one the engine passed, with no
    // "now" resolved to a clock value.
    int32_t Play(int64_t t) override {
        plays.push_back(t);
        return 0;
    }
    int32_t Kill() override { return 0; }
    int32_t PushParametersDown() override { return 0; }

    // Filled by the engine through GetArgumentSet when an event fires, and public so that a test
    // can read the values afterwards.
    cPropertySet arguments;
    std::vector<int64_t> plays;

private:
    cPropertySet m_parameters;
    bool* m_destroyed;
};

class EngineTest : public ::testing::Test {
protected:
    // Init has to run before Get can return an engine. If the assertion fails, gtest skips the
    // test body but still calls TearDown.
    void SetUp() override {
        cWhorlSoundSystem::Init();
        engine = cWhorlSoundSystem::Get();
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override { VelaShutdown(); }
    // The reader is a local and ends with this call, so later lookups work from what LoadProject
    // has already taken in.
    void Load(const std::string& entry, const std::string& xml) {
        audiotest::MemoryReader r(xml);
        EXPECT_EQ(engine->LoadProject(entry, &r), 0);
    }
    // An empty result means that no project has the patch. Use it only for patches that carry a
    // Caption, since the result of Find is dereferenced at once.
    std::string Caption(const char* patchName) {
        cPropertySet* set = nullptr;
        if (engine->FindPatchData(cString(patchName), &set) != 0) return "";
        return set->Find(HashSymbolName("Caption"))->ToString();
    }
    // Turns a variadic call into the va_list that FireEvent takes. Floating-point values arrive as
    // doubles through the ellipsis, and a caller must pass at least as many as the sound has
    // parameters.
    void Fire(const char* name, ...) {
        va_list args;
        va_start(args, name);
        engine->FireEvent(name, args);
        va_end(args);
    }
    cWhorlSoundSystem* engine = nullptr;
};

// Projects are kept in ascending priority, and equal priorities keep their load order: B and C
// (0), then A and E (1), then D (2).
TEST_F(EngineTest, LoadPriorityOrdersTheSearch) {
    const std::pair<const char*, int> loads[] = {{"A.xml", 1}, {"B.xml", 0}, {"C.xml", 0}, {"D.xml", 2}, {"E.xml", 1}};
    // Each project defines the same patch name but captions it with its own entry, so the caption
    // found tells which project answered.
    for (const auto& [entry, priority] : loads)
        Load(entry, ProjectXml(priority, Patch("Hit", "Mixer", std::string("<Caption>") + entry + "</Caption>")));
    std::vector<std::string> order;
    for (const auto& p : engine->Projects()) order.push_back(p.first);
    EXPECT_EQ(order, (std::vector<std::string>{"B.xml", "C.xml", "A.xml", "E.xml", "D.xml"}));
    EXPECT_EQ(Caption("Hit"), "B.xml");  // the first project in the list wins
    EXPECT_EQ(engine->Projects().front().second->name, "B.xml");
}

// Ordinary patches and query definitions treat duplicates in opposite ways. The first "Hit" stays
// and later ones are refused, even the one of type QueryDef, while a second query definition named
// "Q" replaces the first.
TEST_F(EngineTest, DuplicatePatchNames) {
    // Must exist before Load, because the duplicate is reported while the project is loading.
    audiotest::MessageCapture capture;
    Load("P.xml", ProjectXml(0, Patch("Hit", "Mixer", "<Caption>first</Caption>") +
                                    Patch("Hit", "Bus", "<Caption>second</Caption>") +
                                    Patch("Hit", "QueryDef", "<Caption>query</Caption>") +
                                    Patch("Q", "QueryDef", "<Caption>q1</Caption>") +
                                    Patch("Q", "QueryDef", "<Caption>q2</Caption>") +
                                    Patch("Tail", "Mixer", "<Caption>tail</Caption>")));
    EXPECT_TRUE(capture.Contains("A Patch with the name 'Hit' already exists"));
    EXPECT_EQ(Caption("Hit"), "first");
    EXPECT_EQ(Caption("Tail"), "tail");  // loading goes on after a duplicate
    const cWhorlProject& project = *engine->Projects().front().second;
    // Only "Q" is in the table: the query called "Hit" was dropped because a patch already had
    // that name.
    ASSERT_EQ(project.queryDefinitions.size(), 1u);
    EXPECT_EQ(project.queryDefinitions.begin()->second->Find(HashSymbolName("Caption"))->ToString(), "q2");
    // Loading also records patch names for reverse lookup, so a hash can be turned back into its
    // text.
    EXPECT_EQ(cUnhasher::Lookup(HashSymbolName("Tail")), "Tail");
}

// A backslash takes precedence over a slash as the place to cut. "a/b\c.xml" gives "c.xml", but
// "a\b/c.xml" is cut after "a\" and keeps "b/c.xml" as its name, although a slash comes later. The
// slash counts only when there is no backslash, as in "sub/Music.xml".
TEST_F(EngineTest, EntryNameGivesNameAndFolders) {
    struct Case {
        const char* entry;
        const char* name;
        const char* folder;
    } cases[] = {{"Music.xml", "Music.xml", ""}, {"sub/Music.xml", "Music.xml", "sub/"},
                 {"a/b\\c.xml", "c.xml", "a/b\\"}, {"a\\b/c.xml", "b/c.xml", "a\\"}};
    for (const Case& c : cases) {
        cWhorlProject p;
        p.SetEntryName(c.entry);
        EXPECT_EQ(p.name, c.name) << c.entry;
        EXPECT_EQ(p.folder, c.folder) << c.entry;
        EXPECT_EQ(p.resourceFolder, std::string(c.folder) + "Resources/") << c.entry;
    }
}

// Code 0 means an object was made, 3 a type that is recognised but not made into a player object,
// and 11 an unknown type. Type names are hashed with their case, so "mixer" is unknown while
// "Mixer" is not.
TEST_F(EngineTest, FactoryCodes) {
    struct Case {
        const char* type;
        int32_t code;
    } cases[] = {{"Mixer", 0},       {"MixerChannel", 0},   {"Repeater", 0},      {"LoopBox", 0},
                 {"AutomationClip", 0}, {"VstEffectPlugin", 0}, {"VstInstrumentPlugin", 0}, {"VstProgram", 0},
                 {"ArrangementClip", 0}, {"Bus", 0},         {"Randomizer", 0},    {"Arrangement", 0},
                 {"Parameter", 0},   {"TrackPlayer", 0},    {"RandomSelector", 0}, {"MutualExclusion", 0},
                 {"Envelope", 0},    {"EditList", 0},       {"SampleResource", 3}, {"MidiResource", 3},
                 {"0xBDFB42E6", 3},  {"Session", 11},       {"mixer", 11},        {"", 11}};
    for (const Case& c : cases) {
        // Starts as a non-null dummy so that the null check below proves the factory wrote the
        // pointer on failure, rather than leaving it alone.
        cIPatchHolder* object = reinterpret_cast<cIPatchHolder*>(1);
        EXPECT_EQ(CreatePlayerObject(HashSymbolName(c.type), &object), c.code) << c.type;
        if (c.code != 0) {
            EXPECT_EQ(object, nullptr) << c.type;
        }
        // The caller owns what the factory returns. For the failing types the pointer is null and
        // the delete does nothing.
        delete object;
    }
    // Ties the constant to the hash function, so a change to either one alone shows up here.
    EXPECT_EQ(HashSymbolName("EventClip"), kEventClipHash);
}

// FindPatch passes the factory's 3 and 11 through, but answers 2 both for a name no project has
// and for a patch it cannot turn into an object. "Edits" gets 2 here although the factory itself
// accepts EditList.
TEST_F(EngineTest, PatchLookupCodes) {
    // The last patch is written out by hand because the Patch helper always adds a PlayerType.
    Load("P.xml", ProjectXml(0, Patch("Res", "SampleResource") + Patch("Odd", "Whatever") + Patch("Edits", "EditList") +
                                    "<Patch><PropertySet><Name>Typeless</Name></PropertySet></Patch>"));
    struct Case {
        const char* name;
        int32_t code;
    } cases[] = {{"Res", 3}, {"Odd", 11}, {"Edits", 2}, {"Typeless", 2}, {"Nobody", 2}};
    for (const Case& c : cases) {
        cIPatchHolder* object = nullptr;
        EXPECT_EQ(engine->FindPatch(HashSymbolName(c.name), &object), c.code) << c.name;
        EXPECT_EQ(object, nullptr) << c.name;
    }
    EXPECT_EQ(engine->CachedPatchCount(), 0u);  // failures are not cached
}

// The cache owns its objects and ties each one to the project that defines the patch of that name,
// so unloading one project leaves the objects of the others alive.
TEST_F(EngineTest, CacheKeepsObjectsUntilTheirProjectGoes) {
    Load("A.xml", ProjectXml(0, Patch("Hit", "Mixer")));
    Load("B.xml", ProjectXml(0, Patch("Other", "Mixer")));
    bool hitGone = false, otherGone = false;
    auto* hit = new RecordingSound(0, &hitGone);
    ASSERT_EQ(engine->CachePatch(HashSymbolName("Hit"), hit), 0);
    ASSERT_EQ(engine->CachePatch(HashSymbolName("Other"), new RecordingSound(0, &otherGone)), 0);
    // Lives on the stack, so a refused CachePatch must not take ownership of it. Code 9 says the
    // name is already cached.
    RecordingSound spare(0);
    EXPECT_EQ(engine->CachePatch(HashSymbolName("Hit"), &spare), 9);  // the cache stays as it was

    cIPatchHolder* found = nullptr;
    EXPECT_EQ(engine->FindPatch(HashSymbolName("Hit"), &found), 0);
    EXPECT_EQ(found, hit);
    cSound* sound = nullptr;
    EXPECT_EQ(engine->FindSound(tVariant("Hit"), &sound), 0);
    EXPECT_EQ(sound, hit);

    // Both projects have priority 0, so the front one is A.xml, the first loaded, and only "Hit"
    // may go with it.
    ASSERT_EQ(engine->UnloadProject(engine->Projects().front().second.get()), 0);
    EXPECT_TRUE(hitGone);
    EXPECT_FALSE(otherGone);
    // A project that is not in the engine's list is answered with 2, and nothing is unloaded.
    cWhorlProject stranger;
    EXPECT_EQ(engine->UnloadProject(&stranger), 2);
    engine->UnloadAllProjects();
    EXPECT_TRUE(otherGone);
    EXPECT_EQ(engine->FindPatch(HashSymbolName("Hit"), &found), 2);
}

// The sound's parameter list, not the caller, sets how many values are read from the event, and
// they are stored under the keys 0, 1 and so on before Play is called.
TEST_F(EngineTest, EventsFillArgumentsAndPlayNow) {
    Load("A.xml", ProjectXml(0, Patch("Hit", "Mixer") + Patch("Plain", "Mixer")));
    auto* two = new RecordingSound(2);
    auto* none = new RecordingSound(0);
    engine->CachePatch(HashSymbolName("Hit"), two);
    engine->CachePatch(HashSymbolName("Plain"), none);

    // Three values for two parameters: 0.25 and 0.75 are stored and 1.0 is left unread. The -1 is
    // the time passed for "now".
    Fire("Hit", 0.25, 0.75, 1.0);
    ASSERT_EQ(two->plays, (std::vector<int64_t>{-1}));
    EXPECT_EQ(two->arguments.Size(), 2u);
    EXPECT_FLOAT_EQ(two->arguments.GetFloat(0, -1), 0.25f);
    EXPECT_FLOAT_EQ(two->arguments.GetFloat(1, -1), 0.75f);
    EXPECT_EQ(two->arguments.Find(0)->Kind(), kVariantFloat);

    char hex[16];
    // "0x", eight digits and the terminator take 11 of the 16 characters.
    std::snprintf(hex, sizeof hex, "0x%08X", HashSymbolName("Hit"));
    Fire(hex, 0.5, 0.125);  // a hash name fires the same patch
    EXPECT_EQ(two->plays.size(), 2u);
    EXPECT_FLOAT_EQ(two->arguments.GetFloat(0, -1), 0.5f);
    EXPECT_FLOAT_EQ(two->arguments.GetFloat(1, -1), 0.125f);

    // With no parameters nothing is read from the argument list, so the event can be fired without
    // values.
    Fire("Plain");
    EXPECT_EQ(none->plays.size(), 1u);
    EXPECT_EQ(none->arguments.Size(), 0u);
    Fire("Nobody", 1.0);  // unknown names do nothing
    Fire("hit", 1.0, 2.0);
    // Still two, from the plain name and the hash name: "hit" in lower case hashes differently and
    // reaches no patch.
    EXPECT_EQ(two->plays.size(), 2u);
}

TEST_F(EngineTest, DefaultsAndMixParameters) {
    cPropertySet& d = *engine->DefaultProperties();
    auto kind = [&](const char* k) { return d.Find(HashSymbolName(k))->Kind(); };
    EXPECT_EQ(kind("Mute"), kVariantBool);
    EXPECT_EQ(kind("Override"), kVariantBool);
    // The fallback passed to each getter differs from the expected value, so a missing default
    // cannot pass unnoticed.
    EXPECT_FLOAT_EQ(d.GetFloat(HashSymbolName("Pan"), 0), 0.5f);
    EXPECT_FLOAT_EQ(d.GetFloat(HashSymbolName("Tempo"), 0), 120.0f);
    // The value comes back unsigned, so it is cast to a signed type before the comparison with -1.
    EXPECT_EQ(static_cast<int32_t>(d.GetValue(HashSymbolName("ResourceLoopEndPosition"), 0)), -1);
    EXPECT_EQ(d.GetValue(HashSymbolName("Color"), 0), 0x919BC3u);
    EXPECT_TRUE(*d.Find(HashSymbolName("OutputBusMixerChannel")) == tVariant("Master Bus"));
    EXPECT_EQ(d.Find(HashSymbolName("SourceModeSyncSource"))->ToString(), "CurrentArrangement");
    // The send levels are checked at both ends, 0 and 9, and the next number up, SendLevel10, must
    // be refused below.
    for (const char* k : {"Volume", "Pan", "Pitch", "Mute", "SendLevel0", "SendLevel9"})
        EXPECT_TRUE(cWhorlSoundSystem::IsMixParameter(HashSymbolName(k))) << k;
    for (const char* k : {"Solo", "Tempo", "SendLevel10"})
        EXPECT_FALSE(cWhorlSoundSystem::IsMixParameter(HashSymbolName(k))) << k;
}

// A reference is a patch name stored under a key. The engine reads "Sfx Bus" from OutputBus, finds
// that patch and returns its properties, where Index is 7. A missing key or a null set gives null.
TEST_F(EngineTest, PatchReferences) {
    Load("A.xml", ProjectXml(0, Patch("Hit", "Mixer", "<OutputBus>Sfx Bus</OutputBus>") +
                                    Patch("Sfx Bus", "Bus", "<Index>7</Index>")));
    cPropertySet* hit = engine->FindPatchDataByVariant(tVariant("Hit"));
    ASSERT_NE(hit, nullptr);
    cPropertySet* bus = engine->FollowPatchReference(hit, HashSymbolName("OutputBus"));
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->GetValue(HashSymbolName("Index"), 0), 7u);
    EXPECT_EQ(engine->FollowPatchReference(hit, HashSymbolName("InsertBus")), nullptr);
    EXPECT_EQ(engine->FollowPatchReference(nullptr, HashSymbolName("OutputBus")), nullptr);
    EXPECT_EQ(engine->GetReferencedValue(tVariant("Sfx Bus"), HashSymbolName("Index")), 7u);
    // An unknown patch reads as 0, so a caller cannot tell it from a stored zero.
    EXPECT_EQ(engine->GetReferencedValue(tVariant("Nobody"), HashSymbolName("Index")), 0u);
}

// Only an exact match is reserved. The trailing space and the "2" catch a comparison that trims
// the name or looks only at its start.
TEST(EventNames, ReservedNamesAreCaseSensitive) {
    struct Case {
        const char* name;
        eEventKind kind;
    } cases[] = {{"Pause", kEventPause},     {"Unpause", kEventUnpause}, {"pause", kEventSound},
                 {"PAUSE", kEventSound},     {"UnPause", kEventSound},   {"Pause ", kEventSound},
                 {"Unpause2", kEventSound},  {"", kEventSound}};
    for (const Case& c : cases) EXPECT_EQ(ClassifyEventName(c.name), c.kind) << c.name;
}

TEST(VelaLifecycle, StartWithoutDeviceAndShutDown) {
    audiotest::TempFolder folder;
    // Written before the start-up, which registers the containers it finds in the folder.
    ASSERT_TRUE(WriteVelContainer(folder.File("Music.VEL"),
                                  {{"Music.xml", ProjectXml(0, Patch("Hit", "Mixer"))}}, false, nullptr));
    VelaShutdown();  // before any start: returns normally
    VelaShutdown();
    EXPECT_EQ(cWhorlSoundSystem::Get(), nullptr);

    VelaInit(folder.Path().c_str(), nullptr);
    cWhorlSoundSystem* first = cWhorlSoundSystem::Get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(VelaIsInitialised());  // no output device: events are ignored
    EXPECT_EQ(cPersist::ContainerCount(), 1u);
    // The path is passed without a trailing slash and the library adds one.
    EXPECT_EQ(cPersist::DataFolder(), folder.Path() + "/");
    VelaInit(folder.Path().c_str(), nullptr);  // repeats the start-up, reusing the engine
    EXPECT_EQ(cWhorlSoundSystem::Get(), first);
    EXPECT_EQ(cPersist::ContainerCount(), 1u);
    // Covers a real patch, both reserved names, a near miss and an unknown name. There is nothing
    // to compare: each call only has to return while the library is not initialised.
    for (const char* name : {"Hit", "Pause", "Unpause", "pause", "Nobody"}) VelaEvent(name, 1.0, 2.0);
    VelaEvent_F("Hit", 0.5f);

    VelaShutdown();  // frees the engine made by the device-less start-up
    EXPECT_EQ(cWhorlSoundSystem::Get(), nullptr);
    EXPECT_EQ(cPersist::ContainerCount(), 0u);
    // Shutdown also empties the table of known names, and the next start-up has to put "Volume"
    // back, as checked below.
    EXPECT_FALSE(cUnhasher::Contains(HashSymbolName("Volume")));
    VelaShutdown();
    VelaInit(folder.Path().c_str(), nullptr);  // a second complete start-up
    EXPECT_NE(cWhorlSoundSystem::Get(), nullptr);
    EXPECT_TRUE(cUnhasher::Contains(HashSymbolName("Volume")));
    VelaShutdown();
}

TEST(VelaLifecycle, ProjectsLoadFromTheDataFolder) {
    audiotest::TempFolder folder;
    ASSERT_TRUE(WriteVelContainer(folder.File("Music.VEL"),
                                  {{"Music.xml", ProjectXml(1, Patch("Hit", "Mixer", "<Caption>m</Caption>"))}},
                                  false, nullptr));
    ASSERT_TRUE(WriteVelContainer(folder.File("sfx.vel"),
                                  {{"sfx.xml", ProjectXml(0, Patch("Hit", "Mixer", "<Caption>s</Caption>"))}},
                                  false, nullptr));
    ASSERT_TRUE(WriteVelContainer(folder.File("NoProject.VEL"), {{"other.xml", "<Project/>"}}, false, nullptr));
    VelaInit(folder.Path().c_str(), nullptr);
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    engine->LoadProjectsFromDataFolder();
    ASSERT_EQ(engine->Projects().size(), 2u);
    // Priority 0 puts sfx.xml ahead of Music.xml with 1, whatever order the folder was read in, so
    // its "Hit" is the one found.
    EXPECT_EQ(engine->Projects()[0].first, "sfx.xml");
    EXPECT_EQ(engine->Projects()[1].first, "Music.xml");
    cPropertySet* hit = nullptr;
    ASSERT_EQ(engine->FindPatchData(cString("Hit"), &hit), 0);
    EXPECT_EQ(hit->Find(HashSymbolName("Caption"))->ToString(), "s");
    // There is no fixture here to shut down, and an engine left running would carry its projects
    // into later tests.
    VelaShutdown();
}

}  // namespace
