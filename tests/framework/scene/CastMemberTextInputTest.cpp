// Text inputs: the key table (length limit, upper case, NumLock and the
// keypad, Delete and Backspace, Return), the clipboard keys and their
// failures, scrolling, the click caret and the focus list (DejaVu Sans,
// SDL 1.2 dummy video, the in-process clipboard).
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberTextInput.h"
#include "framework/dialogs/ClipboardText.h"
#include "framework/scene/Font.h"
#include "framework/scene/Listeners.h"
#include "platform/clipboard/Clipboard.h"
#include "tests/framework/support/Format32Support.h"
#include "tests/support/TestFonts.h"

namespace textinputtest {

constexpr unsigned kCtrl = KMOD_LCTRL;
constexpr unsigned kShift = KMOD_LSHIFT;
constexpr unsigned kNum = KMOD_NUM;

// Both callbacks write to one list, so a test can see their order as well as their content. Keys
// are noted by number, Return as 13 and F1 as 282.
class NotedKeys : public KeyListener {
 public:
  void OnEnterKey(CastMember*, std::wstring text) override { notes.push_back(L"enter " + text); }
  void OnKeyDown(CastMember*, SDLKey key, SDLMod, unsigned short, bool, std::wstring text) override {
    notes.push_back(L"key " + std::to_wstring(static_cast<int>(key)) + L" " + text);
  }
  std::vector<std::wstring> notes;
};

// Fixture for text inputs with a shared font. The in-process clipboard is global state, so it is
// reset before and after a test; otherwise text or armed failures would carry over into the next
// one.
class TextInputTest : public membertest::Format32Fixture {
 protected:
  void SetUp() override {
    Format32Fixture::SetUp();
    font = std::make_unique<Font>(kxtest::kDejaVuSansWide, 16);
    kxclip::Reset();
  }
  // The inputs hold a raw pointer to the font, so the cast with its members goes first.
  void TearDown() override {
    cast.reset();
    font.reset();
    kxclip::Reset();
    Format32Fixture::TearDown();
  }
  // Places the input at 20,30, the origin the caret and click checks count from. Joining the cast
  // also gives it the focus, without which it would refuse keys.
  CastMemberTextInput* Make(int width, int maxLength, bool scrollable = false) {
    auto* input = new CastMemberTextInput();
    input->Init(font.get(), width, maxLength);
    input->SetScrollable(scrollable);
    input->SetCast(cast.get());
    input->Move(20, 30, false);
    return input;
  }
  // A key as the animation manager delivers it.
  static bool Key(CastMemberTextInput* input, int key, unsigned mod = 0, unsigned short unicode = 0) {
    // The character and the alphanumeric mark come from the manager's own functions, so the tests
    // follow its key rules rather than a copy of them. The result tells whether the input consumed
    // the key.
    const auto k = static_cast<SDLKey>(key);
    const auto m = static_cast<SDLMod>(mod);
    return input->KeyDown(k, m, AnimationManager::TranslateKey(k, m, unicode),
                          AnimationManager::AlphaNumeric(k, m, unicode));
  }
  static void Type(CastMemberTextInput* input, const std::string& text) {
    // SDL names letter keys by their lower-case character, so "A" is sent as key a with the
    // character A. No Shift is passed.
    for (char c : text) Key(input, c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c, 0, static_cast<unsigned short>(c));
  }
  // ASSERT leaves only this helper, not the calling test, and needs the helper to return void.
  static void Clip(const std::wstring& text) { ASSERT_TRUE(ClipboardText::Set(text)); }

