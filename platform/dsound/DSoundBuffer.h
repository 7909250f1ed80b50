// A secondary buffer: a looping ring of output-format PCM with a play cursor.
// Lock hands out a staging copy of the locked regions and Unlock copies it
// back, so the audio thread never reads bytes another thread is writing.
#pragma once

#include "platform/dsound/DirectSound.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace dsound {

class DSoundDevice;

class DSoundBuffer final : public IDirectSoundBuffer {
public:
    // `bytes` has been checked by the device.  Takes a reference on `device`.
    // Throws std::bad_alloc when the ring cannot be allocated.
    DSoundBuffer(DSoundDevice* device, DWORD bytes);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2,
                 DWORD* bytes2, DWORD flags) override;
    HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;

    // Adds `frames` output frames from the play cursor to `out` (saturating)
    // and advances the cursor; does nothing while stopped.  Called by the
    // device with its lock held.
    void MixInto(std::int16_t* out, std::size_t frames);

    DSoundBuffer(const DSoundBuffer&) = delete;
    DSoundBuffer& operator=(const DSoundBuffer&) = delete;

private:
    ~DSoundBuffer() override;

    DSoundDevice* const device_;
    const DWORD size_;
    std::atomic<ULONG> refs_{1};
    std::mutex mutex_; // guards everything below
    std::vector<std::uint8_t> ring_;
    std::vector<std::uint8_t> staging_; // the locked regions, first then second
    DWORD playCursor_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    bool locked_ = false;
    DWORD lockOffset_ = 0;
    DWORD lockBytes1_ = 0;
    DWORD lockBytes2_ = 0;
};

} // namespace dsound
