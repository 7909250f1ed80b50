// Showing and closing a dialog: the standard buttons and the size, showing
// again, centring, time-outs, the attention blink and dip for presses
// outside, and what a click, Return and Escape report in which order, with
// and without a fade-out (SDL 1.2 dummy video, the test tick clock).
#include <gtest/gtest.h>

#include "framework/core/SDL_VideoWrapper.h"
#include "tests/framework/dialogs/DialogShowSupport.h"

namespace castmemberdialogshowtest {

using dialogshowtest::Log;

class DialogShowTest : public dialogshowtest::ShowFixture {};

// Mode 1 of Show adds two standard buttons, id 1 and id 2, and lays the row out from the right
// edge: 15 px of margin, a button of 100, a gap of 7, then the next. In a dialog 300 wide the
// second button stands at 185 and the first at 78.
TEST_F(DialogShowTest, TwoButtonsGoRightToLeftAndWidenTheDialog) {
  shown->Show(1, 0, -1, -1, false);
  ASSERT_TRUE(shown->IsShown());
  EXPECT_EQ(cast->GetModalDialog(), shown);
  EXPECT_TRUE(shown->IsVisible());
  DialogItem* ok = shown->GetFirstButtonItem();
  DialogItem* cancel = shown->GetSecondButtonItem();
  ASSERT_TRUE(ok && cancel);
  EXPECT_EQ(ok->GetID(), 1);
  EXPECT_EQ(cancel->GetID(), 2);
  EXPECT_GE(shown->GetW(), 221);
  EXPECT_EQ(cancel->GetX(), shown->GetW() - 100 - 15);  // rightmost
  EXPECT_EQ(ok->GetX(), cancel->GetX() - 100 - 7);
  EXPECT_EQ(cancel->GetY(), shown->GetH() - 30);
  EXPECT_EQ(ok->GetY(), cancel->GetY());
  // Two buttons leave Escape without an item, so a test that wants Escape to press Cancel has to
  // set that item itself.
  EXPECT_EQ(shown->GetEscKeyItem(), nullptr);
  // Centred on the 800 x 600 screen.
  EXPECT_EQ(shown->GetX(), (800 - shown->GetW()) / 2);
  EXPECT_EQ(shown->GetY(), (600 - shown->GetH()) / 2);
}

// Mode 2 adds a single button. It has the confirming id 1 but is kept in the second slot, while
// the first stays null, and it also becomes the Escape item. Code that looks for the confirming
// button must go by id and not by slot.
TEST_F(DialogShowTest, OneButtonConfirmsOnEscape) {
  DialogItem* box = shown->AddCheckBox(L"Sound", 10, 40, 3, true, 8, black, font.get(), false, Sheet(4, 16, 16), 0);
  shown->Show(2, 0, -1, -1, false);
  DialogItem* only = shown->GetSecondButtonItem();
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(only->GetID(), 1);
  EXPECT_EQ(shown->GetFirstButtonItem(), nullptr);
  EXPECT_EQ(shown->GetEscKeyItem(), only);
  EXPECT_EQ(shown->GetButtons().size(), 1u);
  PastTheGuard();
  // Changes the visible state only. The reports of the new state appear in the log when Escape
  // confirms the dialog, ahead of the detaching and the click.
  box->SetState(false);
  EXPECT_TRUE(Key(SDLK_ESCAPE));
  // Escape pressed the confirming button: the box's state is committed.
  const Log expected{"dialog set 3,0,0", "listener set 3,0,0", "dialog detached", "listener detached",
                     "dialog clicked 1,0", "listener clicked 1,1"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(cast->GetModalDialog(), nullptr);
}

// The 900 by 700 picture counts as 800 by 600. The margin of 20 is added to the width after that
// cut, giving 820, where cutting last would give 800. The height gets no margin.
TEST_F(DialogShowTest, ItemsBeyondTheScreenAreCutBeforeTheMargin) {
  shown->AddImage(Plain(900, 700, 0x203040), 0, 0, 1, 0, false, 5, 1, 0);
  shown->Show(0, 0, -1, -1, false);
  EXPECT_EQ(shown->GetW(), 800 + 20);
  EXPECT_EQ(shown->GetH(), 600);
}

// The size comes from where the buttons stand before the row is formed: 300 + 100 + 20 = 420 wide
// and 250 + 30 = 280 high. Then the row is laid from the right in the order of adding: the first
// button at 420 - 100 - 15 = 305, the later one at 305 - 107 = 198, both at y 250.
TEST_F(DialogShowTest, OnlyTheFirstPlainButtonOpensTheRowTheOthersTakeTheirFrames) {
  // The first button adds the row's height; a later one counts where it
  // stands, before the row moves both to the bottom.
  DialogItem* first = shown->AddButton(Sheet(4, 100, 30), 0, 0, 7, 0);
  DialogItem* later = shown->AddButton(Sheet(4, 100, 30), 300, 250, 8, 0);
  shown->Show(0, 0, -1, -1, false);
  EXPECT_EQ(shown->GetH(), 250 + 30);
  EXPECT_EQ(shown->GetW(), 300 + 100 + 20);
  EXPECT_EQ(first->GetY(), shown->GetH() - 30);
  EXPECT_EQ(later->GetY(), first->GetY());
  EXPECT_EQ(first->GetX(), shown->GetW() - 100 - 15);
  EXPECT_EQ(later->GetX(), first->GetX() - 100 - 7);
}

// Left in the count, an item at 500,400 would stretch the dialog past 520. Once its text is empty,
// only the text that the fixture placed at 10,10 decides the size.
TEST_F(DialogShowTest, AnEmptiedTextTakesNoRoom) {
  DialogItem* far = shown->AddText(L"far", 500, 400, 1, black, font.get());
  far->SetText(L"");
  shown->Show(0, 0, -1, -1, false);
  const Dimension near = font->TextDim(L"Play again?");
  EXPECT_EQ(shown->GetW(), 10 + near.w + 20);
  EXPECT_EQ(shown->GetH(), 10 + near.h);
}

// Closing with a fade takes the dialog out of its cast and forgets the listener, so a second Show
// needs SetCast first. The layout must come out the same as before, which it would not if the old
// standard buttons were still counted.
TEST_F(DialogShowTest, ShownAgainAfterAFadeOutLaysOutAsTheFirstTimeAndReportsOnlyToItself) {
  shown->SetFadeOutTime(100);
  shown->Show(1, 0, -1, -1, false);
  const int w = shown->GetW(), h = shown->GetH();
  const int okX = shown->GetFirstButtonItem()->GetX();
  PastTheGuard();
  Click(shown->GetSecondButtonItem());
  // 200 ms of frames outlast the 100 ms fade, at the end of which the dialog leaves the cast.
  FramesUntil(now_ + 200);
  EXPECT_FALSE(shown->IsShown());
  EXPECT_FALSE(cast->Contains(shown));  // left its cast at the end of the fade
  EXPECT_EQ(log.back(), "listener detached");
  shown->SetCast(cast.get());
  shown->Show(1, 0, -1, -1, false);
  ASSERT_TRUE(shown->IsShown());
  // One button of each id, every reference to the old ones gone.
  ASSERT_EQ(shown->GetButtons().size(), 2u);
  int ones = 0, twos = 0;
  for (DialogItem* item : shown->GetItems()) {
    ones += item->GetID() == 1;
    twos += item->GetID() == 2;
  }
  EXPECT_EQ(ones, 1);
  EXPECT_EQ(twos, 1);
  EXPECT_EQ(shown->GetW(), w);
  EXPECT_EQ(shown->GetH(), h);
  EXPECT_EQ(shown->GetFirstButtonItem()->GetX(), okX);
  // The fade ran the opacity down, so Show has to bring it back to full or the dialog would return
  // invisible.
  EXPECT_EQ(shown->GetAlpha(), 255);
  log.clear();
  PastTheGuard();
  Click(shown->GetFirstButtonItem());
  FramesUntil(now_ + 200);
  const Log expected{"dialog clicked 1,0", "dialog detached"};  // the listener was forgotten
  EXPECT_EQ(log, expected);
  shown->SetCast(cast.get());  // the cast owns it again
}

// One placement: the dialog's size, the shared offset, whether the wide-screen shift applies, and
// the position expected.
struct CentreCase {
  const char* what;
  int w, h, offsetX, offsetY;
  bool wide;
  int x, y;
};

// Plain centring gives (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250. An offset is added and the
// result limited: 250 + 400 = 650 comes back to 500, and 350 - 500 = -150 to 0. A dialog 900 wide
// lands at 800 - 900 = -100, so the right edge has the last word over the left. In wide-screen
// format 240 and 212 are taken off.
TEST_F(DialogShowTest, CenterKeepsTheDialogOnTheScreen) {
  const CentreCase cases[] = {
      {"plain", 200, 100, 0, 0, false, 300, 250},
      {"wider than the screen", 900, 100, 0, 0, false, -100, 250},
      {"offset past the bottom", 100, 100, 0, 400, false, 350, 500},
      {"offset past the left", 100, 100, -500, 0, false, 0, 250},
      {"wide-screen format", 100, 100, 0, 0, true, 350 - 240, 250 - 212},
  };
  for (const CentreCase& c : cases) {
    CastMemberDialog::SetCenterOffset(c.offsetX, c.offsetY);
    SDL_VideoWrapper::_isWideScreenFormat = c.wide;
    SDL_VideoWrapper::_wideScreenXOffset = c.wide ? 240 : 0;
    SDL_VideoWrapper::_wideScreenYOffset = c.wide ? 212 : 0;
    shown->SetDimensions(c.w, c.h);
    shown->Center();
    EXPECT_EQ(shown->GetX(), c.x) << c.what;
    EXPECT_EQ(shown->GetY(), c.y) << c.what;
  }
  // The offset and the wide-screen settings are static and outlive this dialog, so they are put
  // back for the tests that follow.
  CastMemberDialog::SetCenterOffset(0, 0);
  SDL_VideoWrapper::_isWideScreenFormat = false;
  SDL_VideoWrapper::_wideScreenXOffset = SDL_VideoWrapper::_wideScreenYOffset = 0;
}

// A time-out of 500 ms is raised to 1000, one of 2500 is kept, and zero or a negative number means
// none. The 40 ms windows leave room for the 10 ms frames.
TEST_F(DialogShowTest, TimeOutsExpireNoSoonerThanASecondAfterTheScriptStarts) {
  struct Case {
    int timeout;
    unsigned from, to;  // the window the notice falls in; 0, 0: never
  } cases[] = {{500, 1000, 1040}, {2500, 2500, 2540}, {0, 0, 0}, {-5, 0, 0}};
  for (const Case& c : cases) {
    // Rebuilds the fixture by hand so that each case gets a fresh dialog and an empty log. The
    // windows are absolute clock times, so this also relies on SetUp starting each case from the
    // same time.
    TearDown();
    SetUp();
    shown->Show(0, c.timeout, -1, -1, false);
    unsigned at = 0;
    // Stops at the first entry in the log. The bound of 4000 lies well past the latest window, so
    // a case that reaches it has reported nothing.
    while (now_ < 4000 && at == 0) {
      Frame(now_ + 10);
      if (!log.empty()) at = now_;
    }
    if (c.from == 0) {
      EXPECT_TRUE(log.empty()) << c.timeout;
      EXPECT_EQ(cast->GetModalDialog(), shown);
      continue;
    }
    EXPECT_GE(at, c.from) << c.timeout;
    EXPECT_LE(at, c.to) << c.timeout;
    // The notice goes out while the dialog is still attached, and detaching follows, each step
    // reaching the dialog before the listener.
    const Log expected{"dialog timesup", "listener timesup", "dialog detached", "listener detached"};
    EXPECT_EQ(log, expected) << c.timeout;
    EXPECT_EQ(cast->GetModalDialog(), nullptr);
  }
}

// State 2 is the wait for a time-out, here with 5000 ms to run. A press outside must neither
// change that state nor light the Enter button; a blink would replace the wait, and the time-out
// could be lost.
TEST_F(DialogShowTest, APressOutsideDuringAPendingTimeOutDoesNotBlink) {
  shown->Show(1, 5000, -1, -1, false);
  shown->SetEnterKeyItem(shown->GetFirstButtonItem());
  FramesUntil(1100);
  ASSERT_EQ(shown->State(), 2);  // the time-out is pending
  cast->MouseDown(5, 5, 1);
  FramesUntil(1400);
  EXPECT_EQ(shown->State(), 2);
  EXPECT_FALSE(shown->GetFirstButtonItem()->GetHighlighted());
}

TEST_F(DialogShowTest, APressOutsideBlinksTheEnterButtonThreeTimesThenWatchesAgain) {
  shown->Show(1, 0, -1, -1, false);
  DialogItem* ok = shown->GetFirstButtonItem();
  shown->SetEnterKeyItem(ok);
  PastTheGuard();
  cast->MouseDown(5, 5, 1);
  cast->MouseUp(5, 5, 1);
  std::vector<unsigned> changes;
  bool lit = false;
  const unsigned start = now_;
  while (now_ < start + 1200) {
    Frame(now_ + 10);
    // Records only the frames in which the highlight changes, so the list holds alternating on and
    // off times.
    if (ok->GetHighlighted() != lit) {
      lit = !lit;
      changes.push_back(now_);
    }
  }
  // Must stop the test if it fails: the loop below starts at 1, and its gaps mean something only
  // for three whole blinks. Five gaps of 130 to 140 ms fit well within the 1200 ms watched.
  ASSERT_EQ(changes.size(), 6u);  // on, off three times
  for (size_t i = 1; i < changes.size(); ++i) {
    EXPECT_GE(changes[i] - changes[i - 1], 130u) << i;
    EXPECT_LE(changes[i] - changes[i - 1], 140u) << i;
  }
  EXPECT_EQ(shown->State(), 1);  // watching again
  ok->SetSpecialMode(false);
  EXPECT_FALSE(ok->SwapImages(false, false));  // special mode is off again
  cast->MouseDown(5, 5, 1);  // and the next press outside blinks again
  FramesUntil(now_ + 30);
  // State() is 1 while the dialog watches for presses and 11 or more during a blink.
  EXPECT_GE(shown->State(), 11);
  EXPECT_TRUE(log.empty());  // nothing reported, the dialog stays
  EXPECT_EQ(cast->GetModalDialog(), shown);
}

// With no Enter item to light up, the dialog itself answers: its opacity drops by 64, from 255 to
// 191, within 130 ms and is full again before 400 ms have passed.
TEST_F(DialogShowTest, WithoutAnEnterItemThePressOutsideDips) {
  shown->Show(1, 0, -1, -1, false);
  PastTheGuard();
  cast->MouseDown(5, 5, 1);
  int lowest = 255;
  unsigned lowestAt = 0;
  const unsigned start = now_;
  while (now_ < start + 400) {
    Frame(now_ + 10);
    // Strictly less, so lowestAt keeps the first frame at the lowest value even if later frames
    // stay there.
    if (shown->GetAlpha() < lowest) {
      lowest = shown->GetAlpha();
      lowestAt = now_;
    }
  }
  EXPECT_EQ(lowest, 255 - 64);
  EXPECT_LE(lowestAt - start, 130u);
  EXPECT_EQ(shown->GetAlpha(), 255);
  EXPECT_EQ(shown->State(), 1);
}

// ---- the closing order -------------------------------------------------------------------

struct CloseCase {
  const char* what;
  int fadeOutMs;
  int how;  // 0 click on OK, 1 Return, 2 Escape
  Log expected;
};

// Confirming commits the check box first. Without a fade the dialog then detaches before the click
// is reported; with one, the click is reported first and detaching waits for the end of the fade.
// Escape presses Cancel, so nothing is committed. The keys play the click sound without the down
// sound, and the listener's last number is 1 for a key and 0 for the mouse.
TEST_F(DialogShowTest, ClosingReportsInTheOrderOfItsFade) {
  const Log commit{"dialog set 3,0,1", "listener set 3,0,1"};
  // Joins two pieces of a log. The first is taken by value, so commit and detached stay unchanged
  // and can be used again in every row.
  auto with = [&](Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Log detached{"dialog detached", "listener detached"};
  const CloseCase cases[] = {
      {"click", 0, 0,
       with(with(with({"sound down", "sound click"}, commit), detached), {"dialog clicked 1,0", "listener clicked 1,0"})},
      {"click, fading", 150, 0,
       with(with(with({"sound down", "sound click"}, commit), {"dialog clicked 1,0", "listener clicked 1,0"}),
            detached)},
      {"Return", 0, 1, with(with(with({"sound click"}, commit), detached), {"dialog clicked 1,0", "listener clicked 1,1"})},
      {"Return, fading", 150, 1,
       with(with(with({"sound click"}, commit), {"dialog clicked 1,0", "listener clicked 1,1"}), detached)},
      {"Escape", 0, 2, with(with({"sound cancel"}, detached), {"dialog clicked 2,0", "listener clicked 2,1"})},
      {"Escape, fading", 150, 2, with({"sound cancel", "dialog clicked 2,0", "listener clicked 2,1"}, detached)},
  };
  for (const CloseCase& c : cases) {
    TearDown();
    SetUp();
    shown->AddCheckBox(L"Music", 10, 40, 3, false, 8, black, font.get(), false, Sheet(4, 16, 16), 0);
    shown->SetFadeOutTime(c.fadeOutMs);
    shown->Show(1, 0, -1, -1, false);
    DialogItem* ok = shown->GetFirstButtonItem();
    DialogItem* cancel = shown->GetSecondButtonItem();
    ok->SetMouseDownSound(L"down");
    ok->SetMouseClickSound(L"click");
    cancel->SetMouseClickSound(L"cancel");
    shown->SetEnterKeyItem(ok);
    shown->SetEscKeyItem(cancel);
    PastTheGuard();
    // Sets the box without any report; its new state shows up in the log only in the rows that
    // confirm.
    shown->SetCheckBox(3, true);
    if (c.how == 0) Click(ok);
    if (c.how == 1) {
      EXPECT_TRUE(Key(SDLK_RETURN));
    }
    if (c.how == 2) {
      EXPECT_TRUE(Key(SDLK_ESCAPE));
    }
    // Long enough for the 150 ms fade to finish, so the detaching is in the log by the time it is
    // compared.
    FramesUntil(now_ + 300);
    EXPECT_EQ(log, c.expected) << c.what;
    EXPECT_EQ(cast->GetModalDialog(), nullptr) << c.what;
    EXPECT_EQ(shown->IsShown(), c.fadeOutMs == 0) << c.what;  // a fade-out close clears it
    if (c.fadeOutMs > 0) {
      EXPECT_EQ(shown->GetAlpha(), 0) << c.what;
      shown->SetCast(cast.get());  // back to its owner
    }
  }
}

// A refused OK is reported to both sides, yet there is no detaching and the dialog stays modal.
// Escape closes it although it presses the very same button and validate is still false, so a
// dialog that refuses its input cannot trap the user.
TEST_F(DialogShowTest, AConfirmationTheDialogRefusesStaysOpenButEscapeCloses) {
  shown->Show(1, 0, -1, -1, false);
  DialogItem* ok = shown->GetFirstButtonItem();
  shown->SetEscKeyItem(ok);
  shown->validate = false;
  PastTheGuard();
  Click(ok);
  const Log refused{"dialog clicked 1,1", "listener clicked 1,1"};
  EXPECT_EQ(log, refused);
  EXPECT_EQ(cast->GetModalDialog(), shown);
  log.clear();
  EXPECT_TRUE(Key(SDLK_ESCAPE));
  const Log closed{"dialog detached", "listener detached", "dialog clicked 1,0", "listener clicked 1,1"};
  EXPECT_EQ(log, closed);
  EXPECT_EQ(cast->GetModalDialog(), nullptr);
}

// The box starts out committed as true. The press turns the visible state to false, and Cancel
// puts the committed one back, which is why the log holds no "set" entry.
TEST_F(DialogShowTest, CancelRestoresTheCommittedStates) {
  DialogItem* box = shown->AddCheckBox(L"Music", 10, 40, 3, true, 8, black, font.get(), false, Sheet(4, 16, 16), 0);
  shown->Show(1, 0, -1, -1, false);
  PastTheGuard();
  // Item positions are relative to the dialog, so its own position is added; 4 px further in lies
  // on the box's face. The state changes on the press itself, without a release.
  cast->MouseDown(shown->GetX() + box->GetX() + 4, shown->GetY() + box->GetY() + 4, 1);
  EXPECT_FALSE(box->GetState());
  Click(shown->GetSecondButtonItem());
  EXPECT_TRUE(box->GetState());
  const Log expected{"dialog detached", "listener detached", "dialog clicked 2,0", "listener clicked 2,0"};
  EXPECT_EQ(log, expected);
}

}  // namespace castmemberdialogshowtest