  std::unique_ptr<Font> font;
};

TEST_F(TextInputTest, FullInputRefusesTheNinthCharacter) {
  CastMemberTextInput* input = Make(400, 8);
  EXPECT_EQ(input->GetClassMemberType(), 10);
  Type(input, "abcdefgh");
  EXPECT_EQ(input->GetText(), L"abcdefgh");
  // At the limit of eight the key is refused with false, not swallowed, and a paste of a single
  // character meets the same limit.
  EXPECT_FALSE(Key(input, 'x', 0, 'x'));
  EXPECT_EQ(input->GetText(), L"abcdefgh");
  Clip(L"z");
  // 22 is the control character that Ctrl+V yields, V being the 22nd letter; Ctrl+C gives 3 in the
  // same way.
  EXPECT_FALSE(Key(input, 'v', kCtrl, 22));
  EXPECT_EQ(input->GetText(), L"abcdefgh");
}

TEST_F(TextInputTest, UpperCaseOnlyTypedAndPasted) {
  CastMemberTextInput* input = Make(400, 20);
  input->SetUppercaseOnly(true);
  Type(input, "ab");
  // The paste is converted like typed text, while the blank, the underscore and the digit pass
  // unchanged.
  Clip(L"cd e_1");
  EXPECT_TRUE(Key(input, 'v', kCtrl, 22));
  EXPECT_EQ(input->GetText(), L"ABCD E_1");
}

TEST_F(TextInputTest, NumLockTurnsTheKeypadIntoDigits) {
  CastMemberTextInput* input = Make(400, 20);
  Type(input, "ab");
  EXPECT_TRUE(Key(input, SDLK_KP5, kNum, '5'));
  EXPECT_EQ(input->GetText(), L"ab5");
  EXPECT_TRUE(Key(input, SDLK_KP4, kNum, '4'));
  EXPECT_EQ(input->GetText(), L"ab54");
  // Without NumLock: 4 and 6 move the caret, 5 types nothing.
  EXPECT_TRUE(Key(input, SDLK_KP4));
  EXPECT_TRUE(Key(input, SDLK_KP4));
  // Two steps left from the end of "ab54", 4 to 2.
  EXPECT_EQ(input->GetCaretPos(), 2);
  // The key counts as consumed although it types nothing and leaves the caret in place.
  EXPECT_TRUE(Key(input, SDLK_KP5));
  EXPECT_EQ(input->GetText(), L"ab54");
  EXPECT_TRUE(Key(input, SDLK_KP6));
  EXPECT_EQ(input->GetCaretPos(), 3);
  // The keypad period deletes after the caret, NumLock or not.
  EXPECT_TRUE(Key(input, SDLK_KP_PERIOD, kNum, '.'));
  // The caret stood at 3, so the "4" behind it goes and the caret itself does not move.
  EXPECT_EQ(input->GetText(), L"ab5");
  EXPECT_EQ(input->GetCaretPos(), 3);
  EXPECT_TRUE(Key(input, SDLK_KP_PERIOD, kNum, '.'));  // at the end: nothing
  EXPECT_EQ(input->GetText(), L"ab5");
}

TEST_F(TextInputTest, ClipboardKeys) {
  CastMemberTextInput* input = Make(400, 40);
  Clip(L"xy");
  EXPECT_TRUE(Key(input, SDLK_INSERT, kShift));
  EXPECT_TRUE(Key(input, 'v', kCtrl, 22));
  EXPECT_EQ(input->GetText(), L"xyxy");
  // Plain Insert does nothing.
  EXPECT_TRUE(Key(input, SDLK_INSERT));
  EXPECT_EQ(input->GetText(), L"xyxy");
  // A paste with a character the input does not allow is refused whole.
  Clip(L"a-b");
  EXPECT_FALSE(Key(input, 'v', kCtrl, 22));
  // The refused paste left nothing behind: the final text holds "a-b" just once, from the attempt
  // after the dash was allowed.
  input->SetAllowedSymbols(L"-");
  EXPECT_TRUE(Key(input, 'v', kCtrl, 22));
  EXPECT_EQ(input->GetText(), L"xyxya-b");
}

TEST_F(TextInputTest, CtrlInsertCopiesAllAndCtrlCTheVisiblePart) {
  // Room for about five letters, so the twelve typed below must scroll the first ones out of view.
  CastMemberTextInput* input = Make(font->TextDim(L"abcde").w, 40, true);
  Type(input, "abcdefghijkl");
  ASSERT_GT(input->GetScrollPos(), 0);
  const std::wstring visible = input->GetVisibleText();
  // If the whole text were visible, both copies would be equal and the test could not tell them
  // apart.
  ASSERT_LT(visible.size(), input->GetText().size());
  EXPECT_TRUE(Key(input, SDLK_INSERT, kCtrl));
  EXPECT_EQ(ClipboardText::Get(), L"abcdefghijkl");
  EXPECT_TRUE(Key(input, 'c', kCtrl, 3));
  EXPECT_EQ(ClipboardText::Get(), visible);
}

TEST_F(TextInputTest, FailedCopyLeavesTextAndAnswersFalse) {
  CastMemberTextInput* input = Make(400, 40);
  Type(input, "abc");
  Clip(L"old");
  // The first copy fails at opening the clipboard, the second later, when it asks for memory. The
  // two paths differ in what is left of the old content.
  kxclip::FailOpens(1);
  EXPECT_FALSE(Key(input, 'c', kCtrl, 3));
  kxclip::FailAllocations(1);
  EXPECT_FALSE(Key(input, SDLK_INSERT, kCtrl));
  EXPECT_EQ(input->GetText(), L"abc");
  EXPECT_EQ(ClipboardText::Get(), L"");  // emptied before the failed block
  kxclip::FailOpens(1);
  // Counts as consumed, unlike the failed copies: an empty paste has nothing to refuse.
  EXPECT_TRUE(Key(input, 'v', kCtrl, 22));  // nothing to paste from a closed clipboard
  EXPECT_EQ(input->GetText(), L"abc");
}

TEST_F(TextInputTest, ScrollingKeepsTheCaretVisible) {
  const int width = font->TextDim(L"abcde").w;
  CastMemberTextInput* input = Make(width, 40, true);
  Type(input, "abcdefghijkl");
  EXPECT_EQ(input->GetCaretPos(), 12);
  // Kept as the reference for a caret at the very end; returning there must give the same scroll
  // position.
  const int scrolled = input->GetScrollPos();
  EXPECT_GT(scrolled, 0);
  EXPECT_LE(input->GetTextPixelWidth(input->GetVisibleText()), width);
  EXPECT_LE(input->GetCaretPixelPos(), width);
  // To the start: the text scrolls back to its first character.
  for (int i = 0; i < 12; ++i) Key(input, SDLK_LEFT);
  EXPECT_EQ(input->GetScrollPos(), 0);
  // At the first character the caret is drawn 3 pixels left of the input's own x of 20, so at 17.
  EXPECT_EQ(input->GetCaret()->GetX(), 20 - 3);
  for (int i = 0; i < 12; ++i) Key(input, SDLK_RIGHT);
  EXPECT_EQ(input->GetScrollPos(), scrolled);
  // With the caret inside the visible part, Backspace scrolls back one
  // character at a time.
  for (int i = 0; i < 3; ++i) Key(input, SDLK_LEFT);
  // The caret went from 12 to 9, which is still inside the visible part, so the text did not
  // scroll.
  EXPECT_EQ(input->GetScrollPos(), scrolled);
  // Removes the ninth letter, "i", and scrolls back by one. The next press takes the "h" and
  // scrolls once more.
  Key(input, SDLK_BACKSPACE);
  EXPECT_EQ(input->GetText(), L"abcdefghjkl");
  EXPECT_EQ(input->GetScrollPos(), scrolled - 1);
  Key(input, SDLK_BACKSPACE);
  EXPECT_EQ(input->GetText(), L"abcdefgjkl");
  EXPECT_EQ(input->GetScrollPos(), scrolled - 2);
}

TEST_F(TextInputTest, FixedInputKeepsTextThatWouldNotFit) {
  // Two pixels more than "abc" needs, too few for a "d". The maximum length of 40 is far away, so
  // the width alone sets the limit here.
  CastMemberTextInput* input = Make(font->TextDim(L"abc").w + 2, 40, false);
  Type(input, "abcdefg");
  EXPECT_EQ(input->GetText(), L"abc");
  // A key that does not fit is consumed, while one beyond the maximum length is answered with
  // false.
  EXPECT_TRUE(Key(input, 'd', 0, 'd'));  // accepted, but nothing changes
  EXPECT_EQ(input->GetText(), L"abc");
}

TEST_F(TextInputTest, ClickPutsTheCaretBesideTheCharacter) {
  CastMemberTextInput* input = Make(400, 40);
  Type(input, "abcdef");
  // Clicks are given in screen coordinates: 0 lies before the input's left edge at 20 and still
  // puts the caret at the start.
  input->OnMouseDown(0, 35, 1);  // left of the text
  EXPECT_EQ(input->GetCaretPos(), 0);
  input->OnMouseDown(399, 35, 1);  // right of the text
  EXPECT_EQ(input->GetCaretPos(), 6);
  // Just right of the third character: after it.
  input->OnMouseDown(20 + font->TextDim(L"abc").w - 2, 35, 1);
  // The click was two pixels short of the end of "abc", nearer to the end of the "c" than to its
  // start, so the caret goes after it.
  EXPECT_EQ(input->GetCaretPos(), 3);
  EXPECT_EQ(input->GetCaret()->GetX(), 20 + input->GetCaretPixelPos());
  EXPECT_EQ(input->GetCaret()->GetY(), 32);
}

TEST_F(TextInputTest, FocusGoesToTheNewestAndBack) {
  CastMemberTextInput* first = Make(200, 10);
  EXPECT_TRUE(first->HasFocus());
  CastMemberTextInput* second = Make(200, 10);
  EXPECT_TRUE(second->HasFocus());
  EXPECT_FALSE(first->HasFocus());
  EXPECT_FALSE(first->GetCaret()->IsVisible());
  EXPECT_FALSE(Key(first, 'a', 0, 'a'));  // no focus, no key
  // Removal ends the cast's hold on the member, so the test deletes it. The focus must then fall
  // back to the input that had it before.
  cast->Remove(second, true);
  delete second;
  EXPECT_TRUE(first->HasFocus());
  // The list is shared by the inputs, and its last entry is the one with the focus.
  EXPECT_EQ(CastMemberTextInput::AllInputs().back(), first);
  EXPECT_TRUE(Key(first, 'a', 0, 'a'));
  // The caret blinks while focused.
  Frame(1);
  // Where the blink starts is not assumed; the state is taken as found and has to differ after the
  // longer frame.
  const bool shown = first->GetCaret()->IsVisible();
  Frame(600);
  EXPECT_NE(first->GetCaret()->IsVisible(), shown);
}

TEST_F(TextInputTest, ReturnTellsEnterThenKey) {
  CastMemberTextInput* input = Make(400, 10);
  NotedKeys keys;
  input->SetKeyListener(&keys);
  Type(input, "hi");
  // Typing "hi" has already produced key notes of its own, which would precede the ones expected
  // below.
  keys.notes.clear();
  EXPECT_TRUE(Key(input, SDLK_RETURN, 0, 13));
  EXPECT_TRUE(Key(input, SDLK_F1));  // consumed too
  // Return is reported twice, first as enter and then as an ordinary key. F1 changes no text but
  // reaches the listener as well.
  EXPECT_EQ(keys.notes, (std::vector<std::wstring>{L"enter hi", L"key 13 hi", L"key 282 hi"}));
}

}  // namespace textinputtest
