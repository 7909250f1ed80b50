// A voice mixed in one pass from its 16-bit samples into the destination
// gives the very floats and peaks of the two steps through its own block,
// and a voice whose scaled block is read again still keeps it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/MixBuffers.h"
#include "audio/MixSoundSystem.h"
#include "audio/MixTime.h"
#include "audio/ReaderPlayer.h"
#include "audio/WaveFormat.h"
#include "audio/WaveSourceReader.h"

namespace {

TEST(MixOnePassVoice, OnePassMatchesTheTwoStepsThroughTheBlock) {
    struct Case {
        uint32_t samples;  // in the source
        uint32_t block;    // floats in the block
        float left, right;
        bool muted;
    } cases[] = {
        {16, 16, 0.5f, 0.5f, false},  {882 * 2, 882 * 2, 0.5f, 0.25f, false},
        {7, 16, 1.0f, 1.0f, false},   // a short read: silence after it
        {9, 9, -2.0f, 0.75f, false},  // half a frame at the block's end
        {8, 9, 1.0f, 0.5f, false},    {0, 8, 1.0f, 1.0f, false},
        {17, 12, 0.5f, 1.0f, false},  // more source than block
        {24, 24, 0.5f, 0.5f, true},   // muted: measured, nothing added
        {3, 3, 2.0f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samples << " samples into " << c.block << ", gains " << c.left << " "
                                        << c.right << (c.muted ? ", muted" : ""));
        std::vector<int16_t> pcm(c.samples + 1);
        for (uint32_t i = 0; i < pcm.size(); ++i)
            pcm[i] = int16_t(i % 3 == 0 ? -32768 + int(i) * 917 : 32767 - int(i) * 1301);
        std::vector<float> before(c.block + 1);
        for (uint32_t i = 0; i < before.size(); ++i) before[i] = float(i) * 10.0f - 50.0f;

        std::vector<float> block(c.block + 1, 123.0f), twoSteps = before;
        float peaksTwo[2] = {-1.0f, -1.0f};
        WhorlMix::SetInt16Stereo(pcm.data(), c.samples * sizeof(int16_t), block.data(), c.block * sizeof(float), 1.0f);
        WhorlMix::ScalePeakAdd(block.data(), c.block * sizeof(float), c.left, c.right,
                               c.muted ? nullptr : twoSteps.data(), peaksTwo, false);

        std::vector<float> onePass = before;
        float peaksOne[2] = {-1.0f, -1.0f};
        WhorlMix::WidenScalePeakAdd(pcm.data(), c.samples * sizeof(int16_t), c.block * sizeof(float), c.left,
                                    c.right, c.muted ? nullptr : onePass.data(), peaksOne);
        for (uint32_t i = 0; i <= c.block; ++i) ASSERT_EQ(onePass[i], twoSteps[i]) << "float " << i;
        EXPECT_EQ(peaksOne[0], peaksTwo[0]);
        EXPECT_EQ(peaksOne[1], peaksTwo[1]);
        if (c.muted) EXPECT_EQ(onePass, before);
    }
}

// Stereo 16-bit PCM read once from memory, then nothing.
class OnceReader : public Whorl::cIReader, public Whorl::cWaveFormatHolder {
public:
    OnceReader(std::vector<int16_t> samples, int channels) : m_samples(std::move(samples)) {
        SetWaveFormat(Whorl::MakeWaveFormat(channels, 44100, 16, Whorl::kWaveFormatPcm));
    }
    int32_t Open() override { return 0; }
    int32_t Close() override { return 0; }
    int32_t Read(void* buffer, uint32_t count, uint32_t* got) override {
        const size_t bytes = m_samples.size() * sizeof(int16_t);
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(count, bytes - m_position));
        std::memcpy(buffer, reinterpret_cast<const uint8_t*>(m_samples.data()) + m_position, n);
        m_position += n;
        *got = n;
        return 0;
    }

private:
    std::vector<int16_t> m_samples;
    size_t m_position = 0;
};

class MixOnePassGraph : public ::testing::Test {
protected:
    static constexpr uint32_t kFrames = 64;
    void SetUp() override { WhorlMix::cWhorlSoundSystem::Init(); }
    void TearDown() override { WhorlMix::cWhorlSoundSystem::Shutdown(); }
    // One block of the master with one voice at the gains, and the voice's
    // levels after it.
    std::vector<int16_t> Block(OnceReader& reader, float volume, float pan, float levels[2]) {
        WhorlMix::cReaderPlayer voice(WhorlMix::kMasterFormat, false);
        voice.SetReader(&reader, &reader);
        voice.SetVolume(volume);
        voice.SetPan(pan);
        voice.Play(static_cast<int64_t>(Whorl::GetGlobalMixTime()));
        WhorlMix::cWaveSourceReader master(WhorlMix::cWhorlSoundSystem::Get()->MasterBus(), WhorlMix::kOutputFormat);
        std::vector<int16_t> out(kFrames * 2);
        uint32_t got = 0;
        EXPECT_EQ(master.Read(out.data(), kFrames * 4, &got), 0);
        EXPECT_EQ(got, kFrames * 4);
        voice.GetChannelLevel(0, &levels[0], false);
        voice.GetChannelLevel(1, &levels[1], false);
        return out;
    }
};

