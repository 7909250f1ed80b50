// Copies of an Image over a sheet that shares its frames with copies: they
// show one kept canvas of the frame (and one of each transparency wish)
// until a copy changes its picture; the changed copy then draws exactly
// what a copy over a sheet that shares nothing draws, and the others keep
// the untouched frame.  The kept canvases live as long as the sheet.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/core/Color.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "tests/framework/support/ImageTestSupport.h"

namespace {

using imgtest::FrameColour;
using imgtest::Px;
using imgtest::TopLeft;

class ImageSharedFrameTest : public imgtest::SdlFixture {};

// Pixels, colour key and per-surface alpha of two canvases.
void ExpectSamePicture(Canvas* a, Canvas* b, const char* what) {
  ASSERT_TRUE(a && b && a->GetSurface() && b->GetSurface()) << what;
  SDL_Surface* s = a->GetSurface();
  SDL_Surface* t = b->GetSurface();
  ASSERT_EQ(s->w, t->w) << what;
  ASSERT_EQ(s->h, t->h) << what;
  const Uint32 flags = SDL_SRCCOLORKEY | SDL_SRCALPHA;
  EXPECT_EQ(s->flags & flags, t->flags & flags) << what;
  if (s->flags & SDL_SRCCOLORKEY) EXPECT_EQ(s->format->colorkey, t->format->colorkey) << what;
  EXPECT_EQ(s->format->alpha, t->format->alpha) << what;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) ASSERT_EQ(Px(s, x, y), Px(t, x, y)) << what << " at " << x << "," << y;
}

// The untouched frame (column, row) as a copy over a sheet that shares
// nothing gets it.
bool ShowsUntouchedFrame(Canvas* c, int column, int row, bool perPixel) {
  SDL_Surface* s = c ? c->GetSurface() : nullptr;
  if (!s || (s->flags & SDL_SRCCOLORKEY)) return false;
  const Uint32 want = perPixel ? (FrameColour(column, row) & 0xFFFFFF) | 0xC8000000u : FrameColour(column, row) & 0xFFFFFF;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint32 got = perPixel ? Px(s, x, y) : Px(s, x, y) & 0xFFFFFF;
      if (got != want) return false;
    }
  return true;
}

TEST_F(ImageSharedFrameTest, ACopyThatChangesItsPictureDrawsWhatAnUnsharedCopyDrawsAndLeavesTheOthers) {
  struct Change {
    const char* what;
    std::function<void(Image&, Image& ink)> apply;
  };
  const Change changes[] = {
      {"another frame", [](Image& i, Image&) { EXPECT_TRUE(i.SetFrame(2, 1)); }},
      {"the next frame", [](Image& i, Image&) { EXPECT_TRUE(i.NextFrame()); }},
      {"mirrored", [](Image& i, Image&) { i.MirrorHorizontal(true); }},
      {"faded", [](Image& i, Image&) { i.SetAlpha(100); }},
      {"a colour key",
       [](Image& i, Image&) {
         Color key(0x40, 0x60, 0x40, 255);
         i.UseTransparency(key, false);
       }},
      {"keyed and then not",
       [](Image& i, Image&) {
         i.UseTransparency(true, false);
         i.UseTransparency(false, false);
       }},
      {"drawn into", [](Image& i, Image& ink) { i.BlitInto(&ink, 0, 0); }},
      {"taken to change",
       [](Image& i, Image&) {
         Canvas* own = i.GetOwnCanvas();
         ASSERT_NE(own, nullptr);
         Color red(255, 0, 0, 255);
         own->FillRect(Fr::Rectangle(0, 0, 4, 4), red);
       }},
  };
  for (bool perPixel : {false, true}) {
    std::unique_ptr<ImageResource> shared(FileSheet(perPixel));
    std::unique_ptr<ImageResource> plain(FileSheet(perPixel));
    ASSERT_TRUE(shared->IsValid() && plain->IsValid());
    shared->ShareFramesWithCopies(true);
    ASSERT_TRUE(shared->SharesFramesWithCopies());
    Image given(shared.get(), 1, 0, false, false);
    Image givenPlain(plain.get(), 1, 0, false, false);
    Image ink(plain.get(), 0, 1, false, false);
    for (const Change& c : changes) {
      Image a(&given), b(&given), reference(&givenPlain);
      ASSERT_TRUE(a.SharesFrame()) << c.what;
      EXPECT_FALSE(reference.SharesFrame()) << c.what;
      EXPECT_EQ(a.GetCanvas(), b.GetCanvas()) << c.what;
      EXPECT_FALSE(a.OwnsCanvas()) << c.what;
      ExpectSamePicture(a.GetCanvas(), reference.GetCanvas(), c.what);

      c.apply(a, ink);
      c.apply(reference, ink);
      EXPECT_FALSE(a.SharesFrame()) << c.what;
      EXPECT_TRUE(a.OwnsCanvas()) << c.what;
      EXPECT_NE(a.GetCanvas(), b.GetCanvas()) << c.what;
      ExpectSamePicture(a.GetCanvas(), reference.GetCanvas(), c.what);
      EXPECT_TRUE(b.SharesFrame()) << c.what;
      EXPECT_TRUE(ShowsUntouchedFrame(b.GetCanvas(), 1, 0, perPixel)) << c.what << (perPixel ? " per-pixel" : "");
    }
  }
}

