// Image sheets on SDL 1.2 surfaces (dummy video driver): frame sizes,
// corrected frames, stepping, invalid divisions, one-frame sheets in both
// formats, drawing into grid cells, the frame cache, image sets and the
// registry's assets.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "framework/scene/ImageResourceAsset.h"
#include "framework/core/ImageResources.h"
#include "framework/scene/ImageSet.h"
#include "tests/framework/support/ImageTestSupport.h"
#include "tests/support/ConfigFolder.h"

namespace {

using imgtest::FrameColour;
using imgtest::Px;
using imgtest::TopLeft;

// These tests divide a surface into a grid of equal frames, paint each frame in its own colour and
// then read single pixels back to tell which frame was copied, linked or drawn. Column and row
// travel by reference through the frame calls, so a test checks the corrected indices as well as
// the pixels. Ownership tests use counted sheets that report their destruction to this counter,
// which makes a missing or doubled delete show up as a wrong number. The last tests fetch sheets
// by name through the registry.
int gSheetsDeleted = 0;

// The caller owns the new sheet until it hands it to an Image or an asset that deletes it.
imgtest::CountedSheet* NewCountedSheet(int columns, int rows) {
  return new imgtest::CountedSheet(columns, rows, &gSheetsDeleted);
}

class SheetTest : public imgtest::SdlFixture {
 protected:
  // The counter outlives a single test, so without this reset the exact counts expected below
  // would depend on which tests ran before.
  void SetUp() override {
    SdlFixture::SetUp();
    gSheetsDeleted = 0;
  }
  // A 4 x 2 sheet of 256 x 128 pixels, one colour per frame.
  std::unique_ptr<ImageResource> Sheet4x2() {
    auto sheet = std::make_unique<ImageResource>(4, 2, 64, 64, nullptr, false);
    imgtest::PaintFrames(*sheet);
    return sheet;
  }
  Canvas* NewTarget(int w, int h) { return new Canvas(w, h, nullptr); }
};

// GetW and GetH measure the whole surface, GetMyW and GetMyH one frame. GetNumFrames counts the
// columns only, so it answers 4 while the grid holds 4 * 2 = 8 frames.
TEST_F(SheetTest, FramesOfA4By2SheetAre64Square) {
  auto sheet = Sheet4x2();
  EXPECT_EQ(sheet->GetW(), 256);
  EXPECT_EQ(sheet->GetH(), 128);
  EXPECT_EQ(sheet->GetMyW(), 64);
  EXPECT_EQ(sheet->GetMyH(), 64);
  EXPECT_EQ(sheet->GetNumFrames(), 4);
  EXPECT_EQ(sheet->GetNumRows(), 2);
  EXPECT_EQ(sheet->GetTotalFrames(), 8);
  EXPECT_FALSE(sheet->HasFrameCache());
  EXPECT_TRUE(sheet->HasTransparency());
}

// An index outside the grid becomes 0 on its own axis and leaves the other axis alone; it neither
// wraps nor fails the call.
TEST_F(SheetTest, SetFrameCopiesTheFrameAndCorrectsOutOfRangeToZero) {
  auto sheet = Sheet4x2();
  std::unique_ptr<Canvas> target(NewTarget(64, 64));
  struct Case {
    int column, row, shownColumn, shownRow;
  };
  // Column 4 is one past the last, so (4, 1) shows (0, 1); row 2 is one past the last, so (1, 2)
  // shows (1, 0).
  const Case cases[] = {{2, 1, 2, 1}, {4, 1, 0, 1}, {-1, 0, 0, 0}, {1, 2, 1, 0}, {3, 0, 3, 0}};
  for (const Case& c : cases) {
    // SetFrame writes the corrected indices back into its arguments, so it gets copies and the
    // case keeps the values asked for.
    int column = c.column, row = c.row;
    EXPECT_TRUE(sheet->SetFrame(target.get(), column, row, false, false));
    EXPECT_EQ(column, c.shownColumn);
    EXPECT_EQ(row, c.shownRow);
    EXPECT_EQ(TopLeft(target.get()), FrameColour(c.shownColumn, c.shownRow) & 0xFFFFFF) << c.column << "," << c.row;
    // The far corner shows that the whole 64 x 64 frame was copied, not just its start.
    EXPECT_EQ(Px(target->GetSurface(), 63, 63) & 0xFFFFFF, FrameColour(c.shownColumn, c.shownRow) & 0xFFFFFF);
  }
  int column = 0, row = 0;
  EXPECT_FALSE(sheet->SetFrame(nullptr, column, row, false, false));
}

// Frames follow one another along a row and then down to the next, and the two ends of the sheet
// are joined.
TEST_F(SheetTest, SteppingWrapsAcrossRowsBothWays) {
  auto sheet = Sheet4x2();
  std::unique_ptr<Canvas> target(NewTarget(64, 64));
  struct Case {
    int column, row, step, column2, row2;
  };
  // From (3, 0) a step forward carries into the next row, (0, 1); from (0, 0) a step back lands on
  // the last frame, (3, 1).
  const Case cases[] = {{3, 1, 1, 0, 0}, {0, 0, -1, 3, 1}, {1, 0, -1, 0, 0}, {3, 0, 1, 0, 1}, {0, 1, -1, 3, 0}};
  for (const Case& c : cases) {
    int column = c.column, row = c.row;
    const bool ok = c.step > 0 ? sheet->NextFrame(target.get(), column, row) : sheet->PrevFrame(target.get(), column, row);
    EXPECT_TRUE(ok);
    EXPECT_EQ(column, c.column2) << c.column << "," << c.row << " step " << c.step;
    EXPECT_EQ(row, c.row2) << c.column << "," << c.row << " step " << c.step;
    EXPECT_EQ(TopLeft(target.get()), FrameColour(c.column2, c.row2) & 0xFFFFFF);
  }
}

// An invalid sheet hands out no frames, so callers must expect null or false from it. The state is
// not final: a later usable division makes the same sheet valid again.
TEST_F(SheetTest, DividingIntoNoColumnsMakesTheSheetInvalid) {
  auto sheet = Sheet4x2();
  sheet->InitResource(0, 3);
  EXPECT_FALSE(sheet->IsValid());
  EXPECT_EQ(sheet->GetNewFrame(0, 0, 0, false, false, 255), nullptr);
  std::unique_ptr<Canvas> target(NewTarget(64, 64));
  int column = 2, row = 1;
  // The refused call still resets both indices, so (2, 1) comes back as (0, 0).
  EXPECT_FALSE(sheet->SetFrame(target.get(), column, row, false, false));
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
  EXPECT_FALSE(sheet->NextFrame(target.get(), column, row));
  // Counts beyond the bound are refused the same way.
  sheet->InitResource(ImageResource::kMaxGridSide + 1, 1);
  EXPECT_FALSE(sheet->IsValid());
  // Two columns over the unchanged width of 256 give frames 128 pixels wide.
  sheet->InitResource(2, 2);
  EXPECT_TRUE(sheet->IsValid());
  EXPECT_EQ(sheet->GetMyW(), 128);
}

// A one-frame sheet in the default format serves as its own frame, while a per-pixel one still
// hands out copies.
TEST_F(SheetTest, OneFrameSheetIsItsOwnFrameUnlessPerPixel) {
  ImageResource plain(1, 1, 8, 8, nullptr, true);
  EXPECT_TRUE(plain.IsOwnOnlyFrame());
  // The result is the sheet itself, not a new canvas, so a caller must compare the pointers before
  // it deletes what it got.
  EXPECT_EQ(plain.GetNewFrame(0, 0, 0, false, false, 255), &plain);
  std::unique_ptr<Canvas> target(NewTarget(8, 8));
  int column = 0, row = 0;
  EXPECT_FALSE(plain.SetFrame(target.get(), column, row, false, false));

  ImageResource perPixel(1, 1, 8, 8, Canvas::kPerPixelAlphaFormat, true);
  EXPECT_FALSE(perPixel.IsOwnOnlyFrame());
  EXPECT_FALSE(perPixel.HasTransparency());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) Px(perPixel.GetSurface(), x, y) = 0x80112233u;
  // Here the frame is a separate canvas that the caller owns, hence the unique_ptr.
  std::unique_ptr<Canvas> copy(perPixel.GetNewFrame(0, 0, 0, false, false, 255));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), &perPixel);
  EXPECT_EQ(copy->GetName(), L"miniCanvas");
  // The alpha byte 0x80 must arrive unchanged too; a blend in place of a plain copy would alter
  // the value.
  EXPECT_EQ(Px(copy->GetSurface(), 7, 7), 0x80112233u);
}

