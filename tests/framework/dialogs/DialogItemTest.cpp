// Dialog items: the frame each kind draws, hits on edges, clicks on check
// boxes, radio groups and list boxes, typing refusals, masked inputs, the
// text box's wrap (word and split modes), sliders, pinned layout and the
// list box's arrows (DejaVu Sans, SDL 1.2 dummy video).
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "framework/dialogs/AppScript.h"
#include "framework/scene/TextSurface.h"
#include "tests/framework/dialogs/DialogTestSupport.h"

namespace dialogitemtest {

using dialogtest::kFrameColours;
using dialogtest::Px;

// Exercises dialog items directly, without a running event loop: a test adds items through the
// dialog, acts on them with calls such as Set, InsertText or SetSlider, and reads back state,
// pixels or notes. Items are placed in dialog coordinates, but hits, clicks and slider moves take
// screen coordinates, so tests add the dialog's or the item's origin. Expected text widths are
// measured with the fixture's own font instead of being written as pixel figures. The listener's
// notes show which changes were reported. Cases that share a dialog remove their item before the
// next one is added.
static_assert(!std::is_copy_constructible_v<DialogItem> && !std::is_copy_assignable_v<DialogItem>);
static_assert(!std::is_copy_constructible_v<CastMemberDialog> && !std::is_copy_assignable_v<CastMemberDialog>);

class DialogItemTest : public dialogtest::DialogFixture {
 protected:
  Color black{0, 0, 0, 255};
  Color white{255, 255, 255, 255};
  // The frame an item drew, found by the colour at the middle of its frame.
  int FrameDrawn(DialogItem* item, bool front) {
    // Marked dirty so that the frame is drawn anew, whatever was painted before.
    item->SetDirty();
    EXPECT_TRUE(item->Paint(dialog->GetCanvas(), 0, 0, front));
    // The canvas is the dialog's own, so the item's position is used without the screen origin. A
    // 30 by 20 frame at 40,40 is read at 55,50.
    const Uint32 c = Px(dialog->GetCanvas(), item->GetX() + item->GetFrameWidth() / 2,
                        item->GetY() + item->GetFrameHeight() / 2);
    for (int i = 0; i < 5; ++i) {
      // The index of the colour is the frame number, because Sheet gives each frame its own
      // colour. A pixel of another colour ends in -1, which matches no expected frame.
      if (c == kFrameColours[i]) return i;
    }
    return -1;
  }
  // Gives the lines' widths in pixels, not their texts, so two different lines of equal width
  // would pass for the same.
  std::vector<int> LineWidths(DialogItem* item) {
    std::vector<int> w;
    for (TextSurface* s : item->GetTextBoxLines()) w.push_back(s->GetW());
    return w;
  }
  // Measures with the same font the items are drawn with, which keeps the expectations valid if
  // the font's metrics change.
  int W(const std::wstring& text) { return font->TextDim(text).w; }
};

// One row of the frame table: the item to build, the states to put it in and the frame that must
// then be on the canvas.
struct FrameCase {
  const char* what;
  int kind;  // 3 button, 4 check box, 5 radio, 7 custom button
  int frames;
  bool on, highlighted, front, inactive;
  int setFrame;  // -1: none
  int expected;
};

TEST_F(DialogItemTest, EachKindDrawsTheFrameOfItsState) {
  // For a plain button, inactive wins over not being in front, and that wins over highlighted and
  // on. Check boxes and radio buttons use frame 1 for inactive off and 3 for inactive on, and a
  // check box that is on keeps frame 1 behind another dialog. A custom button with two frames
  // ignores highlight and inactivity and stays on the frame it was given.
  const FrameCase cases[] = {
      {"button off", 3, 4, false, false, true, false, -1, 0},
      {"button on", 3, 4, true, false, true, false, -1, 1},
      {"button highlighted", 3, 4, true, true, true, false, -1, 2},
      {"button not front", 3, 4, true, true, false, false, -1, 0},
      {"button inactive, not front", 3, 4, false, false, false, true, -1, 3},
      {"check box inactive off", 4, 4, false, false, true, true, -1, 1},
      {"check box inactive on", 4, 4, true, false, true, true, -1, 3},
      {"check box on", 4, 4, true, false, false, false, -1, 1},
      {"radio inactive off", 5, 4, false, false, true, true, -1, 1},
      {"radio inactive on", 5, 4, true, false, true, true, -1, 3},
      {"custom of 4 highlighted", 7, 4, false, true, true, false, -1, 2},
      {"custom of 4 inactive", 7, 4, false, true, true, true, -1, 3},
      {"custom of 2 keeps its frame", 7, 2, true, true, true, true, 1, 1},
  };
  dialog->MakeCanvas(300, 200);
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    Image* sheet = Sheet(c.frames, 30, 20);
    DialogItem* item = nullptr;
    if (c.kind == 3) item = dialog->AddButton(sheet, 40, 40, 1, 0);
    if (c.kind == 7) item = dialog->AddCustomButton(sheet, 40, 40, 1, c.frames, 0);
    if (c.kind == 4) item = dialog->AddCheckBox(L"Tick", 40, 40, 1, c.on, 8, black, font.get(), false, sheet, 0);
    // Built unselected even for the "on" row; SetState below turns it on.
    if (c.kind == 5) item = dialog->AddRadioButton(L"Pick", 40, 40, 1, 1, false, black, font.get(), false, sheet);
    ASSERT_NE(item, nullptr);
    item->SetState(c.on);
    item->SwapImages(c.highlighted, true);
    item->SetInactive(c.inactive);
    // Comes last so that none of the state changes above can replace the chosen frame.
    if (c.setFrame >= 0) item->SetFrame(c.setFrame, 0);
    EXPECT_EQ(FrameDrawn(item, c.front), c.expected);
    // The next case reuses the same id and place, so this item has to go first.
    dialog->RemoveElementFromItems(item);
  }
}

