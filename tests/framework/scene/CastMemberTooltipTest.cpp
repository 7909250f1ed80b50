// Tooltips: the generated box (size, colours, border, line alignment,
// spacing), the setters that do and do not regenerate, fonts, and a
// member's hover making, fading and re-showing its tooltip.  Pixels are read
// from the generated sheet (DejaVu Sans, SDL 1.2 dummy video).
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/scene/CastMemberTooltip.h"
#include "framework/core/ConfigFile.h"
#include "framework/scene/Font.h"
#include "framework/scene/ImageResource.h"
#include "framework/scene/TextSurface.h"
#include "tests/framework/support/Format32Support.h"
#include "tests/support/TestFonts.h"

namespace tooltiptest {

// Ends inside the [font] section after a line break, so a test can append another font key
// directly, as with spacingvert=2, or open a new section. Its size 16 must match the fixture's
// font, which measures the expected widths and heights.
const std::string kFontSection = "[font]\nfont=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\nfontsize=16\n";

// A typical test builds a tooltip from a settings text and compares the generated box with the
// same words rendered separately by TextSurface. Expected sizes are thus measured line plus
// margins, and text positions are found by scanning for dark pixels. The cast of the base fixture
// owns the tooltips; this class owns the settings and the measuring font.
class TooltipTest : public membertest::Format32Fixture {
 protected:
  void SetUp() override {
    Format32Fixture::SetUp();
    font = std::make_unique<Font>(kxtest::kDejaVuSansWide, 16);
  }
  // The cast goes first, deleting its tooltips while the settings they were built from still
  // exist.
  void TearDown() override {
    cast.reset();
    configs_.clear();
    font.reset();
    Format32Fixture::TearDown();
  }
  // The returned pointer is good until TearDown: growing the vector moves the unique_ptrs, not the
  // ConfigFile objects.
  ConfigFile* Config(const std::string& text) {
    configs_.push_back(std::make_unique<ConfigFile>(L"tooltip.cfg", text, nullptr, false, false));
    return configs_.back().get();
  }
  CastMemberTooltip* Make(const std::string& text, int x = 100, int y = 200) {
    return new CastMemberTooltip(cast.get(), L"", x, y, 1, Config(text));
  }
  int LineW(const std::wstring& line) { return TextSurface(line, font.get(), Color(0, 0, 0), 255, 0).GetW(); }
  int LineH(const std::wstring& line) { return TextSurface(line, font.get(), Color(0, 0, 0), 255, 0).GetH(); }
  // Ink: pixels far from the light background, inside the border.
  static bool IsInk(const Color& c) { return c.GetR() < 180; }
  // Walks the columns from the left and returns the first with ink in rows y0 to y1 - 1, or -1
  // without any. The outer columns are left out because the black border would count as ink;
  // callers keep the border rows out through y0 and y1.
  static int LeftInk(ImageResource* s, int y0, int y1) {
    for (int x = 1; x < s->GetW() - 1; ++x)
      for (int y = y0; y < y1; ++y)
        if (IsInk(s->GetPixel(x, y))) return x;
    return -1;
  }
  static int RightInk(ImageResource* s, int y0, int y1) {
    for (int x = s->GetW() - 2; x > 0; --x)
      for (int y = y0; y < y1; ++y)
        if (IsInk(s->GetPixel(x, y))) return x;
    return -1;
  }

