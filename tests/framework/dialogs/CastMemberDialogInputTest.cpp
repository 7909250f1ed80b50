// A shown dialog's input through the cast: presses on overlapping items, a
// press dragged off its button, exit on any click, the key table (keypad,
// Num Lock, Tab, the clipboard, masked inputs, Backspace, full inputs) and
// the caret's blink (SDL 1.2 dummy video, the test tick clock, the
// clipboard stand-in).
#include <gtest/gtest.h>

#include "framework/dialogs/ClipboardText.h"
#include "platform/clipboard/Clipboard.h"
#include "tests/framework/dialogs/DialogShowSupport.h"

namespace castmemberdialoginputtest {

using dialogshowtest::Log;

class DialogInputTest : public dialogshowtest::ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    kxclip::Reset();
  }
  void TearDown() override {
    kxclip::Reset();
    ShowFixture::TearDown();
  }
  DialogItem* Input(int y, int id, int maxChars, bool alphanumericOnly, wchar_t mask = 0) {
    return shown->AddTextInput(L"", 10, y, 200, 24, id, font.get(), black, white, maxChars, alphanumericOnly, mask);
  }
  int TypeClicks() const {
    int n = 0;
    for (const std::string& line : log) n += line == "sound AU_TYPECLICK";
    return n;
  }
};

TEST_F(DialogInputTest, APressHitsTheItemAddedLast) {
  // Custom buttons keep their places (Show puts plain buttons in a row).
  DialogItem* under = shown->AddCustomButton(Sheet(4, 40, 20), 20, 40, 5, 4, 0);
  DialogItem* over = shown->AddCustomButton(Sheet(4, 40, 20), 40, 40, 6, 4, 0);
  shown->Show(0, 0, -1, -1, false);
  PastTheGuard();
  // Both hold the point; the later one is on top.
  const int x = shown->GetX() + 50, y = shown->GetY() + 50;
  ASSERT_TRUE(under->Contains(x, y) && over->Contains(x, y));
  cast->MouseDown(x, y, 1);
  EXPECT_TRUE(over->GetState());
  EXPECT_FALSE(under->GetState());
  cast->MouseUp(x, y, 1);
  const Log expected{"dialog detached", "listener detached", "dialog clicked 6,0", "listener clicked 6,0"};
  EXPECT_EQ(log, expected);  // a plain dialog closes on any button
}