TEST_F(DialogItemTest, ContainsTakesEdgesButNotTheHotRectanglesFarEdges) {
  DialogItem* button = dialog->AddButton(Sheet(4, 30, 20), 10, 20, 1, 0);  // at 110, 70 on screen
  DialogItem* text = dialog->AddText(L"Plain", 10, 20, 2, black, font.get());
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(button->Contains(110, 70));
  EXPECT_TRUE(button->Contains(140, 90));  // right and bottom edges
  EXPECT_FALSE(button->Contains(141, 90));
  EXPECT_FALSE(button->Contains(140, 91));
  EXPECT_FALSE(button->Contains(109, 70));
  EXPECT_FALSE(text->Contains(112, 72));  // a text is never hit
  // The hot rectangle is relative to the item: 5,5 with size 10 by 10 covers 115 to 124 across and
  // 75 to 84 down on screen. It replaces the frame as the hit area, so the frame's corner at
  // 110,70 no longer counts.
  button->SetHotRect(5, 5, 10, 10);
  EXPECT_TRUE(button->Contains(115, 75));
  EXPECT_TRUE(button->Contains(124, 84));
  EXPECT_FALSE(button->Contains(125, 84));  // the far edges lie outside
  EXPECT_FALSE(button->Contains(124, 85));
  EXPECT_FALSE(button->Contains(110, 70));
}

TEST_F(DialogItemTest, CheckBoxClickedTwiceReturnsAndKeepsItsCommittedState) {
  DialogItem* box = dialog->AddCheckBox(L"Sound", 0, 0, 3, false, 8, black, font.get(), true, Sheet(4, 16, 16), 0);
  ASSERT_NE(box, nullptr);
  // The state handed in is the one before the click, and Set turns it round: false gives true
  // here, and the second click gives false again.
  EXPECT_TRUE(box->Set(dialog->GetItemList(), box->GetState(), -1, -1));
  EXPECT_TRUE(box->GetState());
  box->Set(dialog->GetItemList(), box->GetState(), -1, -1);
  EXPECT_FALSE(box->GetState());
  EXPECT_FALSE(box->GetCommittedState());
  // Immediate: each change went to the dialog, then to its listener.
  EXPECT_EQ(dialog->own, (dialogtest::Notes{"set 3,0,1", "set 3,0,0"}));
  EXPECT_EQ(listener.notes, dialog->own);
}

