// Decoding Ogg Vorbis resources from containers and loose files, with the
// loop points and positions of the sound buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "OggTestSupport.h"
#include "audio/Hash.h"
#include "audio/OggReader.h"
#include "audio/Persist.h"
#include "audio/ReaderBuffer.h"
#include "audio/VelWriter.h"

using namespace Whorl;

namespace {

constexpr size_t kFrames = 22050;  // half a second of stereo

class OggDecodeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_samples = audiotest::StereoSines(kFrames, 12000.0);
        s_ogg = audiotest::EncodeVorbis(s_samples, 2, 44100, 0.6f);
        s_shortOgg = audiotest::EncodeVorbis(audiotest::StereoSines(100, 8000.0), 2, 44100, 0.6f);
    }
    void SetUp() override {
        ASSERT_TRUE(WriteVelContainer(folder.File("sfx.VEL"),
                                      {{"Loop.ogg", s_ogg}, {"Short.ogg", s_shortOgg}, {"Broken.ogg", Junk()}},
                                      false, nullptr));
        folder.Write("Loose.ogg", s_ogg);
        cPersist::Init(folder.Path().c_str());
    }
    void TearDown() override { cPersist::Shutdown(); }

    static std::string Junk() {
        std::string j(3000, '\0');
        for (size_t i = 0; i < j.size(); ++i) j[i] = static_cast<char>(i * 97 + 13);
        return j;
    }
    // A decoder and its source over a named resource.
    struct Decoder {
        std::unique_ptr<cIReader> source;
        std::unique_ptr<cOggReader> ogg;
    };
    static Decoder Open(const char* name) {
        Decoder d;
        cIReader* raw = nullptr;
        EXPECT_EQ(cPersist::OpenResource(tVariant(name), &raw), 0);
        d.source.reset(raw);
        d.ogg = std::make_unique<cOggReader>(raw, false);
        return d;
    }
    static std::vector<int16_t> ReadFrames(cIReader* r, size_t frames, uint32_t* gotBytes = nullptr) {
        std::vector<int16_t> out(frames * 2);
        uint32_t got = 0;
        EXPECT_EQ(r->Read(out.data(), static_cast<uint32_t>(frames * 4), &got), 0);
        if (gotBytes) *gotBytes = got;
        out.resize(got / 2);
        return out;
    }
    // Root-mean-square difference relative to the signal's amplitude.
    static double RelativeError(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t n) {
        double err = 0;
        for (size_t i = 0; i < n; ++i) err += std::pow(double(a[i]) - double(b[i]), 2);
        return std::sqrt(err / n) / 12000.0;
    }

    audiotest::TempFolder folder;
    static std::vector<int16_t> s_samples;
    static std::string s_ogg, s_shortOgg;
};

std::vector<int16_t> OggDecodeTest::s_samples;
std::string OggDecodeTest::s_ogg, OggDecodeTest::s_shortOgg;

TEST_F(OggDecodeTest, DecodesWhatWasEncoded) {
    for (const char* name : {"Loop.ogg", "Loose.ogg"}) {
        SCOPED_TRACE(name);
        Decoder d = Open(name);
        const tWaveFormat* f = d.ogg->GetWaveFormat();
        EXPECT_EQ(f->channels, 2);
        EXPECT_EQ(f->samplesPerSec, 44100u);
        EXPECT_EQ(f->blockAlign, 4);
        EXPECT_EQ(f->avgBytesPerSec, 176400u);
        std::vector<int16_t> pcm = ReadFrames(d.ogg.get(), kFrames + 1000);
        ASSERT_EQ(pcm.size(), kFrames * 2);  // exactly the frames encoded
        EXPECT_LT(RelativeError(pcm, s_samples, pcm.size()), 0.05);
        uint32_t frames = 0, bytes = 0;
        EXPECT_EQ(d.ogg->GetLengthInFrames(&frames), 0);
        EXPECT_EQ(frames, kFrames);
        EXPECT_EQ(d.ogg->GetSize(&bytes), 0);
        EXPECT_EQ(bytes, kFrames * 4);
        EXPECT_EQ(d.ogg->Seek(4, &bytes), 3);  // only rewinding is supported
    }
}

TEST_F(OggDecodeTest, ShortStreamSetsEndReached) {
    Decoder d = Open("Short.ogg");
    cSoundReaderBuffer buffer(d.ogg.get(), d.ogg.get());
    std::vector<char> out(65536);
    uint32_t got = 0;
    EXPECT_EQ(buffer.Read(out.data(), 65536, &got), 0);
    EXPECT_EQ(got, 400u);
    EXPECT_TRUE(buffer.EndReached());
    uint32_t frame = 0;
    EXPECT_EQ(buffer.GetFramePosition(&frame), 0);
    EXPECT_EQ(frame, 100u);
}

