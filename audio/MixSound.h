// WhorlMix::cSound: the resource player, a reader player that plays one
// Ogg Vorbis resource of the data folder (a container entry or a loose
// file) through a buffered reader, streamed or preloaded.  A resource that
// cannot be opened leaves the player without a reader: it stays silent.
// All calls run under the engine lock.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/OggReader.h"
#include "audio/ReaderBuffer.h"
#include "audio/ReaderPlayer.h"
#include "audio/String.h"

namespace WhorlMix {

// The most a resource player holds in memory when it preloads: the size
// comes from project data (or is the whole stream), so it is bounded here.
// 64 MiB is about six minutes of 44.1 kHz stereo.
constexpr uint32_t kMaxPreloadBytes = 64u << 20;

// Holds a buffered reader filled (preloaded) while it lives.
class cBufferLock {
public:
    explicit cBufferLock(Whorl::cReaderBuffer* buffer);
    cBufferLock(const cBufferLock&) = delete;
    cBufferLock& operator=(const cBufferLock&) = delete;
    virtual ~cBufferLock();

private:
    Whorl::cReaderBuffer* m_buffer;  // not owned
};

class cSound : public cReaderPlayer {
public:
    cSound(const Whorl::cString& path, bool stream);
    ~cSound() override;

    int32_t GetValue(float* value, uint32_t frames) override { return 3; }
    bool IsResourcePlayer() const override { return true; }
    void OnStarted() override;
    void OnStopped() override;

    // Whorl::cISound.
    int32_t SetPendingPlayPosition(uint32_t position) override;
    int32_t GetPendingPlayPosition(uint32_t* position) override;
    int32_t ApplyInheritedParameters() override;  // resets the player

    int32_t SetStream(bool stream);
    int32_t AcquirePreload();
    int32_t ReleasePreload();
    int32_t PreparePlay();
    int32_t UnpreparePlay();
    int32_t SetPosition(uint32_t frame);

    bool HasReader() const { return m_buffer != nullptr; }
    Whorl::cSoundReaderBuffer* ReaderBuffer() const { return m_buffer.get(); }
    void SetPreloadSize(uint32_t bytes) { m_preloadSize = bytes; }
    uint32_t PreloadSize() const { return m_preloadSize; }
    int32_t PreloadCount() const { return m_preloadCount; }
    bool IsPrepared() const { return m_prepared; }

private:
    std::unique_ptr<Whorl::cIReader> m_fileReader;
    std::unique_ptr<Whorl::cOggReader> m_oggReader;
    const Whorl::cIWaveFormatHolder* m_oggFormat = nullptr;
    std::unique_ptr<Whorl::cSoundReaderBuffer> m_buffer;
    bool m_stream = false;
    uint32_t m_preloadSize = 0;  // bytes, 0 = the whole resource
    bool m_prepared = false;
    bool m_streamOpened = false;  // the buffered reader was opened for streaming
    int32_t m_preloadCount = 0;
    bool m_preloadOpened = false;  // the preload opened the buffered reader
    uint32_t m_pendingPosition = 0;  // frames
    std::unique_ptr<cBufferLock> m_preloadLock;
};

}  // namespace WhorlMix
