// Text images: one-line and wrapped generation, "@" breaks, justification,
// spacing, the script commands and the empty text, checked on the pixels of
// the generated sheet (DejaVu Sans, SDL 1.2 dummy video).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/scene/CastMemberTextImage.h"
#include "framework/core/ConfigFile.h"
#include "framework/scene/Font.h"
#include "framework/scene/ImageResource.h"
#include "framework/scene/TextSurface.h"
#include "tests/framework/support/MemberClockSupport.h"
#include "tests/support/TestFonts.h"

namespace textimagetest {

const Color kInk(20, 40, 200, 255);

// Fixture for text images. Members draw with one shared font, and lineH is the unit in which the
// tests count lines and address rows of the generated sheet. Script files are kept here because
// members only receive raw pointers to them.
class TextImageTest : public membertest::MemberClockFixture {
 protected:
  void SetUp() override {
    MemberClockFixture::SetUp();
    ASSERT_EQ(TTF_Init(), 0);
    // A 1 x 1 surface made only for its 32-bit format, which serves as the canvas default. Canvas
    // receives a pointer to the format, so the surface must live until the default is taken back.
    format_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    Canvas::SetDefaultPixelFormat(format_->format);
    font = std::make_unique<Font>(kxtest::kDejaVuSansWide, 20);
    // Measured on a rendered line rather than asked from the font, so it matches the rows of a
    // generated sheet.
    lineH = TextSurface(L"Ag", font.get(), kInk, 255, 0).GetH();
  }
  // Runs from user to resource: the members first, then the scripts and the font they point to,
  // and the text library last. The default pixel format is unset before the surface that holds it
  // is freed.
  void TearDown() override {
    cast.reset();  // members delete their script fonts before the font library goes
    scripts_.clear();
    font.reset();
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format_);
    TTF_Quit();
    MemberClockFixture::TearDown();
  }
  // A member made without a text first, so wrapping is on before generation.
  CastMemberTextImage* Wrapped(const std::wstring& text, int width, bool at, int spacing = 0) {
    auto* m = new CastMemberTextImage(cast.get(), L"", font.get(), kInk, 0, 0, 1, width, spacing);
    m->SetWrap(true);
    m->SetUseAtAsLineBreak(at);
    m->Justify(1, false);
    // The text comes last because this is the call that generates the image; wrap, breaks and
    // justification set later would miss it.
    m->SetText(text, false);
    return m;
  }
  static Uint8 AlphaAt(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    // The pitch is in bytes and the pixels are read as Uint32, hence the division by 4. This holds
    // for 32-bit surfaces only.
    SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b, &a);
    return a;
  }
  // The leftmost column with ink in rows [y0, y1), or -1.
  static int LeftInk(SDL_Surface* s, int y0, int y1) {
    // Columns form the outer loop, so the first hit is the leftmost one. An alpha of 128 or less
    // is taken as a soft glyph edge and not counted as ink.
    for (int x = 0; x < s->w; ++x)
      for (int y = y0; y < y1 && y < s->h; ++y)
        if (AlphaAt(s, x, y) > 128) return x;
    return -1;
  }
  ConfigFile* Script(const std::string& text) {
    // Held by unique_ptr, so the raw pointer handed out stays valid when the vector grows.
    scripts_.push_back(std::make_unique<ConfigFile>(L"text.cfg", text, nullptr, false, false));
    return scripts_.back().get();
  }

  std::unique_ptr<Font> font;
  int lineH = 0;
  SDL_Surface* format_ = nullptr;
  std::vector<std::unique_ptr<ConfigFile>> scripts_;
};

// The text library's failed open keeps the file's stream open, so a font
// asked for before the library starts (or after it stops) must not try.
TEST_F(TextImageTest, AFontAskedForWhileTheTextLibraryIsDownStaysEmpty) {
  font.reset();  // closed while the library is up
  while (TTF_WasInit()) TTF_Quit();
  Font early(kxtest::kDejaVuSansWide, 20);
  EXPECT_FALSE(early.IsOpen());
  // Started again exactly once, which balances the single TTF_Quit in TearDown after the loop
  // above ended every earlier start.
  ASSERT_EQ(TTF_Init(), 0);
  Font later(kxtest::kDejaVuSansWide, 20);
  EXPECT_TRUE(later.IsOpen());
}

