// Cast painting on SDL 1.2 surfaces (dummy video driver): members back to
// front, the fade overlay under the fade priority, the low-detail fade's
// blocks, the background with its offset fill, the scrolling background's
// row and the zoomed copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "framework/scene/Image.h"
#include "tests/framework/support/CastTestSupport.h"

namespace {

using casttest::Log;
using casttest::NotedMember;

const Color kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kBlack(0, 0, 0);

// Tests paint a cast onto a 120 by 120 canvas and judge the result in two ways: the log gives the
// order in which members painted, and single pixels show what ended on top. The second canvas is
// the fade overlay; the cast gets a plain pointer to it, and the fixture owns it.
class CastPaintTest : public casttest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    screen = std::make_unique<Canvas>(casttest::Make32(120, 120));
    fade = std::make_unique<Canvas>(casttest::Make32(120, 120));
    cast = std::make_unique<Cast>(nullptr, fade.get());
    screen->Clear(kBlack);
    // The whole canvas is marked dirty, so that paints called with false can reach members
    // anywhere on it.
    screen->AddDirtyRect(0, 0, 120, 120, true);
  }
  void TearDown() override {
    // Members note their deletion in the log, so the cast goes while the log is still there.
    cast.reset();
    SdlFixture::TearDown();
  }
  // Size and position are set before joining, so the member enters the cast with its final area.
  // The cast deletes it.
  NotedMember* Add(const std::string& name, int priority, Color color, int x, int y, int w, int h) {
    auto* m = new NotedMember(name, &log, priority, color);
    m->SetDimensions(w, h);
    m->Move(x, y, false);
    m->SetCast(cast.get());
    return m;
  }
  static bool Near(Color a, Color b, int tolerance = 2) {
    return std::abs(a.GetR() - b.GetR()) <= tolerance && std::abs(a.GetG() - b.GetG()) <= tolerance &&
           std::abs(a.GetB() - b.GetB()) <= tolerance;
  }
  Log log;
  std::unique_ptr<Canvas> screen;
  std::unique_ptr<Canvas> fade;
  std::unique_ptr<Cast> cast;
};

TEST_F(CastPaintTest, MembersArePaintedBackToFrontAndTheLaterEqualOnTop) {
  Add("back", 5, kRed, 0, 0, 40, 40);
  Add("front", 3, kGreen, 20, 20, 40, 40);
  Add("laterFive", 5, kBlue, 30, 0, 20, 20);
  cast->Paint(screen.get(), false, -1000, 1000);
  EXPECT_EQ(log, (Log{"back.Paint", "laterFive.Paint", "front.Paint"}));
  // Each pixel is picked for its overlap: (5, 5) is in back alone, (35, 5) in back and laterFive,
  // (25, 25) in back and front.
  EXPECT_TRUE(Near(screen->GetPixel(5, 5), kRed));
  EXPECT_TRUE(Near(screen->GetPixel(35, 5), kBlue)) << "the later of two equal priorities is on top";
  EXPECT_TRUE(Near(screen->GetPixel(25, 25), kGreen));
  EXPECT_TRUE(Near(screen->GetPixel(100, 100), kBlack));
  for (CastMember* m : cast->GetCastMembers()) EXPECT_FALSE(m->IsDirty());
}

TEST_F(CastPaintTest, ThePriorityRangeLimitsWhoPaints) {
  Add("back", 5, kRed, 0, 0, 40, 40);
  Add("front", 3, kGreen, 20, 20, 40, 40);
  cast->Paint(screen.get(), false, 4, 6);
  EXPECT_EQ(log, (Log{"back.Paint"}));
}

