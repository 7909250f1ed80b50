// The self-laying-out dialog: sizes rounded to tiles, margins from the
// "dialog" section, positions, the text wrap and its line limit, stacked and
// side-by-side buttons, the mark-up text, layouts without a usable tile
// sheet, a second layout, and the framed background painted from a 3 by 3
// sheet with a combined label.
#include <gtest/gtest.h>

#include <string>

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/DialogItem.h"
#include "tests/framework/dialogs/DescriptionSupport.h"

namespace {

using desctest::FontKeys;
using dialogtest::Px;

// Stands in for the dialog under test at two points: the text measurement can be replaced by a
// fixed width, and the button measurement, which the fixture cannot reach directly, is made
// callable.
class TestResizable : public CastMemberDialogResizable {
 public:
  TestResizable(ConfigFile* file, Cast* cast) : CastMemberDialogResizable(file, cast, 7, nullptr, nullptr) {}
  // A text width to lay out with in place of the measured one (-1: measure).
  int fixedTextWidth = -1;
  // A negative fixedTextWidth leaves the measuring to the base class. Otherwise the width is the
  // given number and the height is 0, with wrap ignored, so the expected sizes depend on margins
  // and tiles and not on how a font renders.
  void CalculateTextDims(int& w, int& h, int wrap) override {
    if (fixedTextWidth < 0) return CastMemberDialogResizable::CalculateTextDims(w, h, wrap);
    w = fixedTextWidth;
    h = 0;
  }
  // Forwards to the measuring step of the layout and hands back the size of the button block
  // through w and h. Call it on a dialog that Layout has already initialised, since the buttons
  // come from the settings.
  void ButtonDims(int& w, int& h) { CalculateButtonDims(w, h); }
};

class ResizableTest : public desctest::DescriptionFixture {
 protected:
  // Turns the settings text into a config file, builds a dialog on it and runs the layout for one
  // section. fixedTextWidth has to be set before Init, because Init is what measures the text. The
  // dialog is handed to the cast and nothing here deletes it, so callers just use the pointer for
  // the rest of the test.
  TestResizable* Layout(const std::string& text, const std::wstring& section = L"box", int textWidth = -1) {
    files.push_back(Settings(text));
    auto* d = new TestResizable(files.back().get(), cast.get());
    d->fixedTextWidth = textWidth;
    d->Init(files.back().get(), section);
    return d;
  }
  // Keeps every settings file alive for the whole test, as dialogs are given raw pointers to them
  // and a test may run Init again on the last one. Holding them by unique_ptr keeps those
  // addresses valid when the vector grows.
  std::vector<std::unique_ptr<ConfigFile>> files;
};

// A 20 by 20 tile, margins 20, no header unless given.
const std::string kTiles = "[bg]\ntype=background\nimg=img/tile.bmp\nheaderheight=0\n";

// Width is text plus two margins of 20, raised to a multiple of the 20 px tile: 150 + 40 = 190
// becomes 200, 160 + 40 = 200 stays, and 161 + 40 = 201 becomes 220. With no text height the two
// margins alone give 40. A header stays outside the rounding, so the last case ends at five tiles
// plus 10, which is 110.
TEST_F(ResizableTest, SizesRoundToWholeTiles) {
  const struct {
    const char* name;
    std::string keys;
    int textWidth;
    int w, h;
  } cases[] = {
      {"text 150", "[box]\ncontrols=c\ntext=x\n[c]\n1=bg\n", 150, 200, 40},
      {"content 200 stays", "[box]\ncontrols=c\ntext=x\n[c]\n1=bg\n", 160, 200, 40},
      {"content 201 grows a tile", "[box]\ncontrols=c\ntext=x\n[c]\n1=bg\n", 161, 220, 40},
      {"header 10, content 95", "[box]\ncontrols=c\ntext=0\nminsize=100,95\n[c]\n1=hbg\n", 0, 100, 110},
  };
  // Both background sections are in every settings text, but only the one named in the case's [c]
  // list becomes a control. The built picture must have the rounded width too, or the tiles would
  // not fill the dialog.
  for (const auto& c : cases) {
    TestResizable* d =
        Layout(kTiles + "[hbg]\ntype=background\nimg=img/tile.bmp\nheaderheight=10\n" + c.keys, L"box", c.textWidth);
    EXPECT_EQ(d->GetW(), c.w) << c.name;
    EXPECT_EQ(d->GetH(), c.h) << c.name;
    ASSERT_NE(d->GetBuiltBackground(), nullptr) << c.name;
    EXPECT_EQ(d->GetBuiltBackground()->GetW(), c.w) << c.name;
  }
}

// A coordinate of -1 asks for centring on that axis of the 800 px wide screen, while the other one
// is used as given.
TEST_F(ResizableTest, PositionMinusOneCentresOnThatAxisOnly) {
  TestResizable* d = Layout(kTiles + "[box]\ncontrols=c\ntext=0\npos=-1,300\n[c]\n1=bg\n");
  EXPECT_EQ(d->GetX(), (800 - d->GetW()) / 2);
  EXPECT_EQ(d->GetY(), 300);
  // The configured -1 must survive the layout. If the computed x were written over it, a later
  // layout would take that number as a fixed position and stop centring.
  EXPECT_EQ(d->GetCfgPos().x, -1);
  // Type 9 tells this dialog from the plain one, which reports 6.
  EXPECT_EQ(d->GetClassMemberType(), 9);
}

// The right and top margins follow "margin" in the [dialog] section, or 20 when it is missing. The
// margin=5 in [box] is there to show that it has no say in them, and marginleft=3 in [dialog] that
// it leaves the other sides alone.
TEST_F(ResizableTest, SideMarginsComeFromTheDialogSection) {
  const struct {
    const char* dialogKeys;
    int side;
  } cases[] = {{"", 20}, {"margin=12\n", 12}, {"margin=12\nmarginleft=3\n", 12}};
  for (const auto& c : cases) {
    TestResizable* d = Layout(kTiles + "[dialog]\n" + c.dialogKeys + "[box]\ncontrols=c\ntext=0\nmargin=5\n[c]\n1=bg\n");
    EXPECT_EQ(d->GetMarginRight(), c.side) << c.dialogKeys;
    EXPECT_EQ(d->GetMarginTop(), c.side) << c.dialogKeys;
  }
  // The left margin, unlike those two, can be set by the dialog's own section.
  TestResizable* own = Layout(kTiles + "[box]\ncontrols=c\ntext=0\nmarginleft=7\n[c]\n1=bg\n");
  EXPECT_EQ(own->GetMarginLeft(), 7);
}

// An "@" in the settings text becomes a line break, and each line gets its own text item. An index
// outside the list, -1 included, gives null instead of reading past the items.
TEST_F(ResizableTest, TextWrapsGreedilyUpToTheLineLimit) {
  TestResizable* two = Layout(kTiles + "[box]\ncontrols=c\ntext=Hello@there\n" + FontKeys() + "[c]\n1=bg\n");
  ASSERT_EQ(two->GetTextItems().size(), 2u);
  EXPECT_EQ(two->GetTextItem(0)->GetText(), L"Hello");
  EXPECT_EQ(two->GetTextItem(1)->GetText(), L"there");
  EXPECT_EQ(two->GetTextItem(2), nullptr);
  EXPECT_EQ(two->GetTextItem(-1), nullptr);

  // Each word is wider than 30: every blank after one becomes a break, and
  // the text is cut at the break past two lines.
  TestResizable* cut = Layout(kTiles + "[box]\ncontrols=c\ntext=alpha beta gamma delta epsilon\nmaxlines=2\n"
                              "shortestfullline=30\n" + FontKeys() + "[c]\n1=bg\n");
  // The limit counts breaks, not lines: the breaks before beta and gamma are the two allowed, and
  // the third, before delta, is where the text ends. maxlines=2 therefore leaves three lines and
  // three items.
  EXPECT_EQ(cut->GetText(), L"alpha\nbeta\ngamma");
  EXPECT_EQ(cut->GetTextItems().size(), 3u);

  // A wide wrap keeps a line going one word past it.
  TestResizable* wide = Layout(kTiles + "[box]\ncontrols=c\ntext=one two three four\nshortestfullline=60\n" +
                               FontKeys() + "[c]\n1=bg\n");
  const std::wstring t = wide->GetText();
  const size_t firstBreak = t.find(L'\n');
  // Has to stop the test here, because substr with npos would return the whole text and the width
  // check below would pass without any break.
  ASSERT_NE(firstBreak, std::wstring::npos);
  // shortestfullline is a lower bound and not a maximum: a line is broken at the first blank after
  // it has grown wider than 60, so the finished line measures more than that.
  EXPECT_GT(font->TextDim(t.substr(0, firstBreak)).w, 60);
}

// Three flowing buttons of 60 by 30 are measured both ways. Stacked, the height is 3 * 30 plus two
// gaps of 8, which is 106, and the width that of one button. In a row the width is 3 * 60 = 180
// with no gap counted. The button with its own pos is left out of both; counting it would give 240
// in the row.
TEST_F(ResizableTest, ButtonsStackedOrSideBySide) {
  const std::string buttons = "[b1]\ntype=button\nimg=img/button.bmp\n[b2]\ntype=button\nimg=img/button.bmp\n"
                              "[b3]\ntype=button\nimg=img/button.bmp\n[placed]\ntype=button\nimg=img/button.bmp\n"
                              "pos=5,5\n[c]\n0=bg\n1=b1\n2=b2\n3=b3\n4=placed\n";
  int w = 0, h = 0;
  TestResizable* stacked = Layout(kTiles + buttons + "[box]\ncontrols=c\ntext=0\norientation=1\n");
  stacked->ButtonDims(w, h);
  EXPECT_EQ(h, 106);
  EXPECT_EQ(w, 60);
  TestResizable* row = Layout(kTiles + buttons + "[box]\ncontrols=c\ntext=0\n");
  row->ButtonDims(w, h);
  EXPECT_EQ(h, 30);
  EXPECT_EQ(w, 180) << "the placed button does not count";
}

TEST_F(ResizableTest, MarkupTextMakesOneItemPerLine) {
  TestResizable* d = Layout(kTiles + "[box]\ncontrols=c\ntext=0\n[c]\n1=bg\n");
  Font header(kxtest::kDejaVuSansWide, 20);
  // Items are counted from here on, so that whatever the layout itself has added does not shift
  // the indexes below.
  const size_t before = d->GetItems().size();
  d->SetHTMLText(L"<H>Update</H><BR>A new <B>version</B><BR>", L"", Color(43, 42, 51, 255), FrPoint(0, 0),
                 font.get(), &header);
  ASSERT_EQ(d->GetItems().size(), before + 3);
  DialogItem* title = d->GetItems()[before];
  DialogItem* bold = d->GetItems()[before + 1];
  DialogItem* last = d->GetItems()[before + 2];
  EXPECT_EQ(title->GetText(), L"Update");
  EXPECT_EQ(title->GetFont(), &header);
  EXPECT_EQ(bold->GetText(), L"version");
  EXPECT_EQ(last->GetText(), L"");
  // The text starts 10 px inside the left margin even though the given point is 0,0.
  EXPECT_EQ(title->GetX(), d->GetMarginLeft() + 10);
  EXPECT_GT(bold->GetY(), title->GetY());
  // Bold is switched on in the shared font object itself, so a style left behind would make all
  // later text drawn with this font bold.
  EXPECT_EQ(TTF_GetFontStyle(font->GetRawFont()), 0) << "the style is reset";
}

// With no tile size to round to, the minimum of 95 by 55 is taken as it stands, and the background
// is one flat colour. A missing sheet or font must not stop the layout or leave the dialog without
// a background picture.
TEST_F(ResizableTest, WithoutAUsableTileSheetItLaysOutOverTheFillColour) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"no background control", "[box]\ncontrols=c\ntext=0\nminsize=95,55\n[c]\n"},
      {"a sheet that did not load", "[box]\ncontrols=c\ntext=0\nminsize=95,55\n[c]\n1=bad\n"
                                    "[bad]\ntype=background\nimg=img/missing.bmp\nfillcolor=40,50,60,255\n"},
      {"a font that did not open", "[box]\ncontrols=c\ntext=Hello\nminsize=95,55\nfont=/nonexistent.ttf\n[c]\n"},
  };
  for (const auto& c : cases) {
    TestResizable* d = Layout(c.text);
    EXPECT_EQ(d->GetW(), 95) << c.name << ": not rounded";
    EXPECT_EQ(d->GetH(), 55) << c.name;
    ASSERT_NE(d->GetBuiltBackground(), nullptr) << c.name;
    // 0x28323C is the 40,50,60 of the case that sets fillcolor; the other two cases show the
    // colour used when none is set. The pixel read at 47,27 is the middle of the 95 by 55 picture.
    const Uint32 fill = c.text.find("fillcolor") != std::string::npos ? 0x28323C : 0x020509;
    EXPECT_EQ(Px(d->GetBuiltBackground()->GetCanvas(), 47, 27), fill) << c.name;
  }
}

