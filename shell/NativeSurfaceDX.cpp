/*
 * Wraps one Direct3D 8 texture as a surface and carries it through device resets. The constructor
 * copies the description of level 0, and size, format and pool are answered from that copy, so
 * they stay valid while the texture is gone. ReleaseResource drops the texture and RestoreResource
 * builds a new one from the copy; in between, Lock and SetAsRenderTarget fail and Draw does
 * nothing. The display is reached through the shared link, whose pointer is null once the display
 * is gone.
 */
#include "shell/DisplayDXPlatform.h"

#include "shell/PixelFormat.h"

namespace ts {

NativeSurfaceDX::NativeSurfaceDX(const std::shared_ptr<DisplayLink>& link, Direct3DTexture8* texture)
    : link_(link), texture_(texture)
{
    D3DSURFACE_DESC d{};
    if (texture_ && SUCCEEDED(texture_->GetLevelDesc(0, &d)))
        desc_ = LevelDesc{uint32_t(d.Format), uint32_t(d.Type), d.Usage, uint32_t(d.Pool),
                          d.Size, uint32_t(d.MultiSampleType), d.Width, d.Height};
    if (IsDefaultPool() && link_) {
        std::lock_guard<std::mutex> lock(link_->mutex);
        if (link_->display)
            link_->display->RegisterDefaultPool(this);
    }
}

NativeSurfaceDX::~NativeSurfaceDX()
{
    // Unregistering takes the same mutex as registering, so the display's registry keeps no
    // pointer to a destroyed surface.
    if (IsDefaultPool() && link_) {
        std::lock_guard<std::mutex> lock(link_->mutex);
        if (link_->display)
            link_->display->UnregisterDefaultPool(this);
    }
    if (texture_)
        texture_->Release();
}

int NativeSurfaceDX::GetFormat()
{
    return FromD3DFormat(int(desc_.format));
}

bool NativeSurfaceDX::Lock(int mode, const Rect* rect, int* pitch, uint8_t** bits)
{
    if (pitch)
        *pitch = 0;
    if (bits)
        *bits = nullptr;
    if (!texture_)
        return false;
    Rect r = rect ? *rect : Rect(0, 0, GetWidth(), GetHeight());
    Rect clipped = r;
    clipped.ClipTo(Rect(0, 0, GetWidth(), GetHeight()));
    // A rectangle that clipping would change is refused, not trimmed: on a texture 64 wide, x 60
    // with width 8 reaches 68 and fails.
    if (!(clipped == r) || r.IsEmpty())
        return false;
    DWORD flags = mode == kLockRead ? D3DLOCK_READONLY : mode == kLockWrite ? D3DLOCK_NOOVERWRITE : 0;
    // RECT holds edges, not sizes: x 10 with width 20 becomes left 10, right 30.
    RECT area{r.x, r.y, r.x + r.width, r.y + r.height};
    D3DLOCKED_RECT locked{};
    if (FAILED(texture_->LockRect(0, &locked, &area, flags)) || !locked.pBits)
        return false;
    locked_ = true;
    if (pitch)
        *pitch = locked.Pitch;
    if (bits)
        *bits = static_cast<uint8_t*>(locked.pBits);
    return true;
}

void NativeSurfaceDX::Unlock()
{
    if (texture_ && locked_)
        texture_->UnlockRect(0);
    locked_ = false;
}

void NativeSurfaceDX::Draw(Display*, const Rect* source, const Rect& destination)
{
    DisplayDX* display = link_ ? link_->display : nullptr;
    if (display && texture_)
        display->DrawTextureQuad(texture_, GetWidth(), GetHeight(), source, destination);
}

bool NativeSurfaceDX::SetAsRenderTarget()
{
    DisplayDX* display = link_ ? link_->display : nullptr;
    Direct3DDevice8* device = display ? display->GetDevice() : nullptr;
    if (!device || !texture_)
        return false;
    Direct3DSurface8* level = nullptr;
    if (FAILED(texture_->GetSurfaceLevel(0, &level)))
        return false;
    // Setting a target with a null depth surface would unbind the current one, so the bound one is
    // fetched and passed back.
    Direct3DSurface8* depth = nullptr;
    if (FAILED(device->GetDepthStencilSurface(&depth)))
        depth = nullptr;
    bool ok = SUCCEEDED(device->SetRenderTarget(level, depth));
    // Both getters added a reference, given back here whether or not the call succeeded; the
    // device holds its own on a bound target.
    if (depth)
        depth->Release();
    level->Release();
    return ok;
}

void NativeSurfaceDX::ReleaseResource()
{
    if (texture_) {
        if (locked_)
            texture_->UnlockRect(0);
        texture_->Release();
    }
    texture_ = nullptr;
    locked_ = false;
}

void NativeSurfaceDX::RestoreResource()
{
    DisplayDX* display = link_ ? link_->display : nullptr;
    Direct3DDevice8* device = display ? display->GetDevice() : nullptr;
    if (!device || texture_)
        return;
    Direct3DTexture8* texture = nullptr;
    if (SUCCEEDED(device->CreateTexture(desc_.width, desc_.height, 1, desc_.usage, D3DFORMAT(desc_.format),
                                        D3DPOOL(desc_.pool), &texture)))
        texture_ = texture;
}

}  // namespace ts
