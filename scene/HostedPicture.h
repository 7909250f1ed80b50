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
// and kept while it stays the same, so a copy allocates nothing.
//
// A picture's buffers outlive it: when it goes they are kept for the next
// picture of the same size (the next board's host), and PrepareAhead makes
// them on a loading thread before the first board, so that the first copy
// of a new picture neither allocates, clears nor first touches its 2 x 1.9
// MB in the frame.  Main thread only, but for PrepareAhead.
class HostedPicture {
public:
    HostedPicture() = default;
    HostedPicture(const HostedPicture&) = delete;
    HostedPicture& operator=(const HostedPicture&) = delete;
    // The buffers go to the kept pair (when it holds none of this size).
    ~HostedPicture();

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
    // Makes (or clears) the kept pair of buffers for a picture of this
    // size, so that the next picture's first copy finds them ready: any
    // thread; nothing for a size too large to keep.
    static void PrepareAhead(int width, int height);

    static bool FindChange(const uint8_t* a, const uint8_t* b, int width, int height, size_t pitch,
                           ts::Rect& out);

private:
    // The surface written whole without a copy kept (too large to keep).
    static void CopyWhole(FrameworkGameBlitDisplaySurfaceFn blit, ts::Surface& surface);
    // Buffers of `bytes` each, cleared, for a new surface: the kept pair
    // when it has that size, else made here.
    void MakeBuffers(size_t bytes);

    std::vector<uint8_t> buffers_[2];
    int next_ = 0;         // the buffer the next blit fills; the other is shown
    bool shown_ = false;   // the surface holds the other buffer's pixels
    uint32_t serial_ = 0;  // the surface the buffers belong to
    int width_ = 0;
    int height_ = 0;
};
