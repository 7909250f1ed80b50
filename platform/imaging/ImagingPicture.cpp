/*
 * Picks the decoder for an image from its leading bytes and holds the size limit that decoders
 * check before they allocate pixels.
 */
#include "platform/imaging/ImagingPicture.h"

#include <cstring>

bool ImagingSizeAllowed(std::uint64_t width, std::uint64_t height)
{
    if (width == 0 || height == 0)
        return false;
    // Bounding each side by 2^30 first keeps the product below from wrapping: 2^30 x 2^30 x 4 is
    // 2^62, which fits in 64 bits. A picture of 16384 x 16384 comes to exactly 1 GiB and still
    // passes.
    if (width > kImagingMaxBytes || height > kImagingMaxBytes)
        return false;
    return width * height * 4 <= kImagingMaxBytes;
}

ImagingKind ImagingSniff(const std::uint8_t* bytes, std::size_t count)
{
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const std::uint8_t kJp2[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const std::uint8_t kJ2k[4] = {0xFF, 0x4F, 0xFF, 0x51};
    if (!bytes)
        return ImagingKind::Unknown;
    if (count >= sizeof kPng && std::memcmp(bytes, kPng, sizeof kPng) == 0)
        return ImagingKind::Png;
    if (count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ImagingKind::Jpeg;
    if (count >= sizeof kJp2 && std::memcmp(bytes, kJp2, sizeof kJp2) == 0)
        return ImagingKind::Jp2;
    if (count >= sizeof kJ2k && std::memcmp(bytes, kJ2k, sizeof kJ2k) == 0)
        return ImagingKind::J2kCodestream;
    return ImagingKind::Unknown;
}

bool ImagingDecode(const std::uint8_t* bytes, std::size_t count, ImagingPicture& out, std::string* error)
{
    out = ImagingPicture();
    switch (ImagingSniff(bytes, count)) {
    case ImagingKind::Png:
        return ImagingDecodePng(bytes, count, out, error);
    case ImagingKind::Jpeg:
        return ImagingDecodeJpeg(bytes, count, out, error);
    // JPEG 2000 data ends up here too, although ImagingSniff recognises it: J2K_OpenMemory is its
    // way in.
    default:
        if (error)
            *error = "the bytes are neither a PNG nor a JPEG image";
        return false;
    }
}
