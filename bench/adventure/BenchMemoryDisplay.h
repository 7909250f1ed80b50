// Helpers of the adventure benchmarks: a null display whose surfaces are
// memory surfaces (images load as they do in the game, without a GPU) and a
// small opaque-enough PNG writer for the benchmarks' private folders.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "shell/ImageData.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
#include "tests/support/NullDisplay.h"

namespace benchsupport {

class MemoryDisplay : public kxtest::NullDisplay {
public:
    RefPtr<ts::Surface> CreateSurfaceFromImageData(const ImageData& image) override {
        auto* s = new ts::MemorySurface;
        s->Create(image.width, image.height, image.bytesPerPixel, image.format);
        ImageData target = s->GetImageData();
        ts::CopyPixels(image, target);
        return s;
    }
};

// A square PNG of `side` pixels, every byte 200.
inline void WritePng(const std::string& path, int side) {
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4, 200);
    ImageData image(side, side, 4, side * 4, 3, pixels.data());
    std::vector<uint8_t> bytes;
    ts::EncodePngBytes(image, bytes);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace benchsupport
