// Image loaders: the bytes of an image file (already read through the file
// system) become a memory surface of a requested pixel format, and pixel
// blocks are written out as image files.  The bytes decide the decoder,
// never a file name.  ImageLoaderDX is the one the application hands out.
//
// Threads: loading threads decode while the main thread draws; the loaders
// keep no state between calls apart from what is set before those threads
// start (the device, the JPEG 2000 entry points).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/ImageData.h"

namespace ts {

class MemorySurface;

// File kinds of Save.
constexpr int kImageFileDds = 3;  // anything else writes a PNG

class ImageLoader {
public:
    ImageLoader() = default;
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;
    virtual ~ImageLoader() = default;

    // Decodes `count` bytes into `target`, format id `format` (0 means 3).
    // False (and a log line) when no decoder accepts the bytes.
    virtual bool Load(MemorySurface* target, const uint8_t* bytes, uint32_t count, int format) = 0;
    // Writes the pixels to `path` (relative to the current folder or
    // absolute; '\' or '/').  True only when the whole file was written; an
    // existing file is replaced only then.
    virtual bool Save(const std::wstring& path, int kind, const ImageData& pixels) = 0;
};

// A copy of the pixels as rows of bytes B, G, R, A (pitch 4 x width).
// False for an empty block or a layout without a conversion.
bool ToBgraCopy(const ImageData& pixels, std::vector<uint8_t>& out);
// Converts packed B, G, R, A pixels of `image`'s size into `image`'s own
// layout (every id 1 to 11).
void ConvertFromBgra(const uint8_t* bgra, ImageData& image);
// The pixels as the bytes of a PNG file (with alpha).
bool EncodePngBytes(const ImageData& pixels, std::vector<uint8_t>& out);
// Writes the bytes to `path` through a temporary file that replaces the
// target only when complete.
bool WriteImageFile(const std::wstring& path, const std::vector<uint8_t>& bytes);

}  // namespace ts
