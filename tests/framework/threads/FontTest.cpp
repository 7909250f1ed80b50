// Fonts and rendered lines on SDL 1.2 surfaces with DejaVu Sans: measuring,
// styles, alpha fades restored exactly, the silhouette, letter spacing, a
// font whose file did not open and rendering from two threads.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "framework/core/Application.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Font.h"
#include "framework/scene/TextSurface.h"
#include "tests/framework/support/ImageTestSupport.h"
#include "tests/support/TestFonts.h"

namespace {

using imgtest::Px;

// Each test opens a fresh font and checks it in two ways. Layout tests compare TextDim and
// ParseStr with SizeLine and the font's own heights. Rendering tests build a TextSurface and read
// its pixels back as 32-bit values with alpha in the top byte. A TextSurface keeps the line as
// rendered in one surface, while SetAlpha rewrites a second one and the drop shadow, so the
// original serves as the reference for both.
class FontTest : public imgtest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    font = std::make_unique<Font>(kxtest::kDejaVuSansWide, 20, 0);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
    // unopened font.
    ASSERT_TRUE(font->IsOpen());
  }
  // Measures the text as one line without splitting it, which gives the expected widths for the
  // split cases.
  int LineW(const std::wstring& text) {
    int w = 0, h = 0;
    font->SizeLine(text, w, h);
    return w;
  }
  std::unique_ptr<Font> font;
};

TEST_F(FontTest, TextDimCutsAtLineFeedsAndAddsLineHeights) {
  const int H = font->GetH();
  ASSERT_GT(H, 0);
  struct Case {
    const wchar_t* text;
    int w, h;
  };
  // The width is that of the widest line, and a trailing line feed still opens an empty line, so
  // "A\n" is 2 * H high. Each line adds GetH here, whereas ParseStr adds LineSkip for lines after
  // the first.
  const Case cases[] = {
      {L"", 0, H},
      {L"A\n", LineW(L"A"), 2 * H},
      {L"Wide line\nA", LineW(L"Wide line"), 2 * H},
      {L"A\rB", LineW(L"A\rB"), H},  // a carriage return is an ordinary character
  };
  for (const Case& c : cases) {
    const Dimension d = font->TextDim(c.text);
    EXPECT_EQ(d.w, c.w) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(d.h, c.h) << testing::PrintToString(std::wstring(c.text));
  }
}

TEST_F(FontTest, ParseStrAppendsAndCountsEveryEntryOfTheList) {
  std::vector<std::wstring> lines = {L"one", L"two"};
  Dimension dim;
  font->ParseStr(L"Abc", lines, dim);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], L"Abc");
  int w = 0, h = 0;
  font->SizeLine(L"Abc", w, h);
  EXPECT_EQ(dim.w, w);
  // The two entries already in the list count towards the height: one line height plus two skips
  // for three entries.
  EXPECT_EQ(dim.h, h + 2 * font->LineSkip());

  std::vector<std::wstring> fresh;
  font->ParseStr(L"A\n", fresh, dim);
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh[1], L"");
  // The same dim is passed again and is overwritten, not added to: two entries give one height and
  // one skip.
  EXPECT_EQ(dim.h, font->GetH() + font->LineSkip());
}

TEST_F(FontTest, SetStyleOutsideTheStyleBitsIsNormalAndInitAppliesItsOwn) {
  // Style 1 is set first so that the fall back to 0 is visible. Masking with 7 would not pass,
  // since -1 would then give 7.
  for (int style : {8, -1}) {
    font->SetStyle(1);
    font->SetStyle(style);
    EXPECT_EQ(TTF_GetFontStyle(font->GetRawFont()), 0) << style;
  }
  font->SetStyle(7);
  EXPECT_EQ(TTF_GetFontStyle(font->GetRawFont()), 7);
  Font italic(kxtest::kDejaVuSansWide, 12, 2);
  EXPECT_EQ(TTF_GetFontStyle(italic.GetRawFont()), 2);
}

TEST_F(FontTest, WideTextReachesTheFontAsUtf16) {
  const std::vector<Uint16> text = Font::ToUtf16(L"a\u00e9\U0001F600");
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(text[0], 'a');
  EXPECT_EQ(text[1], 0xE9);
  // A character beyond 16 bits becomes one replacement unit, not a surrogate pair, so three
  // characters and the closing zero make four units.
  EXPECT_EQ(text[2], 0xFFFD);
  EXPECT_EQ(text[3], 0);
}

