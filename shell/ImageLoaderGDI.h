// The second image loader: decodes any supported image into format 3 and
// writes PNG files.  The application does not hand it out; it serves code
// that wants 32-bit pixels whatever the request.
#pragma once

#include "shell/ImageLoader.h"

namespace ts {

class ImageLoaderGDI : public ImageLoader {
public:
    ImageLoaderGDI() = default;
    // Always format 3 (4 bytes per pixel); the requested format is ignored.
    bool Load(MemorySurface* target, const uint8_t* bytes, uint32_t count, int format) override;
    // A PNG whatever the kind.
    bool Save(const std::wstring& path, int kind, const ImageData& pixels) override;
};

}  // namespace ts