TEST_F(TextImageTest, WrapTable) {
  const int twoWords = font->TextDim(L"aa bb").w + 5;  // room for "aa bb", not "aa bb cc"
  const int wide = font->TextDim(L"Wonderfully").w;
  // The box of the first case holds "aa bb", so "cc" moves down and two lines result. "@@" makes
  // two breaks and so three lines, but is plain text with the switch off. In the last case the
  // first word is too wide for any line and "ab" still follows on the next.
  struct Case {
    const wchar_t* text;
    int width;
    bool at;
    int lines;
  } cases[] = {
      {L"aa bb cc", twoWords, false, 2},
      {L"one@@two", 400, true, 3},
      {L"one@@two", 400, false, 1},
      {L"Wonderfully ab", wide / 2, false, 2},
  };
  for (const Case& c : cases) {
    CastMemberTextImage* m = Wrapped(c.text, c.width, c.at);
    SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
    EXPECT_EQ(m->GetTextDim().h, c.lines * lineH);
    SDL_Surface* s = m->GetTextImage()->GetSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->h, c.lines * lineH);
    // Wrapped text reports the width of its box. A single line reports its own width instead, so
    // it is left out here.
    if (c.lines >= 2) {
      EXPECT_EQ(m->GetTextDim().w, c.width);
    }
  }
}

TEST_F(TextImageTest, AWrappedSecondLineHasNoLeadingBlank) {
  CastMemberTextImage* m = Wrapped(L"aa bb cc", font->TextDim(L"aa bb").w + 5, false);
  SDL_Surface* s = m->GetTextImage()->GetSurface();
  const int first = LeftInk(s, 0, lineH);
  const int second = LeftInk(s, lineH, 2 * lineH);
  // LeftInk answers -1 for an empty line, which would spoil the difference below, so both lines
  // must have ink.
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  // A blank kept at the break would push the second line right by a blank's width. Less than that
  // is allowed, since "a" and "c" may start at slightly different columns.
  EXPECT_LT(std::abs(second - first), font->TextDim(L" ").w);
}

TEST_F(TextImageTest, AnAtPairGivesAFullHeightBlankMiddleLine) {
  CastMemberTextImage* m = Wrapped(L"one@@two", 400, true);
  SDL_Surface* s = m->GetTextImage()->GetSurface();
  EXPECT_GE(LeftInk(s, 0, lineH), 0);
  // -1 means no ink in the whole row band, and the third line below proves that the blank line
  // takes up its full height.
  EXPECT_EQ(LeftInk(s, lineH, 2 * lineH), -1);
  EXPECT_GE(LeftInk(s, 2 * lineH, 3 * lineH), 0);
}

TEST_F(TextImageTest, AFirstWordWiderThanTheBoxStartsItsLineWhole) {
  const int wide = font->TextDim(L"Wonderfully").w;
  CastMemberTextImage* m = Wrapped(L"Wonderfully ab", wide / 2, false);
  SDL_Surface* s = m->GetTextImage()->GetSurface();
  TextSurface word(L"Wonderfully", font.get(), kInk, 255, 0);
  SDL_Surface* w = word.GetOriginalSurface();
  ASSERT_NE(w, nullptr);
  // Counts the pixels that are ink in one picture but not in the other. The loops stop at the
  // smaller of both sizes, so just the part of the word inside the half-width box is compared.
  int differ = 0;
  for (int y = 0; y < lineH && y < w->h; ++y)
    for (int x = 0; x < s->w && x < w->w; ++x)
      differ += (AlphaAt(s, x, y) > 128) != (AlphaAt(w, x, y) > 128);
  EXPECT_EQ(differ, 0);
}

TEST_F(TextImageTest, AOneLineResultIsAsWideAsTheLinePlusTheSpacingAndCentres) {
  const int spacing = 2;
  CastMemberTextImage* m = Wrapped(L"ab cd", 400, false, spacing);
  const int lineW = TextSurface(L"ab cd", font.get(), kInk, 255, spacing).GetW();
  // The spacing is added four times to the measured line, 8 pixels here.
  EXPECT_EQ(m->GetTextDim().w, lineW + 4 * spacing);
  // The first glyph need not start at column 0. Its start in this left-justified sheet is
  // subtracted below, so that only the centring offset remains.
  const int left = LeftInk(m->GetTextImage()->GetSurface(), 0, lineH);

  auto* centred = new CastMemberTextImage(cast.get(), L"", font.get(), kInk, 0, 0, 1, 200, spacing);
  centred->SetAutoSize(false);
  centred->SetWrap(true);
  centred->SetText(L"ab cd", false);
  EXPECT_EQ(centred->GetW(), 200);
  // Half of the free width: a text 60 wide would start at (200 - 60) / 2 = 70.
  const int off = (200 - centred->GetTextDim().w) / 2;
  EXPECT_EQ(LeftInk(centred->GetTextImage()->GetSurface(), 0, lineH) - left, off);
}

TEST_F(TextImageTest, InitWidthZeroAutoSizesAndAFixedWidthStays) {
  auto* automatic = new CastMemberTextImage(cast.get(), L"Hello", font.get(), kInk, 0, 0, 1, 0, 0);
  EXPECT_EQ(automatic->GetTextDim().w, font->TextDim(L"Hello").w);
  EXPECT_EQ(automatic->GetH(), automatic->GetTextDim().h);
  auto* fixed = new CastMemberTextImage(cast.get(), L"Hello", font.get(), kInk, 0, 0, 1, 200, 0);
  EXPECT_EQ(fixed->GetW(), 200);
  // The longer text would need more room, but a width given at construction is kept.
  fixed->SetText(L"A much longer text than before", false);
  EXPECT_EQ(fixed->GetW(), 200);
}

