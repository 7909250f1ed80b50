// Dialog pixels on SDL 1.2 surfaces (dummy video, DejaVu Sans): borders,
// tiled backgrounds cut at the edges, texts, list boxes, text boxes and
// sliders drawn into the dialog's canvas, the dialog's paint onto the screen
// canvas with its drop shadow, dirty items only, the per-pixel hit test and
// the scaled geometry.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/core/Application.h"
#include "framework/scene/Cast.h"
#include "framework/scene/TextSurface.h"
#include "tests/framework/dialogs/DialogTestSupport.h"

namespace dialogpainttest {

using dialogtest::kFrameColours;
using dialogtest::kKey;
using dialogtest::Px;

constexpr Uint32 kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0x000000;

class DialogPaintTest : public dialogtest::DialogFixture {
 protected:
  Color black{0, 0, 0, 255};
  Color white{255, 255, 255, 255};
  Color red{255, 0, 0, 255};
  Color blue{0, 0, 255, 255};
  // Rows (dialog canvas) of the area that hold a pixel of the colour.
  std::pair<int, int> RowsWith(Uint32 colour, int x0, int y0, int w, int h) {
    int first = -1, last = -1;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        if (Px(dialog->GetCanvas(), x, y) == colour) {
          if (first < 0) first = y;
          last = y;
          break;
        }
      }
    }
    return {first, last};
  }
  int RightmostWith(Uint32 colour, int x0, int y0, int w, int h) {
    int right = -1;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        if (Px(dialog->GetCanvas(), x, y) == colour && x > right) right = x;
      }
    }
    return right;
  }
};

