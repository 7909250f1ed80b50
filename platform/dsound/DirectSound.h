// The device and buffer interfaces of the sound output, in the shape the
// audio engine calls them, and the device factory.
//
// A device opens one SDL2 audio device (audio subsystem only) in the output
// format: PCM, 2 channels, 44100 Hz, 16 bits.  Its secondary buffers are
// looping rings in that format; the SDL2 audio callback reads each playing
// ring at its play cursor, mixes them and advances the cursors.  The write
// cursor equals the play cursor: every byte before it has been handed to
// SDL, every byte from it on may be written.
#pragma once

#include "platform/dsound/DSoundTypes.h"

namespace dsound {

// {DEF00000-9C6D-47ED-AAF1-4DDA8F2B5C03}
inline constexpr GUID DSDEVID_DefaultPlayback = {
    0xDEF00000, 0x9C6D, 0x47ED, {0xAA, 0xF1, 0x4D, 0xDA, 0x8F, 0x2B, 0x5C, 0x03}};

// A sound buffer.  The primary buffer only takes a format; secondary buffers
// play.  Methods may be called from any thread.
class IDirectSoundBuffer {
public:
    virtual ULONG AddRef() = 0;
    // Drops one reference; the buffer is freed (and stops) at zero.
    virtual ULONG Release() = 0;
    // Either pointer may be null.
    virtual HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) = 0;
    virtual HRESULT GetStatus(DWORD* status) = 0;
    // Primary buffer only; needs cooperative level DSSCL_PRIORITY or higher.
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    // Locks `bytes` bytes from `offset` (or from the write cursor, or the whole
    // buffer, by flags).  A range past the end wraps into a second region at
    // the start, returned through ptr2/bytes2; with ptr2 null only the first
    // region is locked.  One lock may be outstanding at a time.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2,
                         DWORD* bytes2, DWORD flags) = 0;
    // Commits the regions of the outstanding lock (the pointers Lock gave).
    virtual HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) = 0;
    // Plays from the current position; reserved and priority must be 0.
    // Without DSBPLAY_LOOPING the buffer stops at its end and rewinds to 0.
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    // Stops; the position is kept, so Play resumes where it stopped.
    virtual HRESULT Stop() = 0;

protected:
    virtual ~IDirectSoundBuffer() = default;
};

using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;

// The output device.
class IDirectSound8 {
public:
    virtual ULONG AddRef() = 0;
    // Drops one reference; the SDL device closes when the device and all of
    // its buffers are released.
    virtual ULONG Release() = 0;
    // Any window handle is accepted, null too (nothing here depends on a
    // window); the level must be one of the DSSCL_ values.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    // Primary: DSBCAPS_PRIMARYBUFFER with no size and no format.  Secondary:
    // a PCM format equal to the output format and a size from DSBSIZE_MIN to
    // DSBSIZE_MAX, a whole number of frames.  The new buffer is silent and
    // stopped at position 0.  outer must be null.
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                                      void* outer) = 0;

protected:
    virtual ~IDirectSound8() = default;
};

using LPDIRECTSOUND8 = IDirectSound8*;

// Creates the device on the default playback device (device null or
// DSDEVID_DefaultPlayback).  When SDL audio cannot be initialised or opened
// it returns DSERR_NODRIVER and sets *ds to null.  While the manual clock is
// on (DSoundManualClock.h) no SDL device is opened at all.
HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** ds, void* outer);

} // namespace dsound
