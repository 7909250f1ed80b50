// The effect plug-in host: loading, opening and indexing a plug-in through
// a loader, programs, parameters, block-size announcements, the host
// callback, closing; a project that names a plug-in library in its audio
// folder plays through it, and a name that leads anywhere else is refused,
// which leaves the effect out and the music playing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "OggTestSupport.h"
#include "audio/BusSound.h"
#include "audio/Hash.h"
#include "audio/LoopBox.h"
#include "audio/MixSoundSystem.h"
#include "audio/MixTime.h"
#include "audio/OggReader.h"
#include "audio/Persist.h"
#include "audio/VelaAPI.h"
#include "audio/VstPlugin.h"
#include "audio/VstProgram.h"
#include "audio/WaveSourceReader.h"
#include "audio/WhorlSoundSystem.h"

using namespace WhorlVst;
using Whorl::HashSymbolName;

namespace {

struct Call {
    int32_t opcode, index;
    intptr_t value;
    float opt;
    bool operator==(const Call& o) const {
        return opcode == o.opcode && index == o.index && value == o.value && opt == o.opt;
    }
};

// A plug-in inside the test: three parameters whose names depend on the
// program (two share a name), halving processing, every call recorded.
struct FakePlugin {
    AEffect effect{};
    std::vector<Call> calls;
    std::vector<std::pair<int32_t, float>> parameters;
    intptr_t program = 0;
    intptr_t hostVersion = -1, hostIdle = -1, hostAutomate = -1, hostOther = -1;
    bool giveEffect = true;
};
FakePlugin* g_fake = nullptr;

const char* const kNames[2][3] = {{"Gain", "Mix", "Gain"}, {"Drive", "Mix", "Tone"}};

intptr_t FakeDispatcher(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    g_fake->calls.push_back({opcode, index, value, opt});
    if (opcode == effSetProgram) g_fake->program = value;
    if (opcode == effGetParamName && index >= 0 && index < 3)
        std::strcpy(static_cast<char*>(ptr), kNames[g_fake->program == 1 ? 1 : 0][index]);
    return 0;
}
void FakeSetParameter(AEffect*, int32_t index, float value) { g_fake->parameters.emplace_back(index, value); }
void FakeProcess(AEffect*, float** in, float** out, int32_t frames) {
    for (int c = 0; c < 2; ++c)
        for (int32_t i = 0; i < frames; ++i) out[c][i] = in[c][i] * 0.5f;
}
AEffect* FakeMain(audioMasterCallback host) {
    g_fake->hostVersion = host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f);
    g_fake->hostIdle = host(nullptr, audioMasterIdle, 0, 0, nullptr, 0.0f);
    g_fake->hostAutomate = host(nullptr, audioMasterAutomate, 1, 0, nullptr, 0.5f);
    g_fake->hostOther = host(nullptr, 42, 0, 0, nullptr, 0.0f);
    if (!g_fake->giveEffect) return nullptr;
    AEffect& e = g_fake->effect;
    e.magic = kEffectMagic;
    e.dispatcher = FakeDispatcher;
    e.setParameter = FakeSetParameter;
    e.processReplacing = FakeProcess;
    e.numParams = 3;
    e.numInputs = e.numOutputs = 2;
    return &e;
}

// Supplies the entry point of code linked into the test; loads no library.
struct TestLoader : cVstPluginLoader {
    explicit TestLoader(VstPluginMain entry) : entry(entry) {}
    bool LoadLibrary(const Whorl::cString& path) override { return true; }
    VstPluginMain GetEntryPoint() override { return entry; }
    VstPluginMain entry;
};

class VstHostTest : public ::testing::Test {
protected:
    void SetUp() override { g_fake = &fake; }
    void TearDown() override { g_fake = nullptr; }
    std::unique_ptr<cVstPlugin> Loaded() {
        auto plugin = std::make_unique<cVstPlugin>();
        EXPECT_EQ(plugin->Load("fake", std::make_unique<TestLoader>(FakeMain)), 0);
        return plugin;
    }
    FakePlugin fake;
};

