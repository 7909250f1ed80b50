/*
 * Opens the sound output, creates buffers for it and mixes the attached secondary buffers into one
 * stream. On the SDL path AudioCallback calls Render on SDL's thread; a manual device opens no SDL
 * audio and is registered to be rendered by hand. Render holds the device's mutex while it walks
 * the list, so attaching or detaching a buffer waits for it. Buffers hold a reference on the
 * device, which therefore outlives them, while the list holds bare pointers.
 */
#include "platform/dsound/DSoundDevice.h"

#include "platform/dsound/DSoundBuffer.h"
#include "platform/dsound/DSoundManualClock.h"
#include "platform/dsound/DSoundPrimaryBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace dsound {

static_assert(std::endian::native == std::endian::little,
              "the rings hold little-endian PCM and are mixed as native samples");

namespace {

// Every field must match, because MixInto adds raw samples without conversion. A frame is 2 * 16 /
// 8 = 4 bytes, so the byte rate must be 176400.
bool IsOutputFormat(const WAVEFORMATEX& f)
{
    return f.wFormatTag == WAVE_FORMAT_PCM && f.nChannels == kOutputChannels &&
           f.nSamplesPerSec == kOutputRate && f.wBitsPerSample == kOutputBits &&
           f.nBlockAlign == kOutputFrameBytes &&
           f.nAvgBytesPerSec == kOutputRate * kOutputFrameBytes;
}

// Two sizes pass: that of DSBUFFERDESC in this build, and the fixed kDsBufferDescSize32.
bool IsDescriptorSize(DWORD size)
{
    return size == sizeof(DSBUFFERDESC) || size == kDsBufferDescSize32;
}

} // namespace

HRESULT DSoundDevice::Create(bool manual, IDirectSound8** out)
{
    auto* device = new (std::nothrow) DSoundDevice(manual);
    if (!device)
        return DSERR_OUTOFMEMORY;
    if (manual) {
        RegisterManualDevice(device);
        *out = device;
        return DS_OK;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // Drops the only reference; the destructor then undoes just the steps that succeeded, here
        // none.
        device->Release();
        return DSERR_NODRIVER;
    }
    // Set before the open is tried, so that a failed open still shuts the subsystem down through
    // the destructor.
    device->sdlInitialised_ = true;

    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(kOutputChannels);
    want.samples = kCallbackFrames;
    want.callback = &DSoundDevice::AudioCallback;
    want.userdata = device;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the hardware wants another format,
    // so the callback always gets the output format.
    device->sdlDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->sdlDevice_ == 0) {
        device->Release();
        return DSERR_NODRIVER;
    }
    // SDL opens a device paused; callbacks start here, once the device is fully set up.
    SDL_PauseAudioDevice(device->sdlDevice_, 0);
    *out = device;
    return DS_OK;
}

DSoundDevice::~DSoundDevice()
{
    if (manual_)
        UnregisterManualDevice(this);
    // Closing waits for a running callback, so none runs afterwards.
    if (sdlDevice_ != 0)
        SDL_CloseAudioDevice(sdlDevice_);
    if (sdlInitialised_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ULONG DSoundDevice::AddRef()
{
    return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
}

ULONG DSoundDevice::Release()
{
    const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return left;
}

HRESULT DSoundDevice::SetCooperativeLevel(HWND, DWORD level)
{
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
        return DSERR_INVALIDPARAM;
    // Atomic because it is read without the mutex, by the primary buffer's SetFormat. The window
    // handle is ignored.
    level_.store(level, std::memory_order_release);
    return DS_OK;
}

HRESULT DSoundDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                                        void* outer)
{
    if (!desc || !buffer)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer)
        return DSERR_NOAGGREGATION;
    if (!IsDescriptorSize(desc->dwSize))
        return DSERR_INVALIDPARAM;

    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        // A primary buffer is described without size or format; its format goes through SetFormat.
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat)
            return DSERR_INVALIDPARAM;
        auto* primary = new (std::nothrow) DSoundPrimaryBuffer(this);
        if (!primary)
            return DSERR_OUTOFMEMORY;
        *buffer = primary;
        return DS_OK;
    }

    if (!desc->lpwfxFormat)
        return DSERR_INVALIDPARAM;
    if (!IsOutputFormat(*desc->lpwfxFormat))
        return DSERR_BADFORMAT;
    const DWORD bytes = desc->dwBufferBytes;
    // Whole frames keep the play cursor on a frame boundary and let MixInto reach the ring's end
    // exactly; 1002 bytes would leave 2 over and are refused.
    if (bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX || bytes % kOutputFrameBytes != 0)
        return DSERR_INVALIDPARAM;
    try {
        *buffer = new DSoundBuffer(this, bytes);
    } catch (const std::bad_alloc&) {
        // The caller's pointer is still null here, as it is assigned only after construction
        // succeeds.
        return DSERR_OUTOFMEMORY;
    }
    return DS_OK;
}

// No reference is taken: a counted one would keep the buffer's own count from reaching zero, so
// its destructor and Detach would never run.
void DSoundDevice::Attach(DSoundBuffer* buffer)
{
    std::lock_guard lock(mutex_);
    buffers_.push_back(buffer);
}

void DSoundDevice::Detach(DSoundBuffer* buffer)
{
    std::lock_guard lock(mutex_);
    buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
}

void DSoundDevice::Render(std::uint8_t* out, std::size_t bytes)
{
    // For 1030 bytes this gives 257 frames, mixed as blocks of 256 and 1; the last 2 bytes are
    // zeroed at the end.
    const std::size_t frames = bytes / kOutputFrameBytes;
    // Mix in a small local block so `out` needs no particular alignment.
    constexpr std::size_t kBlockFrames = 256;
    std::int16_t mix[kBlockFrames * kOutputChannels];
    std::lock_guard lock(mutex_);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(kBlockFrames, frames - done);
        // MixInto adds to what is there, so each block has to start from silence.
        std::fill_n(mix, n * kOutputChannels, std::int16_t{0});
        for (DSoundBuffer* b : buffers_)
            b->MixInto(mix, n);
        // With a null `out` the mixing still runs, because it is what moves the cursors.
        if (out)
            std::memcpy(out + done * kOutputFrameBytes, mix, n * kOutputFrameBytes);
        done += n;
    }
    if (out)
        std::memset(out + frames * kOutputFrameBytes, 0, bytes - frames * kOutputFrameBytes);
}

void SDLCALL DSoundDevice::AudioCallback(void* self, Uint8* stream, int len)
{
    if (len > 0)
        static_cast<DSoundDevice*>(self)->Render(stream, static_cast<std::size_t>(len));
}

} // namespace dsound