// A member under the text that notes the presses it takes.
class PressTaker : public CastMember {
 public:
  // Priority 5 puts it under the label. The size is set before Show, since Show does nothing for a
  // member of size 0.
  explicit PressTaker(Cast* cast) : CastMember(cast, 0, 0, 5) {
    SetDimensions(200, 60);
    AllowInput(true);
    Show();
  }
  void OnMouseDown(int, int, int) override { ++presses; }
  int presses = 0;
};

TEST_F(TextImageTest, ALabelTakesNoInputSoPressesOnItsLettersReachWhatLiesBelow) {
  auto* below = new PressTaker(cast.get());
  auto* label = new CastMemberTextImage(cast.get(), L"MMMM", font.get(), kInk, 0, 0, 1, 0, 0);
  label->Show();
  EXPECT_FALSE(label->AllowInput());
  EXPECT_FALSE(label->AllowClicks());
  // A point on the ink of the first letter.
  SDL_Surface* sheet = label->GetImage()->GetCanvas()->GetSurface();
  // Both loops also test inkX, so the search ends at the first fully opaque pixel.
  // Half-transparent edges are passed over, as they might not count as a hit.
  int inkX = -1, inkY = -1;
  for (int y = 0; y < sheet->h && inkX < 0; ++y)
    for (int x = 0; x < sheet->w && inkX < 0; ++x)
      if (AlphaAt(sheet, x, y) == 255) inkX = x, inkY = y;
  ASSERT_GE(inkX, 0);
  // Makes sure the press lands on a letter and not in a gap, where it would reach the member below
  // anyway. Sheet and screen coordinates agree because the label stands at 0,0.
  ASSERT_TRUE(label->OnPixel(inkX, inkY));
  cast->MouseDown(inkX, inkY, 1);
  EXPECT_EQ(below->presses, 1);
}

TEST_F(TextImageTest, SpacingRegeneratesOnlyWhenItChangesAndIsAsked) {
  auto* m = new CastMemberTextImage(cast.get(), L"Space", font.get(), kInk, 0, 0, 1, 0, 1);
  // A new image means a new object, so comparing this pointer shows whether the text was generated
  // again.
  ImageResource* first = m->GetTextImage();
  m->SetSpacing(1, true);
  EXPECT_EQ(m->GetTextImage(), first);
  // The new value is stored at once, but without the request the old image stays in use.
  m->SetSpacing(5, false);
  EXPECT_EQ(m->GetTextImage(), first);
  EXPECT_EQ(m->GetSpacing(), 5);
  m->SetSpacing(6, true);
  EXPECT_NE(m->GetTextImage(), first);
}

TEST_F(TextImageTest, AnEmptyTextIsOneBlank) {
  auto* m = new CastMemberTextImage(cast.get(), L"", font.get(), kInk, 0, 0, 1, 0, 0);
  EXPECT_EQ(m->GetText(), L" ");
  ASSERT_NE(m->GetTextImage(), nullptr);
  EXPECT_EQ(m->GetTextImage()->GetSurface()->h, lineH);
  EXPECT_GE(m->GetTextImage()->GetSurface()->w, 1);
}

TEST_F(TextImageTest, ScriptsSetTextAndColourButAnAlphaOnlyChangeIsIgnored) {
  auto* m = new CastMemberTextImage(
      L"",
      Script("[Init]\nText=Start\nFont=" + std::string(kxtest::kDejaVuSans) +
             "\nFontSize=16\nFontCol=10,20,30,255\nMove=0,0\n[State0]\nFontCol=10,20,30,100\nChangeNextState=1\n"
             "[State1]\nText=Next\nFontCol=90,20,30\nSpacing=3\n"),
      nullptr, nullptr);
  m->SetCast(cast.get());
  m->StartAnimation(0, false);
  EXPECT_EQ(m->GetText(), L"Start");
  ASSERT_NE(m->GetFont(), nullptr);
  // State0 is running by now. Its colour differs from the one in Init just in alpha, 100 against
  // 255, so the member must keep 255.
  FramesUntil(10);
  ImageResource* before = m->GetTextImage();
  EXPECT_EQ(m->GetColor().GetA(), 255);
  EXPECT_EQ(m->GetTextImage(), before);
  // By now State0 has passed on to State1, whose red value of 90 is a real colour change and is
  // taken over.
  FramesUntil(30);
  EXPECT_EQ(m->GetText(), L"Next");
  EXPECT_EQ(m->GetColor().GetR(), 90);
  EXPECT_EQ(m->GetSpacing(), 3);
}

}  // namespace textimagetest