// Runs Init twice on one dialog with different sections. The back image must then be the newly
// built picture, as a pointer kept from the first layout would refer to one that has been
// replaced.
TEST_F(ResizableTest, SecondLayoutReplacesTheBuiltBackground) {
  TestResizable* d = Layout(kTiles + "[box]\ncontrols=c\ntext=0\n[c]\n1=bg\n[wide]\ncontrols=none\ntext=0\n"
                            "minsize=300,40\n");
  const int firstW = d->GetW();
  d->Init(files.back().get(), L"wide");
  EXPECT_EQ(d->GetBackImage(), d->GetBuiltBackground());
  EXPECT_GT(d->GetW(), firstW);
  d->Show(0, 0, -1, -1, false, 0);
  EXPECT_TRUE(d->IsShown());
  // The canvas made by Show has to follow the second size, not the first.
  EXPECT_EQ(d->GetCanvas()->GetW(), d->GetW());
}

// A 3 by 3 sheet of 16 px tiles: corners, edges and centre in their own
// colours, a header and a footer band, and a label painted into it.
TEST_F(ResizableTest, FramedBackgroundWithHeaderFooterAndCombinedLabel) {
  // Four clearly different colours, so that a single pixel tells which tile, or the label's ink,
  // was painted there.
  constexpr Uint32 kCorner = 0x6B5A40, kEdge = 0xCDB285, kCentre = 0xE8D8B0, kInk = 0x2B2A33;
  auto sheet = std::make_unique<Canvas>(48, 48, Format()->format);
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      // A tile is a corner when neither its column nor its row is the middle one, the centre when
      // both are, and an edge otherwise.
      const bool corner = c != 1 && r != 1, centre = c == 1 && r == 1;
      sheet->FillRect(Fr::Rectangle(c * 16, r * 16, 16, 16), dialogtest::Rgb(corner ? kCorner : centre ? kCentre : kEdge));
    }
  }
  // The sheet must be on disk before Layout runs, because the settings below name it by path.
  ASSERT_EQ(SDL_SaveBMP(sheet->GetSurface(), (root / "img/frame.bmp").c_str()), 0);
  TestResizable* d = Layout(
      "[box]\ncontrols=c\ntext=Choose a level@to begin\nfontcolor=43,42,51,255\nshadowdepth=0\nmargintop=50\n"
      "minsize=220,150\n" + FontKeys() +
      "[c]\n1=bg\n2=title\n3=ok\n"
      "[bg]\ntype=background\nimg=img/frame.bmp\ntilecols=3\ntilerows=3\nheaderheight=12\nfooterheight=6\n"
      "fillcolor=34,48,74,255\n"
      "[title]\ntype=label\nstr=Levels\npos=24,30\ncombine=1\ncol=43,42,51,255\nshadowdepth=0\ndim=0,15\n" +
      FontKeys() + "[ok]\ntype=button\nimg=img/button.bmp\npin=24\n");
  Canvas* built = d->GetBuiltBackground()->GetCanvas();
  const int w = d->GetW(), h = d->GetH();
  EXPECT_EQ(w % 16, 0);
  // Only the header is added outside the whole tiles. The footer's 6 px lie within them: the
  // bottom row of the frame is moved up to end at h - 6, which is why the checks below measure
  // from there.
  EXPECT_EQ((h - 12) % 16, 0);
  // 0x22304A is the fillcolor 34,48,74 from the settings. Samples are taken a few pixels inside
  // each band or tile, clear of its borders.
  EXPECT_EQ(Px(built, 2, 2), 0x22304Au) << "the header band shows the fill colour";
  EXPECT_EQ(Px(built, 2, 12 + 2), kCorner);
  EXPECT_EQ(Px(built, 16 + 2, 12 + 2), kEdge) << "top edge";
  EXPECT_EQ(Px(built, w - 2, 12 + 16 + 2), kEdge) << "right edge";
  EXPECT_EQ(Px(built, w - 2, h - 6 - 2), kCorner) << "bottom-right corner above the footer";
  // The row just above the bottom tiles, which start at h - 6 - 16, so this is the last line of
  // the centre area.
  EXPECT_EQ(Px(built, w / 2, h - 6 - 16 - 1), kCentre);
  EXPECT_EQ(Px(built, w / 2, h - 3), 0x22304Au) << "the footer band shows the fill colour";
  EXPECT_EQ(Px(built, 2, h - 3), 0x22304Au);

  // The label is painted into the background, and its item and control go.
  for (Control* control : d->GetControls()) EXPECT_NE(control->GetKind(), Control::kLabel);
  bool inked = false;
  // Searches the label's area for one pixel of the exact ink colour. Glyph borders may be blended
  // with the background, so no particular pixel can be named in advance.
  for (int y = 30; y < 30 + 16 && !inked; ++y) {
    for (int x = 24; x < 24 + font->TextDim(L"Levels").w && !inked; ++x) inked = Px(built, x, y) == kInk;
  }
  EXPECT_TRUE(inked) << "the combined label's ink";
  for (DialogItem* item : d->GetItems()) EXPECT_NE(item->GetText(), L"Levels");

  // The dialog on the screen, for a look: build/.../dialog-descriptions/*.bmp.
  d->Show(0, 0, -1, -1, false, 0);
  FramesUntil(now_ + 100);
  manager->Render();
  SDL_SaveBMP(built->GetSurface(), (root / "built.bmp").c_str());
  SDL_SaveBMP(surface, (root / "screen.bmp").c_str());
  // The same centre pixel as above, now offset by the dialog's position, shows that the built
  // background reaches the screen at the right place.
  EXPECT_EQ(Px(surface, d->GetX() + w / 2, d->GetY() + h - 6 - 16 - 1), kCentre);
  // The pinned button sits centred above the bottom margin.
  DialogItem* ok = d->GetButtons().empty() ? nullptr : d->GetButtons().front();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetX(), (w - 60) / 2);
}

}  // namespace