TEST_F(DialogItemTest, RadioButtonsTurnTheirGroupOff) {
  Image* sheet = Sheet(4, 16, 16);
  DialogItem* a = dialog->AddRadioButton(L"A", 0, 0, 5, 1, true, black, font.get(), false, sheet);
  DialogItem* b = dialog->AddRadioButton(L"B", 0, 20, 5, 2, false, black, font.get(), false, sheet);
  DialogItem* other = dialog->AddRadioButton(L"C", 0, 40, 6, 9, true, black, font.get(), false, sheet);
  ASSERT_TRUE(a && b && other);
  EXPECT_TRUE(a->GetState() && a->GetCommittedState());
  // Both groups write to setting 0 and the latest selection stands. C was added after A, so its 9
  // has replaced A's 1, and the click on B below makes it 2.
  EXPECT_EQ(dialog->GetRadioSetting(0), 9);
  b->Set(dialog->GetItemList(), false, -1, -1);  // a click on an unselected button
  EXPECT_TRUE(b->GetState());
  EXPECT_FALSE(a->GetState());
  EXPECT_TRUE(a->GetCommittedState());  // only a confirmed selection clears it
  EXPECT_TRUE(other->GetState());       // another group
  EXPECT_EQ(dialog->GetRadioSetting(0), 2);
  // Asked by group, the answer is B's sub id, whatever the other group holds.
  EXPECT_EQ(dialog->GetActiveRadioItemSubID(5), 2);
  // Passing true stands for a click on the button that is already selected. That confirms it: the
  // committed state moves from A to B.
  b->Set(dialog->GetItemList(), true, -1, -1);
  EXPECT_FALSE(a->GetCommittedState());
  EXPECT_TRUE(b->GetCommittedState());
}

TEST_F(DialogItemTest, ListBoxClicksSelectARowOrNothing) {
  Color box(255, 255, 255, 255), bar(0, 0, 255, 255);
  DialogItem* list =
      dialog->AddListBox({L"one", L"two", L"three"}, 1, 10, 10, 120, 100, 4, font.get(), black, box, bar, 16);
  ASSERT_NE(list, nullptr);
  const int line = list->GetListLineHeight();
  // Clicks come in screen coordinates, so the list's own offset of 10 is added to the dialog's
  // position. Row n then starts n line heights below this.
  const int top = dialog->GetY() + 10;
  // Three entries fill rows 0 to 2, so row 3 is empty; the click returns false and the selection
  // stays on row 1.
  EXPECT_FALSE(list->Set(dialog->GetItemList(), false, 120, top + 3 * line + 1));  // below the last entry
  EXPECT_EQ(list->GetListBoxIndex(), 1);
  EXPECT_TRUE(list->Set(dialog->GetItemList(), false, 120, top + 2 * line + 1));
  EXPECT_EQ(list->GetListBoxSelectedText(), L"three");
  EXPECT_FALSE(list->Set(dialog->GetItemList(), false, 120, top + 2 * line + 1));  // no change
  EXPECT_TRUE(list->Set(dialog->GetItemList(), false, 120, top + 1));
  // Row 0 differs from row 2 here: clicking it again returns true although the selection stays the
  // same.
  EXPECT_TRUE(list->Set(dialog->GetItemList(), false, 120, top + 1));  // row 0 again
  EXPECT_EQ(list->GetListBoxIndex(), 0);
  // Every click was reported at once.
  EXPECT_EQ(listener.notes.size(), 5u);
}

