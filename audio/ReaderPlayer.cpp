/*
 * Feeds 16-bit samples from a reader into the float mix. cReaderPlayer wraps a reader in a
 * cReaderWaveSource and registers it as an input. The source works out how many input bytes match
 * the requested float block, then either copies them through m_conversion or, for a preloaded
 * stereo sound in MixScaledAdd, lets a sink mix them directly from the buffer's memory. Both
 * routes advance the same reader, so a block should be taken by Mix or by MixScaledAdd, not by
 * both.
 */
#include "audio/ReaderPlayer.h"

#include <cstring>

#include "audio/MixBuffers.h"
#include "audio/MixSoundSystem.h"

namespace WhorlMix {

// The cast gives null for any other kind of reader, and such a source keeps to the copying route.
cReaderWaveSource::cReaderWaveSource(Whorl::cIReader* reader, const Whorl::cIWaveFormatHolder* readerFormat,
                                     const tWaveFormat& format)
    : m_reader(reader),
      m_readerFormat(readerFormat),
      m_format(format),
      m_buffer(dynamic_cast<Whorl::cSoundReaderBuffer*>(reader)) {}

namespace {

// Widens, scales, adds and measures each piece of a preloaded buffer's read
// where it lies, as WidenScalePeakAdd does over the read copied into one
// block: a piece that starts or ends inside a frame keeps its samples' sides.
class WidenScalePeakAddSink : public Whorl::cInPlaceSink {
public:
    WidenScalePeakAddSink(float* destination, uint32_t length, float left, float right)
        : m_destination(destination), m_floats(length / sizeof(float)), m_left(left), m_right(right) {}

    void Take(const uint8_t* data, uint32_t count, uint32_t at) override {
        // One 16-bit sample becomes one float, so the byte offset halved is also the float index.
        // An offset of 6 gives index 3, a right sample.
        const uint32_t first = at / sizeof(int16_t);
        if (first >= m_floats) return;
        uint32_t samples = count / sizeof(int16_t);
        if (samples > m_floats - first) samples = m_floats - first;
        PrefetchForRead(data, samples * sizeof(int16_t));
        const auto* source = reinterpret_cast<const int16_t*>(data);
        // A null destination is allowed: the peaks are still measured and no output is written.
        float* into = m_destination ? m_destination + first : nullptr;
        // The block routine starts on a left sample and works in whole frames, so other pieces go
        // through the loop below, which finds the side from the index within the whole read.
        if (first % 2 == 0 && samples % 2 == 0 && (at % sizeof(int16_t)) == 0) {
            float piece[2] = {0.0f, 0.0f};
            WidenScalePeakAdd(source, samples * sizeof(int16_t), samples * sizeof(float), m_left, m_right, into,
                              piece);
            Keep(piece[0], piece[1]);
            return;
        }
        for (uint32_t i = 0; i < samples; ++i) {
            int16_t sample;
            // memcpy reads the sample without requiring data to be aligned for int16_t.
            std::memcpy(&sample, data + i * sizeof(int16_t), sizeof sample);
            const bool isRight = (first + i) % 2 != 0;
            const float v = static_cast<float>(sample) * (isRight ? m_right : m_left);
            if (into) into[i] += v;
            const float a = v < 0.0f ? -v : v;
            if (isRight)
                Keep(0.0f, a);
            else if (first + i + 1 < m_floats)
                Keep(a, 0.0f);
        }
    }

    void Peaks(float peaks[2]) const {
        peaks[0] = m_peaks[0];
        peaks[1] = m_peaks[1];
    }

private:
    // Each piece reports its own peaks, and keeping the larger gives the peaks of the whole read,
    // however a loop has split it.
    void Keep(float left, float right) {
        if (left > m_peaks[0]) m_peaks[0] = left;
        if (right > m_peaks[1]) m_peaks[1] = right;
    }

