// Feeds arbitrary bytes to the image decoders as the main program's image
// loaders call them from memory: the JPEG 2000 codec first, then PNG or JPEG
// by the bytes' own signature.  A picture that decodes must be as large as
// its size says.  Only pictures whose header asks for at most kMaxPixels
// (and JPEG 2000 streams of at most kMaxTiles tiles) are opened: a larger one
// runs the same code longer and spends the run clearing memory (the
// decoders' own limit is a unit test's).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/imaging/ImagingPicture.h"
#include "platform/imaging/J2kCodec.h"

namespace {

constexpr uint64_t kMaxPixels = 256 * 256;
constexpr uint64_t kMaxTiles = 64;  // the codec sets up each tile's state at once

uint32_t Big(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Whether a JPEG 2000 code stream's size marker (SIZ, after the stream's
// start mark, alone or in a JP2 file's box) asks for more than kMaxPixels or
// kMaxTiles, which the codec sets up as it reads the header.
bool J2kTooLarge(const uint8_t* data, size_t size) {
    static const uint8_t kStart[] = {0xFF, 0x4F, 0xFF, 0x51};
    const uint8_t* end = data + size;
    const uint8_t* at = std::search(data, end, kStart, kStart + sizeof kStart);
    if (end - at < 4 + 2 + 2 + 32) return false;
    const uint8_t* siz = at + 4 + 2 + 2;  // past Lsiz and Rsiz
    const uint64_t width = Big(siz, 4), height = Big(siz + 4, 4);
    const uint64_t x0 = Big(siz + 8, 4), y0 = Big(siz + 12, 4);
    const uint64_t tileWidth = Big(siz + 16, 4), tileHeight = Big(siz + 20, 4);
    const uint64_t tileX0 = Big(siz + 24, 4), tileY0 = Big(siz + 28, 4);
    if (width <= x0 || height <= y0 || tileWidth == 0 || tileHeight == 0 || width < tileX0 || height < tileY0)
        return false;  // the codec refuses these itself
    const uint64_t pixels = (width - x0) * (height - y0);
    const uint64_t tiles = ((width - tileX0 + tileWidth - 1) / tileWidth) * ((height - tileY0 + tileHeight - 1) / tileHeight);
    return pixels > kMaxPixels || tiles > kMaxTiles;
}

// The pixels a PNG or JPEG header asks for, as the decoders will read it;
// 0 when the bytes are neither or no size is found.
uint64_t DeclaredPixels(const uint8_t* data, size_t size) {
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 24 && std::memcmp(data, kPng, sizeof kPng) == 0)
        return uint64_t(Big(data + 16, 4)) * Big(data + 20, 4);
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return 0;
    // JPEG: the frame header (SOF0 to SOF15 but DHT, JPG and DAC) before the
    // scan starts.
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return 0;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) { ++at; continue; }
        if (marker == 0xDA || marker == 0xD9) return 0;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return at + 9 <= size ? uint64_t(Big(data + at + 5, 2)) * Big(data + at + 7, 2) : 0;
        at += 2 + Big(data + at + 2, 2);
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24))
        return 0;
    void* handle = J2kTooLarge(data, size) ? nullptr : J2K_OpenMemory(data, int(size));
    if (handle) {
        J2K_Info info;
        if (J2K_GetInfoEx(handle, &info) == J2K_OK && info.width > 0 && info.height > 0 &&
            uint64_t(info.width) * uint64_t(info.height) <= kMaxPixels) {
            unsigned char* buffer = nullptr;
            int bytes = 0, pitch = 0;
            if (J2K_Decode(handle, &buffer, &bytes, nullptr, &pitch) == J2K_OK) {
                if (!buffer || pitch <= 0 || int64_t(pitch) * info.height > bytes)
                    std::abort();
                volatile unsigned char last = buffer[bytes - 1];
                (void)last;
            }
        }
        J2K_Close(handle);
    }
    ImagingPicture picture;
    std::string error;
    if (DeclaredPixels(data, size) <= kMaxPixels && ImagingDecode(data, size, picture, &error)) {
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.pixels.size() != size_t(picture.width) * size_t(picture.height) * 4)
            std::abort();
    }
    // The encoders read what the decoders made (the font cache and the
    // saved pictures write them back).
    if (picture.width > 0 && picture.width <= 256 && picture.height <= 256) {
        std::vector<uint8_t> png, dds;
        ImagingEncodePng(picture.pixels.data(), picture.width, picture.height, picture.Pitch(), png, &error);
        ImagingEncodeDds(picture.pixels.data(), picture.width, picture.height, picture.Pitch(), dds);
    }
    return 0;
}
