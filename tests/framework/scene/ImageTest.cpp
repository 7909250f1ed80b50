// Images over sheets and canvases on SDL 1.2 surfaces (dummy video
// driver): who deletes what, the frame cache on and off, corrected cache
// frames, alpha on per-pixel sheets, copies of mirrored faded Images,
// one-frame sheets left untouched, and Images without a sheet.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/scene/Canvas.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "tests/framework/support/ImageTestSupport.h"

namespace {

using imgtest::FrameColour;
using imgtest::Px;
using imgtest::TopLeft;

// These tests check which canvas an Image shows and who owns it. An Image either borrows a canvas
// (one from the sheet's frame cache, a one-frame sheet itself, or a canvas handed to it) or owns a
// private copy. Mirroring or fading a borrowed sheet frame switches the Image to a copy of its
// own, and undoing the change brings the borrowed canvas back, so other users of the sheet see no
// difference. Comparing canvas pointers shows which of the two is in use, and pixel reads show the
// frame. This counter records the deletion of counted sheets.
int gImageSheetsDeleted = 0;

class ImageTest : public imgtest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    gImageSheetsDeleted = 0;
  }
};

// Deleting an Image deletes its sheet only if it was allowed to at construction and was not marked
// as a cast-member copy afterwards; the mark outweighs the permission.
TEST_F(ImageTest, WhoDeletesTheSheet) {
  struct Case {
    const char* what;
    bool allowDelete, castMemberCopy, deleted;
  };
  const Case cases[] = {
      {"shared sheet", false, false, false},
      {"deletable sheet", true, false, true},
      {"cast-member copy of a deletable sheet", true, true, false},
  };
  for (const Case& c : cases) {
    // Every case expects a count from zero, so the reset in SetUp is not enough inside this loop.
    gImageSheetsDeleted = 0;
    auto* sheet = new imgtest::CountedSheet(2, 1, &gImageSheetsDeleted);
    auto* a = new Image(sheet, 0, 0, c.allowDelete, false);
    if (c.castMemberCopy) a->MarkAsCastMemberCopy();
    // The second Image never has permission, so deleting it first must leave the sheet alive for
    // the first one.
    auto* b = new Image(sheet, 1, 0, false, false);
    b->MarkAsCastMemberCopy();
    EXPECT_EQ(TopLeft(a->GetCanvas()), FrameColour(0, 0) & 0xFFFFFF) << c.what;
    EXPECT_EQ(TopLeft(b->GetCanvas()), FrameColour(1, 0) & 0xFFFFFF) << c.what;
    delete b;
    EXPECT_EQ(gImageSheetsDeleted, 0) << c.what;
    delete a;
    EXPECT_EQ(gImageSheetsDeleted, c.deleted ? 1 : 0) << c.what;
    // Where no Image took the sheet the test still owns it; in the deletable case this would be a
    // second delete.
    if (!c.deleted) delete sheet;
  }
}

// An Image made from a file creates its own sheet and marks it deletable, so nobody else has to
// free it.
TEST_F(ImageTest, FileImageOwnsItsPrivateSheetAndAFailedFileStaysEmpty) {
  imgtest::WriteFramesBmp(dir / "one.bmp", 12, 6, 12, 6);
  {
    Image image(File("one.bmp"), nullptr);
    ASSERT_NE(image.GetImageResource(), nullptr);
    EXPECT_TRUE(image.GetImageResource()->AllowImageDelete());
    EXPECT_EQ(image.GetCanvas(), image.GetImageResource());  // drawn straight from the one-frame sheet
    EXPECT_FALSE(image.OwnsCanvas());
    EXPECT_EQ(image.GetW(), 12);
  }
  // A missing file leaves the Image with neither sheet nor canvas, and every query below has to
  // cope with that.
  Image failed(File("missing.bmp"), nullptr);
  EXPECT_EQ(failed.GetCanvas(), nullptr);
  EXPECT_EQ(failed.GetImageResource(), nullptr);
  EXPECT_EQ(failed.GetNumFrames(), 0);
  EXPECT_EQ(failed.GetSurfaceW(), 0);
  EXPECT_EQ(failed.GetFrameW(), 0);
  EXPECT_FALSE(failed.SetFrame(0, 0));
  EXPECT_FALSE(failed.NextFrame());
  Canvas target(4, 4, nullptr);
  // Drawing an empty Image has no result to compare; the two calls only have to return without a
  // crash.
  failed.Blit(&target, 0, 0);
  failed.RawBlit(target.GetSurface(), 0, 0);
}

