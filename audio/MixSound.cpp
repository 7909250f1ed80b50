/*
 * Chains a file reader, an Ogg decoder and a buffered reader for one resource and hands the
 * buffered end to the base player. PreparePlay opens that buffer for streaming or fills it through
 * the counted preload, and UnpreparePlay undoes what was done. Starting or repositioning arms the
 * source, then moves the buffer to a frame. If the resource cannot be opened or its format is
 * refused, m_buffer stays null and the methods that need it return early.
 */
#include "audio/MixSound.h"

#include "audio/MixSoundSystem.h"
#include "audio/Persist.h"

namespace WhorlMix {

cBufferLock::cBufferLock(Whorl::cReaderBuffer* buffer) : m_buffer(buffer) {}

cBufferLock::~cBufferLock() {
    if (m_buffer) m_buffer->Free();
}

cSound::cSound(const Whorl::cString& path, bool stream) : cReaderPlayer(kMasterFormat, false) {
    // Attached only by Play: until then (and after Kill) it does not mix.
    m_active = false;
    Whorl::cIReader* raw = nullptr;
    if (Whorl::cPersist::OpenResource(Whorl::tVariant(path), &raw) != Whorl::kOk || !raw) return;
    m_fileReader.reset(raw);
    m_oggReader = std::make_unique<Whorl::cOggReader>(m_fileReader.get(), false);
    const Whorl::tWaveFormat* format = m_oggReader->GetWaveFormat();
    if (!format || format->channels == 0 || format->channels > 2 || format->blockAlign == 0) {
        // Not a playable stream: the player stays without reader and silent.
        m_oggReader.reset();
        // The decoder goes first because its destructor can rewind the file reader through
        // vorbisfile's close callback.
        m_fileReader.reset();
        return;
    }
    m_oggFormat = m_oggReader.get();
    m_buffer = std::make_unique<Whorl::cSoundReaderBuffer>(m_oggReader.get(), m_oggReader.get());
    SetReader(m_buffer.get(), m_oggFormat);
    SetStream(stream);
    if (!m_outputBus) {
        if (cWhorlSoundSystem* system = cWhorlSoundSystem::Get()) SetOutputBus(system->MasterBus());
    }
}

cSound::~cSound() {
    Kill();
    m_preloadLock.reset();
    // The source reads from the buffer: drop it first.
    if (m_source) RemoveInput(m_source.get());
    // m_source belongs to the base class and would otherwise outlive m_buffer, which is destroyed
    // with this class's own members.
    m_source.reset();
}

int32_t cSound::SetStream(bool stream) {
    if (stream == m_stream) return 0;
    m_stream = stream;
    if (stream)
        m_preloadLock.reset();
    else
        Stop(0);
    return 0;
}

// Only the first holder opens and fills the buffer; later calls just raise the count. A preload
// size of 0 or 100 MiB becomes 64 MiB, while 1 MiB is kept.
int32_t cSound::AcquirePreload() {
    if (!m_buffer) return 2;
    if (m_preloadCount++ > 0) return 0;
    m_preloadOpened = m_buffer->Open() == Whorl::kOk;
    // Decoded once, straight into memory: up to the preload size, the end
    // of the stream or the cap, whichever comes first (no separate pass
    // that decodes the whole stream to learn its length).
    const uint32_t size = m_preloadSize == 0 || m_preloadSize > kMaxPreloadBytes ? kMaxPreloadBytes : m_preloadSize;
    m_buffer->FillUpTo(size);
    m_preloadLock = std::make_unique<cBufferLock>(m_buffer.get());
    return 0;
}

int32_t cSound::ReleasePreload() {
    if (m_preloadCount <= 0) return 0;
    if (--m_preloadCount > 0) return 0;
    // The lock's destructor frees the buffer before it is closed; Close runs only if this
    // preload's Open succeeded.
    m_preloadLock.reset();
    if (m_preloadOpened && m_buffer) m_buffer->Close();
    m_preloadOpened = false;
    return 0;
}

int32_t cSound::PreparePlay() {
    if (m_prepared || !m_buffer) return 0;
    if (m_stream)
        m_streamOpened = m_buffer->Open() == Whorl::kOk;
    else
        AcquirePreload();
    m_prepared = true;
    return 0;
}

int32_t cSound::UnpreparePlay() {
    if (!m_prepared) return 0;
    if (m_streamOpened && m_buffer) m_buffer->Close();
    else if (!m_stream) ReleasePreload();
    m_streamOpened = false;
    m_prepared = false;
    return 0;
}

int32_t cSound::SetPendingPlayPosition(uint32_t position) {
    m_pendingPosition = position;
    return 0;
}

int32_t cSound::GetPendingPlayPosition(uint32_t* position) {
    if (position) *position = m_pendingPosition;
    return 0;
}

void cSound::OnStarted() {
    if (!m_source || !m_buffer) return;
    m_source->Arm();
    // The pending position is not consumed, so a later start begins there too unless it is changed
    // or reset.
    m_buffer->SetFramePosition(m_pendingPosition);
}

void cSound::OnStopped() {
    if (m_startTime == 0) Kill();
}

int32_t cSound::SetPosition(uint32_t frame) {
    if (!m_prepared || !m_source || !m_buffer) return 0;
    m_source->Arm();
    m_buffer->SetFramePosition(frame);
    return 0;
}

int32_t cSound::ApplyInheritedParameters() {
    // Must run while m_stream still tells how the player was prepared. The loop below then drops
    // the remaining preload holds.
    UnpreparePlay();
    while (m_preloadCount > 0) ReleasePreload();
    m_stream = false;
    m_pendingPosition = 0;
    m_active = false;
    if (m_source) m_source->Arm();
    return 0;
}

}  // namespace WhorlMix
