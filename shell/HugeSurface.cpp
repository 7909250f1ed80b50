#include "shell/HugeSurface.h"

#include <algorithm>

#include "shell/Display.h"

namespace ts {

namespace {

int LargestPowerOfTwoAtMost(int n)
{
    int p = 1;
    while (p <= n / 2)
        p *= 2;
    return p;
}

// A block of a locked texture described in the image's own layout: the
// textures are made in the image's format, so their bytes are read and
// written as such.
ImageData TextureBlock(int width, int height, int bytesPerPixel, int format, int pitch, uint8_t* bits)
{
    return ImageData(width, height, bytesPerPixel, pitch, format, bits);
}

}  // namespace

Point ComputeCellSize(const TextureCaps& caps, const Point& area)
{
    // A cell is at least one pixel, so a display that reports no limit can
    // never make the split loop on itself.
    int w = std::max(std::min(area.x, caps.maxWidth), 1);
    int h = std::max(std::min(area.y, caps.maxHeight), 1);
    if (caps.powerOfTwo) {
        w = LargestPowerOfTwoAtMost(std::max(w, 64));
        h = LargestPowerOfTwoAtMost(std::max(h, 64));
    }
    return Point(w, h);
}

void SplitIntoCells(const TextureCaps& caps, const Point& p, const Point& s, std::vector<Rect>& cells)
{
    // An area with no pixels needs no cell (the splits below never make one
    // with a zero side; an empty image is the only source of it).
    if (s.x <= 0 || s.y <= 0)
        return;
    Point c = ComputeCellSize(caps, s);
    cells.push_back(Rect(p, c));
    if (c.x >= s.x && c.y >= s.y)
        return;
    if (c.y == s.y) {
        SplitIntoCells(caps, Point(p.x + c.x, p.y), Point(s.x - c.x, s.y), cells);
    } else if (c.x == s.x) {
        SplitIntoCells(caps, Point(p.x, p.y + c.y), Point(s.x, s.y - c.y), cells);
    } else if (s.y < s.x) {
        SplitIntoCells(caps, Point(p.x + c.x, p.y), Point(s.x - c.x, s.y), cells);
        SplitIntoCells(caps, Point(p.x, p.y + c.y), Point(c.x, s.y - c.y), cells);
    } else {
        SplitIntoCells(caps, Point(p.x + c.x, p.y), Point(s.x - c.x, c.y), cells);
        SplitIntoCells(caps, Point(p.x, p.y + c.y), Point(s.x, s.y - c.y), cells);
    }
}

HugeSurface::HugeSurface(const ImageData& image, Display* display)
{
    Build(image, display);
}

HugeSurface::HugeSurface(int width, int height, int bytesPerPixel, int format, Display* display)
{
    Build(ImageData(width, height, bytesPerPixel, width * bytesPerPixel, format, nullptr), display);
}

void HugeSurface::Build(const ImageData& image, Display* display)
{
    width_ = image.width;
    height_ = image.height;
    bytesPerPixel_ = image.bytesPerPixel;
    format_ = image.format;
    lockMode_ = 0;
    if (!display)
        return;
    std::vector<Rect> rects;
    SplitIntoCells(display->GetTextureCaps(), Point(0, 0), Point(width_, height_), rects);
    cells_.reserve(rects.size());
    for (const Rect& r : rects) {
        bool overhangs = r.x + r.width > width_ || r.y + r.height > height_;
        RefPtr<Surface> texture;
        if (!image.data || overhangs) {
            texture = display->CreateManagedSurface(r.width, r.height, format_);
        } else {
            ImageData part;
            SubImage(part, image, r.x, r.y, r.width, r.height);
            texture = display->CreateSurfaceFromImageData(part);
        }
        if (texture) {
            texture->SetName(L"part of HugeSurface");
            if (image.data && overhangs) {
                // Only the part inside the image has pixels to copy; it goes
                // to the texture's top-left corner.
                int cw = std::min(r.width, width_ - r.x);
                int ch = std::min(r.height, height_ - r.y);
                Rect inside(0, 0, cw, ch);
                int pitch = 0;
                uint8_t* bits = nullptr;
                if (cw > 0 && ch > 0 && texture->Lock(kLockWrite, &inside, &pitch, &bits) && bits) {
                    ImageData source;
                    SubImage(source, image, r.x, r.y, cw, ch);
                    ImageData target = TextureBlock(cw, ch, bytesPerPixel_, format_, pitch, bits);
                    CopyPixels(source, target);
                    texture->Unlock();
                }
            }
        }
        cells_.push_back(CellRecord{texture, Rect(0, 0, r.width, r.height), Point(r.x, r.y),
                                    Point(r.width, r.height)});
    }
}

void HugeSurface::CollectFragments(const Rect& r, std::vector<CellRecord>& out) const
{
    out.clear();
    for (const CellRecord& cell : cells_) {
        int left = std::max(cell.position.x, r.x);
        int right = std::min(cell.position.x + cell.textureRect.width - 1, r.x + r.width - 1);
        int top = std::max(cell.position.y, r.y);
        int bottom = std::min(cell.position.y + cell.textureRect.height - 1, r.y + r.height - 1);
        int w = right - left + 1;
        int h = bottom - top + 1;
        if (w <= 0 || h <= 0)
            continue;
        out.push_back(CellRecord{cell.texture,
                                 Rect(left - cell.position.x + cell.textureRect.x,
                                      top - cell.position.y + cell.textureRect.y, w, h),
                                 Point(left - r.x, top - r.y), cell.size});
    }
}

void HugeSurface::Draw(Display* display, const Rect* source, const Rect& destination)
{
    // One list for every huge surface: drawing happens on the main thread
    // only, and the list keeps its capacity between draws.  It is emptied
    // after the draw as well, so it never keeps textures alive.
    static std::vector<CellRecord> fragments;
    Rect s = source ? *source : Rect(0, 0, width_, height_);
    CollectFragments(s, fragments);
    for (const CellRecord& f : fragments) {
        if (!f.texture)
            continue;
        Rect d(destination.x + f.position.x, destination.y + f.position.y, f.textureRect.width,
               f.textureRect.height);
        f.texture->Draw(display, &f.textureRect, d);
    }
    fragments.clear();
}

bool HugeSurface::Lock(int mode, const Rect* rect, int* pitch, uint8_t** bits)
{
    if (pitch)
        *pitch = 0;
    if (bits)
        *bits = nullptr;
    Rect r = rect ? *rect : Rect(0, 0, width_, height_);
    CollectFragments(r, locked_);
    if (locked_.empty())
        return false;
    lockMode_ = mode;
    // A rectangle within one cell locks that cell's texture; one that
    // sticks out of the image goes through the buffer like one across
    // cells, so the pointer is the rectangle's own corner.
    lockedDirect_ = locked_.size() == 1 && locked_.front().textureRect.width == r.width &&
                    locked_.front().textureRect.height == r.height;
    if (lockedDirect_) {
        CellRecord& f = locked_.front();
        if (f.texture && f.texture->Lock(mode, &f.textureRect, pitch, bits))
            return true;
        // Nothing is locked, so the next Unlock must not unlock the texture.
        locked_.clear();
        lockMode_ = 0;
        lockedDirect_ = false;
        return false;
    }
    lockBuffer_.Create(r.width, r.height, bytesPerPixel_, format_);
    lockBuffer_.GetImageData(lockData_);
    if (!lockData_.data) {
        locked_.clear();
        lockMode_ = 0;
        return false;
    }
    if (mode & kLockRead) {
        for (CellRecord& f : locked_) {
            int texturePitch = 0;
            uint8_t* textureBits = nullptr;
            if (!f.texture || !f.texture->Lock(kLockRead, &f.textureRect, &texturePitch, &textureBits))
                continue;
            ImageData from = TextureBlock(f.textureRect.width, f.textureRect.height, bytesPerPixel_, format_,
                                          texturePitch, textureBits);
            ImageData to;
            SubImage(to, lockData_, f.position.x, f.position.y, f.textureRect.width, f.textureRect.height);
            CopyPixels(from, to);
            f.texture->Unlock();
        }
    }
    if (pitch)
        *pitch = lockData_.pitch;
    if (bits)
        *bits = lockData_.data;
    return true;
}

void HugeSurface::Unlock()
{
    if (lockedDirect_) {
        lockedDirect_ = false;
        lockMode_ = 0;
        if (locked_.front().texture)
            locked_.front().texture->Unlock();
        locked_.clear();
        return;
    }
    if ((lockMode_ & kLockWrite) && lockData_.data) {
        for (CellRecord& f : locked_) {
            int texturePitch = 0;
            uint8_t* textureBits = nullptr;
            if (!f.texture || !f.texture->Lock(kLockWrite, &f.textureRect, &texturePitch, &textureBits))
                continue;
            ImageData from;
            SubImage(from, lockData_, f.position.x, f.position.y, f.textureRect.width, f.textureRect.height);
            ImageData to = TextureBlock(f.textureRect.width, f.textureRect.height, bytesPerPixel_, format_,
                                        texturePitch, textureBits);
            CopyPixels(from, to);
            f.texture->Unlock();
        }
    }
    locked_.clear();
    lockMode_ = 0;
}

}  // namespace ts
