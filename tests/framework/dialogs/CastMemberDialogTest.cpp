// The dialog's data: construction, the listener that may not be the dialog
// itself, the look taken from the shared attributes (and their ownership),
// the add operations' refusals, check boxes by id, removals, and canvases
// without a size.
#include <gtest/gtest.h>

#include <type_traits>

#include "framework/dialogs/DialogAttributes.h"
#include "tests/framework/dialogs/DialogTestSupport.h"

namespace castmemberdialogtest {

// The attributes own and delete some of their pictures, so a copy would delete the same ones a
// second time.
static_assert(!std::is_copy_constructible_v<DialogAttributes> && !std::is_copy_assignable_v<DialogAttributes>);

class CastMemberDialogTest : public dialogtest::DialogFixture {
 protected:
  Color black{0, 0, 0, 255};
  Color white{255, 255, 255, 255};
};

// The constructor alone puts the dialog into the cast and marks the background as still to be
// drawn; no canvas exists yet.
TEST_F(CastMemberDialogTest, ConstructionJoinsTheCastWithTheDialogsDefaults) {
  EXPECT_TRUE(cast->Contains(dialog));
  EXPECT_EQ(dialog->GetClassMemberType(), 6);
  EXPECT_EQ(dialog->GetID(), 7);
  EXPECT_EQ(dialog->GetListener(), &listener);
  EXPECT_EQ(dialog->GetBorderWidth(), 1);
  EXPECT_TRUE(dialog->BackgroundDirty());
  EXPECT_EQ(dialog->GetCanvas(), nullptr);
  // Reports go to the dialog and then to its listener. A dialog listening to itself would get each
  // one twice, so the request leaves it with no listener at all.
  dialog->SetListener(dialog);
  EXPECT_EQ(dialog->GetListener(), nullptr);
}

// The look is handed over by SetAttributes, which limits the border to the range 0 to 10: 12
// becomes 10, -3 becomes 0 and 4 is kept. The same object is applied again in each round, so a
// repeated call has to take up its changed values.
TEST_F(CastMemberDialogTest, AttributesGiveTheLookWithLimitedBorders) {
  Font title(kxtest::kDejaVuSansWide, 20);
  DialogAttributes look(font.get(), &title, nullptr);
  Image* face = Sheet(4, 20, 20);
  Image* box = Sheet(4, 16, 16);
  look.InitImages(Plain(30, 30, 0x101010), face, face, box, box, box);
  look.InitColors(Color(1, 2, 3, 255), Color(4, 5, 6, 255), Color(7, 8, 9, 255), Color(10, 11, 12, 255),
                  Color(13, 14, 15, 255));
  struct Case {
    int given, taken;
  } cases[] = {{12, 10}, {-3, 0}, {4, 4}};
  for (const Case& c : cases) {
    look.InitOtherAttributes(c.given, 2);
    dialog->SetAttributes(&look);
    EXPECT_EQ(dialog->GetBorderWidth(), c.taken);
  }
  EXPECT_EQ(dialog->GetAttributes(), &look);
  EXPECT_EQ(dialog->GetForeColor(), Color(1, 2, 3, 255));
  EXPECT_EQ(dialog->GetTextShadowColor(), Color(4, 5, 6, 255));
  EXPECT_EQ(dialog->GetOuterBorderColor(), Color(7, 8, 9, 255));
  EXPECT_EQ(dialog->GetInnerBorderColor(), Color(10, 11, 12, 255));
  EXPECT_EQ(dialog->GetTextFont(), font.get());
  EXPECT_EQ(dialog->GetTitleFont(), &title);
  EXPECT_EQ(dialog->GetTextShadowDepth(), 2);
  EXPECT_EQ(dialog->GetCheckBoxImage(), box);
  // The colour key is set on the sheet's own canvas, so it affects everyone who draws with that
  // picture.
  EXPECT_TRUE(box->GetCanvas()->HasColorKey());  // made transparent
  dialog->SetAttributes(nullptr);                // changes nothing
  EXPECT_EQ(dialog->GetAttributes(), &look);
  // A check box without an image of its own takes the dialog's.
  DialogItem* tick = dialog->AddCheckBox(L"Music", 0, 0, 1, true, 8, false, nullptr);
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->GetImage(), box);
  dialog->Clear();  // before the title font goes
}

