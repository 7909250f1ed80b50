// A surface that is one texture of the display.  Textures in the display's
// default pool are lost on a device reset: they register with the display,
// which releases them before a reset and makes them again (empty) after it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "shell/Surface.h"

class Direct3DTexture8;

namespace ts {

class DisplayDX;

// What a native surface keeps of its display: the display itself (null once
// it is gone) and the lock of its default-pool registry.  Surfaces share it,
// so one that outlives the display never reaches a destroyed object.
struct DisplayLink {
    std::mutex mutex;  // guards `display` and the display's default-pool registry
    DisplayDX* display = nullptr;
};

// A resource that lives in the display's default pool.
class DefaultPoolRes {
public:
    virtual ~DefaultPoolRes() = default;
    // Before a reset: drop the device resource.
    virtual void ReleaseResource() = 0;
    // After a reset: make it again, empty; its owner refills it.
    virtual void RestoreResource() = 0;
};

// A surface held in display memory.
class HWSurfaceDX : public Surface {
public:
    bool IsHardware() override { return true; }
    // Makes the texture the render target (keeping the depth surface).
    virtual bool SetAsRenderTarget() = 0;
    virtual Direct3DTexture8* GetTexture() = 0;
};

class NativeSurfaceDX : public HWSurfaceDX, public DefaultPoolRes {
public:
    // Level 0 of the texture as it was made (Direct3D values).
    struct LevelDesc {
        uint32_t format = 0;
        uint32_t type = 0;
        uint32_t usage = 0;
        uint32_t pool = 0;
        uint32_t size = 0;
        uint32_t multiSample = 0;
        uint32_t width = 0;
        uint32_t height = 0;
    };

    // Takes over the caller's reference of `texture`.  Registers with the
    // display when the texture is in the default pool.
    NativeSurfaceDX(const std::shared_ptr<DisplayLink>& link, Direct3DTexture8* texture);
    ~NativeSurfaceDX() override;

    int GetWidth() override { return int(desc_.width); }
    int GetHeight() override { return int(desc_.height); }
    int GetFormat() override;
    // Mode 1 locks read-only, mode 2 without overwrite, others plainly.  The
    // rectangle must lie inside the texture.
    bool Lock(int mode, const Rect* rect, int* pitch, uint8_t** bits) override;
    void Unlock() override;
    // Draws through the display that made the texture, whatever `display` is.
    void Draw(Display* display, const Rect* source, const Rect& destination) override;
    bool SetAsRenderTarget() override;
    Direct3DTexture8* GetTexture() override { return texture_; }

    void ReleaseResource() override;
    void RestoreResource() override;

    const LevelDesc& GetDesc() const { return desc_; }
    bool IsDefaultPool() const { return desc_.pool == 0; }

private:
    std::shared_ptr<DisplayLink> link_;
    Direct3DTexture8* texture_ = nullptr;  // one reference; null after ReleaseResource
    LevelDesc desc_;
    bool locked_ = false;
};

}  // namespace ts
