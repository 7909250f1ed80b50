// The mixing graph rendered offline through the master reader: sample-exact
// starts and stops, gains, the end of a resource, silence and saturation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "OggTestSupport.h"
#include "audio/Hash.h"
#include "audio/MixBuffers.h"
#include "audio/MixSound.h"
#include "audio/MixSoundSystem.h"
#include "audio/MixTime.h"
#include "audio/OggReader.h"
#include "audio/Persist.h"
#include "audio/VelaAPI.h"
#include "audio/VelWriter.h"
#include "audio/WaveSourceReader.h"
#include "audio/WhorlSoundSystem.h"

using namespace Whorl;
using tPlayer = WhorlMix::cSound;

namespace {

using audiotest::kBlock;
using audiotest::Now;

class MixGraphTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_tone = audiotest::EncodeVorbis(audiotest::StereoSines(4 * kBlock, 8000.0), 2, 44100, 0.5f);
        s_short = audiotest::EncodeVorbis(audiotest::StereoSines(300, 8000.0), 2, 44100, 0.5f);
    }
    void SetUp() override {
        folder.Write("tone.ogg", s_tone);
        folder.Write("short.ogg", s_short);
        cPersist::Init(folder.Path().c_str());
        WhorlMix::cWhorlSoundSystem::Init();
        tone = audiotest::DecodeResource("tone.ogg");
        ASSERT_GE(tone.size(), 4u * kBlock * 2 - 2 * 64);
        reader = std::make_unique<WhorlMix::cWaveSourceReader>(WhorlMix::cWhorlSoundSystem::Get()->MasterBus(),
                                                              WhorlMix::kOutputFormat);
    }
    void TearDown() override {
        players.clear();
        reader.reset();
        WhorlMix::cWhorlSoundSystem::Shutdown();
        cPersist::Shutdown();
    }
    tPlayer* Player(const char* name) {
        players.push_back(std::make_unique<tPlayer>(name, false));
        players.back()->PreparePlay();
        return players.back().get();
    }
    // Renders whole blocks through the master reader.
    std::vector<int16_t> Render(uint32_t blocks) {
        std::vector<int16_t> out(blocks * kBlock * 2);
        for (uint32_t b = 0; b < blocks; ++b) {
            uint32_t got = 0;
            EXPECT_EQ(reader->Read(out.data() + b * kBlock * 2, kBlock * 4, &got), 0);
            EXPECT_EQ(got, kBlock * 4);
        }
        return out;
    }
    // Frames [from, to) of out against the tone from frame at, times gains.
    void ExpectTone(const std::vector<int16_t>& out, size_t from, size_t to, size_t at, float left = 1.0f,
                    float right = 1.0f) {
        for (size_t f = from; f < to; ++f) {
            ASSERT_EQ(out[2 * f], audiotest::ScaledSample(tone[2 * (at + f - from)], left)) << "left frame " << f;
            ASSERT_EQ(out[2 * f + 1], audiotest::ScaledSample(tone[2 * (at + f - from) + 1], right)) << "right frame " << f;
        }
    }
    void ExpectSilence(const std::vector<int16_t>& out, size_t from, size_t to) {
        for (size_t f = from; f < to; ++f) {
            ASSERT_EQ(out[2 * f], 0) << "frame " << f;
            ASSERT_EQ(out[2 * f + 1], 0) << "frame " << f;
        }
    }

    static std::string s_tone, s_short;
    audiotest::TempFolder folder;
    std::vector<int16_t> tone;
    std::unique_ptr<WhorlMix::cWaveSourceReader> reader;
    std::vector<std::unique_ptr<tPlayer>> players;
};
std::string MixGraphTest::s_tone, MixGraphTest::s_short;

TEST_F(MixGraphTest, StartsOnItsFrame) {
    for (uint32_t offset : {0u, 1u, 100u, 881u, kBlock + 100u}) {
        SCOPED_TRACE(offset);
        tPlayer* player = Player("tone.ogg");
        player->Play(Now() + offset);
        EXPECT_TRUE(player->IsPlaying());
        std::vector<int16_t> out = Render(3);
        ExpectSilence(out, 0, offset);
        ExpectTone(out, offset, 3 * kBlock, 0);
        player->Kill();
        EXPECT_FALSE(player->IsPlaying());
        ExpectSilence(Render(1), 0, kBlock);
    }
}