// Each pixel stores its own x in the low byte and alpha 0xC8 = 200 in the top byte, so one value
// shows both where a pixel came from and how it was faded.
TEST_F(SheetTest, MirroredAlphaCopyOfAPerPixelFrame) {
  ImageResource sheet(2, 1, 4, 2, Canvas::kPerPixelAlphaFormat, false);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) Px(sheet.GetSurface(), x, y) = 0xC8000000u | static_cast<Uint32>(x);
  std::unique_ptr<Canvas> frame(sheet.GetNewFrame(1, 0, 2, true, false, 128));
  ASSERT_NE(frame.get(), nullptr);
  // Column 1 holds x = 4..7; mirrored, x = 7 comes first; alpha 200 * 128 / 255.
  EXPECT_EQ(Px(frame->GetSurface(), 0, 0), (static_cast<Uint32>(200 * 128 / 255) << 24) | 7u);
  // Mirroring puts source x = 7 - 3 = 4 at the right edge, and the alpha comes out as 25600 / 255
  // = 100 in whole numbers.
  EXPECT_EQ(Px(frame->GetSurface(), 3, 1), (static_cast<Uint32>(200 * 128 / 255) << 24) | 4u);
  EXPECT_EQ(Px(sheet.GetSurface(), 4, 0), 0xC8000004u);  // the sheet is untouched
}