TEST_F(DialogItemTest, InsertTextRefusesWholeTextsAndUpperCases) {
  Color box(255, 255, 255, 255);
  // The field starts with two characters, holds at most 5 and takes only letters and digits until
  // that is switched off below.
  DialogItem* input = dialog->AddTextInput(L"ab", 0, 0, 300, 24, 1, font.get(), black, box, 5, true, 0);
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->InsertText(L""));
  EXPECT_FALSE(input->InsertText(L"c\u00e9"));  // 128 and above
  EXPECT_FALSE(input->InsertText(L"c!"));       // not alphanumeric
  EXPECT_FALSE(input->InsertText(L"cdef"));     // 6 of at most 5
  // A refused text leaves nothing behind: three characters of "cdef" would have fitted, yet none
  // was taken.
  EXPECT_EQ(input->GetText(), L"ab");
  input->SetAlphaNumericOnly(false);
  EXPECT_TRUE(input->InsertText(L"!"));
  // Applies to text inserted from now on; the "ab" already in the field stays in lower case.
  input->SetUppercaseOnly(true);
  EXPECT_TRUE(input->InsertText(L"xy"));
  EXPECT_EQ(input->GetText(), L"ab!XY");
  EXPECT_FALSE(input->InsertText(L"z"));  // full
}

TEST_F(DialogItemTest, MaskedInputShowsTheMaskAndMeasuresTheRealText) {
  Color box(255, 255, 255, 255);
  DialogItem* input = dialog->AddTextInput(L"Wimm", 0, 0, 300, 24, 1, font.get(), black, box, 8, true, L'.');
  ASSERT_NE(input, nullptr);
  // The size follows the real text while the drawn surface follows the mask, so the two widths
  // must be kept apart by code that uses them.
  EXPECT_EQ(input->GetTextSize().w, W(L"Wimm"));
  ASSERT_NE(input->GetTextSurface(), nullptr);
  EXPECT_EQ(input->GetTextSurface()->GetW(), W(L"...."));
  // Guards the test itself: if both texts were equally wide, the checks above could not tell the
  // mask from the text.
  EXPECT_NE(W(L"...."), W(L"Wimm"));
}

TEST_F(DialogItemTest, TooWideInputTextIsShortened) {
  Color box(255, 255, 255, 255);
  // The limit of 40 characters is far above the 16 given, so only the width of 80 can shorten the
  // text.
  DialogItem* input = dialog->AddTextInput(L"abcdefghijklmnop", 0, 0, 80, 24, 1, font.get(), black, box, 40, true, 0);
  ASSERT_NE(input, nullptr);
  const std::wstring kept = input->GetText();
  EXPECT_LT(kept.size(), 16u);
  // The kept text must fit into 80 - 16 - 10 = 54 pixels. GetText returns the shortened text, so
  // what was cut is gone from the item too.
  EXPECT_LE(W(kept), 80 - 16 - 10);
}

struct WrapCase {
  const char* what;
  std::wstring text;
  std::vector<std::wstring> lines;
};

TEST_F(DialogItemTest, TextBoxesWrapAtBlanksAndAtSigns) {
  // Wide enough for "one two" with two pixels to spare, so a third word has to wrap.
  const int width = W(L"one two") + 2;
  // Each @ ends a line. Two in a row leave an empty line between them, which is held as a single
  // blank and so has that blank's width.
  const WrapCase cases[] = {
      {"one line", L"one two", {L"one two"}},
      {"two @ give a blank line", L"one@@two", {L"one", L" ", L"two"}},
      {"an overflowing word starts the next line", L"one two three", {L"one two", L"three"}},
      {"a first word too wide: no empty line, nothing lost", L"extraordinarily wide", {L"extraordinarily", L"wide"}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.what);
    DialogItem* box = dialog->AddTextBox(c.text, 0, 0, black, font.get(), 1, Dimension(width, 200), 0, 1);
    ASSERT_NE(box, nullptr);
    std::vector<int> expected;
    for (const std::wstring& l : c.lines) expected.push_back(W(l));
    EXPECT_EQ(LineWidths(box), expected);
    dialog->RemoveElementFromItems(box);
  }
}

TEST_F(DialogItemTest, SplitModeBreaksBetweenCharactersNeverBeforeAnEndCharacter) {
  // This setting is static, not the box's own, so it has to be in place before the box is built
  // and wraps its text.
  AppScript::SetMultiline(1, L".!");
  const int width = W(L"abcd") + 1;
  DialogItem* box = dialog->AddTextBox(L"abcdefgh.!ij", 0, 0, black, font.get(), 1, Dimension(width, 200), 0, 1);
  // Reset before the assertion, which can leave the test early and would otherwise pass split mode
  // on to later tests.
  AppScript::SetMultiline(0, L"");
  ASSERT_NE(box, nullptr);
  // "efgh" already fills the second line, but neither "." nor "!" may start a line, so both stay
  // on it past the width, and "ij" begins the third.
  EXPECT_EQ(LineWidths(box), (std::vector<int>{W(L"abcd"), W(L"efgh.!"), W(L"ij")}));
}