TEST_F(FontTest, AlphaFadesRewriteTheWorkingCopyAndRestoreItExactly) {
  TextSurface line(L"Fading text", font.get(), Color(250, 200, 100, 255), 255, 0);
  SDL_Surface* orig = line.GetOriginalSurface();
  SDL_Surface* shown = line.GetSurface();
  ASSERT_TRUE(orig && shown);
  const int n = orig->w * orig->h;
  // With no padding at the row ends, one index from 0 to n - 1 reaches every pixel.
  ASSERT_EQ(orig->pitch, orig->w * 4);
  const std::vector<Uint32> rendered(static_cast<Uint32*>(orig->pixels), static_cast<Uint32*>(orig->pixels) + n);
  int covered = 0, empty = 0;
  for (Uint32 p : rendered) (p >> 24) ? ++covered : ++empty;
  ASSERT_GT(covered, 0);
  ASSERT_GT(empty, 0);

  // Starting with 0 wipes the working copy, so the later fades can only be right if they are
  // computed from the original. A pixel of alpha 200 becomes 200 * 128 / 255 = 100, then 200 * 37
  // / 255 = 29.
  for (int alpha : {0, 128, 37}) {
    line.SetAlpha(alpha);
    for (int i = 0; i < n; ++i) {
      const Uint32 p = static_cast<Uint32*>(shown->pixels)[i];
      const Uint32 a = rendered[i] >> 24;
      if (a == 0) {
        ASSERT_EQ(p >> 24, 0u) << "pixel " << i << " at alpha " << alpha;
      } else {
        ASSERT_EQ(p >> 24, a * static_cast<Uint32>(alpha) / 255) << "pixel " << i << " at alpha " << alpha;
        ASSERT_EQ(p & 0x00FFFFFF, rendered[i] & 0x00FFFFFF);
      }
    }
  }
  line.SetAlpha(255);
  for (int i = 0; i < n; ++i) ASSERT_EQ(static_cast<Uint32*>(shown->pixels)[i], rendered[i]) << i;
  EXPECT_EQ(line.GetAlpha(), 255);

  TextSurface faint(L"Faint", font.get(), Color(0, 0, 0, 255), 64, 0);
  ASSERT_TRUE(faint.GetSurface());
  EXPECT_EQ(faint.GetAlpha(), 64);
}

// The surface that fades starts as a surface of its own holding the line
// as rendered, pixel for pixel, with and without letter spacing.
TEST_F(FontTest, TheWorkingCopyStartsAsTheRenderedLine) {
  for (const int spacing : {0, 3}) {
    SCOPED_TRACE(spacing);
    TextSurface line(L"Copied line", font.get(), Color(250, 200, 100, 255), 255, spacing);
    SDL_Surface* orig = line.GetOriginalSurface();
    SDL_Surface* shown = line.GetSurface();
    ASSERT_TRUE(orig && shown);
    ASSERT_NE(orig, shown);
    ASSERT_EQ(shown->w, orig->w);
    ASSERT_EQ(shown->h, orig->h);
    EXPECT_EQ(shown->format->Amask, orig->format->Amask);
    EXPECT_EQ(shown->flags & SDL_SRCALPHA, orig->flags & SDL_SRCALPHA);
    int covered = 0;
    for (int y = 0; y < orig->h; ++y)
      for (int x = 0; x < orig->w; ++x) {
        ASSERT_EQ(Px(shown, x, y), Px(orig, x, y)) << x << "," << y;
        // Guards against a blank line, where two empty surfaces would compare equal.
        covered += (Px(orig, x, y) >> 24) != 0;
      }
    EXPECT_GT(covered, 0);
  }
}

