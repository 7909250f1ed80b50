// ResAnim: loading a definition into a surface, the cel grid, reloading.
#include "scene/ResAnim.h"

#include <algorithm>

#include "shell/CellSurface.h"
#include "shell/Display.h"
#include "shell/HugeSurface.h"
#include "shell/Log.h"
#include "shell/MemorySurface.h"
#include "shell/TextUtils.h"

ResAnim::ResAnim() = default;

ResAnim::~ResAnim() = default;

bool ResAnim::Load(ts::ImageLoader* loader, ts::FileSystem* fileSystem, ts::Display* display,
                   const ResourceDescriptor& descriptor)
{
    RefPtr<ts::MemorySurface> local(new ts::MemorySurface);
    // A failed decode does not fail the load: the placeholder fills the same surface and goes on
    // through the steps below, so the id still gets a picture.
    if (!LoadImageData(*local, loader, fileSystem, display, descriptor)) {
        LogMissingImage(descriptor);
        MakeMissingImage(*local, display, descriptor);
    }
    // A time of 0 here switches ReloadIfChanged off for this resource.
    fileTime_ = QueryFileTime(fileSystem, descriptor.file);
    descriptor_ = descriptor;

    const int singleTexture = ts::ParseInt(descriptor.Option(imageopt::kSingleTexture));
    const int loops = ts::ParseInt(descriptor.Option(imageopt::kLoops));
    const int cels = ts::ParseInt(descriptor.Option(imageopt::kCels));
    const ts::Rect crop = ts::ParseRect(descriptor.Option(imageopt::kCrop));
    // Just the corner of the crop rectangle is kept; its width and height cut nothing here.
    offset_ = ts::Point(crop.x, crop.y);
    const bool inMemory = descriptor.Option(imageopt::kMemoryMode) == L"ram";

    const ImageData& pixels = local->GetImageData();
    RefPtr<ts::Surface> made;
    if (singleTexture != 0) {
        // One texture of the whole image, one cel; the grid is not used.
        made = display ? display->CreateSurfaceFromImageData(pixels) : RefPtr<ts::Surface>(local);
        if (made)
            SetSurface(display, made, 1, 1);
    } else {
        if (inMemory || !display)
            made = local;  // the decoded pixels stay in system memory
        else if (ts::FitsInTexture(display, pixels.width, pixels.height))
            made = display->CreateSurfaceFromImageData(pixels);
        else
            made = new ts::HugeSurface(pixels, display);
        if (made)
            SetSurface(display, made, cels, loops);
    }
    if (!made) {
        ts::WriteLog(L"Could not load file " + descriptor.file + L"\n");
        return false;
    }
    // The manager indexes a resource by its id when it is appended, so the id has to be in place
    // before Load returns.
    SetId(descriptor.id);
    SetPerm(ts::ParseBool(descriptor.perm));
    return true;
}

bool ResAnim::SetSurface(ts::Display* display, const RefPtr<ts::Surface>& surface, int cels, int loops)
{
    celList_.clear();
    surface_ = surface;
    const int width = surface ? surface->GetWidth() : 0;
    const int height = surface ? surface->GetHeight() : 0;
    // A grid needs at least one cel and one loop, and every cel at least one
    // pixel, so a bad count in a list can neither divide by zero nor ask for
    // millions of empty cels.
    cels_ = std::clamp(cels, 1, std::max(1, width));
    // For a 64 x 32 surface, cels 0 becomes 1 and loops 100 becomes 32.
    loops_ = std::clamp(loops, 1, std::max(1, height));
    if (!surface)
        return true;
    if (cels_ == 1 && loops_ == 1) {
        celList_.push_back(surface);
        return true;
    }
    // Integer division drops the remainder: 100 pixels in 3 cels give cells of 33, and the last
    // pixel column belongs to none.
    const int celWidth = width / cels_;
    const int celHeight = height / loops_;
    celList_.reserve(static_cast<size_t>(cels_) * static_cast<size_t>(loops_));
    for (int loop = 0; loop < loops_; ++loop) {
        for (int cel = 0; cel < cels_; ++cel) {
            // Row by row: GetCel's index, loop x cels + cel, depends on this order.
            const ts::Rect rect(cel * celWidth, loop * celHeight, celWidth, celHeight);
            celList_.push_back(RefPtr<ts::Surface>(new ts::CellSurface(surface.Get(), rect)));
        }
    }
    return true;
}

RefPtr<ts::Surface> ResAnim::GetCel(int loop, int cel) const
{
    if (celList_.empty())
        return RefPtr<ts::Surface>();
    const long long count = static_cast<long long>(celList_.size());
    // With 2 loops of 4 cels, loop 1 and cel 5 give 9 % 8 = 1. A negative index keeps its sign
    // under %, so loop 0 and cel -1 give -1, and adding 8 makes it 7, the last cel. The sum is
    // taken in long long so that large arguments do not overflow an int.
    long long index = (static_cast<long long>(loop) * cels_ + cel) % count;
    if (index < 0)
        index += count;
    return celList_[static_cast<size_t>(index)];
}

void ResAnim::ReloadIfChanged(ts::ImageLoader* loader, ts::FileSystem* fileSystem, ts::Display* display)
{
    if (!descriptor_ || fileTime_ == 0)
        return;
    const int64_t now = QueryFileTime(fileSystem, descriptor_->file);
    if (now == 0 || now == fileTime_)
        return;
    // Stored before decoding, so a changed file that fails or no longer fits is tried once per
    // change and not on each call.
    fileTime_ = now;
    ts::MemorySurface fresh;
    if (!LoadImageData(fresh, loader, fileSystem, display, *descriptor_)) {
        LogMissingImage(*descriptor_);
        MakeMissingImage(fresh, display, *descriptor_);
    }
    if (!surface_ || fresh.GetWidth() != surface_->GetWidth() || fresh.GetHeight() != surface_->GetHeight() ||
        fresh.GetFormat() != surface_->GetFormat())
        return;  // a changed size or format is not applied
    // The pixels go into the existing surface, so the cels, which are views of it, show the new
    // image without a new grid.
    ImageData target;
    if (!ts::LockImageData(target, surface_.Get(), nullptr, false, true))
        return;
    ts::CopyPixels(fresh.GetImageData(), target);
    surface_->Unlock();
}
