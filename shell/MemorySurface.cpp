#include "shell/MemorySurface.h"

#include <algorithm>

#include "shell/DebugStream.h"
#include "shell/PixelFormat.h"

namespace ts {

MemorySurface::MemorySurface(int width, int height)
{
    Create(width, height, 4, kFormatBGRA);
}

void MemorySurface::Create(int width, int height, int bytesPerPixel, int format)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    bytesPerPixel = std::max(bytesPerPixel, 0);
    // The pitch is checked on its own: a height of 0 makes the size 0 but
    // leaves width * bytesPerPixel to fit an int.
    const uint64_t pitch = uint64_t(width) * uint64_t(bytesPerPixel);
    size_t bytes = pitch > kMaxBytes ? 0 : size_t(pitch * uint64_t(height));
    if (pitch > kMaxBytes || bytes > kMaxBytes) {
        DebugStream() << "MemorySurface: " << width << " x " << height << " pixels is too large; left empty";
        width = height = 0;
        bytes = 0;
    }
    buffer_.resize(bytes, 0);
    data_ = ImageData(width, height, bytesPerPixel, int(uint64_t(width) * uint64_t(bytesPerPixel)), format,
                      buffer_.empty() ? nullptr : buffer_.data());
}

bool MemorySurface::Lock(int, const Rect* rect, int* pitch, uint8_t** bits)
{
    if (pitch)
        *pitch = 0;
    if (bits)
        *bits = nullptr;
    if (!data_.data)
        return false;
    Rect r = rect ? *rect : Rect(0, 0, data_.width, data_.height);
    // The pointer must stay inside the buffer for every pixel of the rectangle.
    if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > data_.width ||
        r.y + r.height > data_.height || r.x >= data_.width || r.y >= data_.height)
        return false;
    if (pitch)
        *pitch = data_.pitch;
    if (bits)
        *bits = data_.data + size_t(r.y) * size_t(data_.pitch) + size_t(r.x) * size_t(data_.bytesPerPixel);
    return true;
}

}  // namespace ts
