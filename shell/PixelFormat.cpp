/*
 * Answers pixel-format questions from fixed switch tables, without any state. A nonzero id from
 * SupportedTextureFormat passes through ToD3DFormat and FromD3DFormat unchanged, while other ids
 * may come back as a different layout.
 */
#include "shell/PixelFormat.h"

namespace ts {

int BytesPerPixel(int format) {
    switch (format) {
        case kFormatA8: return 1;
        case kFormatRGB: return 3;
        case kFormatR5G6B5: case kFormatA4R4G4B4: case kFormatR4G4B4A4:
        case kFormatA1R5G5B5: case kFormatR5G5B5A1: return 2;
        default: return 4;
    }
}

int ToD3DFormat(int format) {
    switch (format) {
        case kFormatA8: return d3dfmt::kA8;
        case kFormatRGB: return d3dfmt::kR8G8B8;
        case kFormatBGRX: return d3dfmt::kX8R8G8B8;
        case kFormatR5G6B5: return d3dfmt::kR5G6B5;
        case kFormatA4R4G4B4: return d3dfmt::kA4R4G4B4;
        case kFormatA1R5G5B5: return d3dfmt::kA1R5G5B5;
        // R4G4B4A4 and R5G5B5A1 land here too and get a 32-bit code. Taken through
        // SupportedTextureFormat first, id 9 becomes 8 and then code 26, which keeps 16 bits per
        // pixel.
        default: return d3dfmt::kA8R8G8B8;
    }
}

int FromD3DFormat(int d3dFormat) {
    switch (d3dFormat) {
        case d3dfmt::kR8G8B8: return kFormatRGB;
        case d3dfmt::kX8R8G8B8: return kFormatBGRX;
        case d3dfmt::kR5G6B5: return kFormatR5G6B5;
        case d3dfmt::kA1R5G5B5: return kFormatA1R5G5B5;
        case d3dfmt::kA4R4G4B4: return kFormatA4R4G4B4;
        case d3dfmt::kA8: return kFormatA8;
        default: return kFormatBGRA;
    }
}

int SupportedTextureFormat(int format) {
    switch (format) {
        case kFormatA8: return kFormatA8;
        case kFormatBGRA: case kFormatRGBA: return kFormatBGRA;
        case kFormatRGB: return kFormatRGB;
        case kFormatBGRX: return kFormatBGRX;
        case kFormatR5G6B5: return kFormatR5G6B5;
        case kFormatA4R4G4B4: case kFormatR4G4B4A4: return kFormatA4R4G4B4;
        case kFormatA1R5G5B5: case kFormatR5G5B5A1: return kFormatA1R5G5B5;
        // Grey and unknown ids end here; 0 is not a layout id, so it cannot be mistaken for one.
        default: return 0;
    }
}

}  // namespace ts