TEST_F(MixGraphTest, StopInsideABlock) {
    tPlayer* player = Player("tone.ogg");
    player->Play(Now());
    ExpectTone(Render(1), 0, kBlock, 0);
    player->Stop(Now() + 10);  // a stop at G + 10 mixes the first nine frames of the block
    std::vector<int16_t> out = Render(1);
    ExpectTone(out, 0, 9, kBlock);
    ExpectSilence(out, 9, kBlock);
    EXPECT_FALSE(player->IsPlaying());  // stopped with no start pending: detached
}

TEST_F(MixGraphTest, StopThenStartInTheSameBlock) {
    tPlayer* player = Player("tone.ogg");
    player->Play(Now());
    Render(1);
    const int64_t g = Now();
    player->Stop(g + 10);
    player->Play(g + 50);  // restarts from the pending position (frame 0)
    std::vector<int16_t> out = Render(2);
    ExpectTone(out, 0, 9, kBlock);
    ExpectSilence(out, 9, 50);
    ExpectTone(out, 50, 2 * kBlock, 0);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(MixGraphTest, PendingPositionIsWhereAStartBegins) {
    tPlayer* player = Player("tone.ogg");
    player->SetPendingPlayPosition(500);
    uint32_t position = 0;
    EXPECT_EQ(player->GetPendingPlayPosition(&position), 0);
    EXPECT_EQ(position, 500u);
    player->Play(Now() + 20);
    std::vector<int16_t> out = Render(1);
    ExpectSilence(out, 0, 20);
    ExpectTone(out, 20, kBlock, 500);
}

TEST_F(MixGraphTest, VolumePanAndMuteOnRenderedSamples) {
    struct Case {
        float volume, pan, mute;
        float left, right;
    } cases[] = {
        {1.0f, 0.5f, 1.0f, 1.0f, 1.0f},   // centre: both at the volume
        {1.0f, 0.25f, 1.0f, 1.0f, 0.5f},  // left of centre scales the right
        {1.0f, 1.0f, 1.0f, 0.0f, 1.0f},   // hard right silences the left
        {2.0f, 0.75f, 1.0f, 1.0f, 2.0f},  // the reduced side is limited to 1.0
        {0.5f, 0.5f, 1.0f, 0.5f, 0.5f},
        {0.25f, 0.0f, 1.0f, 0.25f, 0.0f},
        {1.0f, 0.5f, 0.5f, 0.0f, 0.0f},   // only a mute gain of exactly 1.0 is audible
        {1.0f, 0.5f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.pan << " " << c.mute);
        tPlayer* player = Player("tone.ogg");
        player->SetVolume(c.volume);
        player->SetPan(c.pan);
        EXPECT_EQ(player->SetParameter(HashSymbolName("Mute"), c.mute, true), 0);
        player->Play(Now());
        ExpectTone(Render(1), 0, kBlock, 0, c.left, c.right);
        player->Kill();
    }
}

TEST_F(MixGraphTest, LoudMixesSaturateInsteadOfWrapping) {
    tPlayer* a = Player("tone.ogg");
    a->SetVolume(8.0f);
    a->Play(Now());
    std::vector<int16_t> out = Render(1);
    ExpectTone(out, 0, kBlock, 0, 8.0f, 8.0f);
    bool clipped = false;
    for (int16_t s : out) clipped |= (s == 32767 || s == -32768);
    EXPECT_TRUE(clipped);  // the fixture reaches the limits
}

TEST_F(MixGraphTest, TwoPlayersAdd) {
    tPlayer* a = Player("tone.ogg");
    tPlayer* b = Player("tone.ogg");
    b->SetVolume(0.5f);
    a->Play(Now());
    b->Play(Now() + 300);
    std::vector<int16_t> out = Render(1);
    ExpectTone(out, 0, 300, 0);
    for (size_t f = 300; f < kBlock; ++f) {
        for (int c = 0; c < 2; ++c) {
            float sum = static_cast<float>(tone[2 * f + c]) + static_cast<float>(tone[2 * (f - 300) + c]) * 0.5f;
            ASSERT_EQ(out[2 * f + c], static_cast<int16_t>(static_cast<int32_t>(sum))) << f;
        }
    }
}

TEST_F(MixGraphTest, ResourceEndingInsideABlockDetaches) {
    std::vector<int16_t> shortPcm = audiotest::DecodeResource("short.ogg");
    const size_t frames = shortPcm.size() / 2;
    ASSERT_GT(frames, 0u);
    ASSERT_LT(frames, kBlock);
    tPlayer* player = Player("short.ogg");
    player->Play(Now() + 40);
    std::vector<int16_t> out = Render(2);
    ExpectSilence(out, 0, 40);
    for (size_t f = 0; f < frames; ++f) {
        ASSERT_EQ(out[2 * (40 + f)], shortPcm[2 * f]) << f;
        ASSERT_EQ(out[2 * (40 + f) + 1], shortPcm[2 * f + 1]) << f;
    }
    ExpectSilence(out, 40 + frames, 2 * kBlock);
    EXPECT_FALSE(player->IsPlaying());  // the first short read detached it
    EXPECT_FALSE(WhorlMix::cWhorlSoundSystem::Get()->MasterBus()->HasInput(player));
}

TEST_F(MixGraphTest, SilentGraphWritesSilenceAndAdvancesTime) {
    tPlayer* missing = Player("nothing-here.ogg");
    EXPECT_FALSE(missing->HasReader());
    missing->Play(Now());  // contributes nothing, harms nothing
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0: nothing has reported audio yet (blocks are skipped); pass
        // 1: after a resource has played and ended.
        if (pass == 1) {
            Player("short.ogg")->Play(Now());
            Render(1);
        }
        std::vector<int16_t> out(kBlock * 2, 0x5555);
        const int64_t before = Now();
        uint32_t got = 0;
        ASSERT_EQ(reader->Read(out.data(), kBlock * 4, &got), 0);
        EXPECT_EQ(got, kBlock * 4);
        EXPECT_EQ(Now(), before + kBlock);
        ExpectSilence(out, 0, kBlock);
    }
}

