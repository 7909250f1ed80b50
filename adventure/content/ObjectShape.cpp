/*
 * Sorts the pixels of an actor's picture into solid, hole, margin and outside, and finds a visible
 * pixel near the middle of a partly covered item. ReadPictureAlpha copies the alpha out of the
 * surface, Of passes it to the constructor, which does all the sorting, and At then only looks
 * cells up. ShapeCellAt builds a new shape on each call, so it costs a pass over the whole
 * picture. VisibleMiddle works from the alpha directly and needs no shape.
 */
#include "adventure/content/ObjectShape.h"

#include <cstdlib>
#include <limits>

#include "scene/Actor.h"
#include "scene/RootItem.h"
#include "shell/ImageData.h"
#include "shell/PixelFormat.h"
#include "shell/Surface.h"

ObjectShape::ObjectShape(int width, int height, const std::vector<uint8_t>& alpha, int margin)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
    const size_t count = size_t(width_) * size_t(height_);
    // Too few alpha values for the given size leave a 0 by 0 shape, for which At answers kOutside
    // everywhere.
    if (alpha.size() < count) {
        width_ = height_ = 0;
        return;
    }
    cells_.assign(count, kHole);
    for (size_t i = 0; i < count; ++i)
        if (alpha[i] > kSolidAlpha) cells_[i] = kSolid;
    // What the picture's edge reaches through clear pixels lies outside;
    // what stays unreached is closed in by solid pixels, a hole.
    std::vector<int> open;
    // A cell is marked before it is pushed, so it enters the stack at most once and the fill must
    // end. Solid cells are never entered.
    auto reach = [&](int x, int y) {
        const size_t i = size_t(y) * size_t(width_) + size_t(x);
        if (cells_[i] != kHole) return;
        cells_[i] = kOutside;
        open.push_back(int(i));
    };
    for (int x = 0; x < width_; ++x) {
        reach(x, 0);
        reach(x, height_ - 1);
    }
    for (int y = 0; y < height_; ++y) {
        reach(0, y);
        reach(width_ - 1, y);
    }
    // The fill moves in four directions only, so solid pixels that touch just at their corners
    // still close in a hole.
    while (!open.empty()) {
        const int i = open.back();
        open.pop_back();
        const int x = i % width_, y = i / width_;
        if (x > 0) reach(x - 1, y);
        if (x + 1 < width_) reach(x + 1, y);
        if (y > 0) reach(x, y - 1);
        if (y + 1 < height_) reach(x, y + 1);
    }
    if (margin <= 0) return;
    const std::vector<uint8_t> before = cells_;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            uint8_t& cell = cells_[size_t(y) * size_t(width_) + size_t(x)];
            // Only outside cells can become margin; holes stay holes however near a solid pixel
            // is.
            if (cell != kOutside) continue;
            bool near = false;
            for (int dy = -margin; dy <= margin && !near; ++dy)
                for (int dx = -margin; dx <= margin && !near; ++dx) {
                    // The reach is round: with margin 2, the offset (2, 0) counts since 4 <= 4,
                    // but (2, 1) gives 5 and does not.
                    const int sx = x + dx, sy = y + dy;
                    near = dx * dx + dy * dy <= margin * margin && sx >= 0 && sy >= 0 && sx < width_ &&
                           sy < height_ && before[size_t(sy) * size_t(width_) + size_t(sx)] == kSolid;
                }
            if (near) cell = kMargin;
        }
}

ObjectShape::Cell ObjectShape::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kOutside;
    return Cell(cells_[size_t(y) * size_t(width_) + size_t(x)]);
}

// The sizes are set only once the alpha is complete, so they either match the returned values or
// are both 0 with an empty result, as after a failed lock.
std::vector<uint8_t> ReadPictureAlpha(const Actor& actor, int* width, int* height) {
    *width = *height = 0;
    RefPtr<ts::Surface> surface = actor.GetSurface();
    if (!surface) return {};
    const int w = surface->GetWidth(), h = surface->GetHeight();
    if (w <= 0 || h <= 0) return {};
    const ts::Rect all(0, 0, w, h);
    int pitch = 0;
    uint8_t* bits = nullptr;
    if (!surface->Lock(ts::kLockRead, &all, &pitch, &bits)) return {};
    std::vector<uint8_t> alpha;
    if (bits) {
        const int format = surface->GetFormat();
        const int step = ts::BytesPerPixel(format);
        alpha.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                alpha[size_t(y) * size_t(w) + size_t(x)] = ts::ReadPixel(bits + y * pitch + x * step, format).a;
    }
    // Comes before the empty check so that a lock that gave no bits is released too.
    surface->Unlock();
    if (alpha.empty()) return {};
    *width = w;
    *height = h;
    return alpha;
}

ObjectShape ObjectShape::Of(const Actor& actor, int margin) {
    int w = 0, h = 0;
    const std::vector<uint8_t> alpha = ReadPictureAlpha(actor, &w, &h);
    return ObjectShape(w, h, alpha, margin);
}

ObjectShape::Cell ShapeCellAt(const Actor& actor, const ts::Point& screenPoint) {
    const ts::Point local = ConvertPointInTree(screenPoint, gRootItem, &actor, false);
    // Tested first, so a point off the actor does not cost a read of its picture.
    if (!actor.GetLocalRect().Contains(local)) return ObjectShape::kOutside;
    return ObjectShape::Of(actor).At(local.x, local.y);
}

// Returns false and leaves middle untouched when no solid pixel shows. whole becomes true only
// when something shows and no solid pixel is covered.
bool VisibleMiddle(const Actor& item, const std::vector<const Actor*>& above, ts::Point* middle, bool* whole) {
    if (whole) *whole = false;
    size_t solid = 0;
    int w = 0, h = 0;
    const std::vector<uint8_t> alpha = ReadPictureAlpha(item, &w, &h);
    std::vector<ts::Point> shown;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (alpha[size_t(y) * size_t(w) + size_t(x)] <= ObjectShape::kSolidAlpha) continue;
            ++solid;
            // Each covering actor has its own transforms, so the pixels are compared at a shared
            // screen point.
            const ts::Point screen = ConvertPoint(&item, ts::Point(x, y), 2, 0);
            bool covered = false;
            for (const Actor* over : above)
                if (over && over != &item && over->IsVisible() && over->GetAlphaAt(screen) > ObjectShape::kSolidAlpha) {
                    covered = true;
                    break;
                }
            if (!covered) shown.push_back(ts::Point(x, y));
        }
    if (shown.empty()) return false;
    if (whole) *whole = shown.size() == solid;
    long long sx = 0, sy = 0;
    for (const ts::Point& p : shown) {
        sx += p.x;
        sy += p.y;
    }
    const long long n = (long long)shown.size();
    // The mean can fall on a gap or a covered pixel, so the nearest shown pixel is taken instead.
    // With x at 0, 1 and 8 in one row the mean is 3, the squared distances are 9, 4 and 25, and x
    // = 1 wins. On a tie the first in row order stays.
    const long long mx = sx / n, my = sy / n;
    long long best = std::numeric_limits<long long>::max();
    for (const ts::Point& p : shown) {
        const long long d = (p.x - mx) * (p.x - mx) + (p.y - my) * (p.y - my);
        if (d < best) {
            best = d;
            *middle = p;
        }
    }
    return true;
}
