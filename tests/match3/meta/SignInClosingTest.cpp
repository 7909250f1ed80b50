// The sign-in book while it closes: presses on its rows after OK or cancel
// change nothing (no sound, no choice, the typed name kept), and a book
// opened again takes presses as before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberTextInput.h"
#include "match3/meta/CKX3SignInDialog.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace {

using museumtest::kListX;
using museumtest::kListY;
using museumtest::kRowH;

class SignInClosing : public museumtest::MuseumFixture {
 protected:
  CKX3SignInDialog* Open() {
    script->ShowPlayAsDialog(0);
    return script->GetSignInDialog();
  }
  void PressRow(CKX3SignInDialog* d, int row) {
    d->OnMouseDown(d->GetX() + kListX + 5, d->GetY() + kListY + row * kRowH + 2, 1);
  }
  void Key(CKX3SignInDialog* d, int key, wchar_t ch, bool alnum) {
    CastMemberTextInput* input = d->GetNameInput();
    if (input->HasFocus()) input->KeyDown(static_cast<SDLKey>(key), KMOD_NONE, ch, alnum);
    d->KeyDown(static_cast<SDLKey>(key), KMOD_NONE, ch, alnum);
  }
};

TEST_F(SignInClosing, PressesOnTheRowsDuringTheCloseChangeNothing) {
  WritePlayers({L"Ann", L"Bob"});
  Make();
  struct Case {
    const char* how;
    int closingKey;  // the key that closes the book
    std::wstring typed;
  } cases[] = {
      {"cancel with a row chosen", SDLK_ESCAPE, L""},
      {"cancel with a name typed", SDLK_ESCAPE, L"Cid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    CKX3SignInDialog* d = Open();
    ASSERT_NE(d, nullptr);
    for (wchar_t ch : c.typed) Key(d, ch, ch, true);
    const int selected = d->GetSelectedIndex();
    Key(d, c.closingKey, static_cast<wchar_t>(c.closingKey), false);
    ASSERT_FALSE(d->GetSecondaryAnim()->MasterInput()) << "closing";
    PressRow(d, 1);
    EXPECT_EQ(d->GetSelectedIndex(), selected);
    EXPECT_EQ(d->GetNameInput()->GetText(), c.typed);
    Advance(100);
    PressRow(d, 1);  // a second press within the double-press time
    EXPECT_TRUE(script->chosen.empty());
  }
}

TEST_F(SignInClosing, AfterOkTheRowsStayAsChosenAndABookOpenedAgainTakesPresses) {
  WritePlayers({L"Ann", L"Bob"});
  Make();
  CKX3SignInDialog* d = Open();
  ASSERT_NE(d, nullptr);
  PressRow(d, 1);
  ASSERT_EQ(d->GetSelectedIndex(), 1);
  Key(d, SDLK_RETURN, 13, false);
  ASSERT_EQ(script->chosen, (std::vector<std::wstring>{L"Bob"}));
  PressRow(d, 0);
  EXPECT_EQ(d->GetSelectedIndex(), 1) << "the closing book keeps the choice it handed on";

  // The guest book opened again makes a fresh book: presses select again.
  CKX3SignInDialog* again = Open();
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->GetSecondaryAnim()->MasterInput());
  PressRow(again, 1);
  EXPECT_EQ(again->GetSelectedIndex(), 1);
}

}  // namespace