TEST_F(MixGraphTest, SendLevelsConnectAndDisconnect) {
    WhorlMix::cBusMixer bus(WhorlMix::kBusFormat, false);
    WhorlMix::cBusMixer effects(WhorlMix::kBusFormat, false);
    bus.SetReturnBus(1, &effects);
    effects.SetOutputBus(&bus);
    tPlayer* player = Player("tone.ogg");
    player->SetOutputBus(&bus);
    player->SetSendLevel(1, 0.5f);  // not attached yet: nothing connects
    EXPECT_TRUE(effects.Senders(1).empty());
    player->Play(Now());
    EXPECT_EQ(effects.Senders(1).count(player), 1u);  // attaching connects the non-zero sends
    player->SetSendLevel(1, 0.0f);
    EXPECT_TRUE(effects.Senders(1).empty());
    player->SetSendLevel(1, 0.25f);
    EXPECT_EQ(effects.Senders(1).count(player), 1u);
    player->SetSendLevel(7, 1.0f);  // beyond the four sends: ignored
    EXPECT_EQ(player->SetParameter(HashSymbolName("SendLevel5"), 1.0f, true), 2);
    player->Kill();
    EXPECT_TRUE(effects.Senders(1).empty());
    EXPECT_FALSE(bus.HasInput(player));
}

// A send: the sender's block, scaled by its own volume, reaches the return
// bus of its output bus at the send level, and the output bus mixes that
// return with its own inputs (here 0.5 direct and 0.5 x 0.5 sent).
TEST_F(MixGraphTest, ASendCarriesTheScaledBlockToTheReturnBus) {
    WhorlMix::cBusMixer bus(WhorlMix::kBusFormat, false);
    WhorlMix::cBusMixer effects(WhorlMix::kBusFormat, false);
    bus.SetReturnBus(1, &effects);
    effects.SetOutputBus(&bus);
    bus.Play(Now());
    // The return bus mixes while it has audio of its own: a silent input.
    tPlayer* quiet = Player("tone.ogg");
    quiet->SetOutputBus(&effects);
    quiet->SetVolume(0.0f);
    quiet->Play(Now());
    tPlayer* player = Player("tone.ogg");
    player->SetOutputBus(&bus);
    player->SetVolume(0.5f);
    player->SetSendLevel(1, 0.5f);
    player->Play(Now());
    std::vector<int16_t> out = Render(2);
    ExpectTone(out, kBlock, 2 * kBlock, kBlock, 0.75f, 0.75f);
    player->Kill();
    quiet->Kill();
    bus.Kill();
}