    float* m_destination;
    uint32_t m_floats;
    float m_left, m_right;
    float m_peaks[2] = {0.0f, 0.0f};
};

}  // namespace

int32_t cReaderWaveSource::Mix(float* destination, uint32_t length, uint32_t* produced, float gain, uint32_t flags) {
    if (produced) *produced = 0;
    const bool replace = (flags & kMixReplace) != 0;
    const tWaveFormat* in = m_readerFormat ? m_readerFormat->GetWaveFormat() : nullptr;
    if (!m_reader || !in || in->avgBytesPerSec == 0 || m_format.avgBytesPerSec == 0 || in->blockAlign == 0) {
        m_lastRead = 0;
        // Dividing and multiplying by the float size rounds length down to whole floats.
        if (replace) std::memset(destination, 0, length / sizeof(float) * sizeof(float));
        return 0;
    }
    const uint32_t got = ReadSamples(*in, length);
    const auto* samples = reinterpret_cast<const int16_t*>(m_conversion.get());
    if (in->channels == 1) {
        // The mono routine only adds, so replacing means clearing the block first.
        if (replace) std::memset(destination, 0, length / sizeof(float) * sizeof(float));
        AddInt16MonoToStereo(samples, got, destination, length, gain);
        // Each 2-byte sample becomes a left and a right float, 8 bytes in all, hence the factor 4;
        // stereo samples become one float each, hence 2 below.
        if (produced) *produced = got * 4;
    } else {
        if (replace)
            SetInt16Stereo(samples, got, destination, length, gain);
        else
            AddInt16Stereo(samples, got, destination, length, gain);
        if (produced) *produced = got * 2;
    }
    return 0;
}

uint32_t cReaderWaveSource::WantedBytes(const tWaveFormat& in, uint32_t length) const {
    // The 16-bit bytes that make length bytes of floats, whole frames only.
    uint64_t want = static_cast<uint64_t>(length) * in.avgBytesPerSec / m_format.avgBytesPerSec;
    want -= want % in.blockAlign;
    return static_cast<uint32_t>(want);
}

uint32_t cReaderWaveSource::ReadSamples(const tWaveFormat& in, uint32_t length) {
    const uint32_t want = WantedBytes(in, length);
    // The block only grows, and its old contents need no copying because the read below overwrites
    // them.
    if (want > m_conversionSize) {
        m_conversion.reset(new uint8_t[want]);
        m_conversionSize = want;
    }
    uint32_t got = 0;
    if (want) m_reader->Read(m_conversion.get(), want, &got);
    if (got > want) got = want;
    // An odd last byte is half a sample and is left out of the count.
    got -= got % 2;
    m_lastRead = got;
    return got;
}

// The same read as Mix, without the float block in between.
bool cReaderWaveSource::MixScaledAdd(float* destination, uint32_t length, uint32_t* produced, float left,
                                     float right, float peaks[2]) {
    const tWaveFormat* in = m_readerFormat ? m_readerFormat->GetWaveFormat() : nullptr;
    // False is returned before anything is read or written, so the caller can still call Mix for
    // the same block.
    if (!m_reader || !in || in->channels != 2 || in->avgBytesPerSec == 0 || m_format.avgBytesPerSec == 0 ||
        in->blockAlign == 0)
        return false;
    if (m_buffer && m_buffer->IsPreloaded()) {
        // A preloaded sound is mixed from its memory, with no copy between.
        const uint32_t want = WantedBytes(*in, length);
        WidenScalePeakAddSink sink(destination, length, left, right);
        uint32_t got = 0;
        if (want) m_buffer->ReadInPlace(want, &got, sink);
        if (got > want) got = want;
        got -= got % 2;
        m_lastRead = got;
        sink.Peaks(peaks);
        if (produced) *produced = got * 2;
        return true;
    }
    const uint32_t got = ReadSamples(*in, length);
    WidenScalePeakAdd(reinterpret_cast<const int16_t*>(m_conversion.get()), got, length, left, right, destination,
                      peaks);
    if (produced) *produced = got * 2;
    return true;
}

void cReaderWaveSource::PrefetchBlock(uint32_t length) {
    const tWaveFormat* in = m_readerFormat ? m_readerFormat->GetWaveFormat() : nullptr;
    if (!m_buffer || !m_buffer->IsPreloaded() || !in || m_format.avgBytesPerSec == 0 || in->blockAlign == 0) return;
    // Using the same size calculation as the mixing calls makes the hint match what the next block
    // will ask for.
    m_buffer->PrefetchNext(WantedBytes(*in, length));
}

cReaderPlayer::~cReaderPlayer() {
    // The input was added as a raw pointer, so it has to be removed before m_source frees the
    // object.
    if (m_source) RemoveInput(m_source.get());
}

int32_t cReaderPlayer::SetReader(Whorl::cIReader* reader, const Whorl::cIWaveFormatHolder* readerFormat) {
    (void)m_finished;
    if (m_source) RemoveInput(m_source.get());
    cWhorlSoundSystem* system = cWhorlSoundSystem::Get();
    // The output format is fixed when the source is created; without a sound system the constant
    // stands in.
    const tWaveFormat format = system ? system->SourceFormat() : kSourceFormat;
    m_source = std::make_unique<cReaderWaveSource>(reader, readerFormat, format);
    AddInput(m_source.get());
    return 0;
}

}  // namespace WhorlMix