// A picture that overruns its cell is refused as a whole, not clipped, and a cell outside the grid
// is ignored rather than corrected to 0 as SetFrame does.
TEST_F(SheetTest, CopyIntoGridDrawsOnlyWhatFitsTheCell) {
  auto sheet = Sheet4x2();
  Canvas stamp(16, 8, nullptr);
  SDL_FillRect(stamp.GetSurface(), nullptr, 0x00ABCDEF);
  // This Image only views the stamp, so the canvas on the stack must outlive it.
  Image image(&stamp);
  struct Case {
    int column, row, x, y;
    bool drawn;
  };
  const Case cases[] = {
      {1, 1, 48, 0, true},   // 64 - 48 = 16: just fits
      {1, 1, 49, 0, false},  // one pixel too wide
      {0, 0, 0, 57, false},  // one pixel too tall
      {4, 0, 0, 0, false},   // outside the grid
      {0, -1, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Repainting removes the stamp of the case before, which the full scan below would otherwise
    // find.
    imgtest::PaintFrames(*sheet);
    sheet->CopyIntoGrid(c.column, c.row, &image, c.x, c.y);
    // The clamping only keeps the pixel read inside the surface for cells outside the grid. For
    // the first case it gives x = 64 + 48 = 112 and y = 64.
    const int cx = std::max(0, c.column) % 4 * 64 + c.x, cy = std::max(0, c.row) % 2 * 64 + c.y;
    const Uint32 at = Px(sheet->GetSurface(), std::min(cx, 255), std::min(cy, 127)) & 0xFFFFFF;
    if (c.drawn) {
      EXPECT_EQ(at, 0xABCDEFu);
      EXPECT_EQ(Px(sheet->GetSurface(), cx + 15, cy + 7) & 0xFFFFFF, 0xABCDEFu);
    } else {
      // The whole sheet is searched, since a wrong draw could land in a neighbouring cell and not
      // at the place asked for.
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_NE(Px(sheet->GetSurface(), x, y) & 0xFFFFFF, 0xABCDEFu) << c.x << "," << c.y;
    }
  }
}

TEST_F(SheetTest, FrameCacheCutsEveryFrameOnceAndRedividingKeepsOldCanvases) {
  imgtest::WriteFramesBmp(dir / "sheet.bmp", 96, 40, 32, 20);
  // The setting has to be on before the sheet is built, because the cache is expected right after
  // construction.
  ImageResource::SetFrameCacheSetting(1);
  // A plain pointer, because the Image made further down takes the sheet over and deletes it.
  auto* sheet = new ImageResource(File("sheet.bmp"), 3, 2, nullptr, true, false);
  ASSERT_TRUE(sheet->IsValid());
  ASSERT_TRUE(sheet->HasFrameCache());
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 2; ++r) {
      int column = c, row = r;
      Canvas* frame = sheet->GetThisFrame(column, row);
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->GetW(), 32);
      EXPECT_EQ(TopLeft(frame), FrameColour(c, r) & 0xFFFFFF) << c << "," << r;
    }
  }
  // With the cache SetFrame only links the chosen canvas.
  std::unique_ptr<Canvas> target(NewTarget(32, 20));
  int column = 2, row = 1;
  ASSERT_TRUE(sheet->SetFrame(target.get(), column, row, false, false));
  // The target borrows a canvas of the sheet's cache, so this link is good only while that cache
  // exists.
  EXPECT_EQ(target->GetFrameCanvas(), sheet->GetThisFrame(column, row));
  // The target's own pixels were not written, so code that reads its surface directly does not see
  // the frame.
  EXPECT_NE(TopLeft(target.get()), FrameColour(2, 1) & 0xFFFFFF);

  Image shown(sheet, 1, 1, true, false);
  Canvas* old = shown.GetCanvas();
  sheet->InitResource(1, 2);  // the old cache stays alive for the Image
  EXPECT_EQ(TopLeft(old), FrameColour(1, 1) & 0xFFFFFF);
  // The Image still draws frame (1, 1) of the old division, although the sheet now has a single
  // column.
  shown.Blit(target.get(), 0, 0);
  EXPECT_EQ(TopLeft(target.get()), FrameColour(1, 1) & 0xFFFFFF);
}  // the Image deletes the sheet with both caches