TEST(MixBuffers, FloatToInt16Saturates) {
    struct Case {
        float in;
        int16_t out;
    } cases[] = {{0.0f, 0},         {1.9f, 1},         {-1.9f, -1},      {32767.0f, 32767},
                 {32767.9f, 32767}, {32768.0f, 32767}, {40000.0f, 32767}, {1e20f, 32767},
                 {-32768.0f, -32768}, {-32768.9f, -32768}, {-40000.0f, -32768}, {-1e20f, -32768},
                 {std::numeric_limits<float>::infinity(), 32767}, {-std::numeric_limits<float>::infinity(), -32768},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        int16_t out = 12345;
        WhorlMix::FloatToInt16(&c.in, sizeof(float), &out);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(MixBuffers, GainsAndConversions) {
    const float src[5] = {1, 2, 3, 4, 5};
    struct Case {
        float g;
        float first, last;
    } cases[] = {{1.0f, 11, 15}, {0.0f, 10, 10}, {0.5f, 10.5f, 12.5f}, {-1.0f, 9, 5}};
    for (const Case& c : cases) {
        float dst[5] = {10, 10, 10, 10, 10};
        WhorlMix::AddScaled(src, sizeof src, dst, c.g);
        EXPECT_FLOAT_EQ(dst[0], c.first) << c.g;
        EXPECT_FLOAT_EQ(dst[4], c.last) << c.g;
    }
    const int16_t pcm[4] = {-32768, 32767, 100, -100};
    float stereo[4] = {1, 1, 1, 1};
    WhorlMix::AddInt16Stereo(pcm, sizeof pcm, stereo, sizeof stereo, 1.0f);
    EXPECT_EQ(std::vector<float>(stereo, stereo + 4), (std::vector<float>{-32767, 32768, 101, -99}));
    WhorlMix::AddInt16Stereo(pcm, sizeof pcm, stereo, sizeof stereo, 0.0f);  // gain 0 clears
    EXPECT_EQ(std::vector<float>(stereo, stereo + 4), (std::vector<float>{0, 0, 0, 0}));
    float wide[6] = {0, 0, 0, 0, 0, 7};
    WhorlMix::AddInt16MonoToStereo(pcm + 2, 2 * sizeof(int16_t), wide, 4 * sizeof(float), 0.5f);
    EXPECT_EQ(std::vector<float>(wide, wide + 6), (std::vector<float>{50, 50, -50, -50, 0, 7}));
    float lr[4] = {2, 2, 2, 2};
    WhorlMix::ScaleStereo(lr, sizeof lr, 0.5f, 3.0f);
    EXPECT_EQ(std::vector<float>(lr, lr + 4), (std::vector<float>{1, 6, 1, 6}));
}

// The four-at-a-time paths against the plain arithmetic, for every length
// round the steps (the tail handled one by one, the odd half frame scaled
// and added but not measured), with the destination past the length left
// alone.
TEST(MixBuffers, WideStepsMatchThePlainSums) {
    for (uint32_t n : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 33u}) {
        for (float g : {1.0f, 0.5f, -2.0f}) {
            SCOPED_TRACE(testing::Message() << n << " samples, gain " << g);
            std::vector<int16_t> pcm(n + 1);
            std::vector<float> buffer(n + 1), destination(n + 1), before(n + 1);
            for (uint32_t i = 0; i <= n; ++i) {
                pcm[i] = int16_t(i % 3 == 0 ? -32768 + int(i) * 917 : 32767 - int(i) * 1301);
                buffer[i] = float(pcm[i]) * (i % 2 ? 0.75f : -1.25f);
                destination[i] = before[i] = float(i) * 10.0f;
            }
            std::vector<float> added = destination;
            WhorlMix::AddInt16Stereo(pcm.data(), n * sizeof(int16_t), added.data(), n * sizeof(float), g);
            for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(added[i], before[i] + (g == 1.0f ? float(pcm[i]) : g * float(pcm[i])));
            ASSERT_EQ(added[n], before[n]);
            // Written into a destination that holds nothing yet: the same
            // samples, and silence after them to the destination's end.
            std::vector<float> written = destination;
            WhorlMix::SetInt16Stereo(pcm.data(), n / 2 * sizeof(int16_t), written.data(), n * sizeof(float), g);
            for (uint32_t i = 0; i < n; ++i)
                ASSERT_EQ(written[i], i < n / 2 ? added[i] - before[i] : 0.0f) << "sample " << i;
            ASSERT_EQ(written[n], before[n]);

            const float left = g, right = 0.25f;
            std::vector<float> scaled = buffer, into = destination;
            float peaks[2] = {-1.0f, -1.0f};
            WhorlMix::ScalePeakAdd(scaled.data(), n * sizeof(float), left, right, into.data(), peaks);
            float wantLeft = 0.0f, wantRight = 0.0f;
            for (uint32_t i = 0; i < n; ++i) {
                const float v = buffer[i] * (i % 2 ? right : left);
                ASSERT_EQ(scaled[i], v) << i;
                ASSERT_EQ(into[i], before[i] + v) << i;
                if (i + 1 < n || i % 2) (i % 2 ? wantRight : wantLeft) = std::max(i % 2 ? wantRight : wantLeft, std::fabs(v));
            }
            ASSERT_EQ(scaled[n], buffer[n]);
            ASSERT_EQ(into[n], before[n]);
            EXPECT_EQ(peaks[0], wantLeft);
            EXPECT_EQ(peaks[1], wantRight);
            // Without a destination only the buffer changes; without keep,
            // only the destination.
            std::vector<float> alone = buffer;
            WhorlMix::ScalePeakAdd(alone.data(), n * sizeof(float), left, right, nullptr, peaks);
            EXPECT_EQ(alone, scaled);
            std::vector<float> kept = buffer, added2 = destination;
            WhorlMix::ScalePeakAdd(kept.data(), n * sizeof(float), left, right, added2.data(), peaks, false);
            EXPECT_EQ(kept, buffer);
            EXPECT_EQ(added2, into);
            EXPECT_EQ(peaks[0], wantLeft);
        }
    }
}

// A project in a container, its sample resource played by a resource
// player and rendered without an output device; the engine's per-block
// update runs from the master reader's requests.
class CountingSound : public Whorl::cSound {
public:
    int32_t Update() override {
        ++updates;
        return 0;
    }
    int updates = 0;
};

TEST(MixProject, KnownProjectRendersOffline) {
    audiotest::TempFolder folder;
    const std::string ogg = audiotest::EncodeVorbis(audiotest::StereoSines(2 * kBlock, 6000.0), 2, 44100, 0.5f);
    const std::string xml =
        "<Project><Patch><PropertySet><Name>Hit Sample</Name><PlayerType>SampleResource</PlayerType>"
        "<Url>sfx/hit.ogg</Url></PropertySet></Patch></Project>";
    ASSERT_TRUE(WriteVelContainer(folder.File("Game.VEL"), {{"Game.xml", xml}, {"sfx/hit.ogg", ogg}}, false, nullptr));
    VelaInit(folder.Path().c_str(), nullptr);  // no output device: the engine and the graph stay
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    ASSERT_NE(engine, nullptr);
    engine->LoadProjectsFromDataFolder();
    cPropertySet* patch = nullptr;
    ASSERT_EQ(engine->FindPatchData(cString("Hit Sample"), &patch), 0);
    const cString url = patch->Find(HashSymbolName("Url"))->ToString();
    const std::vector<int16_t> expected = audiotest::DecodeResource(url.c_str());
    ASSERT_GT(expected.size(), kBlock * 2u);

    CountingSound ticker;
    ticker.RegisterForUpdates();
    {
        WhorlMix::cWaveSourceReader master(WhorlMix::cWhorlSoundSystem::Get()->MasterBus(), WhorlMix::kOutputFormat);
        tPlayer player(url, false);
        ASSERT_TRUE(player.HasReader());
        player.PreparePlay();
        player.SetVolume(0.5f);
        player.SetPan(0.25f);
        player.Play(Now() + 100);
        std::vector<int16_t> out(4 * kBlock * 2);
        for (int b = 0; b < 4; ++b) {
            uint32_t got = 0;
            master.Read(out.data() + b * kBlock * 2, kBlock * 4, &got);
        }
        const size_t frames = expected.size() / 2;
        for (size_t f = 0; f < 4 * kBlock; ++f) {
            int16_t left = 0, right = 0;
            if (f >= 100 && f - 100 < frames) {
                left = audiotest::ScaledSample(expected[2 * (f - 100)], 0.5f);
                right = audiotest::ScaledSample(expected[2 * (f - 100) + 1], 0.25f);
            }
            ASSERT_EQ(out[2 * f], left) << f;
            ASSERT_EQ(out[2 * f + 1], right) << f;
        }
        EXPECT_FALSE(player.IsPlaying());
    }
    EXPECT_EQ(ticker.updates, 4);  // one engine update per rendered block
    ticker.UnregisterFromUpdates();
    VelaShutdown();
}

}  // namespace

