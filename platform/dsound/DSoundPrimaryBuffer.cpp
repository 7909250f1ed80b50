/*
 * Stands for the primary buffer, which here carries no sound data: position, status, locking and
 * playback calls all fail with DSERR_INVALIDCALL. SetFormat alone does some work, checking the
 * device's cooperative level and then the format. The object holds a reference on its device, so
 * the device stays valid for that check.
 */
#include "platform/dsound/DSoundPrimaryBuffer.h"

#include "platform/dsound/DSoundDevice.h"

namespace dsound {

DSoundPrimaryBuffer::DSoundPrimaryBuffer(DSoundDevice* device) : device_(device)
{
    device_->AddRef();
}

DSoundPrimaryBuffer::~DSoundPrimaryBuffer()
{
    device_->Release();
}

ULONG DSoundPrimaryBuffer::AddRef()
{
    return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
}

ULONG DSoundPrimaryBuffer::Release()
{
    const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return left;
}

HRESULT DSoundPrimaryBuffer::GetCurrentPosition(DWORD*, DWORD*) { return DSERR_INVALIDCALL; }
HRESULT DSoundPrimaryBuffer::GetStatus(DWORD*) { return DSERR_INVALIDCALL; }
HRESULT DSoundPrimaryBuffer::Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD)
{
    return DSERR_INVALIDCALL;
}
HRESULT DSoundPrimaryBuffer::Unlock(void*, DWORD, void*, DWORD) { return DSERR_INVALIDCALL; }
HRESULT DSoundPrimaryBuffer::Play(DWORD, DWORD, DWORD) { return DSERR_INVALIDCALL; }
HRESULT DSoundPrimaryBuffer::Stop() { return DSERR_INVALIDCALL; }

HRESULT DSoundPrimaryBuffer::SetFormat(const WAVEFORMATEX* f)
{
    if (!f)
        return DSERR_INVALIDPARAM;
    // SetCooperativeLevel must have been called with DSSCL_PRIORITY or higher first; a new device
    // starts at level 0.
    if (device_->CooperativeLevel() < DSSCL_PRIORITY)
        return DSERR_PRIOLEVELNEEDED;
    // The derived fields must agree with the basic ones: 22050 Hz, 16-bit stereo needs a block of
    // 4 bytes and 88200 bytes a second.
    const bool valid = f->wFormatTag == WAVE_FORMAT_PCM && (f->nChannels == 1 || f->nChannels == 2) &&
                       (f->wBitsPerSample == 8 || f->wBitsPerSample == 16) && f->nSamplesPerSec >= 100 &&
                       f->nSamplesPerSec <= 200000 &&
                       f->nBlockAlign == f->nChannels * f->wBitsPerSample / 8 &&
                       f->nAvgBytesPerSec == f->nSamplesPerSec * f->nBlockAlign;
    // An accepted format is not stored; mixing stays in the device's fixed output format.
    return valid ? DS_OK : DSERR_BADFORMAT;
}

} // namespace dsound