TEST_F(DialogInputTest, APressDraggedOffItsButtonReportsNothing) {
  shown->Show(1, 0, -1, -1, false);
  DialogItem* ok = shown->GetFirstButtonItem();
  ok->SetMouseDownSound(L"down");
  ok->SetMouseUpSound(L"up");
  ok->SetMouseClickSound(L"click");
  PastTheGuard();
  cast->MouseDown(CentreX(ok), CentreY(ok), 1);
  EXPECT_TRUE(ok->GetState());
  cast->MouseDrag(shown->GetX() + 5, shown->GetY() + 5);
  EXPECT_FALSE(ok->GetState());  // pressed only while the pointer is on it
  cast->MouseDrag(CentreX(ok), CentreY(ok));
  EXPECT_TRUE(ok->GetState());
  cast->MouseDrag(shown->GetX() + 5, shown->GetY() + 5);
  cast->MouseUp(shown->GetX() + 5, shown->GetY() + 5, 1);
  const Log expected{"sound down", "sound up"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(cast->GetModalDialog(), shown);
  EXPECT_TRUE(ok->GetSoundPlayed());
}

TEST_F(DialogInputTest, ExitOnAnyClickClosesThroughTheEscItem) {
  struct Case {
    const char* what;
    int x, y;  // relative to the dialog
  } cases[] = {{"on the dialog, off its items", 4, 4}, {"outside the dialog", -50, -50}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    shown->Show(1, 0, -1, -1, false);
    shown->SetEscKeyItem(shown->GetSecondButtonItem());
    shown->SetExitOnAnyClick(true);
    PastTheGuard();
    cast->MouseDown(shown->GetX() + c.x, shown->GetY() + c.y, 1);
    const Log expected{"dialog detached", "listener detached", "dialog clicked 2,0", "listener clicked 2,1"};
    EXPECT_EQ(log, expected) << c.what;
    EXPECT_EQ(cast->GetModalDialog(), nullptr) << c.what;
  }
}

TEST_F(DialogInputTest, TheKeypadEnterActsAsReturnAndExitCodeZeroKeepsTheDialog) {
  DialogItem* go = shown->AddButton(Sheet(4, 40, 20), 20, 40, 9, 0);
  shown->SetEnterKeyItem(go);
  shown->Show(0, 0, -1, -1, false);
  PastTheGuard();
  EXPECT_TRUE(Key(SDLK_KP_ENTER));
  const Log kept{"dialog clicked 9,0", "listener clicked 9,1"};
  EXPECT_EQ(log, kept);
  EXPECT_EQ(cast->GetModalDialog(), shown);
  go->SetExit(3);
  log.clear();
  EXPECT_TRUE(Key(SDLK_KP_ENTER));
  const Log closed{"dialog detached", "listener detached", "dialog clicked 9,0", "listener clicked 9,1"};
  EXPECT_EQ(log, closed);
}

TEST_F(DialogInputTest, ARotatedDialogsReturnAndEscapeCloseNothing) {
  struct Case {
    const char* what;
    SDLKey key;
  } cases[] = {{"Return", SDLK_RETURN}, {"Escape", SDLK_ESCAPE}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    shown->Show(1, 0, -1, -1, false);
    shown->SetEnterKeyItem(shown->GetFirstButtonItem());
    shown->SetEscKeyItem(shown->GetSecondButtonItem());
    PastTheGuard();
    shown->SetRotation(10.0f);
    EXPECT_FALSE(c.key == SDLK_RETURN ? shown->EnterKeyPressed() : shown->EscKeyPressed()) << c.what;
    EXPECT_TRUE(Key(c.key)) << c.what;  // still the dialog's key
    EXPECT_TRUE(log.empty()) << c.what;
    EXPECT_EQ(cast->GetModalDialog(), shown) << c.what;
    shown->SetRotation(0.0f);
    EXPECT_TRUE(Key(c.key)) << c.what;
    EXPECT_EQ(cast->GetModalDialog(), nullptr) << c.what;
  }
}

TEST_F(DialogInputTest, TypingFollowsTheKeyTable) {
  DialogItem* name = Input(40, 4, 8, true);
  shown->Show(1, 0, -1, -1, false);
  PastTheGuard();
  EXPECT_TRUE(Key(SDLK_a, 0, 'a', true));
  EXPECT_EQ(name->GetText(), L"a");
  EXPECT_EQ(TypeClicks(), 1);
  // Keypad 5 with Num Lock types a digit even into an alphanumeric input.
  EXPECT_TRUE(Key(SDLK_KP5, KMOD_NUM, 0, false));
  EXPECT_EQ(name->GetText(), L"a5");
  // Without Num Lock it is no character: refused by the alphanumeric input.
  EXPECT_FALSE(Key(SDLK_KP5, 0, 0, false));
  // Tab with one input is a typed character.
  EXPECT_FALSE(Key(SDLK_TAB, 0, '\t', false));
  EXPECT_EQ(name->GetText(), L"a5");
  EXPECT_TRUE(Key(SDLK_BACKSPACE));
  EXPECT_TRUE(Key(SDLK_BACKSPACE));
  EXPECT_TRUE(Key(SDLK_BACKSPACE));  // on an empty input: taken, nothing changes
  EXPECT_EQ(name->GetText(), L"");
  // A full input takes no more and plays nothing.
  for (char c : std::string("abcdefgh")) EXPECT_TRUE(Key(static_cast<SDLKey>(c), 0, c, true));
  const int clicks = TypeClicks();
  EXPECT_TRUE(Key(SDLK_z, 0, 'z', true));
  EXPECT_EQ(name->GetText(), L"abcdefgh");
  EXPECT_EQ(TypeClicks(), clicks);
}

TEST_F(DialogInputTest, KeysWithoutAFocusedInputOrOfAnotherDialogAreNotTaken) {
  shown->Show(1, 0, -1, -1, false);
  PastTheGuard();
  EXPECT_FALSE(Key(SDLK_a, 0, 'a', true));
  // A dialog that is not the front dialog takes nothing, not even Escape.
  auto* other = new dialogshowtest::LogDialog(cast.get(), &log, nullptr);
  other->SetEscKeyItem(other->AddButton(Sheet(4, 40, 20), 0, 0, 2, 2));
  other->Show(0, 0, -1, -1, false);  // refused: a modal dialog is up
  EXPECT_EQ(cast->GetModalDialog(), shown);
  EXPECT_FALSE(other->KeyDown(SDLK_ESCAPE, KMOD_NONE, 0, false));
  EXPECT_TRUE(log.empty());
}

TEST_F(DialogInputTest, TabCyclesThroughThreeInputs) {
  DialogItem* a = Input(40, 4, 8, true);
  DialogItem* b = Input(70, 5, 8, true);
  DialogItem* c = Input(100, 6, 8, true);
  shown->Show(1, 0, -1, -1, false);
  PastTheGuard();
  EXPECT_EQ(shown->GetFocusedInput(), a);
  std::vector<DialogItem*> focus;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Key(SDLK_TAB, 0, '\t', false));
    focus.push_back(shown->GetFocusedInput());
    EXPECT_TRUE(focus.back()->GetCaret());
  }
  EXPECT_EQ(focus, (std::vector<DialogItem*>{b, c, a}));
  EXPECT_FALSE(b->GetCaret());
  EXPECT_FALSE(c->GetCaret());
  // A press on an input focuses it.
  cast->MouseDown(shown->GetX() + c->GetX() + 5, shown->GetY() + c->GetY() + 5, 1);
  cast->MouseUp(shown->GetX() + c->GetX() + 5, shown->GetY() + c->GetY() + 5, 1);
  EXPECT_EQ(shown->GetFocusedInput(), c);
}

