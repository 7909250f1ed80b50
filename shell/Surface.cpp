/*
 * Numbers the surfaces as they are made, tests whether a size fits one texture, and turns a locked
 * surface into an ImageData description.
 */
#include "shell/Surface.h"

#include <atomic>

#include "shell/Display.h"
#include "shell/PixelFormat.h"

namespace ts {

namespace {
// Surfaces are made on loading threads as well as the main thread.
std::atomic<uint32_t> gSurfaceSerial{0};
}  // namespace

// fetch_add returns the old count, hence the + 1. Relaxed order is enough, since only distinct
// numbers are needed.
Surface::Surface() : serial_(gSurfaceSerial.fetch_add(1, std::memory_order_relaxed) + 1) {}

void Surface::SetName(const std::wstring&) {}

bool IsPowerOfTwo(int n)
{
    // 8 & 7 is 0, while 6 & 5 leaves 4.
    return n > 1 && (n & (n - 1)) == 0;
}

bool FitsInTexture(Display* display, int width, int height)
{
    if (!display)
        return false;
    TextureCaps caps = display->GetTextureCaps();
    if (width > caps.maxWidth || height > caps.maxHeight)
        return false;
    if (caps.powerOfTwo && !(IsPowerOfTwo(width) && IsPowerOfTwo(height)))
        return false;
    return true;
}

bool LockImageData(ImageData& out, Surface* surface, const Rect* rect, bool read, bool write)
{
    out = ImageData();
    if (!surface)
        return false;
    Rect area = rect ? *rect : Rect(0, 0, surface->GetWidth(), surface->GetHeight());
    int mode = (read ? kLockRead : 0) | (write ? kLockWrite : 0);
    int pitch = 0;
    uint8_t* bits = nullptr;
    surface->Lock(mode, rect, &pitch, &bits);
    // The pointer decides, not Lock's return value; `out` is still the empty descriptor set at the
    // start.
    if (!bits)
        return false;
    int format = surface->GetFormat();
    out = ImageData(area.width, area.height, BytesPerPixel(format), pitch, format, bits);
    return true;
}

}  // namespace ts