TEST_F(SheetTest, CopiedSheetHoldsThePixelsInTheDefaultFormat) {
  auto sheet = Sheet4x2();
  ImageResource copy(*sheet);
  EXPECT_EQ(copy.GetNumFrames(), 4);
  EXPECT_EQ(copy.GetNumRows(), 2);
  EXPECT_EQ(copy.GetMyW(), 64);
  // Pixel (200, 100) lies in column 200 / 64 = 3 and row 100 / 64 = 1.
  EXPECT_EQ(Px(copy.GetSurface(), 200, 100) & 0xFFFFFF, FrameColour(3, 1) & 0xFFFFFF);
}

// Each Image may delete its own counted sheet, so the counter shows how many Images the set has
// destroyed.
TEST_F(SheetTest, ImageSetOwnsItsImages) {
  auto* set = new ImageSet;
  auto* a = new Image(NewCountedSheet(1, 1), 0, 0, true, false);
  auto* b = new Image(NewCountedSheet(1, 1), 0, 0, true, false);
  auto* c = new Image(NewCountedSheet(1, 1), 0, 0, true, false);
  set->AddImage(a);
  set->AddImage(b);
  set->AddImage(c);
  EXPECT_EQ(set->ImageCount(), 3);
  EXPECT_EQ(set->FindImage(b), 1);
  EXPECT_TRUE(set->HasImage(c));
  // Removal gives the Image back to the caller without deleting it, and the later Images move down
  // one index.
  set->RemoveImage(b);
  EXPECT_EQ(set->FindImage(b), -1);
  EXPECT_EQ(set->GetImage(1), c);
  EXPECT_EQ(set->GetImage(2), nullptr);
  EXPECT_EQ(set->GetImage(-1), nullptr);
  delete set;
  // Only a and c went with the set; b had left it and is deleted by hand below.
  EXPECT_EQ(gSheetsDeleted, 2);
  delete b;
  EXPECT_EQ(gSheetsDeleted, 3);
}

