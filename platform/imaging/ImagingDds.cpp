// The DDS writer: the 128-byte header (magic and DDS_HEADER) of one
// uncompressed A8R8G8B8 level, then the rows.
#include "platform/imaging/ImagingPicture.h"

#include <cstring>

namespace {

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = std::uint8_t(value >> (8 * i));
}

}  // namespace

bool ImagingEncodeDds(const std::uint8_t* bgra, int width, int height, int pitch, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (!bgra || width <= 0 || height <= 0 || pitch < width * 4 || !ImagingSizeAllowed(width, height))
        return false;
    const std::size_t rowBytes = std::size_t(width) * 4;
    out.assign(128 + rowBytes * height, 0);
    std::memcpy(out.data(), "DDS ", 4);
    Put32(out, 4, 124);                          // header size
    Put32(out, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x8);  // caps, height, width, pixel format, pitch
    Put32(out, 12, std::uint32_t(height));
    Put32(out, 16, std::uint32_t(width));
    Put32(out, 20, std::uint32_t(rowBytes));     // pitch
    Put32(out, 28, 1);                           // mip levels
    Put32(out, 76, 32);                          // pixel format size
    Put32(out, 80, 0x41);                        // RGB with alpha
    Put32(out, 88, 32);                          // bits per pixel
    Put32(out, 92, 0x00FF0000);                  // red mask
    Put32(out, 96, 0x0000FF00);                  // green mask
    Put32(out, 100, 0x000000FF);                 // blue mask
    Put32(out, 104, 0xFF000000);                 // alpha mask
    Put32(out, 108, 0x1000);                     // texture
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + 128 + rowBytes * y, bgra + std::size_t(pitch) * y, rowBytes);
    return true;
}
