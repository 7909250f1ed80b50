// The picture dialog: its size from the background, centring, the recorded
// buttons, its own release of the mouse and the values it settles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/DialogItem.h"
#include "tests/framework/dialogs/DescriptionSupport.h"
#include "tests/framework/dialogs/DialogShowSupport.h"

namespace {

using dialogshowtest::Log;
using dialogshowtest::LogListener;

// Puts the dialog's own callbacks and sounds into the log the outside listener also writes to, so
// one comparison checks both content and order. The prefixes "dialog" and "listener" tell the two
// apart.
class LogImageDialog : public CastMemberDialogImage {
 public:
  LogImageDialog(Cast* cast, Log* log, DialogListener* listener)
      : CastMemberDialogImage(cast, 7, nullptr, listener), log_(log), own_(log, "dialog") {}
  void DialogButtonClicked(int id, int itemId, int value) override { own_.DialogButtonClicked(id, itemId, value); }
  void DialogItemSet(int id, int itemId, int subId, std::wstring text) override {
    own_.DialogItemSet(id, itemId, subId, text);
  }
  void DialogItemSet(int id, int itemId, int subId, bool state) override {
    own_.DialogItemSet(id, itemId, subId, state);
  }

 protected:
  // Logs the name instead of playing it, so a test can expect an entry such as "sound up".
  void PlayNamedSound(const std::wstring& name) override { log_->push_back("sound " + dialogshowtest::Narrow(name)); }

 private:
  // Not owned: it points at the fixture's log.
  Log* log_;
  LogListener own_;
};

class PictureDialogTest : public desctest::DescriptionFixture {
 protected:
  void SetUp() override {
    DescriptionFixture::SetUp();
    picture = new LogImageDialog(cast.get(), &log, &outside);
    back = Plain(300, 200, 0x1F6F78);
    face = Sheet(4, 80, 30);
    picture->SetFadeOutTime(10);  // a close that ends the showing
  }
  // Closes through the fade-out and gives the dialog back to its cast.
  void Close() {
    // The 50 ticks of frames outlast the fade-out of 10 set in SetUp, so the dialog is down before
    // it gets its cast again. A failed ASSERT leaves only this helper, not the test that called
    // it.
    picture->DetachDialog();
    FramesUntil(now_ + 50);
    ASSERT_FALSE(picture->IsShown());
    picture->SetCast(cast.get());
  }
  // The default -1, -1 gives no position, which centres the picture dialog.
  void Show(int x = -1, int y = -1) { picture->Show(0, 0, x, y, false, 0); }
  void PastTheGuard() { FramesUntil(now_ + 400); }
  // Item positions are relative to the dialog, while the cast takes screen positions. An 80 wide
  // frame at 20 in a dialog at 250 has its centre at 250 + 20 + 40 = 310.
  int CentreX(DialogItem* item) { return picture->GetX() + item->GetX() + item->GetFrameWidth() / 2; }
  int CentreY(DialogItem* item) { return picture->GetY() + item->GetY() + item->GetFrameHeight() / 2; }
  void Press(DialogItem* item) { cast->MouseDown(CentreX(item), CentreY(item), 1); }
  void Release(DialogItem* item) { cast->MouseUp(CentreX(item), CentreY(item), 1); }
  // Counts plain buttons only; those from AddCustomButton have another type and are left out.
  int Buttons() {
    return static_cast<int>(std::count_if(picture->GetItems().begin(), picture->GetItems().end(),
                                          [](DialogItem* i) { return i->GetType() == DialogItem::kButton; }));
  }

