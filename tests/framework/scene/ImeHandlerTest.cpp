// The input-method handler over a stood-in editor and a test dialog item:
// editing start and end, the composition member and its 12-character cut,
// committed results (also longer than the result buffer), the keys that
// belong to the editor, the red caret and the editor switched off.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/scene/CastMemberText.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Font.h"
#include "framework/scene/ImeHandler.h"
#include "framework/scene/InputMethod.h"
#include "platform/inputmethod/InputMethodSystem.h"
#include "tests/framework/support/MemberClockSupport.h"
#include "tests/support/TestFonts.h"

namespace imehandlertest {

// Drives the input-method handler by posting numbered messages to the module's queue and letting
// ImeCheck take them: 0 turns the editor on, 1 carries a composition, 2 a committed result, and 3
// turns it off. StartInput binds the handler to one dialog item and puts a text member into the
// cast, where the composition is shown until EndInput. Module state outlives a test, so the
// fixture clears it before building a handler and again afterwards.
class ImeHandlerTest : public membertest::MemberClockFixture {
 protected:
  void SetUp() override {
    MemberClockFixture::SetUp();
    ASSERT_EQ(TTF_Init(), 0);
    // The module must be shut down and the editor marked available before the handler is built: a
    // handler that finds the module already initialised stays unavailable, and StartInput would
    // then return 0.
    InputMethod_Quit();
    InputMethod_Reset();
    kxime::SetAvailable(true);
    font = std::make_unique<Font>(kxtest::kDejaVuSansWide, 14);
    dialog = new CastMemberDialog(cast.get(), 0, nullptr, nullptr);
    dialog->Move(100, 50, false);
    item = std::make_unique<DialogItem>(dialog, DialogItem::kText, 10, 5, 0, 0, 0, false, 0, 0);
    handler = std::make_unique<ImeHandler>();
  }
  void TearDown() override {
    // The handler goes first, while the item, cast and font it was given still exist. The font is
    // released before TTF_Quit.
    handler.reset();
    item.reset();
    cast.reset();
    font.reset();
    InputMethod_Quit();
    InputMethod_Reset();
    kxime::SetAvailable(false);
    TTF_Quit();
    MemberClockFixture::TearDown();
  }
  // Posts an event and lets the handler take it.
  void Event(unsigned message, const wchar_t* text, int cursor) {
    // A fatal assertion leaves only this helper: a refused post skips ImeCheck, but the calling
    // test carries on.
    ASSERT_EQ(InputMethod_PostEvent(message, text, cursor), 0);
    handler->ImeCheck();
  }
  // The question mark tells a missing member apart from a composition that is merely empty.
  std::wstring Shown() { return handler->GetCastMemberText() ? handler->GetCastMemberText()->GetText() : L"?"; }

