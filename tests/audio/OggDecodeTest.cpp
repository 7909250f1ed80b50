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

// Encodes known sine waves to Ogg Vorbis, serves them as resources and checks the 16-bit PCM that
// comes back. The bytes go from a container or a loose file through cPersist into cOggReader, and
// in the looping tests on through cSoundReaderBuffer, which adds laps, end frames and positions.
// Loop tests take a plain decode of the same stream as their reference rather than the encoder's
// input, so samples can be compared exactly although the codec is lossy. The last tests patch
// stream headers in memory or feed a buffer from a counting source, without going through
// cPersist.
constexpr size_t kFrames = 22050;  // half a second of stereo

// The encoded streams are static and made once for the suite, while the folder and the cPersist
// state are set up afresh for each test. Tests read the static data and must not change it.
class OggDecodeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The amplitude 12000 is also the divisor in RelativeError; change both together or the
        // error limit loses its meaning.
        s_samples = audiotest::StereoSines(kFrames, 12000.0);
        s_ogg = audiotest::EncodeVorbis(s_samples, 2, 44100, 0.6f);
        s_shortOgg = audiotest::EncodeVorbis(audiotest::StereoSines(100, 8000.0), 2, 44100, 0.6f);
    }
    void SetUp() override {
        // The container and the loose file are both in the folder before Init is given its path.
        // ASSERT_TRUE ends SetUp early if the container cannot be written.
        ASSERT_TRUE(WriteVelContainer(folder.File("sfx.VEL"),
                                      {{"Loop.ogg", s_ogg}, {"Short.ogg", s_shortOgg}, {"Broken.ogg", Junk()}},
                                      false, nullptr));
        // The same bytes as Loop.ogg in the container, so one set of expectations serves both ways
        // of finding a resource.
        folder.Write("Loose.ogg", s_ogg);
        cPersist::Init(folder.Path().c_str());
    }
    void TearDown() override { cPersist::Shutdown(); }

    // Repeatable bytes that form no Ogg stream: the first is 13 and the second 110, where a page
    // would begin with "OggS".
    static std::string Junk() {
        std::string j(3000, '\0');
        for (size_t i = 0; i < j.size(); ++i) j[i] = static_cast<char>(i * 97 + 13);
        return j;
    }
    // A decoder and its source over a named resource.
    struct Decoder {
        // Members are destroyed in reverse order, so the decoder goes before the source it holds a
        // raw pointer to. Swapping these two lines would leave the decoder pointing at a freed
        // source.
        std::unique_ptr<cIReader> source;
        std::unique_ptr<cOggReader> ogg;
    };
    static Decoder Open(const char* name) {
        Decoder d;
        cIReader* raw = nullptr;
        // EXPECT_EQ lets the test run on after a failure, and ASSERT_EQ could not be used here
        // because it needs a function returning void.
        EXPECT_EQ(cPersist::OpenResource(tVariant(name), &raw), 0);
        d.source.reset(raw);
        d.ogg = std::make_unique<cOggReader>(raw, false);
        return d;
    }
    // Makes a single Read of stereo 16-bit frames, 4 bytes each, and shrinks the result to what
    // arrived: 400 bytes become 200 samples, or 100 frames. A short read therefore shows as a
    // smaller vector, not as trailing zeros.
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
        // Compares the first n samples, counting both channels; n must be above zero and no larger
        // than either vector. A steady difference of 600 gives 600 / 12000 = 0.05.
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
        // Asks for 1000 frames more than were encoded, so the size check below catches surplus
        // frames at the end as well as missing ones.
        std::vector<int16_t> pcm = ReadFrames(d.ogg.get(), kFrames + 1000);
        ASSERT_EQ(pcm.size(), kFrames * 2);  // exactly the frames encoded
        // Vorbis is lossy, so the samples are held to an error below 5% of the amplitude instead
        // of equality.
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
    // Far more room than the stream's 100 frames * 4 bytes = 400, so this one read has to run into
    // the end.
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
        // Two and a half laps in one call: 55125 frames, or 220500 bytes, which is kFrames * 10.
        std::vector<int16_t> looped = ReadFrames(&buffer, kFrames * 5 / 2, &got);
        ASSERT_EQ(got, kFrames * 10);
        for (size_t pass = 0; pass < 2; ++pass)
            ASSERT_TRUE(std::equal(once.begin(), once.end(), looped.begin() + pass * kFrames * 2)) << pass;
        // The remaining half lap must start again at the first frame of the stream.
        EXPECT_TRUE(std::equal(looped.begin() + 2 * kFrames * 2, looped.end(), once.begin()));
    }
}