// An add operation that lacks its font, its picture or its text box's text returns null and leaves
// the item list untouched. Callers can therefore test the result and have nothing to undo.
TEST_F(CastMemberDialogTest, AddOperationsRefuseWhatCannotShow) {
  Font* none = nullptr;
  Image* sheet = Sheet(4, 20, 20);
  EXPECT_EQ(dialog->AddText(L"Hello", 0, 0, 1, black, none), nullptr);
  EXPECT_EQ(dialog->AddClickableText(L"Link", 0, 0, black, none, 1), nullptr);
  EXPECT_EQ(dialog->AddCheckBox(L"No face", 0, 0, 1, false, 8, black, font.get(), false, nullptr, 0), nullptr);
  EXPECT_EQ(dialog->AddRadioButton(L"No face", 0, 0, 1, 1, false, black, font.get(), false, nullptr), nullptr);
  // The cast names the overload that takes a picture, which a bare nullptr would not do.
  EXPECT_EQ(dialog->AddButton(static_cast<Image*>(nullptr), 0, 0, 1, 1), nullptr);
  EXPECT_EQ(dialog->AddImage(static_cast<Image*>(nullptr), 0, 0, 1, 0, false, 1, 1, 0), nullptr);
  EXPECT_EQ(dialog->AddIcon(0), nullptr);
  EXPECT_EQ(dialog->AddTextBox(L"", 0, 0, black, font.get(), 1, Dimension(100, 50), 0, 1), nullptr);
  EXPECT_TRUE(dialog->GetItems().empty());
  // An empty plain text is not refused: it is kept as a single blank, unlike the empty text box
  // above.
  DialogItem* blank = dialog->AddText(L"", 0, 0, 1, black, font.get());
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->GetText(), L" ");
  DialogItem* button = dialog->AddButton(sheet, 0, 0, 1, 1);
  ASSERT_NE(button, nullptr);
  // The sheet holds four frames side by side, and the item is as wide as one of them, not as the
  // whole sheet.
  EXPECT_EQ(button->GetFrameWidth(), 20);
  EXPECT_EQ(dialog->GetButtons().size(), 1u);
  EXPECT_EQ(dialog->GetItems().size(), 2u);
}

// Inputs and list boxes are also referred to from outside the item list: by the list of inputs,
// the focus and the list box pointer. A refused one must leave no trace in any of them, or a
// dangling pointer would remain.
TEST_F(CastMemberDialogTest, InputsAndListBoxesWithoutAFontAreNotKept) {
  Color box = white;
  EXPECT_EQ(dialog->AddTextInput(L"x", 0, 0, 100, 20, 1, nullptr, black, box, 8, true, 0), nullptr);
  EXPECT_EQ(dialog->AddListBox({L"a"}, 0, 0, 0, 100, 50, 2, nullptr, black, box, box, 16), nullptr);
  EXPECT_TRUE(dialog->GetItems().empty());
  EXPECT_TRUE(dialog->GetTextInputs().empty());
  EXPECT_EQ(dialog->GetFocusedInput(), nullptr);
  EXPECT_EQ(dialog->GetListboxItem(), nullptr);
  DialogItem* first = dialog->AddTextInput(L"x", 0, 0, 100, 20, 1, font.get(), black, box, 8, true, 0);
  DialogItem* second = dialog->AddTextInput(L"y", 0, 30, 100, 20, 2, font.get(), black, box, 8, true, 0);
  // The first input takes the focus and the second does not take it away.
  EXPECT_EQ(dialog->GetFocusedInput(), first);
  EXPECT_FALSE(first->GetCaret());
  dialog->RemoveElementFromItems(first);  // every reference goes with it
  // Removing the focused input clears the focus instead of passing it on to the one that is left.
  EXPECT_EQ(dialog->GetFocusedInput(), nullptr);
  EXPECT_EQ(dialog->GetTextInputs(), std::vector<DialogItem*>{second});
}

// The state asked for is set and not toggled, so asking twice for the same one changes nothing. An
// unknown id reads as false and is ignored when written.
TEST_F(CastMemberDialogTest, CheckBoxesByIdTakeTheStateAskedFor) {
  Image* sheet = Sheet(4, 16, 16);
  DialogItem* box = dialog->AddCheckBox(L"Full screen", 0, 0, 3, false, 8, black, font.get(), false, sheet, 0);
  ASSERT_NE(box, nullptr);
  dialog->UpdateCheckbox(3, true);
  EXPECT_TRUE(box->GetState());
  dialog->UpdateCheckbox(3, true);
  EXPECT_TRUE(box->GetState());
  dialog->UpdateCheckbox(3, false);
  EXPECT_FALSE(box->GetState());
  dialog->SetCheckBox(3, true);
  EXPECT_TRUE(dialog->GetCheckBox(3));
  dialog->SetCheckBox(3, true);
  EXPECT_TRUE(dialog->GetCheckBox(3));
  EXPECT_FALSE(dialog->GetCheckBox(99));
  dialog->UpdateCheckbox(99, true);  // nothing
  // Radio buttons by id and sub id.
  DialogItem* a = dialog->AddRadioButton(L"A", 0, 20, 5, 1, true, black, font.get(), false, sheet);
  DialogItem* b = dialog->AddRadioButton(L"B", 0, 40, 5, 2, false, black, font.get(), false, sheet);
  // The first number selects the group and the second the button within it. Turning B on commits
  // it at once and turns A off, so the group keeps a single active button.
  dialog->UpdateRadioButton(5, 2, true);
  EXPECT_TRUE(b->GetState() && b->GetCommittedState());
  EXPECT_FALSE(a->GetState());
  EXPECT_EQ(dialog->GetActiveRadioItem(5), b);
}

