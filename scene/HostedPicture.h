#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/FrameworkGameAbi.h"
#include "shell/Rect.h"

namespace ts {
class Surface;
}

// The hosted game's picture kept in memory, so that each copy hands the
// item's surface only the rectangle that changed since the copy before (a
// texture locked for a small rectangle uploads and redraws only that).
// Two buffers of the surface's size, 4 bytes a pixel with rows packed, take
// turns: the game blits into one, which is compared with the other, the
// picture the surface shows.  They are made when the surface is first seen
// and kept while it stays the same, so a copy allocates nothing.  Main
// thread only.
class HostedPicture {
public:
    static constexpr int kBytesPerPixel = 4;
    // Largest picture kept in memory (64 MiB a buffer, far beyond any hosted
    // display); a larger surface is written whole, as the game blits it.
    static constexpr size_t kMaxBytes = size_t(64) << 20;

    // Has `blit` write the game's picture and puts what changed into
    // `surface`, in one write lock of the changed rectangle.  The whole
    // picture goes on the first copy, after the surface was replaced or
    // resized, and after a lock failed; nothing is locked when no pixel
    // changed or the game had no picture to give (`blit` answered false).
    void Copy(FrameworkGameBlitDisplaySurfaceFn blit, ts::Surface& surface);

    // The smallest rectangle that holds every pixel where the pictures `a`
    // and `b` (width x height pixels of kBytesPerPixel, rows `pitch` bytes
    // apart) differ; false when they are equal.  Rows are compared whole
    // first, then the columns of the rows that differ.
    static bool FindChange(const uint8_t* a, const uint8_t* b, int width, int height, size_t pitch,
                           ts::Rect& out);

private:
    // The surface written whole without a copy kept (too large to keep).
    static void CopyWhole(FrameworkGameBlitDisplaySurfaceFn blit, ts::Surface& surface);

    std::vector<uint8_t> buffers_[2];
    int next_ = 0;         // the buffer the next blit fills; the other is shown
    bool shown_ = false;   // the surface holds the other buffer's pixels
    uint32_t serial_ = 0;  // the surface the buffers belong to
    int width_ = 0;
    int height_ = 0;
};
