// An arrangement rendered through the master reader: its clip starts the
// music on its frame, and a stop fades it out over the master fade time
// with the volume following the squared level, then ends it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "OggTestSupport.h"
#include "TimelineTestSupport.h"
#include "audio/Arrangement.h"
#include "audio/ClipPlayer.h"
#include "audio/MixSoundSystem.h"
#include "audio/MixTime.h"
#include "audio/OggReader.h"
#include "audio/Persist.h"
#include "audio/SyncSystem.h"
#include "audio/VelaAPI.h"
#include "audio/WaveSourceReader.h"
#include "audio/WhorlSoundSystem.h"

using namespace Whorl;
using namespace timelinetest;

namespace {

constexpr uint32_t kToneBlocks = 40;

class TimelineFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("tone.ogg", audiotest::EncodeVorbis(audiotest::StereoSines(kToneBlocks * kBlock, 8000.0), 2,
                                                         44100, 0.5f));
        cPersist::Init(folder.Path().c_str());
        cSyncSystem::Shutdown();
        cWhorlSoundSystem::Init();
        engine = cWhorlSoundSystem::Get();
        ASSERT_NE(engine, nullptr);
        tone = audiotest::DecodeResource("tone.ogg");
        ASSERT_GE(tone.size(), 2u * kToneBlocks * kBlock - 2 * 64);
        reader = std::make_unique<WhorlMix::cWaveSourceReader>(WhorlMix::cWhorlSoundSystem::Get()->MasterBus(),
                                                              WhorlMix::kOutputFormat);
        Render(1);  // time 0 means "none" for scheduled times
    }
    void TearDown() override {
        reader.reset();
        cSyncSystem::Shutdown();
        VelaShutdown();
        cPersist::Shutdown();
    }
    std::vector<int16_t> Render(uint32_t blocks) {
        std::vector<int16_t> out(blocks * kBlock * 2);
        for (uint32_t b = 0; b < blocks; ++b) {
            uint32_t got = 0;
            EXPECT_EQ(reader->Read(out.data() + b * kBlock * 2, kBlock * 4, &got), 0);
        }
        return out;
    }
    // Frames [from, from + kBlock) of out against the tone from frame at,
    // times gain (within the float rounding of the graph).
    void ExpectBlock(const std::vector<int16_t>& out, size_t from, size_t at, double gain) {
        for (size_t f = 0; f < kBlock; ++f)
            for (size_t ch = 0; ch < 2; ++ch) {
                const double want = tone[2 * (at + f) + ch] * gain;
                ASSERT_LE(std::abs(out[2 * (from + f) + ch] - want), 1.5) << "frame " << from + f << " gain " << gain;
            }
    }

    audiotest::TempFolder folder;
    cWhorlSoundSystem* engine = nullptr;
    std::vector<int16_t> tone;
    std::unique_ptr<WhorlMix::cWaveSourceReader> reader;
};

TEST_F(TimelineFadeTest, StopFadesOutOverTheMasterFadeTime) {
    const std::string end = std::to_string(kToneBlocks * kBlock);
    audiotest::MemoryReader project(
        "<Project>" + Patch("Tone Sample", "SampleResource", Tag("Url", "tone.ogg")) +
        Patch("Arr", "Arrangement", List("SoundList", {"Track"}) + Tag("MasterModeFadeTime", "500")) +
        Patch("Track", "TrackPlayer", List("SoundList", {"Box"})) +
        Patch("Box", "LoopBox",
              Tag("ResourceName", "Tone Sample") + Tag("TimeLineStartPosition", "0") + Tag("TimeLineEndPosition", end)) +
        Patch("Clip", "ArrangementClip",
              Tag("ResourceName", "Arr") + Tag("ResourceStartPosition", "0") + Tag("ResourceEndPosition", end) +
                  Tag("TimeLineLoopEnabled", "true")) +
        "</Project>");
    ASSERT_EQ(engine->LoadProject("P.xml", &project), 0);
    cIPatchHolder* holder = nullptr;
    ASSERT_EQ(engine->FindPatch(H("Clip"), &holder), 0);
    auto* clip = dynamic_cast<cClipPlayer*>(holder);
    ASSERT_NE(clip, nullptr);
    auto* arr = dynamic_cast<cArrangement*>(clip->Resource());
    ASSERT_NE(arr, nullptr);

    ASSERT_EQ(clip->Play(kNow), 0);
    std::vector<int16_t> out = Render(4);
    for (size_t b = 0; b < 4; ++b) ExpectBlock(out, b * kBlock, b * kBlock, 1.0);

    // 500 ms are 22050 frames, 25 blocks: block k of the fade plays at
    // (1 - k/25) squared; the arrangement ends with the fade.
    clip->Stop(kNow);
    EXPECT_LT(arr->FadeRate(), 0.0);
    out = Render(30);
    for (size_t k = 0; k < 25; ++k) {
        const double level = 1.0 - static_cast<double>(k) / 25.0;
        ExpectBlock(out, k * kBlock, (4 + k) * kBlock, level * level);
    }
    for (size_t f = 25 * kBlock; f < 30 * kBlock; ++f) ASSERT_TRUE(out[2 * f] == 0 && out[2 * f + 1] == 0) << f;
    EXPECT_FALSE(arr->IsPlaying());
    EXPECT_FALSE(arr->IsRegistered());
}

}  // namespace
