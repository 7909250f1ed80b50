// Reference counting, memory and cell surfaces, and huge surfaces split into
// texture cells, against a display whose textures are memory surfaces.
#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shell/CellSurface.h"
#include "shell/HugeSurface.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
#include "tests/shell/SurfaceTestDisplay.h"

namespace {

using surface_test::FakeDisplay;
using surface_test::FakeTexture;
using ts::Rect;

class Counted : public RefCounter {
public:
    // The counter belongs to the test and outlives the object, so it can still be read after the
    // object has deleted itself. A second deletion would show as 2.
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }

private:
    int* deaths_;
};

class CountedSurface : public ts::MemorySurface {
public:
    // The same death count on a real surface, for checking when a parent surface is freed.
    CountedSurface(int* deaths, int w, int h) : ts::MemorySurface(w, h), deaths_(deaths) {}
    ~CountedSurface() override { ++*deaths_; }

private:
    int* deaths_;
};

TEST(SurfaceRefPtr, FirstHolderOwnsAndLastReleaseDeletesOnce)
{
    int deaths = 0;
    auto* object = new Counted(&deaths);
    // A new object has no references yet. The raw pointer used for the checks does not count as a
    // holder, so it must not be used once the last RefPtr has gone.
    EXPECT_EQ(object->GetRefCount(), 0);
    {
        RefPtr<Counted> a(object);
        EXPECT_EQ(object->GetRefCount(), 1);
        RefPtr<Counted> b = a;
        EXPECT_EQ(object->GetRefCount(), 2);
        b = b;  // self-assignment keeps the object
        EXPECT_EQ(object->GetRefCount(), 2);
        b.Reset();
        EXPECT_EQ(object->GetRefCount(), 1);
        // A move hands the reference over: the source becomes empty and the count stays at 1. At
        // the end of the block only c still holds the object, so its release is the one that
        // deletes.
        RefPtr<Counted> c(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(object->GetRefCount(), 1);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(SurfaceRefPtr, AssigningAnotherObjectReleasesTheOldOne)
{
    int deaths = 0;
    RefPtr<Counted> p(new Counted(&deaths));
    // Assigning a plain pointer takes a reference to the new object and drops the one to the old,
    // which had no other holder and is deleted at once.
    p = new Counted(&deaths);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(p->GetRefCount(), 1);
    p.Reset();
    EXPECT_EQ(deaths, 2);
}

TEST(SurfaceSerial, EachNewSurfaceTakesTheNextNumber)
{
    ts::MemorySurface a;
    ts::MemorySurface b;
    EXPECT_GE(a.GetSerial(), 1u);
    // This holds only if no other surface is made between the two declarations, because the
    // numbers come from one running count.
    EXPECT_EQ(b.GetSerial(), a.GetSerial() + 1);
    EXPECT_TRUE(a.GetName().empty());
}

TEST(SurfaceMemory, CreateDescribesAZeroedBufferAndLockPointsAtThePixel)
{
    ts::MemorySurface s(5, 3);
    const ImageData& d = s.GetImageData();
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.height, 3);
    EXPECT_EQ(d.bytesPerPixel, 4);
    // Five pixels of four bytes make 20 bytes a row without padding, and three rows make the 60
    // bytes checked for zero below.
    EXPECT_EQ(d.pitch, 20);
    EXPECT_EQ(d.format, ts::kFormatBGRA);
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(d.data[i], 0) << i;
    int pitch = 0;
    uint8_t* bits = nullptr;
    Rect r(2, 1, 3, 2);
    ASSERT_TRUE(s.Lock(ts::kLockRead, &r, &pitch, &bits));
    EXPECT_EQ(pitch, 20);
    // One row down is 20 bytes and two pixels across are 8, so the pointer is the rectangle's
    // corner and not the start of the buffer.
    EXPECT_EQ(bits, d.data + 20 + 8);
    EXPECT_FALSE(s.IsHardware());
}

TEST(SurfaceMemory, LockReachingOutsideTheBufferFails)
{
    ts::MemorySurface s(4, 4);
    // The first two start inside and end one pixel too far, the third starts to the left of the
    // buffer. The last one is empty but begins just past the right edge, which is refused too.
    const Rect outside[] = {{3, 0, 2, 1}, {0, 3, 1, 2}, {-1, 0, 1, 1}, {4, 0, 0, 0}};
    for (const Rect& r : outside) {
        // Both results start with values other than 0 so that the checks can see them being
        // cleared. The address of pitch merely serves as some non-null pointer and is never read
        // through.
        int pitch = 7;
        uint8_t* bits = reinterpret_cast<uint8_t*>(&pitch);
        EXPECT_FALSE(s.Lock(0, &r, &pitch, &bits)) << r.x << "," << r.y;
        EXPECT_EQ(pitch, 0);
        EXPECT_EQ(bits, nullptr);
    }
    ts::MemorySurface empty;
    int pitch = 0;
    uint8_t* bits = nullptr;
    // A surface that was never given a size has nothing to lock, even when the whole of it is
    // asked for.
    EXPECT_FALSE(empty.Lock(0, nullptr, &pitch, &bits));
}

TEST(SurfaceMemory, SizesBeyondTheLimitLeaveItEmptyEvenWithNoRows)
{
    // A height of 0 makes the byte count 0, but the pitch alone may not fit.
    const struct {
        // Two of these would go wrong in 32 bits: INT_MAX * 4 does not fit, and 2^29 * 8 wraps to
        // exactly 0. The limit is narrow: 2^28 * 4 = 2^30 bytes a row is kept, while 65536 *
        // 16385, which is 65536 bytes more, is refused.
        int width, height, bytesPerPixel;
        bool kept;
    } cases[] = {
        {INT_MAX, 0, 4, false},        {1 << 29, 0, 8, false},     {INT_MAX, 1, 1, false},
        {65536, 16385, 1, false},      {1 << 28, 0, 4, true},      {7, 0, 4, true},
        {1024, 1024, 4, true},
    };
    for (const auto& c : cases) {
        ts::MemorySurface s;
        s.Create(c.width, c.height, c.bytesPerPixel, ts::kFormatBGRA);
        const ImageData& d = s.GetImageData();
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_GE(d.pitch, 0);
        if (c.kept) {
            EXPECT_EQ(d.width, c.width);
            // Both sides are compared in 64 bits, so the expected value cannot wrap in the same
            // way as a wrong pitch would.
            EXPECT_EQ(int64_t(d.pitch), int64_t(c.width) * c.bytesPerPixel);
        } else {
            // A refused size must leave no half-set description behind: no width, no height and no
            // data.
            EXPECT_EQ(d.width, 0);
            EXPECT_EQ(d.height, 0);
            EXPECT_EQ(d.data, nullptr);
        }
    }
}

TEST(SurfaceCell, ReleasingTheLastReferenceReleasesTheParentOnce)
{
    int deaths = 0;
    auto* parent = new CountedSurface(&deaths, 8, 8);
    RefPtr<ts::Surface> held(parent);
    RefPtr<ts::Surface> cell(new ts::CellSurface(parent, Rect(2, 3, 4, 4)));
    // The cell takes a reference of its own to the parent. That is why the parent survives the
    // reset of held and goes only with the cell.
    EXPECT_EQ(parent->GetRefCount(), 2);
    held.Reset();
    EXPECT_EQ(deaths, 0);
    cell.Reset();
    EXPECT_EQ(deaths, 1);
}

TEST(SurfaceCell, LockAndDrawAreMovedByTheCellOrigin)
{
    FakeDisplay display(ts::TextureCaps{1024, 1024, false});
    RefPtr<ts::Surface> parent = display.CreateManagedSurface(16, 16, ts::kFormatBGRA);
    // This cell lives on the stack, so no RefPtr may be made from it: the last release would try
    // to delete it.
    ts::CellSurface cell(parent.Get(), Rect(2, 3, 4, 5));
    EXPECT_EQ(cell.GetWidth(), 4);
    EXPECT_EQ(cell.GetHeight(), 5);
    EXPECT_EQ(cell.GetFormat(), ts::kFormatBGRA);

    uint8_t* base = static_cast<FakeTexture*>(parent.Get())->GetImageData().data;
    int pitch = 0;
    uint8_t* bits = nullptr;
    ASSERT_TRUE(cell.Lock(ts::kLockRead, nullptr, &pitch, &bits));
    // Sixteen pixels of four bytes give the parent a pitch of 64. The cell's origin (2, 3) is thus
    // three rows and two pixels in.
    EXPECT_EQ(bits, base + 3 * 64 + 2 * 4);
    cell.Unlock();
    Rect inner(1, 1, 2, 2);
    ASSERT_TRUE(cell.Lock(ts::kLockRead, &inner, &pitch, &bits));
    // The inner rectangle counts from the cell's corner: (1, 1) in the cell is (3, 4) in the
    // parent.
    EXPECT_EQ(bits, base + 4 * 64 + 3 * 4);
    cell.Unlock();

    cell.Draw(&display, nullptr, Rect(100, 50, 4, 5));
    cell.Draw(&display, &inner, Rect(0, 0, 2, 2));
    ASSERT_EQ(display.draws.size(), 2u);
    // Only the source is moved by the origin; the destination is passed on unchanged. A null
    // source means the whole cell, not the whole parent.
    EXPECT_EQ(display.draws[0].source, Rect(2, 3, 4, 5));
    EXPECT_EQ(display.draws[0].destination, Rect(100, 50, 4, 5));
    EXPECT_EQ(display.draws[1].source, Rect(3, 4, 2, 2));
}

TEST(SurfaceHelpers, PowerOfTwo)
{
    // 1 is expected to be refused although it is 2 to the power 0, and so are 0 and negative
    // numbers.
    const struct { int n; bool expected; } cases[] = {
        {0, false}, {1, false}, {2, true}, {3, false}, {64, true}, {96, false}, {-4, false}, {1 << 30, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ts::IsPowerOfTwo(c.n), c.expected) << c.n;
}

TEST(SurfaceHelpers, FitsInTextureFollowsTheLimits)
{
    // A side equal to the limit still fits, as 512 does in the first row. In the last row only the
    // height is too large.
    const struct { ts::TextureCaps caps; int w, h; bool expected; } cases[] = {
        {{512, 512, true}, 512, 256, true},
        {{512, 512, true}, 300, 256, false},   // not a power of two
        {{512, 512, true}, 1024, 64, false},   // too wide
        {{2048, 2048, false}, 800, 600, true},
        {{2048, 1024, false}, 800, 1100, false},
    };
    for (const auto& c : cases) {
        FakeDisplay display(c.caps);
        EXPECT_EQ(ts::FitsInTexture(&display, c.w, c.h), c.expected) << c.w << "x" << c.h;
    }
}

TEST(SurfaceHuge, SplitIntoCellsTable)
{
    // Where sides must be powers of two, each cell takes the largest power that fits the rest, but
    // at least 64: 800 becomes 512 + 256 + 64, the last reaching 32 pixels past the image. A
    // larger texture limit changes nothing there. Without that rule the limit alone cuts, so 300
    // becomes 256 + 44.
    const struct {
        ts::TextureCaps caps;
        int w, h;
        std::vector<Rect> cells;
    } cases[] = {
        {{512, 512, true}, 800, 600,
         {{0, 0, 512, 512}, {512, 0, 256, 512}, {768, 0, 64, 512}, {512, 512, 256, 64}, {768, 512, 64, 64},
          {768, 576, 64, 64}, {512, 576, 256, 64}, {0, 512, 512, 64}, {0, 576, 512, 64}}},
        {{2048, 2048, true}, 800, 600,
         {{0, 0, 512, 512}, {512, 0, 256, 512}, {768, 0, 64, 512}, {512, 512, 256, 64}, {768, 512, 64, 64},
          {768, 576, 64, 64}, {512, 576, 256, 64}, {0, 512, 512, 64}, {0, 576, 512, 64}}},
        {{2048, 2048, false}, 800, 600, {{0, 0, 800, 600}}},
        {{256, 256, false}, 300, 200, {{0, 0, 256, 200}, {256, 0, 44, 200}}},
        {{1024, 1024, true}, 100, 100, {{0, 0, 64, 64}, {64, 0, 64, 64}, {0, 64, 64, 64}, {64, 64, 64, 64}}},
        {{256, 256, false}, 200, 300, {{0, 0, 200, 256}, {0, 256, 200, 44}}},
        {{512, 512, false}, 0, 100, {}},
    };
    for (const auto& c : cases) {
        std::vector<Rect> cells;
        ts::SplitIntoCells(c.caps, ts::Point(0, 0), ts::Point(c.w, c.h), cells);
        // The vectors are compared in order, not as sets. The tests below pick cells by index and
        // so depend on this order.
        EXPECT_EQ(cells, c.cells) << c.w << "x" << c.h << " max " << c.caps.maxWidth << " pow2 "
                                  << c.caps.powerOfTwo;
    }
}

TEST(SurfaceHuge, ADisplayWithoutLimitsStillEnds)
{
    std::vector<Rect> cells;
    // With a maximum of 0 a cell could get no size and the split would never move on. Six cells
    // for 3 x 2 pixels means that it went ahead one pixel at a time.
    ts::SplitIntoCells(ts::TextureCaps{0, 0, false}, ts::Point(0, 0), ts::Point(3, 2), cells);
    EXPECT_EQ(cells.size(), 6u);
}

// An 800 x 600 image of format 3 whose every pixel spells its position.
std::vector<uint8_t> PatternImage(int w, int h)
{
    std::vector<uint8_t> bytes(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bytes[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x);
            p[1] = uint8_t(x >> 8);
            p[2] = uint8_t(y);
            // The set top bit keeps each pixel from being 0, even the one at (0, 0), so image
            // pixels can be told from the zeros of a new texture.
            p[3] = uint8_t(0x80 | (y >> 8));
        }
    return bytes;
}

uint32_t PatternAt(int x, int y)
{
    // Gives the word that the four bytes of PatternImage form when the first is the lowest. The
    // pixel (513, 1) has the bytes 01, 02, 01, 80 and reads 0x80010201.
    return uint32_t(uint8_t(x)) | uint32_t(uint8_t(x >> 8)) << 8 | uint32_t(uint8_t(y)) << 16 |
           uint32_t(0x80 | (y >> 8)) << 24;
}

uint32_t Word(const uint8_t* p)
{
    // Copying the bytes works at any address, whereas reading through a cast pointer would need an
    // aligned one.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

class SurfaceHugeImage : public ::testing::Test {
protected:
    SurfaceHugeImage()
        : display(ts::TextureCaps{512, 512, true}), pixels(PatternImage(800, 600)),
          image(800, 600, 4, 800 * 4, ts::kFormatBGRA, pixels.data())
    {
    }

    FakeTexture* CellTexture(const ts::HugeSurface& huge, size_t i)
    {
        // The cast relies on the cell's texture having come from the fixture's FakeDisplay. If the
        // texture could not be made, the result is null.
        return static_cast<FakeTexture*>(huge.GetCells()[i].texture.Get());
    }

    // The order of these members matters: they are built from top to bottom, and image takes the
    // address of the bytes in pixels.
    FakeDisplay display;
    std::vector<uint8_t> pixels;
    ImageData image;
};

TEST_F(SurfaceHugeImage, CellsCopyTheImageAndOverhangingOnesAreFilledFromTheTopLeft)
{
    ts::HugeSurface huge(image, &display);
    ASSERT_EQ(huge.GetCells().size(), 9u);
    EXPECT_EQ(huge.GetWidth(), 800);
    EXPECT_EQ(huge.GetHeight(), 600);
    // Cells 2, 4 and 5 reach past x = 799, and cells 5, 6 and 8 past y = 599. These cannot be made
    // straight from the image, because it has no pixels for the part outside.
    const bool overhangs[9] = {false, false, true, false, true, true, true, false, true};
    for (size_t i = 0; i < 9; ++i) {
        const auto& cell = huge.GetCells()[i];
        FakeTexture* t = CellTexture(huge, i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->fromImage, !overhangs[i]) << i;
        EXPECT_EQ(cell.textureRect, Rect(0, 0, cell.size.x, cell.size.y));
        const ImageData& d = t->GetImageData();
        // First and last pixel inside the image.
        int lastX = std::min(cell.position.x + cell.size.x, 800) - 1;
        // The cell's end is cut to the image first. Cell 5 at (768, 576) ends at 832 x 640, but
        // its last image pixel is (799, 599).
        int lastY = std::min(cell.position.y + cell.size.y, 600) - 1;
        EXPECT_EQ(Word(d.data), PatternAt(cell.position.x, cell.position.y)) << i;
        EXPECT_EQ(Word(d.data + (lastY - cell.position.y) * d.pitch + (lastX - cell.position.x) * 4),
                  PatternAt(lastX, lastY))
            << i;
    }
    // The overhang of cell (768, 0, 64, 512) past x = 799 keeps the new
    // texture's zeros.
    const ImageData& edge = CellTexture(huge, 2)->GetImageData();
    // Column 32 of this cell is 768 + 32 = 800, the first one outside the image.
    EXPECT_EQ(Word(edge.data + 32 * 4), 0u);
}

TEST_F(SurfaceHugeImage, LockInsideOneCellReturnsTheTexturesOwnPointer)
{
    ts::HugeSurface huge(image, &display);
    int pitch = 0;
    uint8_t* bits = nullptr;
    Rect r(520, 10, 30, 20);  // inside cell (512, 0, 256, 512)
    ASSERT_TRUE(huge.Lock(ts::kLockRead | ts::kLockWrite, &r, &pitch, &bits));
    const ImageData& d = CellTexture(huge, 1)->GetImageData();
    EXPECT_EQ(pitch, 256 * 4);
    // The column is 520 - 512 = 8 within the cell, and the row stays 10 because the cell starts at
    // the top.
    EXPECT_EQ(bits, d.data + 10 * d.pitch + 8 * 4);
    huge.Unlock();
    // Unlocking the huge surface has to reach the one texture that was locked, exactly once.
    EXPECT_EQ(CellTexture(huge, 1)->unlocks, 1);
}

TEST_F(SurfaceHugeImage, LockAcrossCellsReadsThroughTheBufferAndWritesBack)
{
    ts::HugeSurface huge(image, &display);
    // The rectangle covers x 500 to 519 and y 500 to 529, so it crosses the cell borders at 512 in
    // both directions. No single texture holds it, and the pointer handed out is the lock
    // buffer's.
    Rect r(500, 500, 20, 30);  // touches cells 0, 1, 3 and 7
    int pitch = 0;
    uint8_t* bits = nullptr;
    ASSERT_TRUE(huge.Lock(ts::kLockRead | ts::kLockWrite, &r, &pitch, &bits));
    EXPECT_EQ(pitch, 20 * 4);
    EXPECT_EQ(bits, huge.GetLockBuffer().GetImageData().data);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(Word(bits + y * pitch + x * 4), PatternAt(500 + x, 500 + y)) << x << "," << y;
    // Write a marker across the cell corner at (512, 512).
    for (int y = 10; y < 14; ++y)
        for (int x = 10; x < 14; ++x)
            std::memset(bits + y * pitch + x * 4, 0x5A, 4);
    huge.Unlock();

    // The second lock gathers the pixels from the cells again, so it shows what the first one
    // wrote back.
    ASSERT_TRUE(huge.Lock(ts::kLockRead, &r, &pitch, &bits));
    EXPECT_EQ(Word(bits + 10 * pitch + 10 * 4), 0x5A5A5A5Au);  // (510, 510), cell 0
    EXPECT_EQ(Word(bits + 13 * pitch + 13 * 4), 0x5A5A5A5Au);  // (513, 513), cell 3
    EXPECT_EQ(Word(bits + 9 * pitch + 9 * 4), PatternAt(509, 509));
    huge.Unlock();
    const ImageData& cell3 = CellTexture(huge, 3)->GetImageData();
    // Looks into the texture itself: (513, 513) is its pixel (1, 1). The marker has therefore left
    // the lock buffer.
    EXPECT_EQ(Word(cell3.data + 1 * cell3.pitch + 1 * 4), 0x5A5A5A5Au);
}

TEST_F(SurfaceHugeImage, UnlockAfterAReadOnlyLockWritesNothing)
{
    ts::HugeSurface huge(image, &display);
    Rect r(500, 0, 40, 4);  // cells 0 and 1
    int pitch = 0;
    uint8_t* bits = nullptr;
    ASSERT_TRUE(huge.Lock(ts::kLockRead, &r, &pitch, &bits));
    // Spoils the buffer on purpose. If Unlock copied it back after a read-only lock, these bytes
    // would appear in the cells.
    std::memset(bits, 0xEE, size_t(pitch) * 4);
    // Counted after the lock, because reading has already locked both textures; only the locks
    // made by Unlock would add to it.
    int locksBefore = CellTexture(huge, 0)->locks + CellTexture(huge, 1)->locks;
    huge.Unlock();
    EXPECT_EQ(CellTexture(huge, 0)->locks + CellTexture(huge, 1)->locks, locksBefore);
    const ImageData& cell1 = CellTexture(huge, 1)->GetImageData();
    EXPECT_EQ(Word(cell1.data), PatternAt(512, 0));
}

TEST_F(SurfaceHugeImage, AWriteOnlyLockAcrossCellsDoesNotReadTheCells)
{
    ts::HugeSurface huge(image, &display);
    Rect r(500, 0, 40, 4);
    int pitch = 0;
    uint8_t* bits = nullptr;
    ASSERT_TRUE(huge.Lock(ts::kLockWrite, &r, &pitch, &bits));
    // Cell 0 lies wholly inside the image and was made without a lock, so 0 shows that the
    // textures are not touched before Unlock.
    EXPECT_EQ(CellTexture(huge, 0)->locks, 0);
    // A write-only lock does not load the old pixels, yet Unlock copies the block back. The writer
    // must therefore fill the whole of it.
    std::memset(bits, 0x11, size_t(pitch) * 4);
    huge.Unlock();
    ASSERT_EQ(CellTexture(huge, 1)->lockModes.size(), 1u);
    EXPECT_EQ(CellTexture(huge, 1)->lockModes[0], ts::kLockWrite);
    EXPECT_EQ(Word(CellTexture(huge, 1)->GetImageData().data), 0x11111111u);
}

// "x,y wxh" for each rectangle, so a failure reads as rectangles.
std::string Describe(const std::vector<Rect>& rects)
{
    std::string out;
    for (const Rect& r : rects)
        out += (out.empty() ? "" : " | ") + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
               std::to_string(r.width) + "x" + std::to_string(r.height);
    // An empty list is spelled out so that a cell nobody locked is visible in a failure message.
    return out.empty() ? "none" : out;
}

// An empty list for a cell means that its texture must not be locked at all, not that it may be
// locked with an empty rectangle.
struct WriteLockCase {
    const char* what;
    Rect rect;
    // Per cell of the 800 x 600 grid (nine cells, see the split table): the
    // rectangles its texture is locked with, in the cell's own pixels.
    std::vector<std::vector<Rect>> cellLocks;
};

TEST_F(SurfaceHugeImage, AWriteLockReachesEachCellWithOnlyItsPartOfTheRectangle)
{
    // Each expected rectangle is the overlap minus the cell's corner. For the bottom right one,
    // cell 4 at (768, 512) gets x = 790 - 768 = 22, y = 570 - 512 = 58 and the 6 rows up to 576;
    // cell 5 gets the other 24.
    const WriteLockCase cases[] = {
        {"inside one cell", Rect(520, 10, 30, 20), {{}, {Rect(8, 10, 30, 20)}, {}, {}, {}, {}, {}, {}, {}}},
        {"across four cells",
         Rect(500, 500, 20, 30),
         {{Rect(500, 500, 12, 12)},
          {Rect(0, 500, 8, 12)},
          {},
          {Rect(0, 0, 8, 18)},
          {},
          {},
          {},
          {Rect(500, 0, 12, 18)},
          {}}},
        {"the bottom right corner, overhanging cells",
         Rect(790, 570, 10, 30),
         {{}, {}, {}, {}, {Rect(22, 58, 10, 6)}, {Rect(22, 0, 10, 24)}, {}, {}, {}}},
        {"the whole image: only the parts inside it",
         Rect(0, 0, 800, 600),
         {{Rect(0, 0, 512, 512)},
          {Rect(0, 0, 256, 512)},
          {Rect(0, 0, 32, 512)},
          {Rect(0, 0, 256, 64)},
          {Rect(0, 0, 32, 64)},
          {Rect(0, 0, 32, 24)},
          {Rect(0, 0, 256, 24)},
          {Rect(0, 0, 512, 64)},
          {Rect(0, 0, 512, 24)}}},
    };
    for (const WriteLockCase& c : cases) {
        // A new surface for each case, so that the recorded locks and the pixels start afresh.
        ts::HugeSurface huge(image, &display);
        ASSERT_EQ(huge.GetCells().size(), 9u);
        int pitch = 0;
        uint8_t* bits = nullptr;
        ASSERT_TRUE(huge.Lock(ts::kLockWrite, &c.rect, &pitch, &bits)) << c.what;
        for (int y = 0; y < c.rect.height; ++y)
            for (int x = 0; x < c.rect.width; ++x) {
                // The inverted pattern differs from the old pixel in every bit and from one
                // position to the next, so a missed, stray or shifted write shows up.
                const uint32_t v = ~PatternAt(c.rect.x + x, c.rect.y + y);
                std::memcpy(bits + size_t(y) * pitch + size_t(x) * 4, &v, 4);
            }
        huge.Unlock();

        for (size_t i = 0; i < 9; ++i) {
            FakeTexture* t = CellTexture(huge, i);
            // The cells made from the image were filled without a lock.
            std::vector<Rect> locks = t->lockRects;
            std::vector<int> modes = t->lockModes;
            // Without removing this first entry, the lock from filling the cell would be taken for
            // one made by the write below.
            if (!t->fromImage && !locks.empty()) {
                locks.erase(locks.begin());  // the fill of an overhanging cell at its making
                modes.erase(modes.begin());
            }
            EXPECT_EQ(Describe(locks), Describe(c.cellLocks[i])) << c.what << ", cell " << i;
            for (int mode : modes)
                EXPECT_EQ(mode, ts::kLockWrite) << c.what << ", cell " << i;
        }
        // Written inside the rectangle, untouched around it.
        for (size_t i = 0; i < 9; ++i) {
            const auto& cell = huge.GetCells()[i];
            const ImageData& d = CellTexture(huge, i)->GetImageData();
            // The loops stop at the image's edge, since the overhang has no pattern to compare
            // with.
            for (int y = cell.position.y; y < std::min(cell.position.y + cell.size.y, 600); ++y)
                for (int x = cell.position.x; x < std::min(cell.position.x + cell.size.x, 800); ++x) {
                    // Every image pixel of all nine cells is checked, so a write that spills into
                    // a neighbouring cell is found as well.
                    const bool inside = c.rect.Contains(ts::Point(x, y));
                    const uint32_t got =
                        Word(d.data + size_t(y - cell.position.y) * d.pitch + size_t(x - cell.position.x) * 4);
                    ASSERT_EQ(got, inside ? ~PatternAt(x, y) : PatternAt(x, y)) << c.what << " at " << x << "," << y;
                }
        }
    }
}

// A rectangle that sticks out of the image is locked as a whole: the
// pointer is its own corner, the part inside reaches the image and the part
// outside is written nowhere.
TEST_F(SurfaceHugeImage, ALockStickingOutOfTheImageIsTheRectanglesOwnPicture)
{
    ts::HugeSurface huge(image, &display);
    // Columns 0 to 3 of the locked block have no image pixels behind them. Its column 4 is image
    // column 0, and the last one, 11, is image column 7.
    Rect r(-4, 10, 12, 6);  // four columns left of the image, the rest in cell 0
    int pitch = 0;
    uint8_t* bits = nullptr;
    ASSERT_TRUE(huge.Lock(ts::kLockRead | ts::kLockWrite, &r, &pitch, &bits));
    // A row must hold all 12 columns of the rectangle, not just the 8 inside the image; otherwise
    // the writes below would run into the next row.
    ASSERT_GE(pitch, 12 * 4);
    for (int y = 0; y < 6; ++y)
        for (int x = 4; x < 12; ++x)
            ASSERT_EQ(Word(bits + y * pitch + x * 4), PatternAt(x - 4, 10 + y)) << x << "," << y;
    for (int y = 0; y < 6; ++y)
        std::memset(bits + y * pitch, 0x5A, 12 * 4);
    huge.Unlock();
    const ImageData& d = CellTexture(huge, 0)->GetImageData();
    // One row above, one below and two columns to the right of the written part are included, to
    // show that nothing spilled over.
    for (int y = 9; y < 17; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = y >= 10 && y < 16 && x < 8;
            EXPECT_EQ(Word(d.data + y * d.pitch + x * 4), inside ? 0x5A5A5A5Au : PatternAt(x, y)) << x << "," << y;
        }
}

TEST_F(SurfaceHugeImage, LockOutsideTheImageFails)
{
    ts::HugeSurface huge(image, &display);
    // The overhanging cells were already locked and unlocked when they were filled, so the counts
    // need not be 0 and are compared with their earlier values.
    std::vector<int> unlocksBefore;
    for (size_t i = 0; i < huge.GetCells().size(); ++i)
        unlocksBefore.push_back(CellTexture(huge, i)->unlocks);
    Rect r(900, 700, 10, 10);
    int pitch = 5;
    uint8_t* bits = reinterpret_cast<uint8_t*>(&pitch);
    EXPECT_FALSE(huge.Lock(ts::kLockRead, &r, &pitch, &bits));
    EXPECT_EQ(pitch, 0);
    EXPECT_EQ(bits, nullptr);
    // Calling Unlock after a failed Lock is allowed and must not reach a texture.
    huge.Unlock();  // nothing to unlock
    for (size_t i = 0; i < huge.GetCells().size(); ++i)
        EXPECT_EQ(CellTexture(huge, i)->unlocks, unlocksBefore[i]) << i;
}

TEST_F(SurfaceHugeImage, DrawPlacesEachFragmentAndKeepsNoTexture)
{
    {
        RefPtr<ts::Surface> huge(new ts::HugeSurface(image, &display));
        Rect source(500, 100, 30, 10);  // cells 0 and 1
        // The 999 x 999 is deliberately far from the source's size. Only the destination's
        // position counts; each fragment is drawn at its source size, without scaling.
        huge->Draw(&display, &source, Rect(40, 60, 999, 999));
        ASSERT_EQ(display.draws.size(), 2u);
        EXPECT_EQ(display.draws[0].source, Rect(500, 100, 12, 10));
        EXPECT_EQ(display.draws[0].destination, Rect(40, 60, 12, 10));
        EXPECT_EQ(display.draws[1].source, Rect(0, 100, 18, 10));
        // The first fragment covers columns 500 to 511, which is 12 pixels, so the second starts
        // at 40 + 12 = 52 with the other 18.
        EXPECT_EQ(display.draws[1].destination, Rect(52, 60, 18, 10));
        display.draws.clear();
        huge->Draw(&display, nullptr, Rect(0, 0, 800, 600));
        EXPECT_EQ(display.draws.size(), 9u);
    }
    // The block's end dropped the only reference to the surface, and with it each cell has to give
    // up its texture.
    EXPECT_EQ(display.liveTextures, 0);
}

TEST(SurfaceHugeEmpty, EmptyCellsAreMadeWithoutPixelsAndFailedTexturesAreSkipped)
{
    FakeDisplay display(ts::TextureCaps{256, 256, false});
    ts::HugeSurface huge(300, 200, 2, ts::kFormatR5G6B5, &display);
    ASSERT_EQ(huge.GetCells().size(), 2u);
    for (const auto& c : huge.GetCells())
        EXPECT_FALSE(static_cast<FakeTexture*>(c.texture.Get())->fromImage);
    EXPECT_EQ(huge.GetFormat(), ts::kFormatR5G6B5);

    // Set only after the first surface exists, so that just the second one fails to get its
    // textures.
    display.failCreation = true;
    ts::HugeSurface broken(300, 200, 4, ts::kFormatBGRA, &display);
    // Cells without a texture stay in the list. Code that walks the cells has to test the texture
    // pointer before using it.
    ASSERT_EQ(broken.GetCells().size(), 2u);
    EXPECT_FALSE(broken.GetCells()[0].texture);
    int pitch = 0;
    uint8_t* bits = nullptr;
    Rect inside(10, 10, 5, 5);
    EXPECT_FALSE(broken.Lock(ts::kLockRead, &inside, &pitch, &bits));
    broken.Unlock();
    // Drawing goes over the same two cells and leaves both out instead of stopping at a null
    // texture.
    broken.Draw(&display, nullptr, Rect(0, 0, 300, 200));
    EXPECT_TRUE(display.draws.empty());
}

TEST(SurfaceLockImageData, DescribesTheLockedBlock)
{
    ts::MemorySurface s;
    s.Create(6, 4, 2, ts::kFormatR5G6B5);
    ImageData d;
    Rect r(1, 2, 3, 2);
    ASSERT_TRUE(ts::LockImageData(d, &s, &r, true, false));
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.bytesPerPixel, 2);
    // The pitch stays that of the whole surface, 6 * 2 = 12, though the block is only 3 pixels
    // wide. Rows must be stepped by pitch, not by width.
    EXPECT_EQ(d.pitch, 12);
    EXPECT_EQ(d.format, ts::kFormatR5G6B5);
    // Two rows of 12 bytes and one pixel of 2 bytes lead to the corner of the block.
    EXPECT_EQ(d.data, s.GetImageData().data + 2 * 12 + 1 * 2);
    // Columns 5 to 7 pass the surface's width of 6. The failed call must also clear the data
    // pointer left from the successful lock before it.
    Rect outside(5, 0, 3, 1);
    EXPECT_FALSE(ts::LockImageData(d, &s, &outside, true, false));
    EXPECT_EQ(d.data, nullptr);
}

}  // namespace
