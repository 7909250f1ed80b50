// The buffers between a decoder and the mixing graph: cReaderBuffer can hold
// a whole decoded resource in memory; cSoundReaderBuffer adds frame
// positions, loop points and an end frame.
#pragma once

#include <cstdint>
#include <vector>
#include <cstdlib>

#include "audio/Reader.h"
#include "audio/WaveFormat.h"

namespace Whorl {

class cIBuffer {
public:
    virtual ~cIBuffer() = default;
    virtual int32_t ReadAt(void* destination, uint32_t offset, uint32_t count, uint32_t* copied) = 0;
    virtual int32_t GetBufferSize(uint32_t* size) = 0;
    virtual int32_t GetBufferCapacity(uint32_t* size) = 0;
    virtual int32_t Fill() = 0;
    virtual int32_t Free() = 0;
    virtual uint8_t* GetData() = 0;
    virtual uint8_t* GetDataPointer(uint32_t offset) = 0;
};

class cIPositionControl {
public:
    virtual ~cIPositionControl() = default;
    virtual int32_t SetFramePosition(uint32_t frame) = 0;
    virtual int32_t GetFramePosition(uint32_t* frame) = 0;
};

// A malloc block and its size.
class cAutoBuffer {
public:
    cAutoBuffer() = default;
    cAutoBuffer(const cAutoBuffer&) = delete;
    cAutoBuffer& operator=(const cAutoBuffer&) = delete;
    virtual ~cAutoBuffer() { std::free(m_data); }
    // Drops the old contents; size 0 frees the block.
    void Allocate(uint32_t size);
    // Keeps the contents up to the smaller size; false (block unchanged)
    // when the memory cannot be had.
    bool Reallocate(uint32_t size);
    uint8_t* Data() const { return m_data; }
    uint32_t Size() const { return m_size; }

private:
    uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
};

class cReaderBuffer : public cIReader, public cIBuffer {
public:
    explicit cReaderBuffer(cIReader* source) : m_source(source) {}

    int32_t Open() override { return m_source->Open(); }
    int32_t Close() override;
    int32_t Read(void* buffer, uint32_t count, uint32_t* bytesRead) override;
    virtual int32_t Reserve(uint32_t size);
    virtual int32_t Resize(uint32_t size);

    int32_t ReadAt(void* destination, uint32_t offset, uint32_t count, uint32_t* copied) override;
    int32_t GetBufferSize(uint32_t* size) override;
    int32_t GetBufferCapacity(uint32_t* size) override { return GetBufferSize(size); }
    int32_t Fill() override;
    // Loads the source from its start into memory until it ends or limit
    // bytes are read; the memory then holds exactly what was decoded, so a
    // size from data never allocates more than the stream gives.
    int32_t FillUpTo(uint32_t limit);
    int32_t Free() override;
    uint8_t* GetData() override { return m_memory.Data(); }
    uint8_t* GetDataPointer(uint32_t offset) override { return m_memory.Data() + offset; }
    bool IsPreloaded() const { return m_preloaded; }

protected:
    cIReader* m_source;  // not owned
    cAutoBuffer m_memory;
    bool m_preloaded = false;
    uint32_t m_readPosition = 0;
};

// Takes the bytes of a read where they lie: `at` is their offset within the
// read, as if the read had copied them into one block.
class cInPlaceSink {
public:
    virtual void Take(const uint8_t* data, uint32_t count, uint32_t at) = 0;

protected:
    ~cInPlaceSink() = default;
};

class cSoundReaderBuffer : public cReaderBuffer, public cIPositionControl {
public:
    cSoundReaderBuffer(cIReader* decoder, cIWaveFormatHolder* format) : cReaderBuffer(decoder), m_format(format) {}

    int32_t Open() override;
    int32_t Close() override;
    int32_t Read(void* buffer, uint32_t count, uint32_t* bytesRead) override;
    // Read's positions, loops and end for a preloaded buffer, without the
    // copy: each piece of the memory that the read covers goes to sink in
    // order.  False, with nothing read, when the buffer is not preloaded.
    bool ReadInPlace(uint32_t count, uint32_t* bytesRead, cInPlaceSink& sink);
    int32_t SetFramePosition(uint32_t frame) override;
    int32_t GetFramePosition(uint32_t* frame) override;
    // Asks the caches for the memory the next read of count bytes starts
    // with (a preloaded buffer only; a hint that reads and moves nothing).
    void PrefetchNext(uint32_t count) const;

    // Set by the owner (the loop box through its resource player).
    void SetStartFrame(uint32_t frame) { m_startFrame = frame; }
    void SetEndFrame(int32_t frame) { m_endFrame = frame; }
    void SetLoop(uint32_t loopStart, int32_t loopEnd, bool looping) {
        m_loopStartFrame = loopStart;
        m_loopEndFrame = loopEnd;
        m_looping = looping;
    }
    uint32_t StartFrame() const { return m_startFrame; }
    bool EndReached() const { return m_endReached; }

private:
    // Read, into out + at or, given a sink, to the sink in place.
    int32_t ReadVia(uint8_t* out, uint32_t count, uint32_t* bytesRead, cInPlaceSink* sink);
    int32_t ReadSome(uint8_t* out, uint32_t at, uint32_t count, uint32_t* got, cInPlaceSink* sink);
    void DropStage() { m_stageAt = m_stageEnd = 0; }

    // A stream decodes ahead by this many bytes a call, so that one voice's
    // decoder runs for several blocks at a time; the bytes not yet read wait
    // in the stage.
    static constexpr uint32_t kStreamStep = 16384;
    std::vector<uint8_t> m_stage;
    uint32_t m_stageAt = 0, m_stageEnd = 0;

    cIWaveFormatHolder* m_format;
    uint32_t m_frameSize = 0;
    uint32_t m_position = 0;
    bool m_endReached = false;
    bool m_opened = false;
    uint32_t m_startFrame = 0;
    int32_t m_endFrame = -1;
    uint32_t m_loopStartFrame = 0;
    int32_t m_loopEndFrame = -1;
    bool m_looping = false;
};

}  // namespace Whorl