  Log log;
  LogListener outside{&log, "listener"};
  LogImageDialog* picture = nullptr;
  Image* back = nullptr;
  Image* face = nullptr;
};

TEST_F(PictureDialogTest, SizeComesFromTheBackgroundUpTo800By600) {
  // Larger than the limit both ways, so width and height are each cut: 900 to 800 and 700 to 600.
  picture->InitBackground(Plain(900, 700, 0x22304A), false);
  Show();
  EXPECT_TRUE(picture->IsShown());
  EXPECT_EQ(picture->GetW(), 800);
  EXPECT_EQ(picture->GetH(), 600);
  ASSERT_NE(picture->GetCanvas(), nullptr);
  EXPECT_EQ(picture->GetCanvas()->GetW(), 900) << "the canvas keeps the full picture";
  EXPECT_EQ(picture->GetCanvas()->GetH(), 700);
  EXPECT_EQ(picture->GetClassMemberType(), 7);
}

TEST_F(PictureDialogTest, WithoutABackgroundItRefusesToShow) {
  Show();
  EXPECT_FALSE(picture->IsShown());
  EXPECT_EQ(picture->GetCanvas(), nullptr);
}

TEST_F(PictureDialogTest, CentredWhenNoPositionIsGiven) {
  picture->InitBackground(back, false);
  Show();
  // The 300 by 200 background on an 800 by 600 screen gives 250, 200.
  EXPECT_EQ(picture->GetX(), (800 - 300) / 2);
  EXPECT_EQ(picture->GetY(), (600 - 200) / 2);
  Close();
  Show(40, 30);
  EXPECT_EQ(picture->GetX(), 40);
  EXPECT_EQ(picture->GetY(), 30);
}

TEST_F(PictureDialogTest, ResizableDialogKeepsItsLayoutPosition) {
  auto file = Settings("[dialog]\ntext=0\ncontrols=none\npos=30,40\n[bg]\ntype=background\nimg=img/tile.bmp\n"
                       "[none]\n1=bg\n");
  auto* resizable = new CastMemberDialogResizable(file.get(), cast.get(), 7, nullptr, nullptr);
  resizable->Init(file.get(), L"dialog");
  EXPECT_EQ(resizable->GetX(), 30);
  // The same -1, -1 that centres a picture dialog must leave this one at the 30, 40 its layout
  // gave it in Init.
  resizable->Show(0, 0, -1, -1, false, 0);
  EXPECT_TRUE(resizable->IsShown());
  EXPECT_EQ(resizable->GetX(), 30);
  EXPECT_EQ(resizable->GetY(), 40);
}

TEST_F(PictureDialogTest, RecordedButtonsAnswerEnterAndEscAndAreMadeOncePerShow) {
  picture->InitBackground(back, false);
  // The last argument is the exit code: 1 makes the button the Enter item and 2 the Esc item, as
  // the checks below show.
  picture->InitButton(face, FrPoint(20, 150), 11, 1);
  picture->InitButton(face, FrPoint(200, 150), 12, 2);
  picture->InitButton(nullptr, FrPoint(110, 150), 13, 0);  // no image: skipped
  Show();
  EXPECT_EQ(Buttons(), 2);
  ASSERT_NE(picture->GetEnterKeyItem(), nullptr);
  EXPECT_EQ(picture->GetEnterKeyItem()->GetID(), 11);
  ASSERT_NE(picture->GetEscKeyItem(), nullptr);
  EXPECT_EQ(picture->GetEscKeyItem()->GetID(), 12);
  EXPECT_EQ(picture->GetEnterKeyItem()->GetX(), 20);

  Close();
  Show();
  // Were the first showing's buttons kept beside the new ones, the count would be 4.
  EXPECT_EQ(Buttons(), 2) << "a second showing holds one set of buttons";
  EXPECT_EQ(picture->GetEnterKeyItem()->GetID(), 11);
}

TEST_F(PictureDialogTest, ItemsMadeAfterAClearSurviveTheNextShowing) {
  picture->InitBackground(back, false);
  picture->InitButton(face, FrPoint(20, 150), 11, 1);
  Show();
  Close();
  // Emptied and filled again: the new items may sit where the old button
  // was, and the next showing must take none of them for it.
  picture->Clear();
  // Kept to compare by address: an item with the right id could still be a different object.
  std::vector<DialogItem*> made;
  for (int id = 21; id <= 24; ++id) made.push_back(picture->AddCustomButton(Sheet(4, 40, 20), 10, 10 * id, id, 4, 0));
  // Recorded again because Clear also drops the recordings. If the old one had stayed, the count
  // below would be 2, not 1.
  picture->InitButton(face, FrPoint(20, 150), 11, 1);
  Show();
  for (int id = 21; id <= 24; ++id) {
    DialogItem* item = picture->GetItemByID(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item, made[static_cast<size_t>(id - 21)]);
  }
  EXPECT_EQ(Buttons(), 1);
  // A recorded button removed by hand is forgotten too.
  DialogItem* recorded = picture->GetEnterKeyItem();
  ASSERT_NE(recorded, nullptr);
  Close();
  picture->RemoveElementFromItems(recorded);
  // Added after the removal, so it may get the removed button's address; a leftover record of that
  // button would then point at this item.
  DialogItem* later = picture->AddCustomButton(Sheet(4, 40, 20), 10, 300, 25, 4, 0);
  Show();
  EXPECT_EQ(picture->GetItemByID(25), later);
}

TEST_F(PictureDialogTest, ReleaseOutsidePlaysOnlyTheUpSound) {
  picture->InitBackground(back, false);
  picture->InitButton(face, FrPoint(20, 150), 11, 1);
  Show();
  PastTheGuard();
  DialogItem* ok = picture->GetEnterKeyItem();
  // Set after Show, since the showing makes the item from its recording.
  ok->SetMouseUpSound(L"up");
  ok->SetMouseClickSound(L"click");
  Press(ok);
  log.clear();
  // 5, 5 inside the dialog is clear of the button at 20, 150. The whole log is compared, so a
  // click sound or a click report would fail the test.
  cast->MouseUp(picture->GetX() + 5, picture->GetY() + 5, 1);
  EXPECT_EQ(log, Log({"sound up"}));
  EXPECT_TRUE(picture->IsShown());
}

TEST_F(PictureDialogTest, ExitCodeZeroReportsAndStaysOpen) {
  picture->InitBackground(back, false);
  // Exit code 0: the click is reported, to the dialog first and then to the listener, but does not
  // close.
  picture->InitButton(face, FrPoint(20, 150), 14, 0);
  Show();
  PastTheGuard();
  DialogItem* info = picture->GetItemByID(14);
  ASSERT_NE(info, nullptr);
  Press(info);
  Release(info);
  EXPECT_EQ(log, Log({"dialog clicked 14,1", "listener clicked 14,1"}));
  EXPECT_TRUE(picture->IsShown());
}

TEST_F(PictureDialogTest, ConfirmReportsValuesAndCancelPutsThemBack) {
  picture->InitBackground(back, false);
  picture->InitButton(face, FrPoint(20, 150), 11, 1);
  picture->InitButton(face, FrPoint(200, 150), 12, 2);
  Image* box = Sheet(4, 16, 16);
  Color ink(43, 42, 51, 255), white(255, 255, 255, 255);
  // The false before the image means the tick is not reported at once, so it waits for the
  // confirming button. Hints passes true there and is missing from the confirm's log.
  picture->AddCheckBox(L"Music", 20, 20, 5, false, 8, ink, font.get(), false, box, 0);
  picture->AddCheckBox(L"Hints", 20, 50, 6, false, 8, ink, font.get(), true, box, 0);  // reports at once
  // The spaces around the name are there to be trimmed: the report below carries "Ann".
  picture->AddTextInput(L"  Ann ", 20, 90, 120, 22, 7, font.get(), ink, white, 12, true, 0);
  Show();
  PastTheGuard();
  DialogItem* music = picture->GetItemByID(5);
  music->SetState(true);
  // Drops whatever the setup logged, leaving only what the confirm itself reports.
  log.clear();
  Press(picture->GetEnterKeyItem());
  Release(picture->GetEnterKeyItem());
  // Values come before the click, so a listener has them all by the time it hears of the button.
  // Each goes to the dialog, then to the listener.
  EXPECT_EQ(log, Log({"dialog set 5,0,1", "listener set 5,0,1", "dialog text 7,0,Ann", "listener text 7,0,Ann",
                      "dialog clicked 11,1", "listener clicked 11,1"}));
  EXPECT_TRUE(music->GetCommittedState());

  // The confirm has already begun the close, so unlike Close() this only runs the frames and sets
  // the cast again.
  FramesUntil(now_ + 50);
  ASSERT_FALSE(picture->IsShown());
  picture->SetCast(cast.get());
  picture->SetListener(&outside);  // a close forgets the listener
  Show();
  PastTheGuard();
  // The first showing committed true, so this unconfirmed false is what cancel must undo.
  picture->GetItemByID(5)->SetState(false);
  log.clear();
  Press(picture->GetEscKeyItem());
  Release(picture->GetEscKeyItem());
  EXPECT_TRUE(picture->GetItemByID(5)->GetState()) << "cancel restores the committed tick";
  // Cancel reports the click alone, with no values before it.
  EXPECT_EQ(log, Log({"dialog clicked 12,1", "listener clicked 12,1"}));
}

}  // namespace