TEST_F(VstHostTest, LoadOpensAtTheEngineRateOnProgramZeroAndIndexesNames) {
    std::unique_ptr<cVstPlugin> plugin = Loaded();
    ASSERT_TRUE(plugin->IsLoaded());
    const std::vector<Call> expected = {{effOpen, 0, 0, 0.0f},        {effSetSampleRate, 0, 0, 44100.0f},
                                        {effSetProgram, 0, 0, 0.0f},  {effGetParamName, 0, 0, 0.0f},
                                        {effGetParamName, 1, 0, 0.0f}, {effGetParamName, 2, 0, 0.0f}};
    EXPECT_EQ(fake.calls, expected);
    EXPECT_EQ(fake.hostVersion, 2400);
    EXPECT_EQ(fake.hostIdle, 0);
    EXPECT_EQ(fake.hostAutomate, 0);
    EXPECT_EQ(fake.hostOther, 0);

    struct Case {
        const char* name;
        int32_t result, index;
    };
    auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            int32_t index = -7;
            EXPECT_EQ(plugin->GetParameterIndex(HashSymbolName(c.name), &index), c.result) << c.name;
            if (c.result == 0) {
                EXPECT_EQ(index, c.index) << c.name;
            }
        }
    };
    check({{"Gain", 0, 2}, {"Mix", 0, 1}, {"Drive", 2, 0}});  // the later "Gain" wins
    // Another program renames the parameters: they are indexed again.
    fake.calls.clear();
    EXPECT_EQ(plugin->SetProgram(1), 0);
    ASSERT_FALSE(fake.calls.empty());
    EXPECT_EQ(fake.calls.front(), (Call{effSetProgram, 0, 1, 0.0f}));
    check({{"Drive", 0, 0}, {"Tone", 0, 2}, {"Gain", 2, 0}});
    EXPECT_EQ(plugin->SetParameter(2, 0.75f), 0);
    EXPECT_EQ(fake.parameters, (std::vector<std::pair<int32_t, float>>{{2, 0.75f}}));
}

TEST_F(VstHostTest, ProcessAnnouncesLargerBlocksOnly) {
    std::unique_ptr<cVstPlugin> plugin = Loaded();
    struct Case {
        uint32_t frames;
        int32_t announced;  // 0: no announcement
    } cases[] = {{64, 512}, {32, 0}, {64, 0}, {128, 1024}, {100, 0}};
    std::vector<float> left(128, 2.0f), right(128, -4.0f), outL(128), outR(128);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        fake.calls.clear();
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outL.data(), outR.data()};
        EXPECT_EQ(plugin->Process(in, out, c.frames), 0);
        std::vector<Call> expected;
        if (c.announced)
            expected = {{effMainsChanged, 0, 0, 0.0f}, {effSetBlockSize, 0, c.announced, 0.0f},
                        {effMainsChanged, 0, 1, 0.0f}};
        EXPECT_EQ(fake.calls, expected);
        EXPECT_FLOAT_EQ(outL[c.frames - 1], 1.0f);
        EXPECT_FLOAT_EQ(outR[c.frames - 1], -2.0f);
    }
    EXPECT_EQ(plugin->AnnouncedBlockSize(), 1024);
    // Closing suspends, then closes.
    fake.calls.clear();
    plugin.reset();
    EXPECT_EQ(fake.calls, (std::vector<Call>{{effMainsChanged, 0, 0, 0.0f}, {effClose, 0, 0, 0.0f}}));
}

// Without an effect (no entry point, no effect returned, or the library
// refused) every operation does nothing.
TEST_F(VstHostTest, APluginWithoutAnEffectDoesNothing) {
    audiotest::MessageCapture messages;
    struct Case {
        const char* what;
        std::unique_ptr<cVstPluginLoader> loader;
        bool giveEffect;
    };
    Case cases[3] = {{"no entry point", std::make_unique<TestLoader>(nullptr), true},
                     {"no effect", std::make_unique<TestLoader>(FakeMain), false},
                     {"library named by data", std::make_unique<cVstPluginLoader>(), true}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.calls.clear();
        fake.giveEffect = c.giveEffect;
        {
            cVstPlugin plugin;
            EXPECT_EQ(plugin.Load("plugins/reverb.so", std::move(c.loader)), 2);
            EXPECT_FALSE(plugin.IsLoaded());
            EXPECT_EQ(plugin.SetProgram(3), 0);
            EXPECT_EQ(plugin.SetParameter(0, 1.0f), 0);
            float buffer[4] = {1, 2, 3, 4};
            float* in[2] = {buffer, buffer + 2};
            EXPECT_EQ(plugin.Process(in, in, 2), 0);
            int32_t index = -7;
            EXPECT_EQ(plugin.GetParameterIndex(HashSymbolName("Gain"), &index), 2);
            EXPECT_EQ(index, -7);
        }
        EXPECT_TRUE(fake.calls.empty());
    }
    EXPECT_TRUE(messages.Contains("plugins/reverb.so"));
    EXPECT_TRUE(messages.Contains("not loaded"));
}