// Delete frees the sheet and clears the pointer, so the destructor that follows finds nothing to
// free. An asset that never had Delete called frees its sheet in the destructor.
TEST_F(SheetTest, AssetDeletesItsSheetExactlyOnce) {
  auto* first = new ImageResourceAsset(NewCountedSheet(2, 1));
  first->Delete();
  EXPECT_EQ(first->data, nullptr);
  EXPECT_EQ(gSheetsDeleted, 1);
  delete first;
  EXPECT_EQ(gSheetsDeleted, 1);
  delete new ImageResourceAsset(NewCountedSheet(2, 1));
  EXPECT_EQ(gSheetsDeleted, 2);
}

// The list and the bitmap are found by relative paths, so the registry is used while the config
// folder is the working directory.
TEST_F(SheetTest, RegistryLoadsSheetsFromItsListAndPurgesThem) {
  std::filesystem::path saved;
  const auto root = kxtest::EnterConfigFolder("imagesheets", "registry", saved);
  imgtest::WriteFramesBmp((root / "strip.bmp").string(), 64, 16, 16, 16);
  // An entry is a name, a file and then optional column and row counts: strip cuts 64 x 16 pixels
  // into four frames of 16 x 16.
  std::ofstream(root / "cfg" / "images.cfg") << "[images]\nstrip=strip.bmp,4,1\nsolid=strip.bmp\nbroken=nofile.bmp,2\n";
  {
    ImageResources registry(L"cfg/images.cfg", L"images", true);
    ImageResource* strip = ImageResources::Get(L"strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetNumFrames(), 4);
    EXPECT_EQ(strip->GetMyW(), 16);
    EXPECT_EQ(ImageResources::Get(L"strip"), strip);  // loaded once
    EXPECT_EQ(ImageResources::Get(L"unlisted"), nullptr);
    // A listed name whose file is missing gives a sheet that is not null but invalid, while an
    // unlisted name gives null. Callers need both checks.
    ImageResource* broken = ImageResources::Get(L"broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->IsValid());

    {
      // An Image made by name borrows the registry's sheet; the sheet is still there after this
      // view is gone.
      Image view(L"strip", false);
      EXPECT_EQ(view.GetImageResource(), strip);
      EXPECT_EQ(view.GetNumFrames(), 4);
    }
    // The lock holds strip through the purge, which drops the broken sheet; once unlocked, strip
    // goes with the next purge.
    ImageResources::Lock(L"strip");
    ImageResources::Purge(L"images");
    EXPECT_EQ(registry.AssetCount(), 1u);  // the locked sheet stays
    ImageResources::Unlock(L"strip");
    ImageResources::Purge(L"images");
    EXPECT_EQ(registry.AssetCount(), 0u);
  }
  // The working directory belongs to the whole process, so it must be put back for the tests that
  // follow.
  std::filesystem::current_path(saved);
}

// With no sheet behind the name the Image stays usable but inert: its getters answer null or 0 and
// a frame change reports false.
TEST_F(SheetTest, ImageOfARegistryNameWithoutSheetStaysEmpty) {
  Image none(L"nothing", true);
  EXPECT_EQ(none.GetCanvas(), nullptr);
  EXPECT_EQ(none.GetImageResource(), nullptr);
  EXPECT_FALSE(none.SetFrame(1, 0));
  EXPECT_EQ(none.GetFrameW(), 0);
}

}  // namespace
