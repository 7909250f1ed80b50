/*
 * Serves decoded bytes either from a memory block or straight from a source reader, with
 * m_preloaded choosing the route. Fill and FillUpTo load the block, and Free returns the buffer to
 * streaming. The sound buffer keeps its own byte position and sends both Read and ReadInPlace
 * through ReadVia, which applies loop and end limits and calls ReadSome for each stretch. ReadSome
 * fetches bytes but leaves m_position alone; ReadVia advances it. When streaming, small reads are
 * served from a stage that must be dropped whenever the source is repositioned.
 */
#include "audio/ReaderBuffer.h"

#include <cstring>

#include "audio/MixBuffers.h"

namespace Whorl {

void cAutoBuffer::Allocate(uint32_t size) {
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    if (size == 0) return;
    m_data = static_cast<uint8_t*>(std::malloc(size));
    // The size is set only once the block exists, so a failed allocation leaves a null pointer
    // with size 0.
    if (m_data) m_size = size;
}

bool cAutoBuffer::Reallocate(uint32_t size) {
    if (size == 0) {
        Allocate(0);
        return true;
    }
    // The result goes to a local first, because a failed realloc leaves the old block allocated
    // and m_data must still own it.
    auto* data = static_cast<uint8_t*>(std::realloc(m_data, size));
    if (!data) return false;
    m_data = data;
    m_size = size;
    return true;
}

int32_t cReaderBuffer::Close() {
    m_readPosition = 0;
    return m_source->Close();
}

int32_t cReaderBuffer::Read(void* buffer, uint32_t count, uint32_t* bytesRead) {
    if (!m_preloaded) return m_source->Read(buffer, count, bytesRead);
    uint32_t copied = 0;
    ReadAt(buffer, m_readPosition, count, &copied);
    m_readPosition += copied;
    if (bytesRead) *bytesRead = copied;
    return kOk;
}

int32_t cReaderBuffer::Reserve(uint32_t size) {
    if (m_memory.Size() < size) m_memory.Allocate(size);
    return kOk;
}

int32_t cReaderBuffer::Resize(uint32_t size) {
    if (m_memory.Size() != size) m_memory.Allocate(size);
    return kOk;
}

int32_t cReaderBuffer::ReadAt(void* destination, uint32_t offset, uint32_t count, uint32_t* copied) {
    uint32_t size = m_memory.Size();
    // Comparing count with size - offset avoids the overflow that offset + count could have. With
    // size 100, offset 90 and count 20, n is 10; an offset at or past the end gives 0.
    uint32_t n = offset < size ? (count < size - offset ? count : size - offset) : 0;
    if (n) std::memcpy(destination, m_memory.Data() + offset, n);
    if (copied) *copied = n;
    return kOk;
}

int32_t cReaderBuffer::GetBufferSize(uint32_t* size) {
    if (size) *size = m_memory.Size();
    return kOk;
}

// Loads as many bytes as the block already holds, so Reserve or Resize has to set the size first.
int32_t cReaderBuffer::Fill() {
    // Reading has moved the source, and cIReader has no seek, so closing and reopening is the way
    // back to its start.
    if (m_readPosition != 0) {
        m_source->Close();
        m_source->Open();
    }
    uint32_t got = 0;
    if (m_memory.Size()) m_source->Read(m_memory.Data(), m_memory.Size(), &got);
    m_preloaded = true;
    return kOk;
}

int32_t cReaderBuffer::FillUpTo(uint32_t limit) {
    // Memory grows by doubling from one step, so a short stream costs
    // little and a long one a few reallocations.
    constexpr uint32_t kFirstStep = 1u << 20;
    if (m_readPosition != 0) {
        m_source->Close();
        m_source->Open();
    }
    m_memory.Allocate(0);
    uint32_t filled = 0;
    while (filled < limit) {
        uint32_t size = m_memory.Size() ? m_memory.Size() : kFirstStep;
        // Testing against limit / 2 keeps the doubling from passing the limit or overflowing. With
        // a limit of 3 MiB the block grows through 1, 2 and 3 MiB.
        if (filled == size) size = size > limit / 2 ? limit : size * 2;
        if (size > limit) size = limit;
        if (size != m_memory.Size() && !m_memory.Reallocate(size)) break;
        uint32_t got = 0;
        m_source->Read(m_memory.Data() + filled, size - filled, &got);
        if (got > size - filled) got = size - filled;
        filled += got;
        // A short read counts as the end, so the source has to fill the request whenever it still
        // has data.
        if (filled < size) break;  // the stream ended
    }
    if (filled != m_memory.Size()) m_memory.Reallocate(filled);
    m_preloaded = true;
    return kOk;
}

int32_t cReaderBuffer::Free() {
    m_memory.Allocate(0);
    m_preloaded = false;
    return kOk;
}

int32_t cSoundReaderBuffer::Open() {
    // Bytes staged before this point belong to the earlier run of the source.
    DropStage();
    if (m_stage.empty()) m_stage.resize(kStreamStep);
    int32_t rc = m_source->Open();
    // The format is asked for after the source has opened. Until a format is found m_frameSize
    // stays 0 and frame positions cannot be converted to bytes.
    if (rc == kOk && m_format && m_format->GetWaveFormat()) m_frameSize = m_format->GetWaveFormat()->blockAlign;
    m_opened = (rc == kOk);
    return rc;
}

int32_t cSoundReaderBuffer::Close() {
    DropStage();
    m_opened = false;
    m_readPosition = 0;
    return m_source->Close();
}

int32_t cSoundReaderBuffer::SetFramePosition(uint32_t frame) {
    uint32_t target = frame * m_frameSize;
    // A preloaded buffer needs no work on the source; moving m_position is enough. The same holds
    // for a stream already at the target.
    if (!m_preloaded && target != m_position) {
        if (cISeek* seek = dynamic_cast<cISeek*>(m_source)) {
            uint32_t ignored = 0;
            // The decoder can only rewind; a refused seek reads on where
            // the stream is, the staged bytes first.
            if (seek->Seek(target, &ignored) == kOk) DropStage();
        } else {
            DropStage();
            m_source->Close();
            m_source->Open();
        }
    }
    m_position = target;
    m_endReached = false;
    return kOk;
}

void cSoundReaderBuffer::PrefetchNext(uint32_t count) const {
    const uint32_t size = m_memory.Size();
    if (!m_preloaded || m_position >= size) return;
    WhorlMix::PrefetchForRead(m_memory.Data() + m_position, count < size - m_position ? count : size - m_position);
}

int32_t cSoundReaderBuffer::GetFramePosition(uint32_t* frame) {
    if (m_frameSize == 0) {
        if (frame) *frame = 0;
        return kNotFound;
    }
    if (frame) *frame = m_position / m_frameSize;
    return kOk;
}

int32_t cSoundReaderBuffer::ReadSome(uint8_t* buffer, uint32_t at, uint32_t count, uint32_t* got,
                                     cInPlaceSink* sink) {
    *got = 0;
    if (m_preloaded) {
        // Staged bytes can be left from streaming before the preload, and would be out of place if
        // streaming resumed.
        DropStage();
        if (!sink) return ReadAt(buffer + at, m_position, count, got);
        const uint32_t size = m_memory.Size();
        const uint32_t n = m_position < size ? (count < size - m_position ? count : size - m_position) : 0;
        if (n) sink->Take(m_memory.Data() + m_position, n, at);
        *got = n;
        return kOk;
    }
    // The stage is sized by Open, and without it the source is read directly.
    if (m_stage.empty()) return m_source->Read(buffer + at, count, got);
    uint8_t* out = buffer + at;
    uint32_t done = 0;
    while (done < count) {
        if (m_stageAt == m_stageEnd) {
            uint32_t filled = 0;
            // This is reached only with the stage used up, so order is kept. For a count of 20000
            // with 1000 bytes staged, the 1000 are copied first and the other 19000 are read
            // directly.
            if (count - done >= kStreamStep) {
                // A read of a step or more goes straight to the decoder.
                m_source->Read(out + done, count - done, &filled);
                if (filled > count - done) filled = count - done;
                done += filled;
                break;
            }
            m_source->Read(m_stage.data(), kStreamStep, &filled);
            if (filled > kStreamStep) filled = kStreamStep;
            m_stageAt = 0;
            m_stageEnd = filled;
            if (filled == 0) break;  // the stream has ended
        }
        uint32_t n = m_stageEnd - m_stageAt;
        if (n > count - done) n = count - done;
        std::memcpy(out + done, m_stage.data() + m_stageAt, n);
        m_stageAt += n;
        done += n;
    }
    *got = done;
    return kOk;
}

int32_t cSoundReaderBuffer::Read(void* buffer, uint32_t count, uint32_t* bytesRead) {
    return ReadVia(static_cast<uint8_t*>(buffer), count, bytesRead, nullptr);
}

bool cSoundReaderBuffer::ReadInPlace(uint32_t count, uint32_t* bytesRead, cInPlaceSink& sink) {
    if (bytesRead) *bytesRead = 0;
    if (!m_preloaded) return false;
    ReadVia(nullptr, count, bytesRead, &sink);
    return true;
}

// With a sink, out is null and may be used only on the preloaded route, which ReadInPlace checks
// beforehand.
int32_t cSoundReaderBuffer::ReadVia(uint8_t* out, uint32_t count, uint32_t* bytesRead, cInPlaceSink* sink) {
    // A frame of 0 means that no end was set, the same as -1.
    if (m_endFrame == 0) m_endFrame = -1;
    if (m_loopEndFrame == 0) m_loopEndFrame = -1;
    if (!m_opened) Open();
    uint32_t delivered = 0;
    int32_t result = kOk;

    if (m_looping) {
        const bool explicitEnd = m_loopEndFrame > 0;  // -1 (or any negative): the stream's end
        const uint64_t loopEnd = explicitEnd ? static_cast<uint64_t>(m_loopEndFrame) * m_frameSize : UINT64_MAX;
        bool justRewound = false;
        while (delivered < count) {
            if (explicitEnd && m_position >= loopEnd) {
                // Past the loop end (a loop start at or beyond it): nothing to play.
                if (justRewound) break;
                SetFramePosition(m_loopStartFrame);
                justRewound = true;
                continue;
            }
            uint64_t ask64 = count - delivered;
            // Cuts the request at the loop end. With 4-byte frames, a loop from frame 10 to 20,
            // position 72 and count 30, the first pass takes 8 bytes, the position returns to 40,
            // and the second pass takes 22 and stops at 62.
            if (explicitEnd && loopEnd - m_position < ask64) ask64 = loopEnd - m_position;
            uint32_t ask = static_cast<uint32_t>(ask64);
            uint32_t got = 0;
            result = ReadSome(out, delivered, ask, &got, sink);
            if (got > ask) got = ask;
            delivered += got;
            m_position += got;
            bool atLoopEnd = explicitEnd && m_position == loopEnd;
            if (got == 0 && justRewound) break;  // an empty stream would rewind for ever
            justRewound = false;
            if (atLoopEnd) {
                SetFramePosition(m_loopStartFrame);
                justRewound = true;
            }
            if (got < ask) {
                // With an explicit loop end a short read finishes the call with what was
                // delivered; without one, it marks the stream's end and playback goes back to the
                // loop start.
                if (explicitEnd) break;
                if (!atLoopEnd) {
                    SetFramePosition(m_loopStartFrame);
                    justRewound = true;
                }
            }
        }
    } else {
        uint32_t ask = count;
        // The end frame limits preloaded sounds only. With end frame 100, 4-byte frames, position
        // 392 and count 64, the request shrinks to 8 bytes and m_endReached becomes true.
        if (m_preloaded && m_endFrame > 0) {
            uint64_t end = static_cast<uint64_t>(m_endFrame) * m_frameSize;
            uint64_t left = end > m_position ? end - m_position : 0;
            if (left < ask) ask = static_cast<uint32_t>(left);
        }
        uint32_t got = 0;
        result = ReadSome(out, 0, ask, &got, sink);
        if (got > ask) got = ask;
        delivered = got;
        m_endReached = got < count;
        m_position += got;
    }
    // Fill and FillUpTo look at m_readPosition to decide whether the source must be reopened, so
    // it has to follow the position.
    m_readPosition = m_position;
    if (bytesRead) *bytesRead = delivered;
    return result;
}

}  // namespace Whorl