TEST_F(FontTest, SilhouetteCoversEveryCoveredPixelWithOneAlphaAndKeysTheRest) {
  TextSurface line(L"Shadow", font.get(), Color(255, 255, 255, 255), 255, 0);
  Color colour(10, 20, 30, 255);
  SDL_Surface* shadow = line.CreateDropShadow(colour, 100);
  ASSERT_NE(shadow, nullptr);
  // The colour is passed by reference and comes back with the shadow's alpha written into it.
  EXPECT_EQ(colour.a, 100);
  EXPECT_EQ(line.GetDropShadowAlpha(), 100);
  EXPECT_TRUE(shadow->flags & SDL_SRCCOLORKEY);
  SDL_Surface* orig = line.GetOriginalSurface();
  const Uint32 key = SDL_MapRGBA(shadow->format, 255, 255, 255, 0);
  EXPECT_EQ(shadow->format->colorkey, key);
  auto check = [&](Uint32 alpha) {
    SDL_LockSurface(shadow);
    for (int y = 0; y < orig->h; ++y) {
      for (int x = 0; x < orig->w; ++x) {
        const Uint32 p = Px(shadow, x, y);
        if (Px(orig, x, y) >> 24) {
          // Any coverage at all gets the full shadow alpha, so soft glyph edges are not graded. At
          // alpha 100 the pixel is 0x640A141E, the low bytes being 10, 20 and 30.
          ASSERT_EQ(p, (alpha << 24) | 0x000A141Eu) << x << "," << y;
        } else {
          ASSERT_EQ(p, key) << x << "," << y;
        }
      }
    }
    SDL_UnlockSurface(shadow);
  };
  check(100);
  line.SetAlpha(51);
  // The pointer from before the fade is still read, so SetAlpha must rewrite the shadow in place.
  // The two alphas multiply: 51 * 100 / 255 = 20.
  check(51 * 100 / 255);

  Application::AllowDropShadows(false);
  EXPECT_EQ(line.CreateDropShadow(colour, 100), nullptr);
  // The refused request also drops the earlier silhouette, so shadow must not be used from here
  // on.
  EXPECT_EQ(line.GetDropShadow(), nullptr);
}

TEST_F(FontTest, LetterSpacingWidensTheLineByTheGapsBetweenCharacters) {
  const std::wstring text = L"Spacing";
  const int measured = LineW(text);
  const int n = static_cast<int>(text.size());
  struct Case {
    int spacing;
    int width;
  };
  // Seven characters have six gaps, so the width changes by 18, -6 and 60. Spacing 0 must stay
  // first, because its coverage is the reference for the later cases.
  const Case cases[] = {{0, measured}, {3, measured + (n - 1) * 3}, {-1, measured - (n - 1)}, {10, measured + (n - 1) * 10}};
  long coverageAt0 = 0;
  for (const Case& c : cases) {
    TextSurface line(text, font.get(), Color(255, 255, 255, 255), 255, c.spacing);
    ASSERT_NE(line.GetSurface(), nullptr) << c.spacing;
    EXPECT_EQ(line.GetW(), c.width) << c.spacing;
    EXPECT_EQ(line.GetH(), font->GetH()) << c.spacing;
    long coverage = 0;
    SDL_Surface* s = line.GetSurface();
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) coverage += Px(s, x, y) >> 24;
    if (c.spacing == 0) coverageAt0 = coverage;
    // Spread apart, the same glyphs cover about as much as the stock line.
    if (c.spacing >= 3) {
      // Coverage is the sum of all alpha values and may differ by a twentieth. The case of -1 is
      // left out, as its glyphs move closer and may overlap.
      EXPECT_NEAR(coverage, coverageAt0, coverageAt0 / 20) << c.spacing;
    }
  }
  // Two capitals I, spaced by 10, leave a gap of at least 10 empty columns.
  TextSurface pair(L"II", font.get(), Color(255, 255, 255, 255), 255, 10);
  SDL_Surface* s = pair.GetSurface();
  ASSERT_NE(s, nullptr);
  int longestGap = 0, gap = 0;
  bool seenInk = false;
  for (int x = 0; x < s->w; ++x) {
    bool ink = false;
    for (int y = 0; y < s->h; ++y) ink = ink || (Px(s, x, y) >> 24) != 0;
    if (ink) {
      // A gap counts only between two inked columns: blank columns before the first ink are
      // discarded here, and those after the last never reach this line.
      if (seenInk) longestGap = std::max(longestGap, gap);
      seenInk = true;
      gap = 0;
    } else {
      ++gap;
    }
  }
  EXPECT_GE(longestGap, 10);
}

