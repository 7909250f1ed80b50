/*
 * Pixel blocks are handled here through descriptors that own no memory. A sub-block is only a
 * moved pointer that keeps its source's pitch, so copying into it writes the source's own pixels.
 * ReadPixel reuses the block converter by describing one pixel as a 1 x 1 image.
 */
#include "shell/ImageData.h"

#include <cstddef>
#include <cstring>

#include "shell/PixelFormat.h"

namespace ts {

ImageData& SubImage(ImageData& out, const ImageData& source, int x, int y, int width, int height) {
    // With pitch 40 and 4 bytes per pixel, (3, 2) starts 2 * 40 + 3 * 4 = 92 bytes in.
    uint8_t* data = source.data
        ? source.data + ptrdiff_t(y) * source.pitch + ptrdiff_t(x) * source.bytesPerPixel
        : nullptr;
    out = ImageData(width, height, source.bytesPerPixel, source.pitch, source.format, data);
    return out;
}

void CopyPixels(const ImageData& source, ImageData& destination) {
    if (!source.data || !destination.data || source.format != destination.format) return;
    if (source.width <= 0 || source.height <= 0 || source.bytesPerPixel <= 0) return;
    // Never write past the rows the destination describes.
    if (destination.width < source.width || destination.height < source.height) return;
    const size_t row = size_t(source.width) * size_t(source.bytesPerPixel);
    // Equal pitches are not enough for a single memcpy: the row must fill the pitch too, or the
    // bytes between rows, which in a sub-block are its neighbours' pixels, would be overwritten.
    if (source.pitch == destination.pitch && size_t(source.pitch) == row) {
        std::memcpy(destination.data, source.data, row * size_t(source.height));
        return;
    }
    const uint8_t* from = source.data;
    uint8_t* to = destination.data;
    for (int32_t y = 0; y < source.height; ++y) {
        std::memcpy(to, from, row);
        from += source.pitch;
        to += destination.pitch;
    }
}

Color ReadPixel(const uint8_t* pixel, int format) {
    Color color(0, 0, 0, 0);
    if (!pixel) return color;
    if (format == kFormatRGBA) {
        return Color(pixel[0], pixel[1], pixel[2], pixel[3]);
    }
    const ImageData source(1, 1, BytesPerPixel(format), BytesPerPixel(format), format,
                           const_cast<uint8_t*>(pixel));
    ImageData destination(1, 1, 4, 4, kFormatRGBA, reinterpret_cast<uint8_t*>(&color));
    ConvertPixels(source, destination);
    return color;
}

}  // namespace ts