TEST_F(CastPaintTest, TheOverlayCoversMembersBehindTheFadePriorityOnly) {
  fade->Clear(kBlue);
  // Priority 1 lies behind the fade priority and -5 in front of it, so the overlay is painted
  // between the two.
  Add("behind", 1, kRed, 0, 0, 40, 40);
  Add("over", -5, kGreen, 60, 60, 40, 40);
  cast->AdjustAlpha(0);  // overlay fully opaque
  ASSERT_TRUE(cast->IsFadeActive());
  cast->Paint(screen.get(), false, -1000, 1000);
  EXPECT_TRUE(Near(screen->GetPixel(5, 5), kBlue));
  EXPECT_TRUE(Near(screen->GetPixel(70, 70), kGreen));

  // Half way: the overlay blends over what is behind it.
  screen->Clear(kBlack);
  cast->AdjustAlpha(155);
  cast->Paint(screen.get(), true, -1000, 1000);
  const Color mixed = screen->GetPixel(5, 5);
  // Fade alpha 155 leaves the overlay a weight of 255 - 155 = 100, so red 255 under blue 255 gives
  // 155 red and 100 blue.
  EXPECT_TRUE(Near(mixed, Color(155, 0, 100), 3)) << int(mixed.GetR()) << "," << int(mixed.GetB());
  EXPECT_TRUE(Near(screen->GetPixel(70, 70), kGreen));

  cast->AdjustAlpha(400);  // limited to 255: overlay off
  EXPECT_EQ(cast->GetFadeAlpha(), 255);
  EXPECT_FALSE(cast->IsFadeActive());
  screen->Clear(kBlack);
  cast->Paint(screen.get(), true, -1000, 1000);
  EXPECT_TRUE(Near(screen->GetPixel(5, 5), kRed));
}

// No member comes up behind the fade priority to bring the overlay in, yet it must be drawn, and
// before the member at -5, which stays green.
TEST_F(CastPaintTest, WithoutMembersBehindTheFadePriorityTheOverlayIsStillDrawn) {
  fade->Clear(kBlue);
  Add("over", -5, kGreen, 60, 60, 40, 40);
  cast->AdjustAlpha(0);
  cast->Paint(screen.get(), false, -1000, 1000);
  EXPECT_TRUE(Near(screen->GetPixel(5, 5), kBlue));
  EXPECT_TRUE(Near(screen->GetPixel(70, 70), kGreen));
}

TEST_F(CastPaintTest, TheLowDetailFadeDrawsDarkenedBlocksSizedByTheFadeAlpha) {
  struct Case {
    int fadeAlpha, block, level;  // level: (255 >> 2) × (200 − block) / 200
  };
  // The block side is 256 minus the fade alpha, at most 200: 200 gives 56, 246 gives 10, and 20
  // gives 236, cut to 200. With one white corner of four, the level for 56 is 63 × 144 / 200 =
  // 45.36, cut to 45.
  for (const Case& c : {Case{200, 56, 45}, Case{246, 10, 59}, Case{20, 200, 0}}) {
    screen->Clear(kBlack);
    Color white(255, 255, 255);
    screen->SetPixel(0, 0, white);  // one corner of the first block only
    cast->AdjustAlpha(c.fadeAlpha);
    cast->FadeBlocks(screen.get());
    // A block of 200 is larger than the canvas, so its last visible pixel is 119 and there is no
    // next block to look at.
    const int last = std::min(c.block, 120) - 1;
    EXPECT_EQ(screen->GetPixel(last, last).GetR(), c.level) << c.fadeAlpha;
    EXPECT_EQ(screen->GetPixel(last, last).GetB(), c.level) << c.fadeAlpha;
    if (c.block < 120) {
      EXPECT_EQ(screen->GetPixel(c.block, 0).GetR(), 0) << "the next block is another square";
      EXPECT_EQ(screen->GetPixel(0, c.block).GetR(), 0);
    }
  }
  // A uniform colour keeps its hue and darkens by the same factor.
  screen->Clear(Color(200, 100, 40));
  cast->AdjustAlpha(200);
  cast->FadeBlocks(screen.get());
  // Block 56 scales by 144 / 200: 200 becomes 144, 100 becomes 72, and 40 becomes 28.8, cut to 28.
  EXPECT_TRUE(Near(screen->GetPixel(60, 60), Color(144, 72, 28), 1));
  // In high detail (no engine object: the default) the low-detail fade never runs.
  EXPECT_FALSE(cast->FadeSpecial(screen.get()));
}

