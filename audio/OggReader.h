// cOggReader: decodes an Ogg Vorbis stream from a reader into 16-bit
// little-endian signed PCM through vorbisfile.  The stream is read forward
// only; a seek to 0 rewinds it.  Used on the output thread under the engine
// lock, or on the caller's thread under the same lock when a sound starts.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>

#include "audio/Reader.h"
#include "audio/WaveFormat.h"

namespace Whorl {

// Decoder result codes.
enum eOggResult : int32_t {
    kOggFault = 7,
    kOggReadError = 19,
    kOggNotVorbis = 20,
    kOggVersion = 21,
    kOggBadHeader = 22,
};

// The streams the mixer can take: mono or stereo, at a rate from 1 kHz to
// 192 kHz (its reads are sized from the rate; it does not resample).
constexpr int kMaxStreamChannels = 2;
constexpr long kMinStreamRate = 1000;
constexpr long kMaxStreamRate = 192000;

class cOggReader : public cIReader, public cISeek, public cWaveFormatHolder {
public:
    // Opens at once; the source is closed but not deleted by the decoder.
    cOggReader(cIReader* source, bool seekable);
    cOggReader(const cOggReader&) = delete;
    cOggReader& operator=(const cOggReader&) = delete;
    ~cOggReader() override;

    int32_t Open() override;
    int32_t Close() override;
    int32_t Read(void* buffer, uint32_t count, uint32_t* bytesRead) override;
    // Only 0 (rewind) is supported; any other position gives 3.
    int32_t Seek(uint32_t position, uint32_t* newPosition) override;
    int32_t GetSize(uint32_t* size) override;  // total PCM bytes
    int32_t GetLengthInFrames(uint32_t* frames);

    // vorbisfile callbacks.
    size_t SourceRead(void* buffer, size_t bytes);
    void SourceRewind();

private:
    int32_t OpenVorbis();
    int32_t MeasureTotals();

    cIReader* m_source;
    cISeek* m_sourceSeek;
    bool m_opened = false;
    uint32_t m_sourcePosition = 0;
    std::unique_ptr<OggVorbis_File> m_vorbis;
    int m_bitstream = 0;
    bool m_seekable;
    int32_t m_totalBytes = -1;
    int32_t m_totalFrames = -1;
    bool m_vorbisReady = false;  // the vorbisfile state holds an open stream
};

}  // namespace Whorl
