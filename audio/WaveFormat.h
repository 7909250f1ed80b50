// The PCM wave format of a decoded stream (the fields of the platform's
// WAVEFORMATEX) and the interface of objects that carry one.
#pragma once

#include <cstdint>

namespace Whorl {

struct tWaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

class cIWaveFormatHolder {
public:
    virtual ~cIWaveFormatHolder() = default;
    virtual const tWaveFormat* GetWaveFormat() const = 0;
};

class cWaveFormatHolder : public cIWaveFormatHolder {
public:
    const tWaveFormat* GetWaveFormat() const override { return &m_format; }

protected:
    tWaveFormat m_format;
};

}  // namespace Whorl