TEST_F(MixOnePassGraph, AVoiceSoundsAndMeasuresAsItsSamplesSay) {
    struct Case {
        int channels;
        uint32_t frames;  // in the resource
        float volume, pan;
        float left, right;  // the gains the two sides get
    } cases[] = {
        {2, kFrames, 0.5f, 0.5f, 0.5f, 0.5f},
        {2, kFrames, 1.0f, 0.25f, 1.0f, 0.5f},
        {2, 20, 1.0f, 0.5f, 1.0f, 1.0f},  // ends inside the block: silence after it
        {1, kFrames, 0.5f, 0.5f, 0.5f, 0.5f},  // mono: both sides from one sample
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.frames << " frames, volume " << c.volume
                                        << ", pan " << c.pan);
        std::vector<int16_t> pcm(size_t(c.frames) * c.channels);
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t((i % 7) * 1000 - 3000 + (i % 2) * 500);
        OnceReader reader(pcm, c.channels);
        float levels[2] = {-1.0f, -1.0f};
        const std::vector<int16_t> out = Block(reader, c.volume, c.pan, levels);
        float wantLeft = 0.0f, wantRight = 0.0f;
        for (uint32_t f = 0; f < kFrames; ++f) {
            const bool sounding = f < c.frames;
            const float l = sounding ? float(pcm[size_t(f) * c.channels]) * c.left : 0.0f;
            const float r = sounding ? float(pcm[size_t(f) * c.channels + (c.channels - 1)]) * c.right : 0.0f;
            ASSERT_EQ(out[2 * f], int16_t(int32_t(l))) << "left frame " << f;
            ASSERT_EQ(out[2 * f + 1], int16_t(int32_t(r))) << "right frame " << f;
            wantLeft = std::max(wantLeft, std::fabs(l));
            wantRight = std::max(wantRight, std::fabs(r));
        }
        EXPECT_EQ(levels[0], wantLeft);
        EXPECT_EQ(levels[1], wantRight);
    }
}

}  // namespace

namespace {

// Stereo PCM of any byte count (a decode cut inside a frame too) that can
// be read again from its start.
class RewindableBytes : public Whorl::cIReader, public Whorl::cWaveFormatHolder {
public:
    explicit RewindableBytes(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {
        SetWaveFormat(Whorl::MakeWaveFormat(2, 44100, 16, Whorl::kWaveFormatPcm));
    }
    int32_t Open() override {
        m_position = 0;
        return 0;
    }
    int32_t Close() override { return 0; }
    int32_t Read(void* buffer, uint32_t count, uint32_t* got) override {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(count, m_bytes.size() - m_position));
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        *got = n;
        return 0;
    }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
};

}  // namespace

// A preloaded sound mixed where its memory lies gives, block after block,
// the floats, peaks and counts of the same sound read through a copy: over
// loop ends inside a block, an end frame and memory cut inside a frame.
TEST(MixOnePassVoice, APreloadedSoundMixedInPlaceMatchesItsCopy) {
    struct Case {
        uint32_t bytes;  // of the decoded resource
        uint32_t loopStart;
        int32_t loopEnd;  // frames; -1: the resource's end
        bool looping;
        int32_t endFrame;  // -1: none
        uint32_t blockFloats;
    } cases[] = {
        {400, 0, -1, true, -1, 64},     // the whole resource loops, several times a block
        {400, 10, 37, true, -1, 64},    // a loop inside it
        {402, 3, -1, true, -1, 50},     // memory cut half a frame in: the sides stay true
        {1000, 0, -1, false, -1, 96},   // plays once and ends inside a block
        {1000, 0, -1, false, 130, 96},  // an end frame
        {4000, 0, -1, true, -1, 1764},  // the game's 20 ms block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes, loop " << c.loopStart << "-" << c.loopEnd
                                        << (c.looping ? " on" : " off") << ", end " << c.endFrame << ", block "
                                        << c.blockFloats);
        std::vector<uint8_t> bytes(c.bytes);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t((i * 37 + (i >> 3) * 11) & 0xff);
        struct Voice {
            RewindableBytes source;
            Whorl::cSoundReaderBuffer buffer;
            WhorlMix::cReaderWaveSource wave;
            Voice(const std::vector<uint8_t>& b, const Case& c)
                : source(b), buffer(&source, &source), wave(&buffer, &source, WhorlMix::kSourceFormat) {
                buffer.Open();
                buffer.FillUpTo(1u << 20);
                buffer.SetLoop(c.loopStart, c.loopEnd, c.looping);
                buffer.SetEndFrame(c.endFrame);
            }
        };
        Voice inPlace(bytes, c);
        ASSERT_TRUE(inPlace.buffer.IsPreloaded());
        // The reference: the same buffer's Read copies the bytes, then one pass.
        Voice copied(bytes, c);
        std::vector<uint8_t> block(c.blockFloats * 2 + 8);
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(testing::Message() << "block " << round);
            std::vector<float> want(c.blockFloats, 1.5f), got = want;
            const uint32_t length = c.blockFloats * sizeof(float);
            uint32_t wantBytes = 0;
            copied.buffer.Read(block.data(), c.blockFloats * 2, &wantBytes);
            wantBytes -= wantBytes % 2;
            float wantPeaks[2] = {-1.0f, -1.0f};
            WhorlMix::WidenScalePeakAdd(reinterpret_cast<const int16_t*>(block.data()), wantBytes, length, 0.75f,
                                        -0.5f, want.data(), wantPeaks);
            float gotPeaks[2] = {-1.0f, -1.0f};
            uint32_t produced = 0;
            ASSERT_TRUE(inPlace.wave.MixScaledAdd(got.data(), length, &produced, 0.75f, -0.5f, gotPeaks));
            EXPECT_EQ(produced, wantBytes * 2);
            for (uint32_t i = 0; i < c.blockFloats; ++i) ASSERT_EQ(got[i], want[i]) << "float " << i;
            EXPECT_EQ(gotPeaks[0], wantPeaks[0]);
            EXPECT_EQ(gotPeaks[1], wantPeaks[1]);
            EXPECT_EQ(inPlace.buffer.EndReached(), copied.buffer.EndReached());
        }
    }
}
