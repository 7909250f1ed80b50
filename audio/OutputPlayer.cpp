/*
 * Streams a reader into a looping device buffer used as a ring. SetReader makes the buffer, Play
 * starts it and joins the update list, and each Update then refills the stretch from the write
 * offset to the play cursor through Fill. The system pointer is used down to the destructor, so
 * the system must outlive the player.
 */
#include "audio/OutputPlayer.h"

#include <cstring>

#include "audio/OutputSystem.h"

namespace Whorl {

cWhorlDirectSoundPlayer::cWhorlDirectSoundPlayer(cWhorlDirectSoundSystem* system) : m_system(system) {}

cWhorlDirectSoundPlayer::~cWhorlDirectSoundPlayer() {
    Pause();
    if (m_buffer) m_buffer->Release();
    m_buffer = nullptr;
}

int32_t cWhorlDirectSoundPlayer::SetReader(cIReader* reader, const cIWaveFormatHolder*) {
    m_reader = reader;
    dsound::IDirectSound8* device = m_system ? m_system->Device() : nullptr;
    if (!device) return kOutputNoDevice;
    if (m_buffer) {
        m_buffer->Release();  // a new reader gets a fresh, silent buffer
        m_buffer = nullptr;
    }
    dsound::WAVEFORMATEX format = OutputWaveFormat();
    dsound::DSBUFFERDESC desc{};
    desc.dwSize = dsound::kDsBufferDescSize32;
    desc.dwFlags = dsound::DSBCAPS_LOCSOFTWARE;
    desc.dwBufferBytes = m_bufferSize;
    desc.lpwfxFormat = &format;
    // The new buffer is played from its start, so the write offset goes back to 0 with it.
    m_writeOffset = 0;
    const int32_t rc = device->CreateSoundBuffer(&desc, &m_buffer, nullptr);
    if (rc != dsound::DS_OK) m_buffer = nullptr;
    return rc;
}

int32_t cWhorlDirectSoundPlayer::Play() {
    if (!m_buffer) return kOutputNoDevice;
    const int32_t rc = m_buffer->Play(0, 0, dsound::DSBPLAY_LOOPING);
    if (rc == dsound::DS_OK && m_system) m_system->Updates().Add(this);
    return rc;
}

int32_t cWhorlDirectSoundPlayer::Pause() {
    if (m_system) m_system->Updates().Remove(this);
    if (!m_buffer) return kOutputNoDevice;
    return m_buffer->Stop();
}

void cWhorlDirectSoundPlayer::Fill(void* region, uint32_t bytes) {
    uint32_t got = 0;
    // A failed read counts as nothing read, so the whole region becomes silence.
    if (m_reader && m_reader->Read(region, bytes, &got) != kOk) got = 0;
    if (got > bytes) got = bytes;
    if (got < bytes) std::memset(static_cast<uint8_t*>(region) + got, 0, bytes - got);
}

int32_t cWhorlDirectSoundPlayer::Update() {
    if (!m_buffer) return kOutputNoDevice;
    dsound::DWORD play = 0;
    int32_t rc = m_buffer->GetCurrentPosition(&play, nullptr);
    if (rc != dsound::DS_OK) return rc;
    // With the cursor at 1000 and the offset at 30000 this gives -29000, then 3768 after the wrap.
    // Lock splits that into 2768 bytes at the end and 1000 at the start, and the offset becomes
    // 1000. Equal positions count as nothing to fill.
    int64_t free = static_cast<int64_t>(play) - m_writeOffset;
    if (free < 0) free += m_bufferSize;
    if (free <= 0) return 0;

    void* p1 = nullptr;
    void* p2 = nullptr;
    dsound::DWORD n1 = 0, n2 = 0;
    rc = m_buffer->Lock(m_writeOffset, static_cast<dsound::DWORD>(free), &p1, &n1, &p2, &n2, 0);
    if (rc != dsound::DS_OK) return rc;  // skipped; the next tick finds a larger region
    Fill(p1, n1);
    if (p2 && n2) Fill(p2, n2);
    m_writeOffset = static_cast<uint32_t>((m_writeOffset + n1 + n2) % m_bufferSize);
    // Every byte of both regions has been written (silence past a short read).
    return m_buffer->Unlock(p1, n1, p2, n2);
}

}  // namespace Whorl
