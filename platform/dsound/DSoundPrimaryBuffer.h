// The primary buffer: it only carries the format the application asks the
// device for.  The device keeps playing the output format whatever it is.
#pragma once

#include "platform/dsound/DirectSound.h"

#include <atomic>

namespace dsound {

class DSoundDevice;

class DSoundPrimaryBuffer final : public IDirectSoundBuffer {
public:
    // Takes a reference on `device`.
    explicit DSoundPrimaryBuffer(DSoundDevice* device);

    ULONG AddRef() override;
    ULONG Release() override;
    // These belong to secondary buffers here: they return DSERR_INVALIDCALL.
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2,
                 DWORD* bytes2, DWORD flags) override;
    HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;
    // Checks the format (PCM, 1 or 2 channels, 8 or 16 bits, consistent
    // block align and byte rate) and the cooperative level.
    HRESULT SetFormat(const WAVEFORMATEX* format) override;

    DSoundPrimaryBuffer(const DSoundPrimaryBuffer&) = delete;
    DSoundPrimaryBuffer& operator=(const DSoundPrimaryBuffer&) = delete;

private:
    ~DSoundPrimaryBuffer() override;

    DSoundDevice* const device_;
    std::atomic<ULONG> refs_{1};
};

} // namespace dsound