TEST_F(FontTest, FontWhoseFileDidNotOpenMeasuresNothingAndRendersNothing) {
  Font missing(L"fonts/NoSuchFont.ttf", 16, 0);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.TextDim(L"Text\nmore").w, 0);
  EXPECT_EQ(missing.TextDim(L"Text\nmore").h, 0);
  std::vector<std::wstring> lines;
  // Starts away from zero to show that ParseStr overwrites it. The text is still split into two
  // lines without an open font.
  Dimension dim(5, 5);
  missing.ParseStr(L"a\nb", lines, dim);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(dim.w, 0);
  EXPECT_EQ(dim.h, 0);
  EXPECT_EQ(missing.GetH(), 0);
  EXPECT_EQ(missing.LineSkip(), 0);
  missing.SetStyle(1);  // nothing to style

  for (int spacing : {0, 2}) {
    TextSurface line(L"Text", &missing, Color(255, 255, 255, 255), 100, spacing);
    EXPECT_EQ(line.GetSurface(), nullptr);
    EXPECT_EQ(line.GetW(), 0);
    EXPECT_EQ(line.GetH(), 0);
    Color c(0, 0, 0, 255);
    EXPECT_EQ(line.CreateDropShadow(c, 50), nullptr);
    // Fading and blitting a line without a surface must simply do nothing; getting through these
    // calls is the check.
    line.SetAlpha(10);
    Canvas canvas(8, 8, nullptr);
    line.Blit(&canvas, 1, 1);
  }
  TextSurface none(L"Text", nullptr, Color(255, 255, 255, 255), 255, 0);
  EXPECT_EQ(none.GetSurface(), nullptr);
}

TEST_F(FontTest, EmptyTextMakesAnEmptyLine) {
  TextSurface line(L"", font.get(), Color(255, 255, 255, 255), 255, 0);
  EXPECT_EQ(line.GetSurface(), nullptr);
  EXPECT_EQ(line.GetW(), 0);
  // A rendered empty line has no height, although TextDim gives one line height for the same text.
  EXPECT_EQ(line.GetH(), 0);
}

TEST_F(FontTest, BlitDrawsAtTheOffsetAndKeepsTheRectangle) {
  TextSurface line(L"X", font.get(), Color(255, 0, 0, 255), 255, 0);
  Canvas canvas(64, 64, nullptr);
  ASSERT_TRUE(canvas.GetSurface());
  SDL_FillRect(canvas.GetSurface(), nullptr, 0);
  line.Blit(&canvas, 20, 30);
  // The offset applies to that one blit and is not left behind in the line's own rectangle.
  EXPECT_EQ(line.DstRect().x, 0);
  EXPECT_EQ(line.DstRect().y, 0);
  // 99 lies outside the 64 pixel canvas. If nothing red was drawn, both lower bounds would still
  // hold and only the last check would fail.
  int minX = 99, minY = 99;
  SDL_Surface* s = canvas.GetSurface();
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (Px(s, x, y) & 0x00FF0000) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
      }
  EXPECT_GE(minX, 20);
  EXPECT_GE(minY, 30);
  EXPECT_LT(minX, 20 + line.GetW());
}

// Loading threads render while the main thread does: every SDL_ttf call
// goes through one lock (run under ThreadSanitizer to see a race).
TEST_F(FontTest, TwoThreadsRenderAndMeasureWithOneFont) {
  auto work = [&](const std::wstring& text, int spacing, std::vector<int>* widths) {
    for (int i = 0; i < 40; ++i) {
      TextSurface line(text, font.get(), Color(255, 255, 255, 255), 200, spacing);
      // Adds the rendered and the measured width, so a disturbance in either shows up as a round
      // that differs from the thread's first.
      widths->push_back(line.GetW() + font->TextDim(text).w);
    }
  };
  std::vector<int> a, b;
  // The spacings differ so that spaced and unspaced rendering overlap in time. Each thread fills
  // its own vector, and b is read only after the join.
  std::thread other(work, L"Loading thread", 2, &b);
  work(L"Main thread", 0, &a);
  other.join();
  ASSERT_EQ(a.size(), 40u);
  ASSERT_EQ(b.size(), 40u);
  for (int w : a) EXPECT_EQ(w, a.front());
  for (int w : b) EXPECT_EQ(w, b.front());
  EXPECT_GT(a.front(), 0);
}

}  // namespace
