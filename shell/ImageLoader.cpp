// Helpers shared by the image loaders: layout conversion around the
// decoders' B, G, R, A pictures, PNG encoding and safe file writing.
#include "shell/ImageLoader.h"

#include <unistd.h>

#include <cstring>

#include "platform/imaging/ImagingPicture.h"
#include "shell/DebugStream.h"
#include "shell/PixelFormat.h"
#include "shell/TextUtils.h"
#include "shell/UserFolder.h"

namespace ts {

namespace {

bool HasPixels(const ImageData& image)
{
    // A pitch below one row's bytes would make rows overlap. With width and pixel size positive,
    // the test also turns down zero and negative pitches, so the row offsets computed in size_t
    // below cannot wrap.
    return image.data && image.width > 0 && image.height > 0 && image.bytesPerPixel > 0 &&
           image.pitch >= image.width * image.bytesPerPixel;
}

}  // namespace

// The output is emptied before the checks, so a false result leaves it empty. The source pixels
// must not lie in that vector, since clearing and refilling it would destroy them.
bool ToBgraCopy(const ImageData& pixels, std::vector<uint8_t>& out)
{
    out.clear();
    // The pixel size must match the format because the loops below step by the format's own size,
    // not by the descriptor's.
    if (!HasPixels(pixels) || pixels.format < kFormatA8 || pixels.format > kFormatR5G5B5A1 ||
        pixels.bytesPerPixel != BytesPerPixel(pixels.format))
        return false;
    out.assign(size_t(pixels.width) * size_t(pixels.height) * 4, 0);
    ImageData bgra(pixels.width, pixels.height, 4, pixels.width * 4, kFormatBGRA, out.data());
    // A8 and BGRX are expanded by hand; the other layouts go through ConvertPixels.
    switch (pixels.format) {
    case kFormatA8:  // white with the coverage in alpha
    case kFormatBGRX:
        for (int y = 0; y < pixels.height; ++y) {
            const uint8_t* s = pixels.data + size_t(y) * pixels.pitch;
            uint8_t* d = out.data() + size_t(y) * bgra.pitch;
            for (int x = 0; x < pixels.width; ++x, d += 4) {
                if (pixels.format == kFormatA8) {
                    d[0] = d[1] = d[2] = 255;
                    d[3] = s[x];
                } else {
                    // The fourth source byte is not alpha, so it is dropped and the pixel made
                    // opaque.
                    std::memcpy(d, s + size_t(x) * 4, 3);
                    d[3] = 255;
                }
            }
        }
        return true;
    default:
        ConvertPixels(pixels, bgra);
        return true;
    }
}

// The input must hold width * height * 4 bytes without row padding; only the target's own pitch
// may be wider than its row.
void ConvertFromBgra(const uint8_t* bgra, ImageData& image)
{
    if (!bgra || !HasPixels(image))
        return;
    const ImageData source(image.width, image.height, 4, image.width * 4, kFormatBGRA, const_cast<uint8_t*>(bgra));
    switch (image.format) {
    case kFormatA8:
    case kFormatGrey:
    case kFormatBGRX:
        for (int y = 0; y < image.height; ++y) {
            const uint8_t* s = bgra + size_t(y) * source.pitch;
            uint8_t* d = image.data + size_t(y) * image.pitch;
            for (int x = 0; x < image.width; ++x, s += 4) {
                // A8 keeps the alpha and drops the colour, the reverse of ToBgraCopy. The grey
                // weights add up to 1000, so white gives (255000 + 500) / 1000 = 255 and still
                // fits the byte, while pure red gives (76245 + 500) / 1000 = 76.
                if (image.format == kFormatA8) {
                    d[x] = s[3];
                } else if (image.format == kFormatGrey) {
                    // Rec. 601 luma, rounded.
                    d[x] = uint8_t((s[2] * 299 + s[1] * 587 + s[0] * 114 + 500) / 1000);
                } else {
                    std::memcpy(d + size_t(x) * 4, s, 3);
                    d[size_t(x) * 4 + 3] = 255;
                }
            }
        }
        break;
    default:
        ConvertPixels(source, image);
        break;
    }
}

bool EncodePngBytes(const ImageData& pixels, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> bgra;
    const uint8_t* rows = pixels.data;
    int pitch = pixels.pitch;
    // Pixels already in B, G, R, A order go to the encoder in place with their own pitch, which
    // saves a copy. They need the HasPixels test below, which ToBgraCopy makes itself for the
    // others.
    if (pixels.format != kFormatBGRA || pixels.bytesPerPixel != 4) {
        if (!ToBgraCopy(pixels, bgra)) {
            DebugStream() << "PNG save: no pixels of a known layout (format " << int(pixels.format) << ")";
            return false;
        }
        // The copy has no row padding, so the source's pitch no longer applies.
        rows = bgra.data();
        pitch = pixels.width * 4;
    } else if (!HasPixels(pixels)) {
        DebugStream() << "PNG save: no pixels";
        return false;
    }
    std::string error;
    if (!ImagingEncodePng(rows, pixels.width, pixels.height, pitch, out, &error)) {
        DebugStream() << "PNG save: " << error;
        return false;
    }
    return true;
}

bool WriteImageFile(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    const std::string target = ForwardSlashes(ToNarrow(path));
    // Empty content is refused here, so it never replaces an existing file.
    if (target.empty() || bytes.empty())
        return false;
    if (!UserFolder::WriteFile(target, bytes.data(), bytes.size())) {
        DebugStream() << "can't write file: '" << target << "'";
        return false;
    }
    return true;
}

}  // namespace ts