namespace {

// Buses and players go in whatever order their owners drop them: none may
// keep a pointer to a mixer that is gone.
TEST_F(MixGraphTest, BusGoneBeforeItsPlayers) {
    auto bus = std::make_unique<WhorlMix::cBusMixer>(WhorlMix::kBusFormat, false);
    tPlayer* attached = Player("tone.ogg");
    tPlayer* detached = Player("tone.ogg");
    attached->SetOutputBus(bus.get());
    detached->SetOutputBus(bus.get());
    attached->Play(Now());
    bus->Play(Now());
    EXPECT_TRUE(bus->HasInput(attached));
    EXPECT_FALSE(bus->HasInput(detached));
    bus.reset();
    EXPECT_EQ(attached->GetOutputBus(), nullptr);
    EXPECT_EQ(detached->GetOutputBus(), nullptr);
    EXPECT_FALSE(attached->IsPlaying());
    ExpectSilence(Render(1), 0, kBlock);
    attached->Kill();
}

}  // namespace

namespace {

// An input that records the hints and mixes it is given; its Mix may
// remove another input from the mixer, as an ending sound removes itself.
class HintSpy : public WhorlMix::cIWaveSource {
public:
    int32_t Prepare() override { return 0; }
    int32_t GetState() override { return WhorlMix::kStateAudio; }
    int32_t Mix(float*, uint32_t length, uint32_t* produced, float, uint32_t) override {
        mixed = true;
        if (removes) {
            mixer->RemoveInput(removes);
            removes->gone = true;
        }
        if (produced) *produced = length;
        return 0;
    }
    int32_t GetValue(float*, uint32_t) override { return 3; }
    int32_t Skip(uint32_t) override { return 0; }
    void PrefetchBlock(uint32_t length) override {
        if (gone) touchedWhenGone = true;
        if (!mixed) hintedBeforeMix = true;
        hintedLength = length;
    }