TEST_F(CastPaintTest, TheBackgroundIsFilledAboveItsOffsetAndDrawnBelowIt) {
  Canvas picture(casttest::Make32(50, 50));
  picture.Clear(kGreen);
  cast->SetBackground(new Image(&picture));
  Color fill = kRed;
  cast->SetBackgroundOffset(20, fill);
  Fr::Rectangle area(0, 0, 100, 100);
  cast->PaintBackground(screen.get(), &area);
  // The picture is 50 high and starts at row 20, so it covers rows 20 to 69; the fill takes the
  // rows above and also those below, down to the end of the area.
  EXPECT_TRUE(Near(screen->GetPixel(5, 5), kRed));
  EXPECT_TRUE(Near(screen->GetPixel(5, 25), kGreen));
  EXPECT_TRUE(Near(screen->GetPixel(45, 69), kGreen));
  EXPECT_TRUE(Near(screen->GetPixel(5, 75), kRed));
  EXPECT_TRUE(Near(screen->GetPixel(110, 110), kBlack)) << "outside the area";
  Color none = kRed;
  cast->SetBackgroundOffset(0, none);
  screen->Clear(kBlack);
  cast->PaintBackground(screen.get(), &area);
  EXPECT_TRUE(Near(screen->GetPixel(5, 5), kGreen));
  EXPECT_TRUE(Near(screen->GetPixel(5, 75), kBlack)) << "no fill without an offset";
  cast->DeleteBackground();
  EXPECT_EQ(cast->GetBackground(), nullptr);
  cast->SetBackground(new Image(&picture));
  // The picture is a local and is destroyed before TearDown runs, which would be too late for the
  // cast to let go of its background.
  cast.reset();  // deletes the background before the picture goes
}

TEST_F(CastPaintTest, TheScrollingBackgroundMovesOnePixelPerTenMsAndWraps) {
  struct Case {
    unsigned ticks;
    int row;
  };
  // With 10 ms a row, 600 rows make a cycle of 6000 ms: 5999 is still row 599 and 6000 is row 0
  // again. The largest 32-bit tick count leaves 5295, which is row 529, so it must not be handled
  // as a signed number.
  for (const Case& c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{15, 1}, Case{2500, 250}, Case{5999, 599},
                        Case{6000, 0}, Case{6010, 1}, Case{4294967295u, 4294967295u % 6000 / 10}}) {
    EXPECT_EQ(Cast::BackgroundScrollRow(c.ticks, 10), c.row) << c.ticks;
  }
  EXPECT_EQ(Cast::BackgroundScrollRow(300, 1), 300 % 600 * 600 / 600);
  // A time of 0 per row yields row 0 instead of a division by zero.
  EXPECT_EQ(Cast::BackgroundScrollRow(1234, 0), 0);
}

TEST_F(CastPaintTest, AZoomedCopyIsReplacedAndClearedWithoutLeaks) {
  Canvas picture(casttest::Make32(40, 40));
  picture.Clear(kGreen);
  cast->SetBackground(new Image(&picture));
  cast->ZoomBackground(2.0f, 10, 10);
  ASSERT_NE(cast->GetZoomedBackground(), nullptr);
  EXPECT_EQ(cast->GetZoomedBackground()->w, 80);
  cast->ZoomBackground(3.0f, 0, 0);
  EXPECT_EQ(cast->GetZoomedBackground()->w, 120);
  Fr::Rectangle area(0, 0, 120, 120);
  cast->PaintBackground(screen.get(), &area);
  // The picture itself ends at 40, so green at (100, 100) can come only from the copy zoomed to
  // 120.
  EXPECT_TRUE(Near(screen->GetPixel(100, 100), kGreen, 8));
  cast->ZoomBackground(1.0f, 0, 0);
  EXPECT_EQ(cast->GetZoomedBackground(), nullptr);
  // The destructor frees the background and a zoomed copy still held
  // (before the picture it shows goes).
  cast->ZoomBackground(2.0f, 0, 0);
  cast.reset();
}

}  // namespace
