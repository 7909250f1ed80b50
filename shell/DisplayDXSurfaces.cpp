// Texture creation and the default-pool registry.
#include "shell/DisplayDXPlatform.h"

#include <algorithm>
#include <string>

#include "shell/Log.h"
#include "shell/PixelFormat.h"

namespace ts {

namespace {

// Shown when the driver made a texture of another format than asked for.
const wchar_t kFormatCaption[] =
    L"Unexpected texture format - please send a screenshot of this message to the developers";

}  // namespace

// Returns a null pointer for a missing device, a size of zero or less, or a failed creation.
// Render targets can only live in the default pool, so asking for managed and renderTarget
// together ends in the failure branch.
RefPtr<Surface> DisplayDX::CreateNativeSurface(int width, int height, int format, int mipLevels, bool managed,
                                               bool renderTarget)
{
    if (!device_ || width <= 0 || height <= 0)
        return RefPtr<Surface>();
    D3DFORMAT wanted = D3DFORMAT(ToD3DFormat(format));
    Direct3DTexture8* texture = nullptr;
    // Direct3D reads a level count of 0 as the full chain down to 1 by 1, and negative counts are
    // raised to 0. A 256 by 64 texture then gets 9 levels.
    HRESULT hr = device_->CreateTexture(UINT(width), UINT(height), UINT(std::max(mipLevels, 0)),
                                        renderTarget ? D3DUSAGE_RENDERTARGET : 0, wanted,
                                        managed ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT, &texture);
    if (FAILED(hr) || !texture) {
        WriteLog(L"could not create a native DX surface of " + std::to_wstring(width) + L" x " +
                 std::to_wstring(height) + L"\n");
        return RefPtr<Surface>();
    }
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    std::wstring line = L"created native DX surface: width = " + std::to_wstring(width) + L" height = " +
                        std::to_wstring(height) + L" d3dformat: " + std::to_wstring(int(wanted)) +
                        L", d3dformat from desc: " + std::to_wstring(int(desc.Format));
    WriteLog(line + L"\n");
    // A different format is reported but is no failure: the surface is still returned once the box
    // is closed. The same line serves the log and the box.
    if (desc.Format != wanted)
        MessageBoxW(window_, line.c_str(), kFormatCaption, MB_OK | MB_ICONWARNING);
    // The texture is not released here, so the reference from CreateTexture passes to the surface
    // object.
    return RefPtr<Surface>(new NativeSurfaceDX(link_, texture));
}

// Makes a single level in the managed pool. Direct3D keeps a system memory copy of such textures
// and refills them itself, so they survive a device reset.
RefPtr<Surface> DisplayDX::CreateManagedSurface(int width, int height, int format)
{
    if (!device_ || width <= 0 || height <= 0)
        return RefPtr<Surface>();
    Direct3DTexture8* texture = nullptr;
    HRESULT hr = device_->CreateTexture(UINT(width), UINT(height), 1, 0, D3DFORMAT(ToD3DFormat(format)),
                                        D3DPOOL_MANAGED, &texture);
    if (FAILED(hr) || !texture) {
        WriteLog(L"could not create a managed surface of " + std::to_wstring(width) + L" x " +
                 std::to_wstring(height) + L"\n");
        return RefPtr<Surface>();
    }
    return RefPtr<Surface>(new NativeSurfaceDX(link_, texture));
}

// Size checks are left to CreateManagedSurface, whose null result is passed on.
RefPtr<Surface> DisplayDX::CreateSurfaceFromImageData(const ImageData& image)
{
    RefPtr<Surface> surface = CreateManagedSurface(image.width, image.height, image.format);
    if (!surface)
        return surface;
    int pitch = 0;
    uint8_t* bits = nullptr;
    if (surface->Lock(0, nullptr, &pitch, &bits)) {
        // The texture's rows, read as the image's own layout.
        ImageData target(surface->GetWidth(), surface->GetHeight(), image.bytesPerPixel, pitch, image.format, bits);
        // The target uses the pitch that Lock reported, because a row in the texture may be longer
        // than its pixels: 100 pixels of 4 bytes take 400 bytes, but the pitch may be 512.
        CopyPixels(image, target);
        surface->Unlock();
    }
    return surface;
}

RefPtr<Surface> DisplayDX::CreateDynamicSurface(int width, int height, int format)
{
    if (!device_ || width <= 0 || height <= 0)
        return RefPtr<Surface>();
    D3DFORMAT wanted = D3DFORMAT(ToD3DFormat(format));
    Direct3DTexture8* texture = nullptr;
    // Direct3D does not allow dynamic textures in the managed pool, so this one is in the default
    // pool and its contents do not survive a reset.
    HRESULT hr = device_->CreateTexture(UINT(width), UINT(height), 1, D3DUSAGE_DYNAMIC, wanted, D3DPOOL_DEFAULT,
                                        &texture);
    if (FAILED(hr) || !texture) {
        WriteLog(L"could not create a dynamic surface of " + std::to_wstring(width) + L" x " +
                 std::to_wstring(height) + L"\n");
        return RefPtr<Surface>();
    }
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    std::wstring line = L"created dynamic surface: d3dformat: " + std::to_wstring(int(wanted)) +
                        L", d3dformat from desc: " + std::to_wstring(int(desc.Format));
    WriteLog(line + L"\n");
    if (desc.Format != wanted)
        MessageBoxW(window_, line.c_str(), kFormatCaption, MB_OK | MB_ICONWARNING);
    return RefPtr<Surface>(new NativeSurfaceDX(link_, texture));
}

// Takes no lock itself, while the reset walks and GetDefaultPoolCount read the list under
// link_->mutex, so the caller has to hold that mutex. Duplicates are not filtered out.
void DisplayDX::RegisterDefaultPool(DefaultPoolRes* resource)
{
    defaultPool_.push_back(resource);
}

// Removes the first match only and ignores an unknown resource. The caller holds the mutex, as for
// RegisterDefaultPool.
void DisplayDX::UnregisterDefaultPool(DefaultPoolRes* resource)
{
    auto it = std::find(defaultPool_.begin(), defaultPool_.end(), resource);
    if (it != defaultPool_.end())
        defaultPool_.erase(it);
}

size_t DisplayDX::GetDefaultPoolCount()
{
    std::lock_guard<std::mutex> lock(link_->mutex);
    return defaultPool_.size();
}

}  // namespace ts