// The Image keeps one canvas for its whole life here and overwrites its pixels at each frame
// change, so a pointer taken earlier shows the new frame.
TEST_F(ImageTest, WithoutTheFrameCacheAFrameChangeCopiesIntoTheImagesCanvas) {
  std::unique_ptr<ImageResource> sheet(FileSheet(false));
  Image image(sheet.get(), 1, 0, false, false);
  EXPECT_FALSE(image.UsesFrameCache());
  Canvas* own = image.GetCanvas();
  EXPECT_TRUE(image.OwnsCanvas());
  EXPECT_EQ(TopLeft(own), FrameColour(1, 0) & 0xFFFFFF);
  EXPECT_TRUE(image.SetFrame(2, 1));
  EXPECT_EQ(image.GetCanvas(), own);
  EXPECT_EQ(TopLeft(own), FrameColour(2, 1) & 0xFFFFFF);
  // Frame (2, 1) is the last of the 3 x 2 sheet, so the step wraps to (0, 0).
  EXPECT_TRUE(image.NextFrame());
  EXPECT_EQ(image.GetFrame(), 0);
  EXPECT_EQ(image.GetRow(), 0);
  EXPECT_EQ(TopLeft(own), FrameColour(0, 0) & 0xFFFFFF);
  EXPECT_EQ(image.GetFrameW(), 16 / 3);  // the frame canvas's width over the columns
}

// With the cache a frame change copies no pixels: the Image points at another canvas of the sheet,
// so a pointer taken earlier keeps showing the old frame.
TEST_F(ImageTest, WithTheFrameCacheAFrameChangeSwapsCacheCanvases) {
  ImageResource::SetFrameCacheSetting(1);
  std::unique_ptr<ImageResource> sheet(FileSheet(false));
  ASSERT_TRUE(sheet->HasFrameCache());
  struct Case {
    int column, row, shownColumn, shownRow;
  };
  // Column 5 does not exist in three columns, so (5, 1) shows (0, 1), corrected as on a sheet
  // without the cache.
  const Case cases[] = {{2, 1, 2, 1}, {5, 1, 0, 1}, {1, 0, 1, 0}};
  for (const Case& c : cases) {
    Image image(sheet.get(), c.column, c.row, false, false);
    EXPECT_TRUE(image.UsesFrameCache());
    // GetThisFrame takes its indices by reference, so it needs variables and not the constant
    // fields of the case.
    int column = c.shownColumn, row = c.shownRow;
    EXPECT_EQ(image.GetCanvas(), sheet->GetThisFrame(column, row)) << c.column << "," << c.row;
    EXPECT_FALSE(image.OwnsCanvas());
  }
  Image image(sheet.get(), 0, 0, false, false);
  EXPECT_TRUE(image.SetFrame(2, 0));
  int column = 2, row = 0;
  EXPECT_EQ(image.GetCanvas(), sheet->GetThisFrame(column, row));
  EXPECT_TRUE(image.PrevFrame());
  // Follows the step back from (2, 0) to (1, 0), so the lookups below ask for the frame now shown.
  column = 1;
  EXPECT_EQ(image.GetCanvas(), sheet->GetThisFrame(column, row));

  // Mirroring makes a copy of its own; mirroring twice mirrors once; back
  // unmirrored it shows the cache canvas again.
  image.MirrorHorizontal(true);
  Canvas* mirrored = image.GetCanvas();
  EXPECT_NE(mirrored, sheet->GetThisFrame(column, row));
  EXPECT_TRUE(image.OwnsCanvas());
  image.MirrorHorizontal(true);
  EXPECT_EQ(image.GetCanvas(), mirrored);
  image.MirrorHorizontal(false);
  EXPECT_EQ(image.GetCanvas(), sheet->GetThisFrame(column, row));
  EXPECT_FALSE(image.OwnsCanvas());

  // An Image that asks for no cache copies pixels from a cached sheet.
  Image uncached(sheet.get(), 2, 1, false, true);
  // The last constructor argument refuses the cache for this Image alone, although its sheet has
  // one.
  EXPECT_FALSE(uncached.UsesFrameCache());
  EXPECT_TRUE(uncached.OwnsCanvas());
  EXPECT_EQ(TopLeft(uncached.GetCanvas()), FrameColour(2, 1) & 0xFFFFFF);
  EXPECT_TRUE(uncached.SetFrame(0, 1));
  EXPECT_EQ(TopLeft(uncached.GetCanvas()), FrameColour(0, 1) & 0xFFFFFF);
}

