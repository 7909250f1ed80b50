/*
 * Holds one sound's PCM in a ring and adds it to the device's output as the play cursor moves
 * round. A writer takes a region with Lock, fills the staging copy and hands it back with Unlock,
 * while MixInto reads the ring from the rendering thread. The buffer's mutex guards the ring, the
 * cursor and the flags. Rendering takes the device's mutex first and the buffer's second, so code
 * holding the buffer's mutex must not call Attach or Detach.
 */
#include "platform/dsound/DSoundBuffer.h"

#include "platform/dsound/DSoundDevice.h"
#include "platform/dsound/DSoundManualClock.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace dsound {

DSoundBuffer::DSoundBuffer(DSoundDevice* device, DWORD bytes)
    : device_(device), size_(bytes), ring_(bytes, 0), staging_(bytes, 0)
{
    // The ring and staging vectors are allocated before this body runs, so a failure there throws
    // before the device is referenced. Once attached, the buffer can be reached by a render on
    // another thread.
    device_->AddRef();
    device_->Attach(this);
}

// Detach waits for the device's mutex, so a render in progress finishes with this buffer before
// its members are destroyed.
DSoundBuffer::~DSoundBuffer()
{
    // After Detach the device's mixer no longer sees this buffer.
    device_->Detach(this);
    // This may drop the last reference and delete the device, so it comes after Detach.
    device_->Release();
}

ULONG DSoundBuffer::AddRef()
{
    return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
}

ULONG DSoundBuffer::Release()
{
    const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return left;
}

HRESULT DSoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor)
{
    std::lock_guard lock(mutex_);
    if (playCursor)
        *playCursor = playCursor_;
    if (writeCursor)
        *writeCursor = playCursor_;
    // Counted after the cursor has been copied and under the same lock, so a risen count means the
    // position was already taken.
    if (device_->IsManual())
        NoteManualCursorRead();
    return DS_OK;
}

HRESULT DSoundBuffer::GetStatus(DWORD* status)
{
    if (!status)
        return DSERR_INVALIDPARAM;
    std::lock_guard lock(mutex_);
    *status = (playing_ ? DSBSTATUS_PLAYING : 0) | (playing_ && looping_ ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT DSoundBuffer::SetFormat(const WAVEFORMATEX*)
{
    return DSERR_INVALIDCALL; // a secondary buffer's format is fixed at creation
}

HRESULT DSoundBuffer::Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2,
                           DWORD* bytes2, DWORD flags)
{
    if (!ptr1 || !bytes1)
        return DSERR_INVALIDPARAM;
    std::lock_guard lock(mutex_);
    // There is a single staging area, so only one lock can be open at a time.
    if (locked_)
        return DSERR_INVALIDCALL;
    if (flags & DSBLOCK_FROMWRITECURSOR)
        offset = playCursor_;
    // The offset still counts: from a nonzero offset the whole ring is handed out as its tail,
    // then its head.
    if (flags & DSBLOCK_ENTIREBUFFER)
        bytes = size_;
    if (offset >= size_ || bytes == 0 || bytes > size_)
        return DSERR_INVALIDPARAM;

    // In a ring of 1000 bytes, offset 800 and 300 bytes give a first region of 200 and a second of
    // 100 from the ring's start. Without ptr2 only the first 200 are locked.
    const DWORD first = std::min(bytes, size_ - offset);
    const DWORD second = ptr2 ? bytes - first : 0;
    // The caller sees what the buffer holds now, so bytes it leaves alone
    // keep their old content when Unlock copies the regions back.
    std::memcpy(staging_.data(), ring_.data() + offset, first);
    std::memcpy(staging_.data() + first, ring_.data(), second);
    *ptr1 = staging_.data();
    *bytes1 = first;
    if (ptr2)
        *ptr2 = second ? staging_.data() + first : nullptr;
    if (bytes2)
        *bytes2 = second;
    locked_ = true;
    lockOffset_ = offset;
    lockBytes1_ = first;
    lockBytes2_ = second;
    return DS_OK;
}

HRESULT DSoundBuffer::Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2)
{
    std::lock_guard lock(mutex_);
    if (!locked_)
        return DSERR_INVALIDCALL;
    if (ptr1 != staging_.data() || bytes1 > lockBytes1_)
        return DSERR_INVALIDPARAM;
    if (ptr2 && (ptr2 != staging_.data() + lockBytes1_ || bytes2 > lockBytes2_))
        return DSERR_INVALIDPARAM;
    // The regions were written in place as far as the caller is concerned:
    // all of them go back, whatever counts the caller reports.
    std::memcpy(ring_.data() + lockOffset_, staging_.data(), lockBytes1_);
    // The second region starts at ring offset 0; if nothing wrapped, its length is 0.
    std::memcpy(ring_.data(), staging_.data() + lockBytes1_, lockBytes2_);
    locked_ = false;
    return DS_OK;
}

HRESULT DSoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags)
{
    if (reserved != 0 || priority != 0)
        return DSERR_INVALIDPARAM;
    std::lock_guard lock(mutex_);
    // The cursor stays where it is, so Play resumes after Stop, and on a buffer already playing it
    // only updates the looping flag.
    playing_ = true;
    looping_ = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT DSoundBuffer::Stop()
{
    std::lock_guard lock(mutex_);
    playing_ = false;
    return DS_OK;
}

void DSoundBuffer::MixInto(std::int16_t* out, std::size_t frames)
{
    std::lock_guard lock(mutex_);
    std::size_t samples = frames * kOutputChannels;
    // One call may go round a short looping ring several times. Each pass moves forward only
    // because the size is a whole number of samples, which CreateSoundBuffer checks: a lone last
    // byte would make n zero before the cursor reached the end.
    while (playing_ && samples > 0) {
        const std::size_t avail = (size_ - playCursor_) / sizeof(std::int16_t);
        const std::size_t n = std::min(samples, avail);
        const std::uint8_t* src = ring_.data() + playCursor_;
        for (std::size_t i = 0; i < n; ++i) {
            std::int16_t s;
            std::memcpy(&s, src + i * sizeof s, sizeof s);
            // Summed as int, then clamped: 30000 + 10000 gives 32767 instead of wrapping negative.
            const int sum = out[i] + s;
            out[i] = static_cast<std::int16_t>(std::clamp(sum, int{std::numeric_limits<std::int16_t>::min()},
                                                          int{std::numeric_limits<std::int16_t>::max()}));
        }
        out += n;
        samples -= n;
        playCursor_ += static_cast<DWORD>(n * sizeof(std::int16_t));
        if (playCursor_ == size_) {
            playCursor_ = 0;
            if (!looping_)
                playing_ = false; // a one-shot play ends at the buffer's end
        }
    }
}

} // namespace dsound
