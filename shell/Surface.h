// The shell's reference-counted image.  Everything that is drawn is held as a
// ts::Surface: pixels in memory (MemorySurface), one display texture
// (NativeSurfaceDX), a grid of textures for images larger than a texture
// (HugeSurface) or a window into another surface (CellSurface).  Surfaces
// are passed around in RefPtr<Surface>.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ImageData.h"
#include "shell/Rect.h"
#include "shell/RefCounter.h"
#include "shell/RefPtr.h"

namespace ts {

class Display;

// Lock modes: bit 0, the caller reads the pixels; bit 1, it writes them.
constexpr int kLockRead = 1;
constexpr int kLockWrite = 2;

class Surface : public RefCounter {
public:
    Surface();
    ~Surface() override = default;

    // True only for a display texture.
    virtual bool IsHardware() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // Shell pixel-format id.
    virtual int GetFormat() = 0;
    // Locks `rect` (the whole surface when null).  On failure the pitch is 0,
    // the pointer null and the result false.
    virtual bool Lock(int mode, const Rect* rect, int* pitch, uint8_t** bits) = 0;
    virtual void Unlock() = 0;
    // Draws the `source` part (all when null) into `destination` on the
    // display's current render target.
    virtual void Draw(Display* display, const Rect* source, const Rect& destination) = 0;
    // A descriptive name; no surface keeps it.
    virtual void SetName(const std::wstring& name);

    // Always empty (names are not kept).
    std::wstring GetName() const { return std::wstring(); }
    // 1 for the first surface made in the process, then 2, 3 ...
    uint32_t GetSerial() const { return serial_; }

private:
    uint32_t serial_ = 0;
};

// True for 2, 4, 8 ... (1 and 0 are not).
bool IsPowerOfTwo(int n);

// Whether an image of this size can be one texture of the display.
bool FitsInTexture(Display* display, int width, int height);

// Locks the surface (mode read | write) over `rect` (all when null) and
// describes the locked block.  The caller unlocks the surface.  False, with
// an empty descriptor, when the lock failed.
bool LockImageData(ImageData& out, Surface* surface, const Rect* rect, bool read, bool write);

}  // namespace ts
