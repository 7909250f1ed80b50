#include "scene/HostedPicture.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "shell/Surface.h"

namespace {

bool SameHostedPixel(const uint8_t* a, const uint8_t* b) {
    uint32_t pa, pb;
    std::memcpy(&pa, a, sizeof pa);
    std::memcpy(&pb, b, sizeof pb);
    return pa == pb;
}

// The pair of buffers kept between pictures.  `clean`: every byte is zero,
// so a display smaller than the surface leaves black where it does not
// reach, never the last board's pixels.
struct KeptBuffers {
    std::mutex mutex;
    std::vector<uint8_t> buffers[2];
    bool clean = false;
    int holding = 0;  // pictures that hold buffers of their own
};

KeptBuffers& Kept() {
    // Never freed: pictures that go at the process's end still find it.
    static KeptBuffers* kept = new KeptBuffers;
    return *kept;
}

}  // namespace

HostedPicture::~HostedPicture() {
    if (buffers_[0].empty()) return;
    KeptBuffers& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    --kept.holding;
    if (kept.buffers[0].size() == buffers_[0].size()) return;
    for (int i = 0; i < 2; ++i) kept.buffers[i].swap(buffers_[i]);
    kept.clean = false;
}

void HostedPicture::PrepareAhead(int width, int height) {
    if (width <= 0 || height <= 0) return;
    const size_t pitch = size_t(width) * kBytesPerPixel;
    if (pitch > kMaxBytes / size_t(height)) return;
    const size_t bytes = pitch * size_t(height);
    KeptBuffers& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    // A picture that holds its buffers keeps them for its own next board.
    if (kept.holding > 0 || (kept.buffers[0].size() == bytes && kept.clean)) return;
    // Assigned zeros: the pages are touched here, not in a frame.
    for (std::vector<uint8_t>& b : kept.buffers) b.assign(bytes, 0);
    kept.clean = true;
}

void HostedPicture::MakeBuffers(size_t bytes) {
    {
        KeptBuffers& kept = Kept();
        std::lock_guard<std::mutex> lock(kept.mutex);
        if (buffers_[0].empty()) ++kept.holding;
        if (kept.buffers[0].size() == bytes && kept.buffers[1].size() == bytes) {
            for (int i = 0; i < 2; ++i) buffers_[i].swap(kept.buffers[i]);
            const bool clean = kept.clean;
            // What this picture had is not kept: a pair of another size.
            for (std::vector<uint8_t>& b : kept.buffers) std::vector<uint8_t>().swap(b);
            kept.clean = false;
            if (clean) return;
            for (std::vector<uint8_t>& b : buffers_) std::memset(b.data(), 0, b.size());
            return;
        }
    }
    for (std::vector<uint8_t>& b : buffers_) b.assign(bytes, 0);
}

bool HostedPicture::FindChange(const uint8_t* a, const uint8_t* b, int width, int height, size_t pitch,
                               ts::Rect& out) {
    if (width <= 0 || height <= 0) return false;
    const size_t rowBytes = size_t(width) * kBytesPerPixel;
    auto rowsEqual = [&](int y) { return std::memcmp(a + size_t(y) * pitch, b + size_t(y) * pitch, rowBytes) == 0; };
    int top = 0;
    while (top < height && rowsEqual(top)) ++top;
    if (top == height) return false;
    int bottom = height - 1;
    while (bottom > top && rowsEqual(bottom)) --bottom;

    // Columns: each differing row can only widen the box, so a row is
    // scanned from the left up to the box's left edge and from the right
    // down to its right edge.
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        if (left == 0 && right == width - 1) break;
        if (y != top && y != bottom && rowsEqual(y)) continue;
        const uint8_t* ra = a + size_t(y) * pitch;
        const uint8_t* rb = b + size_t(y) * pitch;
        int x = 0;
        while (x < left && SameHostedPixel(ra + size_t(x) * kBytesPerPixel, rb + size_t(x) * kBytesPerPixel)) ++x;
        if (x < left) left = x;
        int xr = width - 1;
        while (xr > right && SameHostedPixel(ra + size_t(xr) * kBytesPerPixel, rb + size_t(xr) * kBytesPerPixel)) --xr;
        if (xr > right) right = xr;
    }
    out = ts::Rect(left, top, right - left + 1, bottom - top + 1);
    return true;
}

void HostedPicture::CopyWhole(FrameworkGameBlitDisplaySurfaceFn blit, ts::Surface& surface) {
    int pitch = 0;
    uint8_t* bits = nullptr;
    if (!surface.Lock(ts::kLockWrite, nullptr, &pitch, &bits)) return;
    if (bits) blit(bits, surface.GetWidth(), surface.GetHeight(), pitch);
    surface.Unlock();
}

void HostedPicture::Copy(FrameworkGameBlitDisplaySurfaceFn blit, ts::Surface& surface) {
    const int width = surface.GetWidth();
    const int height = surface.GetHeight();
    if (width <= 0 || height <= 0) return;
    const size_t pitch = size_t(width) * kBytesPerPixel;
    if (pitch > kMaxBytes / size_t(height)) {
        CopyWhole(blit, surface);
        return;
    }
    if (width != width_ || height != height_ || surface.GetSerial() != serial_) {
        // Another surface: nothing of it is known, so it is written whole.
        MakeBuffers(pitch * size_t(height));
        width_ = width;
        height_ = height;
        serial_ = surface.GetSerial();
        shown_ = false;
    }
    uint8_t* now = buffers_[next_].data();
    // The game leaves the buffer untouched when it has no picture.
    if (!blit(now, width, height, int(pitch))) return;

    ts::Rect changed(0, 0, width, height);
    if (shown_ && !FindChange(now, buffers_[next_ ^ 1].data(), width, height, pitch, changed)) return;

    int lockPitch = 0;
    uint8_t* bits = nullptr;
    if (!surface.Lock(ts::kLockWrite, &changed, &lockPitch, &bits)) {
        shown_ = false;
        return;
    }
    const size_t rowBytes = size_t(changed.width) * kBytesPerPixel;
    if (!bits || lockPitch < 0 || size_t(lockPitch) < rowBytes) {
        surface.Unlock();
        shown_ = false;
        return;
    }
    const uint8_t* from = now + size_t(changed.y) * pitch + size_t(changed.x) * kBytesPerPixel;
    for (int y = 0; y < changed.height; ++y)
        std::memcpy(bits + size_t(y) * size_t(lockPitch), from + size_t(y) * pitch, rowBytes);
    surface.Unlock();
    next_ ^= 1;
    shown_ = true;
}