  std::unique_ptr<Font> font;
  CastMemberDialog* dialog = nullptr;
  std::unique_ptr<DialogItem> item;
  std::unique_ptr<ImeHandler> handler;
};

TEST_F(ImeHandlerTest, StartsOnceAndPlacesTheComposition) {
  ASSERT_TRUE(handler->IsAvailable());
  ASSERT_EQ(handler->StartInput(item.get(), font.get()), 1);
  DialogItem other;
  EXPECT_EQ(handler->StartInput(&other, font.get()), 0);
  CastMemberText* shown = handler->GetCastMemberText();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(cast->Contains(shown));
  // The member stands at the dialog's position plus the item's: 100 + 10 across and 50 + 5 down.
  EXPECT_EQ(shown->GetX(), 110);
  EXPECT_EQ(shown->GetY(), 55);
  EXPECT_EQ(shown->GetPriority(), -10);
  EXPECT_EQ(handler->EndInput(&other), 0);
}

TEST_F(ImeHandlerTest, SecondModuleInitLeavesAHandlerUnavailable) {
  // The fixture's own handler holds the module, so this second one is refused.
  ImeHandler late;  // the module is initialised already: 1
  EXPECT_FALSE(late.IsAvailable());
  EXPECT_EQ(late.StartInput(item.get(), font.get()), 0);
  EXPECT_EQ(late.EndInput(item.get()), 0);
}

TEST_F(ImeHandlerTest, CompositionIsCutToTwelveWithTheItem) {
  item->SetText(L"abcd");
  handler->StartInput(item.get(), font.get());
  Event(0, nullptr, 0);
  EXPECT_TRUE(handler->IsImeOpen());
  // The cursor counts two per character, so 26 is the end of these 13. The item already holds 4 of
  // its 12 characters, which leaves room for 8.
  Event(1, L"0123456789xyz", 26);  // the cursor at the end
  EXPECT_EQ(Shown(), L"01234567");
  EXPECT_EQ(handler->GetCompositionLength(), 8);
  Event(1, L"0123", 4);  // cursor after 2 units: the part after it
  EXPECT_EQ(Shown(), L"23");
  // With the cursor at 0 nothing is shown, although the text has four characters.
  Event(1, L"0123", 0);
  EXPECT_EQ(Shown(), L"");
  EXPECT_EQ(handler->GetCompositionLength(), 0);
}

TEST_F(ImeHandlerTest, CommittedResultsAreCutAtTwelve) {
  item->SetText(L"hello");
  handler->StartInput(item.get(), font.get());
  Event(0, nullptr, 0);
  Event(1, L"wor", 6);
  Event(2, L"worldwide", 18);
  // The 5 characters of "hello" leave room for 7, so the 9 of "worldwide" lose their last two. The
  // commit also empties the composition.
  EXPECT_EQ(item->GetText(), L"helloworldwi");
  EXPECT_EQ(Shown(), L"");
  EXPECT_EQ(handler->GetCompositionLength(), 0);
  Event(2, L"more", 8);  // the item is full
  EXPECT_EQ(item->GetText(), L"helloworldwi");
}

TEST_F(ImeHandlerTest, CommitLongerThanTheBufferStopsAtItsEnd) {
  handler->StartInput(item.get(), font.get());
  Event(0, nullptr, 0);
  // Three buffers' worth of text shows that an oversized result is still consumed: the event
  // leaves the queue, the buffer ends up empty and the item receives its 12 characters.
  const std::wstring huge(3 * ImeHandler::kResultBufferUnits, L'q');
  Event(2, huge.c_str(), 0);
  EXPECT_EQ(item->GetText(), std::wstring(12, L'q'));
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  EXPECT_EQ(ImeHandler::ResultBuffer(), L"");
}

TEST_F(ImeHandlerTest, KeysBelongToTheEditorWhileItIsOn) {
  // A result of 1 leaves the key to the dialog, 0 keeps it for the editor.
  EXPECT_EQ(handler->OnKeyDown(SDLK_a, KMOD_NONE, 'a'), 1);  // nothing edited
  handler->StartInput(item.get(), font.get());
  EXPECT_EQ(handler->OnKeyDown(SDLK_a, KMOD_NONE, 'a'), 1);  // editor off
  Event(0, nullptr, 0);
  EXPECT_EQ(handler->OnKeyDown(SDLK_a, KMOD_NONE, 'a'), 0);
  EXPECT_EQ(handler->OnKeyUp(SDLK_a, KMOD_NONE, 'a'), 0);
  EXPECT_EQ(handler->OnKeyDown(SDLK_RETURN, KMOD_NONE, 13), 1);  // nothing pending: the dialog's
  Event(1, L"ka", 4);
  EXPECT_EQ(handler->OnKeyDown(SDLK_RETURN, KMOD_NONE, 13), 0);  // pending: the editor's
  // Turning the editor off hands the keys back even though "ka" was still being composed.
  Event(3, nullptr, 0);
  EXPECT_FALSE(handler->IsImeOpen());
  EXPECT_EQ(handler->OnKeyDown(SDLK_a, KMOD_NONE, 'a'), 1);
}

TEST_F(ImeHandlerTest, CaretIsRedWhileTheEditorIsOn) {
  Color caret(0, 0, 0, 255);
  // No edit is started here: the colour depends on the editor being on, and while it is off the
  // caller's colour is left untouched.
  handler->GetCaretColor(caret);
  EXPECT_EQ(caret, Color(0, 0, 0, 255));
  Event(0, nullptr, 0);
  handler->GetCaretColor(caret);
  EXPECT_EQ(caret, Color(255, 0, 0, 255));
}

TEST_F(ImeHandlerTest, EndInputKeepsTheComposition) {
  item->SetText(L"ab");
  handler->StartInput(item.get(), font.get());
  // Kept now because the handler's own pointer is null after EndInput, and the cast must still be
  // asked about this member.
  CastMemberText* shown = handler->GetCastMemberText();
  Event(0, nullptr, 0);
  Event(1, L"cd", 4);
  // The call counter runs on across tests, so only its difference is compared.
  const int closes = kxime::OpenStatusCalls();
  EXPECT_EQ(handler->EndInput(item.get()), 1);
  EXPECT_EQ(item->GetText(), L"abcd");
  EXPECT_EQ(handler->GetCastMemberText(), nullptr);
  EXPECT_EQ(handler->GetItem(), nullptr);
  EXPECT_EQ(kxime::OpenStatusCalls(), closes + 1);
  EXPECT_FALSE(cast->Contains(shown));
  cast->EndAnimationCycle();  // the member's deletion completes
  EXPECT_EQ(handler->EndInput(item.get()), 0);
  EXPECT_EQ(handler->StartInput(item.get(), font.get()), 1);  // a new edit may begin
}

TEST_F(ImeHandlerTest, CastMayDeleteTheCompositionFirst) {
  handler->StartInput(item.get(), font.get());
  // The handler must notice that its member has gone. The edit itself is still open, so EndInput
  // returns 1 and adds no text.
  cast->SafeDelete(handler->GetCastMemberText());
  cast->EndAnimationCycle();
  EXPECT_EQ(handler->GetCastMemberText(), nullptr);
  EXPECT_EQ(handler->EndInput(item.get()), 1);
  EXPECT_EQ(item->GetText(), L"");
}

}  // namespace imehandlertest
