#include "audio/ReaderPlayer.h"

#include <cstring>

#include "audio/MixBuffers.h"
#include "audio/MixSoundSystem.h"

namespace WhorlMix {

cReaderWaveSource::cReaderWaveSource(Whorl::cIReader* reader, const Whorl::cIWaveFormatHolder* readerFormat,
                                     const tWaveFormat& format)
    : m_reader(reader), m_readerFormat(readerFormat), m_format(format) {}

int32_t cReaderWaveSource::Mix(float* destination, uint32_t length, uint32_t* produced, float gain, uint32_t flags) {
    if (produced) *produced = 0;
    const bool replace = (flags & kMixReplace) != 0;
    const tWaveFormat* in = m_readerFormat ? m_readerFormat->GetWaveFormat() : nullptr;
    if (!m_reader || !in || in->avgBytesPerSec == 0 || m_format.avgBytesPerSec == 0 || in->blockAlign == 0) {
        m_lastRead = 0;
        if (replace) std::memset(destination, 0, length / sizeof(float) * sizeof(float));
        return 0;
    }
    const uint32_t got = ReadSamples(*in, length);
    const auto* samples = reinterpret_cast<const int16_t*>(m_conversion.get());
    if (in->channels == 1) {
        if (replace) std::memset(destination, 0, length / sizeof(float) * sizeof(float));
        AddInt16MonoToStereo(samples, got, destination, length, gain);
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

uint32_t cReaderWaveSource::ReadSamples(const tWaveFormat& in, uint32_t length) {
    // The 16-bit bytes that make length bytes of floats, whole frames only.
    uint64_t want = static_cast<uint64_t>(length) * in.avgBytesPerSec / m_format.avgBytesPerSec;
    want -= want % in.blockAlign;
    if (want > m_conversionSize) {
        m_conversion.reset(new uint8_t[want]);
        m_conversionSize = static_cast<uint32_t>(want);
    }
    uint32_t got = 0;
    if (want) m_reader->Read(m_conversion.get(), static_cast<uint32_t>(want), &got);
    if (got > want) got = static_cast<uint32_t>(want);
    got -= got % 2;
    m_lastRead = got;
    return got;
}

// The same read as Mix, without the float block in between.
bool cReaderWaveSource::MixScaledAdd(float* destination, uint32_t length, uint32_t* produced, float left,
                                     float right, float peaks[2]) {
    const tWaveFormat* in = m_readerFormat ? m_readerFormat->GetWaveFormat() : nullptr;
    if (!m_reader || !in || in->channels != 2 || in->avgBytesPerSec == 0 || m_format.avgBytesPerSec == 0 ||
        in->blockAlign == 0)
        return false;
    const uint32_t got = ReadSamples(*in, length);
    WidenScalePeakAdd(reinterpret_cast<const int16_t*>(m_conversion.get()), got, length, left, right, destination,
                      peaks);
    if (produced) *produced = got * 2;
    return true;
}

cReaderPlayer::~cReaderPlayer() {
    if (m_source) RemoveInput(m_source.get());
}

int32_t cReaderPlayer::SetReader(Whorl::cIReader* reader, const Whorl::cIWaveFormatHolder* readerFormat) {
    (void)m_finished;
    if (m_source) RemoveInput(m_source.get());
    cWhorlSoundSystem* system = cWhorlSoundSystem::Get();
    const tWaveFormat format = system ? system->SourceFormat() : kSourceFormat;
    m_source = std::make_unique<cReaderWaveSource>(reader, readerFormat, format);
    AddInput(m_source.get());
    return 0;
}

}  // namespace WhorlMix
