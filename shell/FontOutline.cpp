// The outline atlas: the glyph coverage spread by a disc of the radius.
#include <algorithm>
#include <vector>

#include "shell/Font.h"
#include "shell/PixelFormat.h"

namespace ts {

// Each destination pixel's alpha is the sum of the source alphas around it, weighted by the disc
// kernel. The colour goes into every pixel, even where the alpha comes out 0. The two images must
// not share pixels, since source alphas are still read after nearby destination pixels are
// written. Unsuitable arguments return early and leave the destination untouched.
void RenderOutline(const ImageData& source, ImageData& destination, const Color& color, float radius)
{
    // The kernel reaches p pixels each way: radius 1.5 gives int(2.49999) + 1 = 3, a 7 x 7 kernel.
    // The limit below 16 admits radii up to 14.
    const int p = int(radius + 0.99999f) + 1;
    if (p >= 16 || p < 1)
        return;
    if (source.width != destination.width || source.height != destination.height || !source.data ||
        !destination.data)
        return;
    auto alphaOffset = [](const ImageData& d) {
        return (d.format == kFormatBGRA || d.format == kFormatRGBA) && d.bytesPerPixel == 4 ? 3 : -1;
    };
    if (alphaOffset(source) < 0 || alphaOffset(destination) < 0)
        return;

    // The disc kernel: of 36 sample points per cell, those inside the radius.
    const int side = 2 * p + 1;
    std::vector<float> kernel(size_t(side) * side);
    const float centre = float(p) + 0.5f;
    const float limit = radius * radius + 0.0001f;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            int inside = 0;
            for (int a = 0; a < 6; ++a)
                for (int b = 0; b < 6; ++b) {
                    // The samples run from one edge of the cell to the other, -0.5 to 0.5 for the
                    // middle one.
                    const float sx = float(j) + 0.2f * float(a) - centre;
                    const float sy = float(i) + 0.2f * float(b) - centre;
                    if (sx * sx + sy * sy < limit)
                        ++inside;
                }
            kernel[size_t(i) * side + j] = float(inside) / 25.0f * (float(color.a) / 255.0f);
        }

    uint8_t rgb[3];
    if (destination.format == kFormatBGRA) {
        rgb[0] = color.b, rgb[1] = color.g, rgb[2] = color.r;
    } else {
        rgb[0] = color.r, rgb[1] = color.g, rgb[2] = color.b;
    }
    for (int y = 0; y < destination.height; ++y)
        for (int x = 0; x < destination.width; ++x) {
            float s = 0.0f;
            for (int dy = -p; dy <= p; ++dy) {
                const int sy = y + dy;
                // Pixels beyond the image's edge count as clear.
                if (sy < 0 || sy >= source.height)
                    continue;
                const uint8_t* row = source.data + size_t(sy) * source.pitch;
                for (int dx = -p; dx <= p; ++dx) {
                    const int sx = x + dx;
                    if (sx < 0 || sx >= source.width)
                        continue;
                    const uint8_t alpha = row[size_t(sx) * 4 + 3];
                    if (alpha)
                        s += kernel[size_t(dy + p) * side + (dx + p)] * float(alpha) / 255.0f;
                }
            }
            uint8_t* out = destination.data + size_t(y) * destination.pitch + size_t(x) * 4;
            out[0] = rgb[0];
            out[1] = rgb[1];
            out[2] = rgb[2];
            // The sum can pass 1, so it is capped before narrowing: 1.44 gives 367, which would
            // wrap to 111 in a byte.
            out[3] = uint8_t(std::min(255, int(s * 255.0f)));
        }
}

}  // namespace ts