// Loading again replaces the library: the effect of the first is suspended
// and closed before its library goes, and a second load that fails leaves
// a plug-in without an effect (none pointing into the freed library).
TEST_F(VstHostTest, ASecondLoadClosesTheFirstEffectBeforeItsLibraryGoes) {
    struct Case {
        const char* what;
        bool giveEffect;
        int32_t result;
    } cases[] = {{"second load fails", false, 2}, {"second load succeeds", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.giveEffect = true;
        std::unique_ptr<cVstPlugin> plugin = Loaded();
        std::vector<float> buffer(64, 1.0f), out(64);
        float* in[2] = {buffer.data(), buffer.data() + 32};
        float* outs[2] = {out.data(), out.data() + 32};
        plugin->Process(in, outs, 32);
        fake.calls.clear();
        fake.giveEffect = c.giveEffect;
        EXPECT_EQ(plugin->Load("fake", std::make_unique<TestLoader>(FakeMain)), c.result);
        ASSERT_GE(fake.calls.size(), 2u);
        EXPECT_EQ(fake.calls[0], (Call{effMainsChanged, 0, 0, 0.0f}));
        EXPECT_EQ(fake.calls[1], (Call{effClose, 0, 0, 0.0f}));
        EXPECT_EQ(plugin->IsLoaded(), c.giveEffect);
        int32_t index = -7;
        EXPECT_EQ(plugin->GetParameterIndex(HashSymbolName("Mix"), &index), c.giveEffect ? 0 : 2);
        // The new effect is announced its block size again at its first block.
        fake.calls.clear();
        plugin->Process(in, outs, 32);
        if (c.giveEffect) {
            EXPECT_EQ(fake.calls.size(), 3u);
        } else {
            EXPECT_TRUE(fake.calls.empty());
        }
    }
}

// What a project's bus plays of a tone when its effect plug-in is named
// by url: the decoded tone, and the samples of the first output block.
struct tBusPlay {
    bool loaded = false;
    std::vector<int16_t> tone, out;
};

// The project: the tone's loop box into "Music Bus", whose insert effect
// "Effect" names url, into the master bus.  The folder is the data folder.
void PlayThroughEffect(const audiotest::TempFolder& folder, const std::string& url, tBusPlay* play) {
    constexpr uint32_t kBlock = 882;
    folder.Write("tone.ogg", audiotest::EncodeVorbis(audiotest::StereoSines(3 * kBlock, 8000.0), 2, 44100, 0.5f));
    Whorl::cPersist::Init(folder.Path().c_str());
    Whorl::cWhorlSoundSystem::Init();
    Whorl::cWhorlSoundSystem* engine = Whorl::cWhorlSoundSystem::Get();
    ASSERT_NE(engine, nullptr);
    auto tag = [](const std::string& k, const std::string& v) { return "<" + k + ">" + v + "</" + k + ">"; };
    auto patch = [&](const std::string& name, const std::string& type, const std::string& extra) {
        return "<Patch><PropertySet>" + tag("Name", name) + tag("PlayerType", type) + extra + "</PropertySet></Patch>";
    };
    audiotest::MemoryReader project(
        "<Project>" + patch("Master Bus Bus", "Bus", "") +
        patch("Music Bus", "Bus",
              tag("InsertBus", "Master Bus Bus") +
                  "<InsertEffects><StringList><String>Effect</String></StringList></InsertEffects>") +
        patch("Effect", "VstEffectPlugin", tag("Url", url) + tag("Index", "1")) +
        patch("Tone Sample", "SampleResource", tag("Url", "tone.ogg")) +
        patch("Tone Box", "LoopBox", tag("ResourceName", "Tone Sample") + tag("InsertBus", "Music Bus")) + "</Project>");
    ASSERT_EQ(engine->LoadProject("P.xml", &project), 0);

    Whorl::cIPatchHolder* holder = nullptr;
    ASSERT_EQ(engine->FindPatch(HashSymbolName("Master Bus Bus"), &holder), 0);
    dynamic_cast<Whorl::cBus*>(holder)->Play(Whorl::kNow);
    ASSERT_EQ(engine->FindPatch(HashSymbolName("Tone Box"), &holder), 0);
    auto* box = dynamic_cast<Whorl::cLoopBox*>(holder);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(engine->FindPatch(HashSymbolName("Effect"), &holder), 0);
    auto* program = dynamic_cast<Whorl::cVstProgram*>(holder);
    ASSERT_NE(program, nullptr);
    Whorl::cVstPlugin* plugin = nullptr;
    play->loaded = program->GetPlugin(&plugin) == 0;

    {
        Whorl::cIReader* raw = nullptr;
        Whorl::cPersist::OpenResource(Whorl::tVariant("tone.ogg"), &raw);
        std::unique_ptr<Whorl::cIReader> source(raw);
        ASSERT_NE(raw, nullptr);
        Whorl::cOggReader ogg(raw, false);
        int16_t chunk[4096];
        for (uint32_t got = 1; got != 0;) {
            ogg.Read(chunk, sizeof chunk, &got);
            play->tone.insert(play->tone.end(), chunk, chunk + got / 2);
        }
    }
    ASSERT_GE(play->tone.size(), 2u * kBlock);
    WhorlMix::cWaveSourceReader reader(WhorlMix::cWhorlSoundSystem::Get()->MasterBus(), WhorlMix::kOutputFormat);
    box->Play(static_cast<int64_t>(Whorl::GetGlobalMixTime()));
    play->out.assign(kBlock * 2, 0);
    uint32_t got = 0;
    ASSERT_EQ(reader.Read(play->out.data(), kBlock * 4, &got), 0);
    box->Kill();
}

void EndPlay() {
    VelaShutdown();
    Whorl::cPersist::Shutdown();
}

namespace fs = std::filesystem;

// The test's plug-in library, copied into the folder at name.
void InstallPlugin(const audiotest::TempFolder& folder, const std::string& name) {
    fs::create_directories(fs::path(folder.File(name)).parent_path());
    fs::copy_file(KX_TEST_GAIN_PLUGIN, folder.File(name), fs::copy_options::overwrite_existing);
}

// The project's own plug-in, named the way the data names files ("\" and
// any letter case), is loaded and the bus plays through it: at half gain.
TEST(VstProjectTest, APluginInTheAudioFolderIsLoadedAndTheBusPlaysThroughIt) {
    audiotest::TempFolder folder;
    InstallPlugin(folder, "plugins/gain.so");
    audiotest::MessageCapture messages;
    tBusPlay play;
    PlayThroughEffect(folder, "Plugins\\GAIN.so", &play);
    EndPlay();
    ASSERT_TRUE(play.loaded) << (messages.Messages().empty() ? "" : messages.Messages().front());
    bool anyHeard = false;
    for (size_t i = 0; i < play.out.size(); ++i) {
        ASSERT_NEAR(play.out[i], play.tone[i] * 0.5, 1.0) << "sample " << i;
        anyHeard = anyHeard || play.out[i] != 0;
    }
    EXPECT_TRUE(anyHeard);
}

// Every name that does not lead to a library inside the audio folder is
// refused with a line that names it; the bus then plays the music unchanged.
TEST(VstProjectTest, NamesLeadingOutOfTheAudioFolderAreRefusedAndTheMusicPlaysWithoutTheEffect) {
    audiotest::TempFolder outside;
    InstallPlugin(outside, "gain.so");
    const std::string outsideLibrary = fs::canonical(outside.File("gain.so")).string();

    struct Case {
        const char* what;
        std::string url;
        const char* reason;  // "" when loaded
    };
    const Case cases[] = {
        {"absolute", outsideLibrary, "absolute"},
        {"drive letter", "C:\\plugins\\gain.so", "absolute"},
        {"parent step", "../" + fs::path(outside.Path()).filename().string() + "/gain.so", "\"..\""},
        {"parent step inside", "plugins/../plugins/gain.so", "\"..\""},
        {"link to a library outside", "plugins/out.so", "outside the audio folder"},
        {"through a linked folder", "linked/gain.so", "outside the audio folder"},
        {"missing", "plugins/none.so", "does not exist"},
        {"a folder", "plugins", "not a file"},
        {"empty", "", "names no library"},
        {"link inside the folder", "plugins/alias.so", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audiotest::TempFolder folder;
        InstallPlugin(folder, "plugins/gain.so");
        fs::create_symlink(outsideLibrary, folder.File("plugins/out.so"));
        fs::create_symlink(outside.Path(), folder.File("linked"));
        fs::create_symlink("gain.so", folder.File("plugins/alias.so"));

        std::string why;
        const std::string real = ResolvePluginLibrary(folder.Path() + "/", c.url, &why);
        audiotest::MessageCapture messages;
        tBusPlay play;
        PlayThroughEffect(folder, c.url, &play);
        EndPlay();
        if (!*c.reason) {
            EXPECT_EQ(real, fs::canonical(folder.File("plugins/gain.so")).string());
            EXPECT_TRUE(play.loaded);
            continue;
        }
        EXPECT_EQ(real, "");
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_FALSE(play.loaded);
        EXPECT_TRUE(messages.Contains("effect plug-in \"" + c.url + "\" is not loaded"));
        EXPECT_TRUE(messages.Contains(c.reason));
        ASSERT_EQ(play.out.size(), 2u * 882);
        for (size_t i = 0; i < play.out.size(); ++i) ASSERT_EQ(play.out[i], play.tone[i]) << "sample " << i;
    }
}

}  // namespace