TEST_F(DialogPaintTest, BordersDrawOuterLinesThenOneInnerLine) {
  struct Case {
    int width;
    std::vector<Uint32> row;  // x = 0, 1, ... along the middle row
  } cases[] = {
      {0, {kBlue, kBlack}},
      {1, {kRed, kBlue, kBlack}},
      {3, {kRed, kRed, kRed, kBlue, kBlack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    dialog->InitBorders(red, blue, c.width);
    dialog->MakeCanvas(60, 40);
    for (size_t x = 0; x < c.row.size(); ++x) {
      EXPECT_EQ(Px(dialog->GetCanvas(), static_cast<int>(x), 20), c.row[x]) << x;
      EXPECT_EQ(Px(dialog->GetCanvas(), 59 - static_cast<int>(x), 20), c.row[x]) << x;
      EXPECT_EQ(Px(dialog->GetCanvas(), 30, 39 - static_cast<int>(x)), c.row[x]) << x;
    }
  }
  dialog->InitBorders(red, blue, 12);
  EXPECT_EQ(dialog->GetBorderWidth(), 10);
}

TEST_F(DialogPaintTest, BackgroundTilesColumnByColumnCutAtTheEdges) {
  dialog->InitBorders(red, blue, 0);
  dialog->SetBackImage(Sheet(1, 30, 20));  // its top-left pixel marks each tile
  dialog->MakeCanvas(70, 50);
  for (int x : {30, 60}) {
    for (int y : {20, 40}) EXPECT_EQ(Px(dialog->GetCanvas(), x, y), kKey) << x << "," << y;
  }
  EXPECT_EQ(Px(dialog->GetCanvas(), 61, 41), kFrameColours[0]);  // the cut tile
  EXPECT_EQ(Px(dialog->GetCanvas(), 68, 48), kFrameColours[0]);
  EXPECT_EQ(Px(dialog->GetCanvas(), 69, 25), kBlue);  // the inner line on the edge
}

TEST_F(DialogPaintTest, TextsDrawWithTheirShadowOverTheBackground) {
  dialog->InitTextFont(font.get(), white, 1, red);
  dialog->MakeCanvas(200, 80);
  DialogItem* left = dialog->AddText(L"Hi", 10, 10, 1, white, font.get(), 1, 100);
  DialogItem* right = dialog->AddText(L"Hi", 10, 40, 2, white, font.get(), 3, 100);
  ASSERT_TRUE(left && right);
  ASSERT_TRUE(left->Paint(dialog->GetCanvas(), 0, 0, true));
  ASSERT_TRUE(right->Paint(dialog->GetCanvas(), 0, 0, true));
  const Fr::Rectangle r = left->GetPaintRect();
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 11);
  EXPECT_GE(RowsWith(kWhite, r.x, r.y, r.w, r.h).first, 0);
  EXPECT_GE(RowsWith(kRed, r.x, r.y, r.w, r.h).first, 0);  // the shadow, one pixel over
  EXPECT_LT(RowsWith(kWhite, 0, 0, 200, 10).first, 0);     // nothing above
  // Aligned right within 100: moved by the room the text leaves.
  const int leftEnd = RightmostWith(kRed, 0, 10, 200, 30);
  const int rightEnd = RightmostWith(kRed, 0, 40, 200, 30);
  EXPECT_EQ(rightEnd - leftEnd, 100 - font->TextDim(L"Hi").w);
}

TEST_F(DialogPaintTest, ListBoxDrawsItsBarOutlinesAndArrowColumn) {
  dialog->InitBorders(black, black, 0);
  dialog->MakeCanvas(200, 150);
  Color box = white, bar = blue;
  DialogItem* list =
      dialog->AddListBox({L"one", L"two", L"three"}, 1, 20, 10, 150, 100, 4, font.get(), black, box, bar, 16);
  ASSERT_TRUE(list->Paint(dialog->GetCanvas(), 0, 0, true));
  const int line = list->GetListLineHeight();
  EXPECT_EQ(Px(dialog->GetCanvas(), 22, 10 + 2 + line + 1), kBlue);   // the selected entry's bar
  EXPECT_EQ(Px(dialog->GetCanvas(), 22, 10 + 2 + 3 * line + 4), kWhite);  // below the entries
  EXPECT_EQ(Px(dialog->GetCanvas(), 20, 50), kBlack);                 // outline
  EXPECT_EQ(Px(dialog->GetCanvas(), 20 + 150 - 16, 50), kBlack);      // arrow column
  EXPECT_EQ(Px(dialog->GetCanvas(), 20 + 150 - 8, 50), kWhite);
  EXPECT_EQ(Px(dialog->GetCanvas(), 20 + 150 - 17, 10 + 2 + line + 1), kBlue);  // the bar ends at the column
  EXPECT_EQ(Px(dialog->GetCanvas(), 20 + 150 - 15, 10 + 2 + line + 1), kWhite);
  // Entries are centred: black text pixels in the first row.
  const auto rows = RowsWith(kBlack, 40, 12, 90, line);
  EXPECT_GE(rows.first, 0);
}

TEST_F(DialogPaintTest, TextBoxesAlignTheirLinesVertically) {
  dialog->InitBorders(black, black, 0);
  const int line = TextSurface(L"L", font.get(), white, 255, 0).GetH();
  struct Case {
    int alignment;
    int top;
  } cases[] = {{2, (100 - line) / 2}, {5, 100 - line}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    dialog->MakeCanvas(200, 150);
    DialogItem* box = dialog->AddTextBox(L"Ledge", 10, 10, white, font.get(), 2, Dimension(150, 100), c.alignment, 1);
    ASSERT_TRUE(box->Paint(dialog->GetCanvas(), 0, 0, true));
    const auto rows = RowsWith(kWhite, 10, 10, 150, 101);
    EXPECT_GE(rows.first, 10 + c.top);
    EXPECT_LT(rows.second, 10 + c.top + line);
    // Centred across 150.
    const int right = RightmostWith(kWhite, 10, 10, 150, 101);
    EXPECT_NEAR(right - 10, (150 + font->TextDim(L"Ledge").w) / 2, 3);
    dialog->RemoveElementFromItems(box);
  }
}

TEST_F(DialogPaintTest, SliderSplitsItsTrackAtTheThumb) {
  dialog->MakeCanvas(200, 60);
  DialogItem* h = dialog->AddSlider(Plain(110, 10, 0x808080), Plain(110, 10, 0x404040), Plain(10, 10, kWhite), 50,
                                    true, 0, 20, 10, 8);
  h->SetIndent(0);
  ASSERT_TRUE(h->Paint(dialog->GetCanvas(), 0, 0, true));
  EXPECT_EQ(Px(dialog->GetCanvas(), 20 + 45, 15), 0x808080u);  // track left of the split
  EXPECT_EQ(Px(dialog->GetCanvas(), 20 + 52, 15), kWhite);     // thumb at 50 of 100
  EXPECT_EQ(Px(dialog->GetCanvas(), 20 + 65, 15), 0x404040u);  // fill right of it
  DialogItem* v = dialog->AddSlider(Plain(10, 40, 0x808080), Plain(10, 40, 0x404040), Plain(10, 10, kWhite), 100,
                                    false, 0, 150, 10, 9);
  v->SetIndent(0);
  ASSERT_TRUE(v->Paint(dialog->GetCanvas(), 0, 0, true));
  EXPECT_EQ(Px(dialog->GetCanvas(), 155, 12), kWhite);  // 100 is at the top
  EXPECT_EQ(Px(dialog->GetCanvas(), 155, 45), 0x404040u);
}

TEST_F(DialogPaintTest, PaintCopiesTheCanvasOverItsShadowAndDrawsOnlyDirtyItems) {
  const bool shadows = Application::DropShadowsAllowed();
  const bool dialogShadows = Application::DialogDropShadowsAllowed();
  Application::AllowDropShadows(true);
  Application::AllowDialogDropShadows(true);
  Canvas screen(300, 200, Format()->format);
  screen.FillRect(Fr::Rectangle(0, 0, 300, 200), white);
  dialog->Move(50, 50, false);
  dialog->InitBorders(black, black, 0);
  dialog->SetBackImage(Plain(60, 40, 0x808080));  // the shadow falls under what is not the corner's colour
  dialog->MakeCanvas(60, 40);
  dialog->MarkShown();
  DialogItem* line = dialog->AddLine(10, 10, 20, 5, red, 1);
  dialog->SetDropShadow(5, 5, Color(0, 0, 0, 255), 255);
  dialog->SetAlpha(128);
  Fr::Rectangle all(0, 0, 300, 200);
  dialog->Paint(&screen, &all);
  EXPECT_EQ(dialog->GetCanvas()->GetDropShadowAlpha(), 128);
  const Uint32 shadowOnly = Px(&screen, 112, 92);
  EXPECT_NEAR(static_cast<int>(shadowOnly & 0xFF), 127, 3);
  EXPECT_EQ(shadowOnly & 0xFF, (shadowOnly >> 16) & 0xFF);
  EXPECT_EQ(Px(&screen, 52, 92), kWhite);  // below the dialog, left of its shadow
  EXPECT_EQ(Px(dialog->GetCanvas(), 15, 12), kRed);
  // A clean item is not drawn again; a dirty one is.
  Color green(0, 255, 0, 255);
  dialog->GetCanvas()->FillRect(Fr::Rectangle(10, 10, 20, 5), green);
  dialog->Paint(&screen, &all);
  EXPECT_EQ(Px(dialog->GetCanvas(), 15, 12), 0x00FF00u);
  line->SetDirty();
  dialog->Paint(&screen, &all);
  EXPECT_EQ(Px(dialog->GetCanvas(), 15, 12), kRed);
  Application::AllowDropShadows(shadows);
  Application::AllowDialogDropShadows(dialogShadows);
}

TEST_F(DialogPaintTest, AKeyedPixelIsOffTheDialogOnlyWithPerPixelAccuracy) {
  dialog->UseTransparentBackground(Color(254, 0, 254, 255));
  dialog->MakeCanvas(40, 40);
  dialog->GetCanvas()->FillRect(Fr::Rectangle(10, 10, 5, 5), Color(0, 255, 0, 255));
  EXPECT_FALSE(dialog->OnPixel(101, 51));
  EXPECT_TRUE(dialog->OnPixel(112, 62));
  EXPECT_FALSE(dialog->OnPixel(141, 51));
  dialog->UsePerPixelAccuracy(false);
  EXPECT_TRUE(dialog->OnPixel(101, 51));
  EXPECT_FALSE(dialog->OnPixel(141, 51));
}

TEST_F(DialogPaintTest, TheScaledPictureIsCentredOnTheUnscaledOne) {
  dialog->Move(100, 50, false);
  dialog->MakeCanvas(200, 40);
  dialog->SetScale(0.5f, 0);
  EXPECT_EQ(dialog->GetScaledWidth(), 100);
  EXPECT_EQ(dialog->GetScaledX(), 150);
  EXPECT_EQ(dialog->GetScaledRect().x, 150);
  dialog->SetScale(1.5f, 0);
  EXPECT_EQ(dialog->GetScaledWidth(), 300);
  EXPECT_EQ(dialog->GetScaledX(), 50);
  dialog->SetScale(1.0f, 0);
  EXPECT_EQ(dialog->GetScaledRect().x, 100);
}

TEST_F(DialogPaintTest, RepaintingAnAreaOffScreenMarksOnlyTheBackground) {
  dialog->MakeCanvas(40, 40);
  dialog->Paint(nullptr, nullptr);  // clears the background mark
  EXPECT_FALSE(dialog->BackgroundDirty());
  const size_t before = cast->GetDirtyRects().size();
  Fr::Rectangle off(900, 0, 10, 10);  // 1000 on screen
  dialog->RepaintAll(&off);
  EXPECT_EQ(cast->GetDirtyRects().size(), before);
  EXPECT_TRUE(dialog->BackgroundDirty());
  Fr::Rectangle on(0, 0, 10, 10);
  dialog->RepaintAll(&on);
  ASSERT_EQ(cast->GetDirtyRects().size(), before + 1);
  EXPECT_EQ(cast->GetDirtyRects().back()->x, 100);
  EXPECT_EQ(on.x, 0);  // the caller's area is kept
}

}  // namespace dialogpainttest
