// A decoded picture and the decoders and encoders of the image formats the
// main program reads and writes.  Pictures keep the file's own size (never
// rounded to powers of two).  Nothing here logs: failures come back as a
// sentence in `error` for the caller's log.
//
// Depends on libpng, libjpeg-turbo; safe from any thread (no shared state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Largest picture a decoder accepts, in bytes of 32-bit pixels (1 GiB):
// larger headers come from damaged files, not from real images.
constexpr std::uint64_t kImagingMaxBytes = std::uint64_t(1) << 30;

// 32-bit pixels, bytes B, G, R, A in memory, rows packed (pitch = 4 x width).
struct ImagingPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    int Pitch() const { return width * 4; }
};

// True when width x height 32-bit pixels stay within kImagingMaxBytes.
bool ImagingSizeAllowed(std::uint64_t width, std::uint64_t height);

// The container the first bytes announce.
enum class ImagingKind { Unknown, Png, Jpeg, J2kCodestream, Jp2 };
ImagingKind ImagingSniff(const std::uint8_t* bytes, std::size_t count);

// PNG of any colour type and depth into B, G, R, A (alpha 255 when the file
// has none).
bool ImagingDecodePng(const std::uint8_t* bytes, std::size_t count, ImagingPicture& out, std::string* error);
// Baseline or progressive JPEG (grey or colour) into B, G, R, A, alpha 255.
bool ImagingDecodeJpeg(const std::uint8_t* bytes, std::size_t count, ImagingPicture& out, std::string* error);
// PNG or JPEG, chosen by the bytes (not by any file name).
bool ImagingDecode(const std::uint8_t* bytes, std::size_t count, ImagingPicture& out, std::string* error);

// A PNG file of 32-bit B, G, R, A pixels (`pitch` bytes from row to row),
// with alpha.  False for an empty picture or when libpng fails.
bool ImagingEncodePng(const std::uint8_t* bgra, int width, int height, int pitch, std::vector<std::uint8_t>& out,
                      std::string* error);

// An uncompressed DDS file (A8R8G8B8, one level) of 32-bit B, G, R, A pixels.
bool ImagingEncodeDds(const std::uint8_t* bgra, int width, int height, int pitch, std::vector<std::uint8_t>& out);