  std::unique_ptr<Font> font;
  std::vector<std::unique_ptr<ConfigFile>> configs_;
};

TEST_F(TooltipTest, DefaultBoxFramesOneCentredLine) {
  CastMemberTooltip* t = Make(kFontSection + "[bodytext]\nline1=Hello there\n");
  EXPECT_EQ(t->GetClassMemberType(), 14);
  const int w = LineW(L"Hello there"), h = LineH(L"Hello there");
  ASSERT_EQ(t->GetImageWidth(), w + 10);
  ASSERT_EQ(t->GetImageHeight(), h + 10);
  ImageResource* box = t->GetTooltipImage();
  ASSERT_NE(box, nullptr);
  // In a box of w + 10 by h + 10, (w + 9, h + 9) is the border corner opposite (0, 0); (2, 2) lies
  // in the margin, between border and text.
  const Color border = box->GetPixel(0, 0), far = box->GetPixel(w + 9, h + 9), fill = box->GetPixel(2, 2);
  EXPECT_EQ(border.GetR() + border.GetG() + border.GetB(), 0);
  EXPECT_EQ(far.GetR() + far.GetG() + far.GetB(), 0);
  EXPECT_EQ(fill.GetR(), 255);
  EXPECT_EQ(fill.GetG(), 255);
  EXPECT_EQ(fill.GetB(), 225);
  const int left = LeftInk(box, 1, h + 9), right = RightInk(box, 1, h + 9);
  // Column w + 8 is the last inside the border, so both values count empty columns beside the
  // text.
  EXPECT_NEAR(left - 1, (w + 8) - right, 3);  // as much room on either side
  // Left edge 5 right of the pointer, bottom edge 5 below it; fading in.
  EXPECT_EQ(t->GetX(), 105);
  EXPECT_EQ(t->GetY(), 205 - (h + 10));
  EXPECT_EQ(t->GetAlpha(), 0);
  EXPECT_TRUE(t->FadingIn());
}

TEST_F(TooltipTest, VerticalSpacingAddsBetweenLines) {
  CastMemberTooltip* t =
      Make(kFontSection + "spacingvert=2\n[bodytext]\na=First\nb=Second line\nc=Third\n");
  EXPECT_EQ(t->GetTextLinesCount(), 3);
  // Three lines have two gaps of 2, hence 4; the 10 is a margin of 5 above and below.
  EXPECT_EQ(t->GetImageHeight(), LineH(L"First") + LineH(L"Second line") + LineH(L"Third") + 10 + 4);
  EXPECT_EQ(t->GetImageWidth(), LineW(L"Second line") + 10);
  EXPECT_EQ(t->GetTextW(), font->TextDim(L"Second line").w);
}

TEST_F(TooltipTest, AlignmentPutsLinesAtTheMargins) {
  // Alignment 3 puts lines at the right margin, 1 and 0 at the left. The long first line widens
  // the box so that the short second one, whose rows alone are scanned, shows which side it took.
  struct Case {
    int alignment;
    bool right;
  } cases[] = {{3, true}, {1, false}, {0, false}};
  for (const Case& c : cases) {
    CastMemberTooltip* t = Make(kFontSection + "[appearance]\nalignment=" + std::to_string(c.alignment) +
                                "\n[margins]\nleft=12\nright=12\n[bodytext]\na=Wide first line\nb=ab\n");
    ImageResource* box = t->GetTooltipImage();
    const int h1 = LineH(L"Wide first line");
    const int top = 5 + h1, bottom = top + LineH(L"ab");
    if (c.right) {
      EXPECT_NEAR(RightInk(box, top, bottom), t->GetImageWidth() - 12, 3) << c.alignment;
    } else {
      EXPECT_NEAR(LeftInk(box, top, bottom), 12, 3) << c.alignment;
    }
  }
}

TEST_F(TooltipTest, CentredLineWiderThanTheBoxStartsAtZero) {
  // Margins of -20 make the box 40 narrower than the line. Plain centring would start the line at
  // x -20; it has to start at 0 and lose its right end.
  CastMemberTooltip* t = Make(kFontSection + "[margins]\nleft=-20\nright=-20\n[bodytext]\na=Quite a long line\n");
  EXPECT_EQ(t->GetImageWidth(), LineW(L"Quite a long line") - 40);
  // The line is drawn from x 0: the box's ink matches the rendering's own.
  ImageResource* box = t->GetTooltipImage();
  TextSurface line(L"Quite a long line", font.get(), Color(0, 0, 128), 255, 0);
  SDL_Surface* r = line.GetSurface();
  ASSERT_NE(r, nullptr);
  int contradictions = 0, inked = 0;
  for (int y = 0; y < r->h; ++y) {
    for (int x = 0; x < std::min(r->w, t->GetImageWidth() - 1); ++x) {
      Uint8 cr, cg, cb, a;
      SDL_GetRGBA(static_cast<Uint32*>(r->pixels)[y * r->pitch / 4 + x], r->format, &cr, &cg, &cb, &a);
      // Alpha above 220 leaves at most 34 of the background's red 255, far below the ink limit of
      // 180; alpha below 20 leaves at least 236. Values between are soft glyph edges and are
      // passed over.
      if (a > 220) {
        ++inked;
        contradictions += !IsInk(box->GetPixel(x, 5 + y));
      } else if (a < 20) {
        // Box column 0 is black border, so darkness there tells nothing about the line.
        contradictions += IsInk(box->GetPixel(x, 5 + y)) && x > 0 && y > 0;
      }
    }
  }
  EXPECT_GT(inked, 20);
  EXPECT_EQ(contradictions, 0);
}

TEST_F(TooltipTest, SettersRegenerateOnlyWhenAsked) {
  CastMemberTooltip* t = Make(kFontSection + "spacing=1\n[bodytext]\na=Hello\n");
  ImageResource* first = t->GetTooltipImage();
  t->SetSpacing(1, true);  // unchanged: nothing happens
  EXPECT_EQ(t->GetTooltipImage(), first);
  const int h = t->GetImageHeight();
  t->SetTextLinesCount(2);
  t->SetTextLine(L"One", 0);
  t->SetTextLine(L"Two", 1);
  // The line setters change the stored text but leave the old picture and its height until
  // CreateImage is called.
  EXPECT_EQ(t->GetTooltipImage(), first);
  EXPECT_EQ(t->GetImageHeight(), h);
  EXPECT_EQ(t->GetTextLine(1), L"Two");
  t->CreateImage();
  EXPECT_NE(t->GetTooltipImage(), first);
  // A spacing of 1 adds nothing to the height; the gap between lines comes from spacingvert, unset
  // here.
  EXPECT_EQ(t->GetImageHeight(), LineH(L"One") + LineH(L"Two") + 10);
  ImageResource* second = t->GetTooltipImage();
  t->SetSpacing(4, true);
  EXPECT_NE(t->GetTooltipImage(), second);
  EXPECT_EQ(t->GetSpacing(), 4);
}

TEST_F(TooltipTest, TextAndFontConstructorStartsFromTheSettingsDefaults) {
  auto* own = new Font(kxtest::kDejaVuSansWide, 16);
  auto* t = new CastMemberTooltip(cast.get(), L"Plain", own, Color(20, 120, 20), 50, 80, 1, 0, 0);
  EXPECT_EQ(t->GetImageWidth(), LineW(L"Plain") + 10);  // margins 5 on each side
  EXPECT_EQ(t->GetImageHeight(), LineH(L"Plain") + 10);
  EXPECT_EQ(t->GetAlignment(), 0);
  EXPECT_EQ(t->GetX(), 50);  // no pointer offsets
  EXPECT_EQ(t->GetY(), 80 - t->GetImageHeight());
  EXPECT_NEAR(LeftInk(t->GetTooltipImage(), 1, t->GetImageHeight() - 1), 5, 2);
  EXPECT_EQ(t->GetFont(), own);  // taken over, freed with the tooltip
}

TEST_F(TooltipTest, NoLinesNoImage) {
  CastMemberTooltip* noBody = Make(kFontSection);
  EXPECT_EQ(noBody->GetTextLinesCount(), 0);
  EXPECT_EQ(noBody->GetTooltipImage(), nullptr);
  // Null settings are accepted: no lines, no picture, and a default fade-in of 250.
  auto* nullSettings = new CastMemberTooltip(cast.get(), L"", 0, 0, 1, nullptr);
  EXPECT_EQ(nullSettings->GetTooltipImage(), nullptr);
  EXPECT_EQ(nullSettings->GetFadeInSpeed(), 250);
}

TEST_F(TooltipTest, RegisteredFontOutlivesTheTooltip) {
  auto* shared = new Font(kxtest::kDejaVuSansWide, 14);
  ConfigFile::RegisterFont(shared, L"tipfont");
  CastMemberTooltip* t = Make("[font]\nRegisteredFont=tipfont\n[bodytext]\na=Shared\n");
  EXPECT_EQ(t->GetFont(), shared);
  cast.reset();  // deletes the tooltip
  EXPECT_EQ(ConfigFile::GetRegisteredFont(L"tipfont"), shared);
  EXPECT_GT(shared->TextDim(L"Still here").w, 0);
  // The registry holds a plain pointer, so the entry is removed before the font is deleted.
  ConfigFile::RemoveRegisteredFont(L"tipfont");
  delete shared;
}

TEST_F(TooltipTest, MemberHoverMakesFadesAndShowsItsTooltip) {
  auto* m = Place(40, 40, 60, 30);
  m->SetTooltipCfg(new ConfigFile(L"hover.cfg", kFontSection + "[appearance]\nfadein=100\nfadeout=200\n"
                                  "[bodytext]\na=Tip\n", nullptr, false, false));
  m->OnMouseHover(50, 60);
  auto* t = dynamic_cast<CastMemberTooltip*>(m->GetTooltip());
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(cast->Contains(t));
  EXPECT_EQ(t->GetPriority(), 1);
  EXPECT_EQ(t->GetX(), 55);
  // The frames run past each fade's end: 100 for the fade-in, then 120 + 200 = 320 before 340, and
  // 340 + 100 = 440 before 460.
  FramesUntil(120);
  EXPECT_EQ(t->GetAlpha(), 255);
  m->OnMouseHoverEnded();
  EXPECT_TRUE(t->FadingOut());
  FramesUntil(340);
  EXPECT_FALSE(t->IsVisible());
  m->OnMouseHover(70, 65);
  EXPECT_EQ(m->GetTooltip(), t);  // the same member, placed again
  EXPECT_TRUE(t->IsVisible());
  EXPECT_EQ(t->GetX(), 75);
  EXPECT_EQ(t->GetY(), 70 - t->GetImageHeight());
  FramesUntil(460);
  EXPECT_EQ(t->GetAlpha(), 255);
}

TEST_F(TooltipTest, MemberAndTooltipMayGoInEitherOrder) {
  const std::string text = kFontSection + "[bodytext]\na=Tip\n";
  auto* first = Place(40, 40, 60, 30);
  first->SetTooltipCfg(new ConfigFile(L"a.cfg", text, nullptr, false, false));
  first->OnMouseHover(50, 50);
  CastMember* tip = first->GetTooltip();
  ASSERT_NE(tip, nullptr);
  cast->Remove(first, true);
  delete first;  // the tooltip stays in the cast
  EXPECT_TRUE(cast->Contains(tip));
  auto* second = Place(40, 40, 60, 30);
  second->SetTooltipCfg(new ConfigFile(L"b.cfg", text, nullptr, false, false));
  second->OnMouseHover(50, 50);
  CastMember* tip2 = second->GetTooltip();
  cast->Remove(tip2, true);
  delete tip2;  // the member forgets it
  EXPECT_EQ(second->GetTooltip(), nullptr);
  // The end of a hover must cope with a tooltip that is already gone.
  second->OnMouseHoverEnded();
  second->OnMouseHover(52, 52);  // a new one is made
  EXPECT_NE(second->GetTooltip(), nullptr);
}

}  // namespace tooltiptest