TEST_F(ImageSharedFrameTest, TransparencyWishesShareAKeyedCanvasAndShowingTheSameFrameKeepsSharing) {
  std::unique_ptr<ImageResource> shared(FileSheet(false));
  std::unique_ptr<ImageResource> plain(FileSheet(false));
  shared->ShareFramesWithCopies(true);
  Image given(shared.get(), 2, 1, false, false);
  Image givenPlain(plain.get(), 2, 1, false, false);
  Image a(&given), b(&given), untouched(&given), reference(&givenPlain);
  a.UseTransparency(true, false);
  b.UseTransparency(true, false);
  reference.UseTransparency(true, false);
  EXPECT_TRUE(a.SharesFrame());
  EXPECT_EQ(a.GetCanvas(), b.GetCanvas());
  EXPECT_NE(a.GetCanvas(), untouched.GetCanvas());
  ExpectSamePicture(a.GetCanvas(), reference.GetCanvas(), "keyed");
  EXPECT_TRUE(ShowsUntouchedFrame(untouched.GetCanvas(), 2, 1, false));

  // The same wish again, and the frame it shows, change nothing.
  Canvas* keyed = a.GetCanvas();
  a.UseTransparency(true, false);
  EXPECT_TRUE(a.SetFrame(2, 1));
  a.ResetFrame();
  EXPECT_TRUE(a.SharesFrame());
  EXPECT_EQ(a.GetCanvas(), keyed);

  // Another frame after the wish: its own canvas, keyed as the reference's.
  EXPECT_TRUE(a.SetFrame(0, 0));
  EXPECT_TRUE(reference.SetFrame(0, 0));
  EXPECT_FALSE(a.SharesFrame());
  ExpectSamePicture(a.GetCanvas(), reference.GetCanvas(), "keyed, then another frame");
  EXPECT_EQ(b.GetCanvas(), keyed);
}

TEST_F(ImageSharedFrameTest, KeptCanvasesLiveWithTheSheetAndOnlyAnAskingSheetShares) {
  std::unique_ptr<ImageResource> sheet(FileSheet(false));
  Image given(sheet.get(), 1, 1, false, false);
  {
    Image notAsked(&given);
    EXPECT_FALSE(notAsked.SharesFrame());
    EXPECT_TRUE(notAsked.OwnsCanvas());
  }
  sheet->ShareFramesWithCopies(true);
  auto* first = new Image(&given);
  Image second(&given);
  ASSERT_EQ(first->GetCanvas(), second.GetCanvas());
  delete first;  // the kept canvas is the sheet's, not the copy's
  EXPECT_TRUE(ShowsUntouchedFrame(second.GetCanvas(), 1, 1, false));

  // A new division: copies made before keep drawing their canvas, copies
  // made after share the new division's.
  Canvas* before = second.GetCanvas();
  given.SetFrames(1, 1);
  EXPECT_FALSE(sheet->SharesFramesWithCopies());  // its own only frame now
  EXPECT_TRUE(ShowsUntouchedFrame(before, 1, 1, false));
  given.SetFrames(3, 2);
  Image after(&given);
  EXPECT_TRUE(after.SharesFrame());
  EXPECT_NE(after.GetCanvas(), before);

  // Frames and variants outside the sheet have no kept canvas.
  EXPECT_EQ(sheet->SharedFrame(3, 0, 0), nullptr);
  EXPECT_EQ(sheet->SharedFrame(0, 2, 0), nullptr);
  EXPECT_EQ(sheet->SharedFrame(-1, 0, 0), nullptr);
  EXPECT_EQ(sheet->SharedFrame(0, 0, 5), nullptr);
  EXPECT_NE(sheet->SharedFrame(2, 1, 4), nullptr);

  // With the frame cache the cache's canvases are shown, nothing is kept.
  ImageResource::SetFrameCacheSetting(1);
  std::unique_ptr<ImageResource> cached(FileSheet(false));
  ImageResource::SetFrameCacheSetting(0);
  cached->ShareFramesWithCopies(true);
  EXPECT_FALSE(cached->SharesFramesWithCopies());
}

}  // namespace
