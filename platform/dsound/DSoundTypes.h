// Basic types, structures and constants of the sound output interface, with
// the names and values the platform gives them.  Everything lives in
// namespace dsound so that these names never meet the window layer's own.
#pragma once

#include <cstdint>

namespace dsound {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t;
using BOOL = int;
using HRESULT = std::int32_t;
using HWND = void*; // opaque: any window handle converts to it, null is allowed

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

inline constexpr WORD WAVE_FORMAT_PCM = 1;

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};

// The descriptor's size as callers written for the 32-bit platform state it
// (a 4-byte format pointer); both it and this build's own size are accepted.
inline constexpr DWORD kDsBufferDescSize32 = 36;

// Result codes.
inline constexpr HRESULT Code(std::uint32_t v) { return static_cast<HRESULT>(v); }
inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_GENERIC = Code(0x80004005u);
inline constexpr HRESULT DSERR_UNSUPPORTED = Code(0x80004001u);
inline constexpr HRESULT DSERR_NOINTERFACE = Code(0x80004002u);
inline constexpr HRESULT DSERR_OUTOFMEMORY = Code(0x8007000Eu);
inline constexpr HRESULT DSERR_INVALIDPARAM = Code(0x80070057u);
inline constexpr HRESULT DSERR_NOAGGREGATION = Code(0x80040110u);
inline constexpr HRESULT DSERR_ALLOCATED = Code(0x8878000Au);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = Code(0x8878001Eu);
inline constexpr HRESULT DSERR_INVALIDCALL = Code(0x88780032u);
inline constexpr HRESULT DSERR_PRIOLEVELNEEDED = Code(0x88780046u);
inline constexpr HRESULT DSERR_BADFORMAT = Code(0x88780064u);
inline constexpr HRESULT DSERR_NODRIVER = Code(0x88780078u);
inline constexpr HRESULT DSERR_ALREADYINITIALIZED = Code(0x88780082u);
inline constexpr HRESULT DSERR_BUFFERLOST = Code(0x88780096u);
inline constexpr HRESULT DSERR_OTHERAPPHASPRIO = Code(0x887800A0u);
inline constexpr HRESULT DSERR_UNINITIALIZED = Code(0x887800AAu);

// Cooperative levels.
inline constexpr DWORD DSSCL_NORMAL = 0x1;
inline constexpr DWORD DSSCL_PRIORITY = 0x2;
inline constexpr DWORD DSSCL_EXCLUSIVE = 0x3;
inline constexpr DWORD DSSCL_WRITEPRIMARY = 0x4;

// Buffer capability flags.
inline constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
inline constexpr DWORD DSBCAPS_STATIC = 0x00000002;
inline constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004;
inline constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
inline constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

// Buffer sizes a secondary buffer may have.
inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

// Play, lock and status flags.
inline constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
inline constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
inline constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;
inline constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
inline constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
inline constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

} // namespace dsound
