// A descriptor of a block of pixels; it owns none of them.
#pragma once

#include <cstdint>

#include "shell/Color.h"

struct ImageData {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;  // from one pixel to the next in a row
    int32_t pitch = 0;          // from one row to the next
    uint8_t* data = nullptr;    // the first pixel; null when there are none
    int32_t format = 0;         // shell pixel-format id

    ImageData() = default;
    ImageData(int32_t w, int32_t h, int32_t bpp, int32_t rowPitch, int32_t fmt, uint8_t* pixels)
        : width(w), height(h), bytesPerPixel(bpp), pitch(rowPitch), data(pixels), format(fmt) {}
};

namespace ts {

// A descriptor of (x, y, width, height) inside `source`, same layout.  The
// rectangle must lie inside the source; nothing is clipped.
ImageData& SubImage(ImageData& out, const ImageData& source, int x, int y, int width, int height);

// Same-format copy of the source's width x height pixels into the
// destination's top-left corner; nothing when the formats differ, when
// either side has no pixels, or when the destination is smaller.
void CopyPixels(const ImageData& source, ImageData& destination);

// Converts between layouts (copies when they are the same).  Both blocks
// must have the same size; an unsupported pair or a size mismatch leaves the
// destination unchanged.
void ConvertPixels(const ImageData& source, ImageData& destination);

// One pixel of the given layout as r, g, b, a; 0 (all bytes) for a layout
// without a conversion (A8, BGRX and unknown ids).
Color ReadPixel(const uint8_t* pixel, int format);

}  // namespace ts
