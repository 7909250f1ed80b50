#include "audio/WaveSourceReader.h"

#include <cstring>

#include "audio/MixBuffers.h"

namespace WhorlMix {

cWaveSourceReader::cWaveSourceReader(cWaveMixer* source, const tWaveFormat& outputFormat)
    : m_source(source), m_sourceFormatHolder(source), m_sourceFormat(*source->GetWaveFormat()) {
    SetWaveFormat(outputFormat);
}

int32_t cWaveSourceReader::Read(void* destination, uint32_t length, uint32_t* produced) {
    if (produced) *produced = 0;
    if (!destination || length == 0) return 0;
    const uint32_t outBps = m_format.avgBytesPerSec;
    const uint32_t outAlign = m_format.blockAlign ? m_format.blockAlign : 4;
    length -= length % outAlign;
    const uint64_t floatBytes64 =
        outBps ? static_cast<uint64_t>(length) * m_sourceFormat.avgBytesPerSec / outBps : 0;
    const uint32_t floatBytes = static_cast<uint32_t>(floatBytes64);
    if (m_temporary.Size() < floatBytes) m_temporary.Allocate(floatBytes);
    m_capacity = m_temporary.Size();
    if (floatBytes && !m_temporary.Data()) {
        std::memset(destination, 0, length);
        if (produced) *produced = length;
        return 0;
    }
    if (floatBytes) std::memset(m_temporary.Data(), 0, floatBytes);

    float* block = reinterpret_cast<float*>(m_temporary.Data());
    if (m_source->GetState() == kStateAudio) {
        uint32_t got = 0;
        m_source->Mix(block, floatBytes, &got, 1.0f, 0);
        m_rendered = got;
        // The whole block is converted: frames the graph did not produce
        // are the cleared floats, i.e. silence, never an older block.
        if (m_sourceFormat.avgBytesPerSec == outBps)
            std::memcpy(destination, block, length);
        else
            FloatToInt16(block, floatBytes, static_cast<int16_t*>(destination));
    } else {
        m_source->Skip(length / outAlign);
        m_rendered = 0;
        // Nothing plays: the block is silence rather than what the output
        // buffer held from its previous lap.
        std::memset(destination, 0, length);
    }
    if (produced) *produced = length;
    return 0;
}

}  // namespace WhorlMix