    WhorlMix::cWaveMixer* mixer = nullptr;
    HintSpy* removes = nullptr;
    bool gone = false, mixed = false, hintedBeforeMix = false, touchedWhenGone = false;
    uint32_t hintedLength = 0;
};

// Each input is told of its block before it mixes; an input that an earlier
// one removed (and may have deleted) is neither hinted nor mixed.
TEST(MixInputs, HintsEachInputBeforeItMixesAndNeverOneRemoved) {
    WhorlMix::cWaveMixer mixer(WhorlMix::kMasterFormat, false);
    HintSpy spies[4];  // the mixer's set orders them by address: 0, 1, 2, 3
    for (HintSpy& spy : spies) {
        spy.mixer = &mixer;
        mixer.AddInput(&spy);
    }
    spies[0].removes = &spies[2];  // gone before its turn to be hinted
    mixer.Prepare();
    std::vector<float> block(2 * kBlock, 0.0f);
    uint32_t produced = 0;
    mixer.Mix(block.data(), static_cast<uint32_t>(block.size() * sizeof(float)), &produced, 1.0f, 0);
    for (int kept : {0, 1, 3}) {
        EXPECT_TRUE(spies[kept].mixed && spies[kept].hintedBeforeMix) << "input " << kept;
        EXPECT_EQ(spies[kept].hintedLength, block.size() * sizeof(float)) << "input " << kept;
    }
    EXPECT_FALSE(spies[2].mixed);
    EXPECT_FALSE(spies[2].touchedWhenGone);
}

}  // namespace