TEST_F(DialogInputTest, TheClipboardKeys) {
  DialogItem* name = Input(40, 4, 8, false);
  DialogItem* secret = Input(70, 5, 8, false, L'*');
  shown->Show(1, 0, -1, -1, false);
  PastTheGuard();
  name->SetText(L"Ann");
  secret->SetText(L"hidden");
  kxclip::FailOpens(1);
  EXPECT_FALSE(Key(SDLK_c, KMOD_LCTRL, 'c'));  // the clipboard does not open
  EXPECT_EQ(name->GetText(), L"Ann");
  EXPECT_TRUE(Key(SDLK_c, KMOD_RCTRL, 'c'));
  EXPECT_EQ(ClipboardText::Get(), L"Ann");
  // A masked input keeps its text off the clipboard.
  EXPECT_TRUE(Key(SDLK_TAB, 0, '\t'));
  ASSERT_EQ(shown->GetFocusedInput(), secret);
  EXPECT_FALSE(Key(SDLK_c, KMOD_LCTRL, 'c'));
  EXPECT_FALSE(Key(SDLK_INSERT, KMOD_LCTRL, 0));
  EXPECT_EQ(ClipboardText::Get(), L"Ann");
  // Pasting: Ctrl+V and Shift+Insert.
  EXPECT_TRUE(Key(SDLK_TAB, 0, '\t'));
  name->SetText(L"");
  EXPECT_TRUE(Key(SDLK_v, KMOD_LCTRL, 'v'));
  EXPECT_TRUE(Key(SDLK_INSERT, KMOD_LSHIFT, 0));
  EXPECT_EQ(name->GetText(), L"AnnAnn");
  // A text above 127 changes nothing.
  ASSERT_TRUE(ClipboardText::Set(L"J\u00e9"));
  EXPECT_FALSE(Key(SDLK_v, KMOD_LCTRL, 'v'));
  EXPECT_EQ(name->GetText(), L"AnnAnn");
}

TEST_F(DialogInputTest, TheFocusedCaretBlinksEveryHalfSecond) {
  DialogItem* a = Input(40, 4, 8, true);
  DialogItem* b = Input(70, 5, 8, true);
  shown->Show(1, 0, -1, -1, false);
  std::vector<unsigned> changes;
  bool on = a->GetCaret();
  while (now_ < 2600) {
    Frame(now_ + 10);
    EXPECT_FALSE(b->GetCaret());
    if (a->GetCaret() != on) {
      on = !on;
      changes.push_back(now_);
    }
  }
  ASSERT_GE(changes.size(), 4u);
  for (size_t i = 1; i < changes.size(); ++i) {
    EXPECT_GE(changes[i] - changes[i - 1], 500u) << i;
    EXPECT_LE(changes[i] - changes[i - 1], 520u) << i;
  }
}

}  // namespace castmemberdialoginputtest
