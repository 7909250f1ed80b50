// Pixels in an ordinary memory buffer: a decoding target, a lock buffer and
// images kept in memory.  Never drawn itself.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/ImageData.h"
#include "shell/Surface.h"

namespace ts {

class MemorySurface : public Surface {
public:
    // Empty; Create sets size and format.
    MemorySurface() = default;
    // A 32-bit surface of format 3 (bytes B, G, R, A).
    MemorySurface(int width, int height);

    // Resizes the buffer to width x height x bytesPerPixel bytes (new bytes
    // 0) and describes it (pitch = width x bytesPerPixel).  Negative sizes
    // count as 0; a size beyond kMaxBytes leaves the surface empty.
    void Create(int width, int height, int bytesPerPixel, int format);
    void GetImageData(ImageData& out) const { out = data_; }
    const ImageData& GetImageData() const { return data_; }

    bool IsHardware() override { return false; }
    int GetWidth() override { return data_.width; }
    int GetHeight() override { return data_.height; }
    int GetFormat() override { return data_.format; }
    // A pointer to pixel (x, y) of the rectangle and the buffer's pitch; the
    // mode is not used.  Fails for a rectangle that does not lie inside.
    bool Lock(int mode, const Rect* rect, int* pitch, uint8_t** bits) override;
    void Unlock() override {}
    void Draw(Display*, const Rect*, const Rect&) override {}

    // Largest buffer a surface allocates (1 GiB): larger requests come from
    // bad image headers, not from real pictures.
    static constexpr size_t kMaxBytes = size_t(1) << 30;

private:
    ImageData data_;
    std::vector<uint8_t> buffer_;
};

}  // namespace ts
