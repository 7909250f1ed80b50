// cReaderWaveSource turns a reader of 16-bit PCM into float frames added to
// a graph buffer; cReaderPlayer is a bus mixer whose only input is one.
// All calls run under the engine lock.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/BusMixer.h"
#include "audio/Reader.h"
#include "audio/ReaderBuffer.h"

namespace WhorlMix {

class cReaderWaveSource : public cIWaveSource, public Whorl::cIWaveFormatHolder {
public:
    // reader and readerFormat are not owned; format is the graph's source format.
    cReaderWaveSource(Whorl::cIReader* reader, const Whorl::cIWaveFormatHolder* readerFormat, const tWaveFormat& format);

    int32_t Prepare() override { return 0; }
    // 2 while the last read returned bytes (or the source is armed), else 0.
    int32_t GetState() override { return m_lastRead > 0 ? kStateAudio : kStateNone; }
    int32_t Mix(float* destination, uint32_t length, uint32_t* produced, float gain, uint32_t flags) override;
    int32_t GetValue(float* value, uint32_t frames) override { return 3; }
    int32_t Skip(uint32_t frames) override { return 0; }
    // A preloaded buffer's next read, asked of the caches.
    void PrefetchBlock(uint32_t length) override;
    const tWaveFormat* GetWaveFormat() const override { return &m_format; }

    // The block read, widened, times left and right, added into the
    // destination (none: muted) and measured into peaks in one pass
    // (WidenScalePeakAdd); produced as Mix gives it.  False, with nothing
    // read, unless the reader gives 16-bit stereo: Mix is then used.
    bool MixScaledAdd(float* destination, uint32_t length, uint32_t* produced, float left, float right,
                      float peaks[2]);

    // Makes the source report audio again (after its reader was moved).
    void Arm() { m_lastRead = 1; }

private:
    Whorl::cIReader* m_reader;
    const Whorl::cIWaveFormatHolder* m_readerFormat;
    tWaveFormat m_format;
    // Reads the 16-bit bytes that make `length` bytes of floats (whole
    // frames only) into m_conversion; gives the bytes read (even), also
    // kept as m_lastRead.
    uint32_t ReadSamples(const tWaveFormat& in, uint32_t length);

    // The bytes of one read as ReadSamples measures them: want, whole frames.
    uint32_t WantedBytes(const tWaveFormat& in, uint32_t length) const;

    // The reader when it is a buffer that can be preloaded: its memory is
    // then mixed where it lies.
    Whorl::cSoundReaderBuffer* m_buffer = nullptr;
    std::unique_ptr<uint8_t[]> m_conversion;  // the 16-bit samples of one read
    uint32_t m_conversionSize = 0;
    uint32_t m_lastRead = 1;  // bytes of the last read; doubles as the state
};

class cReaderPlayer : public cBusMixer {
public:
    cReaderPlayer(const tWaveFormat& format, bool master) : cBusMixer(format, master) {}
    ~cReaderPlayer() override;

    // Replaces the input with a source over reader (not owned) in the
    // graph's source format.
    virtual int32_t SetReader(Whorl::cIReader* reader, const Whorl::cIWaveFormatHolder* readerFormat);
    cReaderWaveSource* Source() const { return m_source.get(); }
    // The source alone, and active, writes the block whole (cBlockMixPlan).
    bool OneInputWritesTheBlock() const override {
        return m_source && m_inputs.size() == 1 && m_activeInputs.size() == 1 && m_activeInputs[0] == m_source.get();
    }
    void PrefetchBlock(uint32_t length) override {
        if (m_source) m_source->PrefetchBlock(length);
    }
    bool MixOnePassInto(float* destination, uint32_t length, float left, float right, uint32_t* produced) override {
        return OneInputWritesTheBlock() && m_source->MixScaledAdd(destination, length, produced, left, right, m_peaks);
    }

protected:
    std::unique_ptr<cReaderWaveSource> m_source;
    bool m_finished = false;  // stays false
};

}  // namespace WhorlMix
