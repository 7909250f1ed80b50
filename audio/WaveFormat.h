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

// A format from its channels, rate, bits and tag: bytes per second =
// channels x rate x bits / 8, block align = channels x bits / 8.
constexpr tWaveFormat MakeWaveFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag) {
    tWaveFormat f;
    f.formatTag = tag;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.avgBytesPerSec = channels * rate * bits / 8;
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.bitsPerSample = bits;
    f.extraSize = 0;
    return f;
}

// Format tags (carried, never consulted: graph buffers always hold floats).
constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatIeeeFloat = 3;

class cIWaveFormatHolder {
public:
    virtual ~cIWaveFormatHolder() = default;
    virtual const tWaveFormat* GetWaveFormat() const = 0;
};

class cWaveFormatHolder : public cIWaveFormatHolder {
public:
    const tWaveFormat* GetWaveFormat() const override { return &m_format; }
    void SetWaveFormat(const tWaveFormat& format) { m_format = format; }

protected:
    tWaveFormat m_format;
};

}  // namespace Whorl
