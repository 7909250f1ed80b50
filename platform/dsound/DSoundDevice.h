// The output device: an SDL2 audio device (or, under the manual clock, none)
// and the secondary buffers it mixes.  Depends on SDL2's audio subsystem.
#pragma once

#include "platform/dsound/DirectSound.h"

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace dsound {

class DSoundBuffer;

// The one format the device plays: PCM, 2 channels, 44100 Hz, 16 bits.
inline constexpr WORD kOutputChannels = 2;
inline constexpr DWORD kOutputRate = 44100;
inline constexpr WORD kOutputBits = 16;
inline constexpr DWORD kOutputFrameBytes = kOutputChannels * kOutputBits / 8;

// Frames per SDL callback: about 11.6 ms, well inside the engine's 20 ms tick.
inline constexpr int kCallbackFrames = 512;

class DSoundDevice final : public IDirectSound8 {
public:
    // Opens the SDL device, or none when `manual`.  Returns DSERR_NODRIVER
    // when SDL audio cannot be initialised or opened.
    static HRESULT Create(bool manual, IDirectSound8** out);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                              void* outer) override;

    DWORD CooperativeLevel() const { return level_.load(std::memory_order_acquire); }
    bool IsManual() const { return manual_; }

    // Called by a secondary buffer when it is made and when it is freed.
    void Attach(DSoundBuffer* buffer);
    void Detach(DSoundBuffer* buffer);

    // Fills `bytes` bytes of output with the playing buffers mixed together
    // (silence when none plays) and advances their cursors.  Runs on SDL's
    // audio thread, or on the caller's thread under the manual clock.
    void Render(std::uint8_t* out, std::size_t bytes);

    DSoundDevice(const DSoundDevice&) = delete;
    DSoundDevice& operator=(const DSoundDevice&) = delete;

private:
    explicit DSoundDevice(bool manual) : manual_(manual) {}
    ~DSoundDevice() override;

    static void SDLCALL AudioCallback(void* self, Uint8* stream, int len);

    const bool manual_;
    bool sdlInitialised_ = false;
    SDL_AudioDeviceID sdlDevice_ = 0;
    std::atomic<ULONG> refs_{1};
    std::atomic<DWORD> level_{0};
    std::mutex mutex_; // guards buffers_; held while rendering
    std::vector<DSoundBuffer*> buffers_;
};

} // namespace dsound