TEST_F(OggDecodeTest, LoopToStreamEndContinuesInOneRead) {
    for (int32_t loopEnd : {-1, 0}) {  // a stored 0 means the stream's end
        SCOPED_TRACE(loopEnd);
        Decoder reference = Open("Loop.ogg");
        std::vector<int16_t> once = ReadFrames(reference.ogg.get(), kFrames);
        Decoder d = Open("Loop.ogg");
        cSoundReaderBuffer buffer(d.ogg.get(), d.ogg.get());
        buffer.SetLoop(0, loopEnd, true);
        uint32_t got = 0;
        std::vector<int16_t> looped = ReadFrames(&buffer, kFrames * 5 / 2, &got);
        ASSERT_EQ(got, kFrames * 10);
        for (size_t pass = 0; pass < 2; ++pass)
            ASSERT_TRUE(std::equal(once.begin(), once.end(), looped.begin() + pass * kFrames * 2)) << pass;
        EXPECT_TRUE(std::equal(looped.begin() + 2 * kFrames * 2, looped.end(), once.begin()));
    }
}

TEST_F(OggDecodeTest, ExplicitLoopPoints) {
    Decoder reference = Open("Loop.ogg");
    std::vector<int16_t> once = ReadFrames(reference.ogg.get(), kFrames);
    const size_t loopEnd = 5000;

    // Streamed: the loop start must be 0 (the stream can only rewind).
    {
        Decoder d = Open("Loop.ogg");
        cSoundReaderBuffer buffer(d.ogg.get(), d.ogg.get());
        buffer.SetLoop(0, loopEnd, true);
        std::vector<int16_t> pcm = ReadFrames(&buffer, 12000);
        ASSERT_EQ(pcm.size(), 24000u);
        for (size_t i = 0; i < 12000; ++i) ASSERT_EQ(pcm[2 * i], once[2 * (i % loopEnd)]) << i;
    }
    // Preloaded: any loop start.
    {
        Decoder d = Open("Loop.ogg");
        cSoundReaderBuffer buffer(d.ogg.get(), d.ogg.get());
        buffer.Open();
        buffer.Reserve(kFrames * 4);
        buffer.Fill();
        const size_t loopStart = 3000;
        buffer.SetLoop(loopStart, loopEnd, true);
        std::vector<int16_t> pcm = ReadFrames(&buffer, 9000);
        ASSERT_EQ(pcm.size(), 18000u);
        for (size_t i = 0; i < 9000; ++i) {
            size_t src = i < loopEnd ? i : loopStart + (i - loopEnd) % (loopEnd - loopStart);
            ASSERT_EQ(pcm[2 * i + 1], once[2 * src + 1]) << i;
        }
        uint32_t frame = 0;
        buffer.GetFramePosition(&frame);
        EXPECT_EQ(frame, loopStart + (9000 - loopEnd) % (loopEnd - loopStart));
    }
}

TEST_F(OggDecodeTest, PreloadedEndFrameLimitsPlainReads) {
    Decoder d = Open("Loop.ogg");
    cSoundReaderBuffer buffer(d.ogg.get(), d.ogg.get());
    buffer.Open();
    buffer.Reserve(kFrames * 4);
    buffer.Fill();
    buffer.SetEndFrame(1000);
    uint32_t got = 0;
    ReadFrames(&buffer, 4000, &got);
    EXPECT_EQ(got, 4000u);
    EXPECT_TRUE(buffer.EndReached());
}

TEST_F(OggDecodeTest, BadResourcesAreSilentAndNeverHang) {
    struct Case {
        const char* name;
        int32_t openCode;
        const char* message;
    } cases[] = {
        {"Broken.ogg", kOggNotVorbis, "Not a Vorbis File"},
        {"Missing.ogg", kNotFound, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audiotest::MessageCapture capture;
        cIReader* raw = nullptr;
        ASSERT_EQ(cPersist::OpenResource(tVariant(c.name), &raw), 0);
        std::unique_ptr<cIReader> source(raw);
        cOggReader ogg(raw, false);
        EXPECT_EQ(ogg.Open(), c.openCode == kNotFound ? kNotFound : 0);  // a failed stream stays "open"
        if (c.message) {
            EXPECT_TRUE(capture.Contains(c.message));
        }
        for (int32_t loopEnd : {-1, 2000}) {
            for (uint32_t loopStart : {0u, 50u}) {
                cSoundReaderBuffer buffer(&ogg, &ogg);
                buffer.SetLoop(loopStart, loopEnd, true);
                uint32_t got = 7;
                std::vector<char> out(8192);
                buffer.Read(out.data(), 8192, &got);  // must return
                EXPECT_EQ(got, 0u);
            }
        }
        uint32_t frames = 1;
        ogg.GetLengthInFrames(&frames);
        EXPECT_EQ(frames, 0u);
    }
}

TEST_F(OggDecodeTest, StreamedLoopStartBeyondEndDoesNotHang) {
    // The stream cannot seek to frame 30000 of a 22050-frame resource.
    Decoder d = Open("Loop.ogg");
    cSoundReaderBuffer buffer(d.ogg.get(), d.ogg.get());
    buffer.SetLoop(30000, -1, true);
    uint32_t got = 0;
    ReadFrames(&buffer, kFrames * 3, &got);
    EXPECT_LE(got, kFrames * 3 * 4);
    EXPECT_GE(got, kFrames * 4);
}

}  // namespace
