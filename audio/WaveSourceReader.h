// cWaveSourceReader: the master reader.  Each Read renders one block of the
// master bus mixer and converts it to the 16-bit output format; the output
// player reads from it on the output timer thread, under the engine lock.
#pragma once

#include <cstdint>

#include "audio/Reader.h"
#include "audio/ReaderBuffer.h"
#include "audio/WaveMixer.h"

namespace WhorlMix {

class cWaveSourceReader : public Whorl::cIReader, public Whorl::cWaveFormatHolder {
public:
    // source (the master bus mixer) is not owned.
    cWaveSourceReader(cWaveMixer* source, const tWaveFormat& outputFormat);

    int32_t Open() override { return 0; }
    int32_t Close() override { return 0; }
    // Always produces length bytes: silence when the graph has no audio.
    int32_t Read(void* destination, uint32_t length, uint32_t* produced) override;

private:
    cWaveMixer* m_source;
    const Whorl::cIWaveFormatHolder* m_sourceFormatHolder;
    tWaveFormat m_sourceFormat;
    Whorl::cAutoBuffer m_temporary;
    uint32_t m_rendered = 0;
    uint32_t m_capacity = 0;
};

}  // namespace WhorlMix
