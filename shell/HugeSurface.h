// An image larger than the largest texture of the display, held as a grid of
// texture cells and drawn cell by cell.  A lock inside one cell locks that
// texture directly; a lock across cells goes through a memory buffer that
// stays allocated between locks.
#pragma once

#include <vector>

#include "shell/ImageData.h"
#include "shell/MemorySurface.h"
#include "shell/Point.h"
#include "shell/Rect.h"
#include "shell/Surface.h"

namespace ts {

class Display;
struct TextureCaps;

// The size of the next cell for an area of `area` pixels still to cover.
Point ComputeCellSize(const TextureCaps& caps, const Point& area);

// Splits the area at `position` of `size` into cell rectangles, appended to
// `cells` in the order they are made.
void SplitIntoCells(const TextureCaps& caps, const Point& position, const Point& size, std::vector<Rect>& cells);

class HugeSurface : public Surface {
public:
    // One cell, or one fragment of a lock or draw.
    struct CellRecord {
        RefPtr<Surface> texture;  // null when the texture could not be made
        Rect textureRect;         // the part of the texture covered
        Point position;           // cell: top-left in the image; fragment: offset in the request
        Point size;               // the cell's full size
    };

    // Builds the cells from the pixels of `image`.
    HugeSurface(const ImageData& image, Display* display);
    // Builds empty cells.
    HugeSurface(int width, int height, int bytesPerPixel, int format, Display* display);

    bool IsHardware() override { return false; }
    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    int GetFormat() override { return format_; }
    bool Lock(int mode, const Rect* rect, int* pitch, uint8_t** bits) override;
    void Unlock() override;
    // Draws unscaled: only the destination's position is used.
    void Draw(Display* display, const Rect* source, const Rect& destination) override;

    // The parts of the cells that `rect` covers, in cell order.
    void CollectFragments(const Rect& rect, std::vector<CellRecord>& out) const;

    const std::vector<CellRecord>& GetCells() const { return cells_; }
    // The buffer of a lock across cells.
    const MemorySurface& GetLockBuffer() const { return lockBuffer_; }

private:
    void Build(const ImageData& image, Display* display);

    std::vector<CellRecord> cells_;
    int width_ = 0;
    int height_ = 0;
    int bytesPerPixel_ = 0;
    int format_ = 0;
    std::vector<CellRecord> locked_;
    MemorySurface lockBuffer_;
    ImageData lockData_;
    int lockMode_ = 0;
    bool lockedDirect_ = false;  // the lock is the one cell texture's own
};

}  // namespace ts
