// A display for surface tests that needs no device: its textures are memory
// surfaces that count their locks and record their draws.
#pragma once

#include <vector>

#include "shell/Display.h"
#include "tests/support/NullDisplay.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"

namespace surface_test {

// Code under test asks the fake display for textures and gets memory surfaces that report back to
// it. A texture raises the display's live count when built and lowers it when destroyed, and
// appends its draws to the display's list, while its locks are recorded on the texture itself.
// Managed, native and dynamic requests share one creation path and image data has its own, but one
// flag makes them all fail. Textures hold a plain pointer to the display, so the display must
// outlive them.
struct DrawCall {
    // Identifies the texture but does not keep it alive, so compare it rather than follow it once
    // the texture may be gone.
    ts::Surface* texture;
    ts::Rect source;
    ts::Rect destination;
};

class FakeDisplay;

// A texture of the fake display: a memory surface in the requested format.
class FakeTexture : public ts::MemorySurface {
public:
    FakeTexture(FakeDisplay* display, int width, int height, int format, bool fromImage);
    ~FakeTexture() override;
    bool Lock(int mode, const ts::Rect* rect, int* pitch, uint8_t** bits) override;
    void Unlock() override { ++unlocks; }
    void Draw(ts::Display* display, const ts::Rect* source, const ts::Rect& destination) override;

    FakeDisplay* owner;
    bool fromImage;
    int locks = 0;
    int unlocks = 0;
    std::vector<int> lockModes;
    std::vector<ts::Rect> lockRects;  // the whole texture for a lock without one
};

class FakeDisplay : public kxtest::NullDisplay {
public:
    explicit FakeDisplay(ts::TextureCaps caps) : caps_(caps) {}

    ts::TextureCaps GetTextureCaps() override { return caps_; }
    void GetScreenSize(int* w, int* h) override { *w = *h = 0; }
    int GetBackBufferFormat() override { return 3; }
    RefPtr<ts::Surface> CreateNativeSurface(int w, int h, int format, int, bool, bool) override
    {
        return CreateManagedSurface(w, h, format);
    }
    RefPtr<ts::Surface> CreateManagedSurface(int w, int h, int format) override
    {
        if (failCreation)
            return RefPtr<ts::Surface>();
        return RefPtr<ts::Surface>(new FakeTexture(this, w, h, format, false));
    }
    RefPtr<ts::Surface> CreateSurfaceFromImageData(const ImageData& image) override
    {
        if (failCreation)
            return RefPtr<ts::Surface>();
        auto* t = new FakeTexture(this, image.width, image.height, image.format, true);
        ImageData target;
        t->GetImageData(target);
        ts::CopyPixels(image, target);
        return RefPtr<ts::Surface>(t);
    }
    RefPtr<ts::Surface> CreateDynamicSurface(int w, int h, int format) override
    {
        return CreateManagedSurface(w, h, format);
    }
    bool SetFullScreen(int, int, bool) override { return true; }

    // Read at each creation, so a test can set it midway; textures that already exist are
    // unaffected.
    bool failCreation = false;
    int liveTextures = 0;
    std::vector<DrawCall> draws;

private:
    ts::TextureCaps caps_;
};

inline FakeTexture::FakeTexture(FakeDisplay* display, int width, int height, int format, bool image)
    : owner(display), fromImage(image)
{
    Create(width, height, ts::BytesPerPixel(format), format);
    ++owner->liveTextures;
}

inline FakeTexture::~FakeTexture()
{
    --owner->liveTextures;
}

inline bool FakeTexture::Lock(int mode, const ts::Rect* rect, int* pitch, uint8_t** bits)
{
    // Recorded before the base class locks, so a lock that fails is counted too.
    ++locks;
    lockModes.push_back(mode);
    lockRects.push_back(rect ? *rect : ts::Rect(0, 0, GetWidth(), GetHeight()));
    return MemorySurface::Lock(mode, rect, pitch, bits);
}

inline void FakeTexture::Draw(ts::Display*, const ts::Rect* source, const ts::Rect& destination)
{
    // A null source is stored as the full area: a 64 by 32 texture records 0, 0, 64, 32.
    owner->draws.push_back(DrawCall{this, source ? *source : ts::Rect(0, 0, GetWidth(), GetHeight()), destination});
}

}  // namespace surface_test