// A streamed loop read in the output's tick-sized pieces: the same frames
// as one plain decode, lap after lap, while the decoder is asked for a few
// ticks' worth at a time.
TEST_F(OggDecodeTest, StreamedTicksDecodeAheadAndLoopSeamlessly) {
    // Passes calls on to the decoder while recording how many reads it gets and the largest size
    // asked for. It also offers cISeek, forwarding the rewind that a streamed loop needs. It does
    // not own the decoder.
    class CountingReader : public cIReader, public cISeek {
    public:
        explicit CountingReader(cOggReader* ogg) : m_ogg(ogg) {}
        int32_t Open() override { return m_ogg->Open(); }
        int32_t Close() override { return m_ogg->Close(); }
        int32_t Read(void* buffer, uint32_t count, uint32_t* got) override {
            ++reads;
            largest = std::max(largest, count);
            return m_ogg->Read(buffer, count, got);
        }
        int32_t Seek(uint32_t position, uint32_t* now) override { return m_ogg->Seek(position, now); }
        int32_t GetSize(uint32_t* size) override { return m_ogg->GetSize(size); }
        int reads = 0;
        uint32_t largest = 0;

    private:
        cOggReader* m_ogg;
    };
    // To the stream's end, and to a loop end inside it (the bytes decoded
    // ahead past the loop end are not heard).
    for (int32_t loopEnd : {-1, 5000}) {
        SCOPED_TRACE(loopEnd);
        Decoder reference = Open("Loop.ogg");
        // One lap as the listener should hear it: the whole stream, or just its first 5000 frames
        // when the loop ends there.
        std::vector<int16_t> once = ReadFrames(reference.ogg.get(), loopEnd > 0 ? size_t(loopEnd) : kFrames);
        Decoder d = Open("Loop.ogg");
        CountingReader counting(d.ogg.get());
        cSoundReaderBuffer buffer(&counting, d.ogg.get());
        buffer.SetLoop(0, loopEnd, true);
        // In bytes: 882 stereo frames, or 20 ms at 44100 Hz.
        constexpr uint32_t kTick = 3528;
        // once.size() counts samples, so the first 2 turns it into bytes: 44100 * 2 * 5 / 2 / 3528
        // gives 62 whole ticks, and 14 for the 5000-frame loop. Neither lap is a multiple of a
        // tick, so loop ends fall inside ticks.
        const size_t ticks = once.size() * 2 * 5 / 2 / kTick;  // two and a half laps
        std::vector<int16_t> looped(ticks * kTick / 2);
        for (size_t t = 0; t < ticks; ++t) {
            uint32_t got = 0;
            buffer.Read(reinterpret_cast<uint8_t*>(looped.data()) + t * kTick, kTick, &got);
            ASSERT_EQ(got, kTick) << "tick " << t;
        }
        // The modulo restarts the reference at each lap, so a frame dropped or repeated at a loop
        // end shifts what follows and fails here.
        for (size_t i = 0; i < looped.size(); ++i) ASSERT_EQ(looped[i], once[i % once.size()]) << "sample " << i;
        if (loopEnd < 0) {
            // Decoding ahead must show in both figures: some request above 14112 bytes, and fewer
            // than 31 decoder reads for the 62 ticks. The short loop is left out of this check.
            EXPECT_GT(counting.largest, 4 * kTick);
            EXPECT_LT(counting.reads, int(ticks) / 2) << "one decoder call per tick";
        }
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
        // 12000 frames make two laps of 5000 and 2000 frames of a third. The left channel is
        // compared here, the right one in the preloaded part.
        std::vector<int16_t> pcm = ReadFrames(&buffer, 12000);
        ASSERT_EQ(pcm.size(), 24000u);
        for (size_t i = 0; i < 12000; ++i) ASSERT_EQ(pcm[2 * i], once[2 * (i % loopEnd)]) << i;
    }
    // Preloaded: any loop start.
    {
        Decoder d = Open("Loop.ogg");
        cSoundReaderBuffer buffer(d.ogg.get(), d.ogg.get());
        buffer.Open();
        // Room for the whole decoded stream, 22050 * 4 = 88200 bytes, is reserved before Fill
        // loads it. With the data in memory, a loop can start at a frame other than 0.
        buffer.Reserve(kFrames * 4);
        buffer.Fill();
        const size_t loopStart = 3000;
        buffer.SetLoop(loopStart, loopEnd, true);
        std::vector<int16_t> pcm = ReadFrames(&buffer, 9000);
        ASSERT_EQ(pcm.size(), 18000u);
        for (size_t i = 0; i < 9000; ++i) {
            // The part before loopStart is heard once. Frame 4999 maps to itself, 5000 goes back
            // to 3000, 6999 is 4999 and 7000 is 3000 again.
            size_t src = i < loopEnd ? i : loopStart + (i - loopEnd) % (loopEnd - loopStart);
            ASSERT_EQ(pcm[2 * i + 1], once[2 * src + 1]) << i;
        }
        uint32_t frame = 0;
        buffer.GetFramePosition(&frame);
        // The read stops exactly at a loop end: (9000 - 5000) % 2000 is 0, so the position must be
        // given as 3000, the loop start, and not as 5000.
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
    // This 4000 is in bytes, 1000 frames * 4, whereas the 4000 asked for above is in frames.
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
        // Opening succeeds even for the missing name; the failure is expected later, from the
        // decoder's Open.
        ASSERT_EQ(cPersist::OpenResource(tVariant(c.name), &raw), 0);
        std::unique_ptr<cIReader> source(raw);
        cOggReader ogg(raw, false);
        EXPECT_EQ(ogg.Open(), c.openCode == kNotFound ? kNotFound : 0);  // a failed stream stays "open"
        if (c.message) {
            EXPECT_TRUE(capture.Contains(c.message));
        }
        for (int32_t loopEnd : {-1, 2000}) {
            for (uint32_t loopStart : {0u, 50u}) {
                // All four loop settings share one failed decoder. A loop over a source that gives
                // nothing could rewind for ever, so the buffer has to give up when a lap yields no
                // data.
                cSoundReaderBuffer buffer(&ogg, &ogg);
                buffer.SetLoop(loopStart, loopEnd, true);
                // A start value other than 0 proves that Read itself writes the count; frames
                // below starts at 1 for the same reason.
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
    // Only bounds are checked: at least the one full pass of 88200 bytes, and no more than was
    // asked for. What follows the first pass is left open.
    EXPECT_LE(got, kFrames * 3 * 4);
    EXPECT_GE(got, kFrames * 4);
}

}  // namespace

namespace {

// The Ogg page checksum: CRC-32 with the polynomial 0x04C11DB7, not
// reflected, starting at 0, over the page with its checksum field zeroed.
uint32_t OggPageCrc(const std::string& page) {
    uint32_t crc = 0;
    // Taken as unsigned char because a negative char would be sign-extended and spoil the shift.
    // Each byte enters at the top of the register: a lone byte 1 is shifted seven times to
    // 0x80000000, and the eighth step leaves 0x04C11DB7.
    for (unsigned char byte : page) {
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The stream with the sample rate of its identification header replaced
// (the first page holds that header alone).
std::string WithRate(std::string ogg, uint32_t rate) {
    // Byte 26 of a page holds the number of segments, and the table from byte 27 holds their
    // lengths, whose sum is the size of the page body.
    const size_t segments = static_cast<unsigned char>(ogg[26]);
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(ogg[27 + i]);
    const size_t packet = 27 + segments;  // type 1, "vorbis", version, channels, rate
    // The rate follows 1 type byte, 6 letters, 4 version bytes and 1 channel byte, hence the 12.
    // It is stored low byte first: 192000 is 0x0002EE00, written as 00 EE 02 00.
    for (int i = 0; i < 4; ++i) ogg[packet + 12 + i] = static_cast<char>((rate >> (8 * i)) & 0xFF);
    // The checksum is defined over a page with this field zeroed, so the old value must go before
    // the new one is computed. Without a matching checksum the page could be rejected for that
    // instead of for its rate.
    for (int i = 0; i < 4; ++i) ogg[22 + i] = 0;
    const uint32_t crc = OggPageCrc(ogg.substr(0, packet + body));
    for (int i = 0; i < 4; ++i) ogg[22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return ogg;
}

// The pairs 1000 and 999, and 192000 and 192001, pin both ends of the accepted range, which
// includes its limits. Refused cases carry 0 for channels and rate because those fields are not
// compared for them.
TEST_F(OggDecodeTest, StreamsTheMixerCannotTakeAreRefused) {
    std::vector<int16_t> three(3 * 4410);
    for (size_t i = 0; i < three.size(); ++i) three[i] = static_cast<int16_t>((i * 37) % 2000);
    std::vector<int16_t> mono(4410);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<int16_t>((i * 53) % 3000);
    struct Case {
        const char* what;
        std::string ogg;
        bool refused;
        uint16_t channels;
        uint32_t rate;
    } cases[] = {
        {"stereo at 44100", s_shortOgg, false, 2, 44100},
        {"mono at 44100", audiotest::EncodeVorbis(mono, 1, 44100, 0.4f), false, 1, 44100},
        {"stereo at 192000", WithRate(s_shortOgg, 192000), false, 2, 192000},
        {"stereo at 1000", WithRate(s_shortOgg, 1000), false, 2, 1000},
        {"stereo at 192001", WithRate(s_shortOgg, 192001), true, 0, 0},
        {"stereo at 999", WithRate(s_shortOgg, 999), true, 0, 0},
        // Its bytes per second would wrap 32 bits: 4 * 0x7FFFFFFF.
        {"stereo at 2^31-1", WithRate(s_shortOgg, 0x7FFFFFFFu), true, 0, 0},
        {"three channels", audiotest::EncodeVorbis(three, 3, 44100, 0.4f), true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must exist before the decoder is built, since the message is looked for right after
        // construction.
        audiotest::MessageCapture capture;
        audiotest::MemoryReader source(c.ogg);
        cOggReader ogg(&source, false);
        // Tests both directions: a refused stream must give the message and an accepted one must
        // not.
        EXPECT_EQ(capture.Contains("Bad Ogg Vorbis Header (OV_EBADHEADER)"), c.refused);
        const tWaveFormat* format = ogg.GetWaveFormat();
        ASSERT_NE(format, nullptr);
        std::vector<char> out(4096);
        uint32_t got = 0;
        ogg.Read(out.data(), 4096, &got);
        if (c.refused) {
            EXPECT_EQ(got, 0u);
            EXPECT_EQ(ogg.Open(), 0);  // it stays open and silent
        } else {
            EXPECT_GT(got, 0u);
            EXPECT_EQ(format->channels, c.channels);
            EXPECT_EQ(format->samplesPerSec, c.rate);
            // Widened to 64 bits so that the expected product cannot wrap and agree with a wrapped
            // result by chance.
            EXPECT_EQ(format->avgBytesPerSec, uint64_t{c.rate} * c.channels * 2);
        }
    }
}

TEST(ReaderBufferFill, StopsAtTheLimitOrTheStreamEnd) {
    // A source of n bytes (endless when n is 0) that counts what it gives.
    class CountingSource : public cIReader {
    public:
        explicit CountingSource(uint64_t n) : m_left(n), m_endless(n == 0) {}
        int32_t Open() override { return kOk; }
        int32_t Close() override { return kOk; }
        int32_t Read(void* buffer, uint32_t count, uint32_t* got) override {
            // Once a finite source is used up this is 0, so the read succeeds with a count of 0,
            // which is how the end of the stream is told.
            uint64_t n = m_endless ? count : std::min<uint64_t>(count, m_left);
            std::memset(buffer, 0x5A, n);
            // An endless source keeps m_left at 0; subtracting from it would wrap the unsigned
            // value.
            m_left -= m_endless ? 0 : n;
            given += n;
            *got = static_cast<uint32_t>(n);
            return kOk;
        }
        uint64_t given = 0;

    private:
        uint64_t m_left;
        bool m_endless;
    };
    struct Case {
        uint64_t streamBytes;  // 0: endless
        uint32_t limit;
        uint32_t held;
    } cases[] = {
        {0, (3u << 20) + 7, (3u << 20) + 7},  // an endless stream stops at the limit
        {5000, 1u << 22, 5000},               // a short one at its end
        {(1u << 20), 1u << 22, 1u << 20},     // exactly one growth step
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        CountingSource source(c.streamBytes);
        cReaderBuffer buffer(&source);
        buffer.FillUpTo(c.limit);
        uint32_t held = 1;
        buffer.GetBufferSize(&held);
        EXPECT_EQ(held, c.held);
        // The source must have given exactly what is held: bytes read past the limit would be
        // taken from the stream and lost.
        EXPECT_EQ(source.given, c.held);
        // Holds for the limit of 0 too, where the buffer counts as preloaded while holding
        // nothing.
        EXPECT_TRUE(buffer.IsPreloaded());
    }
}

}  // namespace