// Fading a per-pixel picture rewrites the alpha of its pixels, which in a cache canvas would fade
// the frame for every Image that shows it.
TEST_F(ImageTest, AlphaOnAPerPixelSheetWithTheCacheUsesACopyUntilOpaqueAgain) {
  ImageResource::SetFrameCacheSetting(1);
  std::unique_ptr<ImageResource> sheet(FileSheet(true));
  ASSERT_TRUE(sheet->IsPerPixelFormat());
  ASSERT_TRUE(sheet->HasFrameCache());
  Image image(sheet.get(), 1, 1, false, false);
  int column = 1, row = 1;
  Canvas* cached = sheet->GetThisFrame(column, row);
  ASSERT_EQ(image.GetCanvas(), cached);
  ASSERT_EQ(Px(cached->GetSurface(), 0, 0), (FrameColour(1, 1) & 0xFFFFFF) | 0xC8000000u);

  image.SetAlpha(128);
  Canvas* faded = image.GetCanvas();
  EXPECT_NE(faded, cached);
  EXPECT_TRUE(image.OwnsCanvas());
  // The frame's alpha of 200 is scaled by the Image's: 200 * 128 / 255 = 100 in whole numbers.
  EXPECT_EQ(Px(faded->GetSurface(), 3, 3) >> 24, 200u * 128 / 255);
  EXPECT_EQ(Px(cached->GetSurface(), 3, 3) >> 24, 200u);  // the shared cache canvas keeps its pixels

  // Full alpha needs no changed pixels, so the Image goes back to the shared canvas and owns
  // nothing.
  image.SetAlpha(255);
  EXPECT_EQ(image.GetCanvas(), cached);
  EXPECT_FALSE(image.OwnsCanvas());
}

// The Image owns its canvas from the start here, so fading changes the pixels in place and the
// pointer stays the same.
TEST_F(ImageTest, AlphaOnAPerPixelSheetWithoutTheCacheRecopiesTheFrame) {
  std::unique_ptr<ImageResource> sheet(FileSheet(true));
  Image image(sheet.get(), 2, 0, false, false);
  Canvas* own = image.GetCanvas();
  image.SetAlpha(128);
  EXPECT_EQ(image.GetCanvas(), own);
  EXPECT_EQ(Px(own->GetSurface(), 0, 0) >> 24, 200u * 128 / 255);
  image.SetAlpha(255);
  // The exact 200 shows that the frame was fetched from the sheet again; scaling the faded 100
  // back up would give 100 * 255 / 128 = 199.
  EXPECT_EQ(Px(own->GetSurface(), 0, 0), (FrameColour(2, 0) & 0xFFFFFF) | 0xC8000000u);
}

// A copy takes over the sheet and the frame position but starts unmirrored and opaque, with pixels
// taken from the sheet and not from the changed canvas.
TEST_F(ImageTest, CopyOfAMirroredHalfTransparentImageShowsTheFramePlainly) {
  std::unique_ptr<ImageResource> sheet(FileSheet(true));
  // Make the frame's left and right edges differ.
  for (int y = 10; y < 20; ++y) Px(sheet->GetSurface(), 16, y) = 0xFF0000FFu;
  Image image(sheet.get(), 1, 1, false, false);
  image.MirrorHorizontal(true);
  image.SetAlpha(128);
  // The marked column at sheet x = 16 is the left edge of frame column 1; mirrored it appears at x
  // = 15, with alpha 255 * 128 / 255 = 128.
  ASSERT_EQ(Px(image.GetCanvas()->GetSurface(), 15, 0), ((255u * 128 / 255) << 24) | 0xFFu);

  Image copy(&image);
  EXPECT_EQ(copy.GetImageResource(), sheet.get());
  EXPECT_EQ(copy.GetFrame(), 1);
  EXPECT_EQ(copy.GetRow(), 1);
  EXPECT_EQ(copy.GetAlpha(), 255);
  EXPECT_FALSE(copy.IsMirroredHorizontal());
  EXPECT_EQ(Px(copy.GetCanvas()->GetSurface(), 0, 0), 0xFF0000FFu);
  EXPECT_EQ(Px(copy.GetCanvas()->GetSurface(), 15, 0), (FrameColour(1, 1) & 0xFFFFFF) | 0xC8000000u);
}