// A size of 0 by 0 means "as large as the background", and with no background there is nothing to
// go by, so the result is null. The canvas belongs to the caller, who deletes it.
TEST_F(CastMemberDialogTest, ACanvasNeedsASizeOrABackground) {
  Canvas* none = dialog->CreateCanvas(0, 0);
  EXPECT_EQ(none, nullptr);
  dialog->SetBackImage(Plain(30, 20, 0x123456));
  Canvas* fromBackground = dialog->CreateCanvas(0, 0);
  ASSERT_NE(fromBackground, nullptr);
  EXPECT_EQ(fromBackground->GetW(), 30);
  EXPECT_EQ(fromBackground->GetH(), 20);
  delete fromBackground;
}

// The flag after the font makes this box immediate: Set reports at once instead of waiting for the
// dialog to be confirmed. A box reports its id, sub id and state, here 3,0,1, while a slider puts
// its value in the middle, here 8,40,0.
TEST_F(CastMemberDialogTest, ImmediateItemsAndSlidersReportToTheDialogThenTheListener) {
  Image* sheet = Sheet(4, 16, 16);
  DialogItem* box = dialog->AddCheckBox(L"Now", 0, 0, 3, false, 8, black, font.get(), true, sheet, 0);
  box->Set(dialog->GetItemList(), false, -1, -1);
  dialog->SliderSet(8, 40);
  const dialogtest::Notes expected{"set 3,0,1", "set 8,40,0"};
  EXPECT_EQ(dialog->own, expected);
  EXPECT_EQ(listener.notes, expected);
}

// ---- the shared look's pictures ------------------------------------------------------------

class DialogAttributesTest : public dialogtest::DialogFixture {};

// An empty name leaves its slot null. A name that cannot be loaded still yields a picture object,
// and the attributes own it, so a non-null picture does not prove that the file was there.
TEST_F(DialogAttributesTest, NamedPicturesAreOwnedAndFreedOnce) {
  DialogAttributes look(font.get(), font.get(), nullptr);
  look.InitImages(L"", L"", L"", L"", L"", L"");
  for (int i = 0; i < DialogAttributes::kPictureCount; ++i) {
    EXPECT_EQ(look.GetImage(static_cast<DialogAttributes::Picture>(i)), nullptr);
  }
  look.InitImages(L"missing/a.png", L"missing/b.png", L"", L"", L"", L"missing/f.png");
  EXPECT_NE(look.GetBackImage(), nullptr);
  EXPECT_TRUE(look.OwnsImage(DialogAttributes::kBackground));
  EXPECT_FALSE(look.OwnsImage(DialogAttributes::kSecondButton));
  // A second set frees the first (AddressSanitizer sees any leak or double free).
  look.InitImages(L"missing/c.png", L"", L"", L"", L"", L"");
  EXPECT_EQ(look.GetFirstButtonImage(), nullptr);
  EXPECT_EQ(look.GetIconImage(), nullptr);
}

// Pictures passed in as pointers are only borrowed. One picture fills all six slots here, so
// deleting by slot would free it six times; ownership is therefore kept for each slot and turned
// on only for those loaded by name.
TEST_F(DialogAttributesTest, CallersPicturesStayTheCallers) {
  DialogAttributes look(font.get(), font.get(), nullptr);
  Image* mine = Plain(10, 10, 0x111111);
  look.InitImages(mine, mine, mine, mine, mine, mine);
  look.InitBackImage(L"missing/back.png");  // replaces the background only
  EXPECT_TRUE(look.OwnsImage(DialogAttributes::kBackground));
  EXPECT_EQ(look.GetIconImage(), mine);
  look.InitBackImage(mine);  // the owned one goes
  EXPECT_FALSE(look.OwnsImage(DialogAttributes::kBackground));
  EXPECT_EQ(mine->GetW(), 10);  // still alive
}

TEST_F(DialogAttributesTest, DestroyImagesLeavesNothingForTheDestructor) {
  auto look = std::make_unique<DialogAttributes>(font.get(), font.get(), nullptr);
  look->InitImages(L"missing/a.png", L"missing/b.png", L"", L"", L"", L"");
  // Given as a new object of its own because DestroyImages deletes it. A picture that belongs to
  // the fixture would be freed twice.
  look->InitBackImage(new Image(sheets.empty() ? Plain(4, 4, 0)->GetCanvas() : sheets[0].get()));
  look->DestroyImages();  // deletes the owned and the given pictures alike
  for (int i = 0; i < DialogAttributes::kPictureCount; ++i) {
    EXPECT_EQ(look->GetImage(static_cast<DialogAttributes::Picture>(i)), nullptr);
    EXPECT_FALSE(look->OwnsImage(static_cast<DialogAttributes::Picture>(i)));
  }
  // Runs the destructor inside the test; with every slot null and no ownership left, it finds no
  // picture to delete.
  look.reset();  // nothing is deleted twice
}

}  // namespace castmemberdialogtest