// A track of 110 with a thumb of 10 leaves 100 free pixels. A pointer 55 along, less half the
// thumb, gives 50. Vertical sliders count from the bottom: 30 down, less 5, is 25 from the top and
// so 75. Pointers beyond the ends give 0 or 100. Where thumb and margin use up the track, as 10
// and 20 do with 30, the value stays as it was.
TEST_F(DialogItemTest, SlidersFollowThePointerWithinTheirFreeRange) {
  struct Case {
    const char* what;
    bool horizontal;
    int trackW, trackH, thumbW, thumbH, margin;
    int mx, my;  // relative to the item's screen origin
    int expected;
  } cases[] = {
      {"horizontal middle", true, 110, 10, 10, 10, 0, 55, 0, 50},
      {"horizontal past the end", true, 110, 10, 10, 10, 0, 500, 0, 100},
      {"horizontal with margin", true, 110, 10, 10, 10, 20, 45, 0, 50},
      {"vertical: the top is 100", false, 10, 110, 10, 10, 0, 0, 30, 75},
      {"vertical below the bottom", false, 10, 110, 10, 10, 0, 0, 500, 0},
      {"no free range: the value stays", true, 30, 10, 10, 10, 20, 25, 0, 37},
      {"no free range, vertical", false, 10, 30, 10, 10, 20, 0, 5, 37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The start value of 37 is not the result of a real move in the table, so an expected 37 means
    // that nothing changed.
    DialogItem* slider = dialog->AddSlider(Plain(c.trackW, c.trackH, 0x808080), Plain(c.trackW, c.trackH, 0x404040),
                                           Plain(c.thumbW, c.thumbH, 0xFFFFFF), 37, c.horizontal, c.margin, 20, 10, 8);
    // Notes from earlier cases would otherwise spoil the exact comparison below.
    listener.notes.clear();
    EXPECT_EQ(slider->SetSlider(slider->GetScreenX() + c.mx, slider->GetScreenY() + c.my), c.expected);
    EXPECT_EQ(slider->GetSliderValue(), c.expected);
    // A move to a new value is reported once, with the slider's id 8 first; an unchanged value is
    // not reported.
    if (c.expected != 37) {
      EXPECT_EQ(listener.notes, (dialogtest::Notes{"set 8," + std::to_string(c.expected) + ",0"}));
    } else {
      EXPECT_TRUE(listener.notes.empty());
    }
    dialog->RemoveElementFromItems(slider);
  }
}

TEST_F(DialogItemTest, PinningCentresFirstThenTheRightPinWins) {
  dialog->SetDimensions(200, 100);
  DialogItem* button = dialog->AddButton(Sheet(4, 30, 20), 3, 3, 1, 0);
  button->SetPin(DialogItem::kPinCentreX | DialogItem::kPinRight);
  dialog->PinAdjust(10, 0, 0);
  // Centring alone would give 85; the right pin is applied after it and gives 160, with the margin
  // of 10 taken off.
  EXPECT_EQ(button->GetX(), 200 - 30 - 10);
  // SetPin replaces the earlier flags, so the right pin no longer has a say.
  button->SetPin(DialogItem::kPinCentreX | DialogItem::kPinCentreY | DialogItem::kPinGrid5);
  dialog->PinAdjust(10, 0, 0);
  EXPECT_EQ(button->GetX(), 85);  // (200 - 30) / 2, lowered to a multiple of 5
  EXPECT_EQ(button->GetY(), 40);
  button->SetPin(DialogItem::kPinBottom | DialogItem::kPinLeft);
  // Without margins the button touches the edges: 0 on the left, and 100 - 20 = 80 for its top.
  button->SetNoMargins(true);
  dialog->PinAdjust(10, 0, 0);
  EXPECT_EQ(button->GetX(), 0);
  EXPECT_EQ(button->GetY(), 80);
}

TEST_F(DialogItemTest, ArrowsAndSliderFollowTheListBoxScrollPosition) {
  Color box(255, 255, 255, 255), bar(0, 0, 255, 255);
  // The height of a drawn line is measured the way the list needs it, so that a list of four such
  // heights shows four entries.
  const int line = TextSurface(L"L", font.get(), black, 255, 0).GetH();
  std::vector<std::wstring> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(L"entry " + std::to_wstring(i));
  DialogItem* list = dialog->AddListBox(ten, 0, 10, 10, 120, 4 * line, 4, font.get(), black, box, bar, 16);
  DialogItem* up = dialog->AddButton(Sheet(4, 16, 16), 140, 10, 20, 0);
  DialogItem* down = dialog->AddButton(Sheet(4, 16, 16), 140, 60, 21, 0);
  DialogItem* slider = dialog->AddSlider(Plain(10, 40, 0x808080), Plain(10, 40, 0x404040), Plain(10, 10, 0xFFFFFF),
                                         0, false, 0, 140, 30, 22);
  // The dialog has to be told which items serve as arrows and slider before it can show, hide or
  // move them with the list.
  dialog->SetUpArrowItem(up);
  dialog->SetDownArrowItem(down);
  dialog->SetSliderItem(slider);
  // The figures below rest on this: ten entries with four in view leave 10 - 4 = 6 as the last
  // scroll position.
  ASSERT_EQ(list->GetListBoxNumLines(), 4);
  // The slider's top is 100, so its value falls as the list scrolls down: position 3 of 6 gives 50
  // and 6 gives 0. The arrows stay shown at both ends of the list.
  struct Case {
    int scroll;
    bool shown;
    int sliderValue;
  } cases[] = {{3, true, 50}, {6, true, 0}, {0, true, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scroll);
    list->SetListBoxScrollPos(c.scroll);
    dialog->CheckArrows();
    EXPECT_EQ(dialog->UpArrowShown(), c.shown);
    EXPECT_EQ(dialog->DownArrowShown(), c.shown);
    EXPECT_EQ(dialog->SliderShown(), c.shown);
    EXPECT_EQ(slider->GetSliderValue(), c.sliderValue);
  }
  list->SetListBoxScrollPos(9);  // lowered to the last page
  EXPECT_EQ(list->GetListBoxScrollPos(), 6);
  list->SetListBoxScrollPos(0);
  // Three entries fit into four lines, so nothing is left to scroll. The arrows and the slider go
  // without a call to CheckArrows.
  list->SetListBoxEntries({L"a", L"b", L"c"});
  EXPECT_FALSE(dialog->UpArrowShown() || dialog->DownArrowShown() || dialog->SliderShown());
  // Hidden arrows draw nothing.
  dialog->MakeCanvas(200, 120);
  up->SetDirty();
  // Paint returns false even though the item was just marked dirty: being hidden wins.
  EXPECT_FALSE(up->Paint(dialog->GetCanvas(), 0, 0, true));
}

TEST_F(DialogItemTest, AFontThatDidNotOpenCountsListLinesOfOnePixel) {
  Font missing(L"/nonexistent/font.ttf", 12);
  Color box(255, 255, 255, 255), bar(0, 0, 255, 255);
  DialogItem* list = dialog->AddListBox({L"a", L"b"}, 0, 0, 0, 100, 40, 4, &missing, black, box, bar, 16);
  ASSERT_NE(list, nullptr);
  // The height falls back to 1 and not 0, so the count of visible lines and the row under a click
  // can still be worked out: 40 pixels give 40 lines.
  EXPECT_EQ(list->GetListLineHeight(), 1);
  EXPECT_EQ(list->GetListBoxNumLines(), 40);
  // With lines of one pixel, a click one pixel below the list's top is already on row 1.
  EXPECT_TRUE(list->Set(dialog->GetItemList(), false, 50, dialog->GetY() + 1));
  EXPECT_EQ(list->GetListBoxIndex(), 1);
  dialog->RemoveElementFromItems(list);  // before the font goes
}

}  // namespace dialogitemtest