// A one-frame sheet is shown directly, so a change made in place would reach every Image over it.
TEST_F(ImageTest, MirroringOrFadingAOneFrameSheetLeavesTheSharedSheetUntouched) {
  ImageResource sheet(1, 1, 8, 4, nullptr, false);
  // The two halves get different colours, so a mirrored picture starts with 0x445566 and an
  // untouched one with 0x112233.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) Px(sheet.GetSurface(), x, y) = x < 4 ? 0x00112233u : 0x00445566u;
  Image other(&sheet, 0, 0, false, false);
  Image image(&sheet, 0, 0, false, false);
  ASSERT_EQ(image.GetCanvas(), &sheet);

  image.MirrorHorizontal(true);
  ASSERT_NE(image.GetCanvas(), &sheet);
  EXPECT_EQ(TopLeft(image.GetCanvas()), 0x445566u);
  EXPECT_EQ(TopLeft(&sheet), 0x112233u);
  EXPECT_EQ(TopLeft(other.GetCanvas()), 0x112233u);
  image.MirrorHorizontal(false);
  EXPECT_EQ(image.GetCanvas(), &sheet);

  image.SetAlpha(100);
  ASSERT_NE(image.GetCanvas(), &sheet);
  // In the default format the fade is a value of the whole surface and the pixels keep their
  // colours, unlike the per-pixel sheets above.
  EXPECT_EQ(image.GetCanvas()->GetSurface()->format->alpha, 100);
  // The flag must stay off here, or SDL would blend the sheet in every blit made from it.
  EXPECT_FALSE(sheet.GetSurface()->flags & SDL_SRCALPHA);
  EXPECT_EQ(TopLeft(image.GetCanvas()), 0x112233u);
  image.SetAlpha(255);
  EXPECT_EQ(image.GetCanvas(), &sheet);
}

// A canvas without a sheet has no grid: it counts 0 frames, refuses frame changes and ignores
// mirroring. Its frame size is that of the canvas or of the chosen rectangle.
TEST_F(ImageTest, CanvasViewAnswersItsWholeSizeAsItsFrame) {
  Canvas canvas(30, 20, nullptr);
  Image whole(&canvas);
  EXPECT_EQ(whole.GetW(), 30);
  EXPECT_EQ(whole.GetNumFrames(), 0);
  EXPECT_EQ(whole.GetFrameW(), 30);
  EXPECT_EQ(whole.GetFrameH(), 20);
  EXPECT_FALSE(whole.SetFrame(1, 0));
  EXPECT_FALSE(whole.NextFrame());
  whole.MirrorHorizontal(true);
  EXPECT_EQ(whole.GetCanvas(), &canvas);

  // The rectangle is given as x, y, width and height, so this view is 10 x 8.
  Image part(&canvas, Fr::Rectangle(5, 5, 10, 8));
  EXPECT_EQ(part.GetFrameW(), 10);
  EXPECT_EQ(part.GetFrameH(), 8);
}  // neither view deletes the canvas (the test's)

// An Image over a canvas normally leaves it to its maker; the forced delete hands it over, and
// nobody else may free it afterwards.
TEST_F(ImageTest, ForcedCanvasDeleteFreesAHandedOverCanvas) {
  auto* canvas = new Canvas(4, 4, nullptr);
  Image image(canvas);
  image.ForceCanvasDelete();
  EXPECT_TRUE(image.OwnsCanvas());
}  // LeakSanitizer reports the canvas if the Image keeps it

TEST_F(ImageTest, BlitDrawsTheFrameAtThePlace) {
  std::unique_ptr<ImageResource> sheet(FileSheet(false));
  Image image(sheet.get(), 2, 1, false, false);
  Canvas target(40, 40, nullptr);
  // The known background lets the pixels beside the frame prove that nothing was drawn there.
  SDL_FillRect(target.GetSurface(), nullptr, 0);
  image.Blit(&target, 10, 12);
  EXPECT_EQ(Px(target.GetSurface(), 9, 12) & 0xFFFFFF, 0u);
  EXPECT_EQ(Px(target.GetSurface(), 10, 12) & 0xFFFFFF, FrameColour(2, 1) & 0xFFFFFF);
  // The 16 x 10 frame placed at (10, 12) covers x from 10 to 25 and y from 12 to 21, so this is
  // its last pixel, and x = 26 is already outside.
  EXPECT_EQ(Px(target.GetSurface(), 25, 21) & 0xFFFFFF, FrameColour(2, 1) & 0xFFFFFF);
  EXPECT_EQ(Px(target.GetSurface(), 26, 21) & 0xFFFFFF, 0u);
}

}  // namespace
