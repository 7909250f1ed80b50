// The sign-in book on players lists of the test's own: the rows and their
// limit, the check mark and the name input, presses and double presses on
// the dialog's clock, deleting players with their files, new players and
// the order written back, the questions, Escape, the close's deafness,
// the captions, unsafe names, a layout without a row height, and the
// dialog deleted with its box open.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/CastMemberTextInput.h"
#include "match3/meta/CKX3SignInDialog.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace {

using museumtest::kListX;
using museumtest::kListY;
using museumtest::kRowH;
using museumtest::kRowW;

// Each case works on one dialog built by Open, which writes the players and the layout before it
// shows the sign-in. A case that wants another limit or row size must therefore change limitLine
// or rowLines before it calls Open. Press and Key call the dialog directly, with no event queue or
// frame in between, so their effects can be checked on the next line.
class JewelScriptMuseumSignIn : public museumtest::MuseumFixture {
 protected:
  // The players must be on disk before Make, because Make creates the script's own players list.
  // The script keeps the dialog; the pointer returned here is only for looking and pressing.
  CKX3SignInDialog* Open(const std::vector<std::wstring>& players) {
    WritePlayers(players);
    Make();
    script->ShowPlayAsDialog(0);
    return script->GetSignInDialog();
  }
  std::vector<std::wstring> Rows(CKX3SignInDialog* d) {
    std::vector<std::wstring> rows;
    for (CastMemberTextImage* row : d->GetPlayerItems()) rows.push_back(row->GetText());
    return rows;
  }
  // A press at the list's own coordinates (the dialog's place added).
  void Press(CKX3SignInDialog* d, int x, int y) { d->OnMouseDown(d->GetX() + x, d->GetY() + y, 1); }
  // A key as the engine delivers it: the focused input hears it first, then the dialog.
  void Key(CKX3SignInDialog* d, int key, wchar_t ch, bool alnum) {
    // The input changes its text first, so the dialog already finds the new text when the same key
    // reaches it. In the other order the check mark and the selection would lag one key behind.
    CastMemberTextInput* input = d->GetNameInput();
    if (input->HasFocus()) input->KeyDown(static_cast<SDLKey>(key), KMOD_NONE, ch, alnum);
    d->KeyDown(static_cast<SDLKey>(key), KMOD_NONE, ch, alnum);
  }
  void Type(CKX3SignInDialog* d, const std::wstring& text) {
    // The character doubles as the key code, which is enough for the plain letters typed here;
    // Return, Escape and Backspace go through Key with their own codes.
    for (wchar_t c : text) Key(d, c, c, true);
  }
};

// The limit counts stored names, not visible rows. With the fixture's limit of 3, Ann, ANN and Bob
// use up the places; ANN is then hidden as a case duplicate of Ann, and Cid is never reached,
// which leaves two rows.
TEST_F(JewelScriptMuseumSignIn, ShowsOneRowPerNameUpToTheLimitWithCaseDuplicatesTakingAPlace) {
  CKX3SignInDialog* d = Open({L"Ann", L"ANN", L"Bob", L"Cid"});
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Rows(d), (std::vector<std::wstring>{L"Ann", L"Bob"})) << "ANN uses the second of three places";
  EXPECT_EQ(d->GetSelectedIndex(), 0);
  EXPECT_TRUE(d->GetSecondaryAnim()->MasterInput());
  // Showing the sign-in turns the museum's input off exactly once; Escape later has to balance it
  // with one switch back on.
  EXPECT_EQ(script->museumOff, 1);
  for (int i = 0; i < 2; ++i) {
    // With the list at 40,60 and rows 24 high, row 0 stands at y 60 and row 1 at y 84.
    EXPECT_EQ(d->GetPlayerItems()[i]->GetX(), kListX);
    EXPECT_EQ(d->GetPlayerItems()[i]->GetY(), kListY + i * kRowH);
  }
  CastMemberImage* check = d->GetCheckmark();
  EXPECT_TRUE(check->IsVisible());
  // The x is the layout's CurrentGuestCheckmarkGuestListX. The value 12,
  // CurrentGuestCheckmarkNewGuestX, is used when the mark stands by the name input. The y centres
  // the mark on the selected row.
  EXPECT_EQ(check->GetX(), 18);
  EXPECT_EQ(check->GetY(), kListY + (d->GetPlayerItems()[0]->GetH() - check->GetH()) / 2);
  EXPECT_TRUE(d->GetDeleteButton()->GetEnabled());
  EXPECT_TRUE(d->GetCancelButton()->GetEnabled());
}

TEST_F(JewelScriptMuseumSignIn, AnEmptyListFocusesTheInputHidesTheCheckAndDisablesDelete) {
  CKX3SignInDialog* d = Open({});
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Rows(d).empty());
  EXPECT_EQ(d->GetSelectedIndex(), -1);
  EXPECT_TRUE(d->GetNameInput()->HasFocus());
  EXPECT_FALSE(d->GetCheckmark()->IsVisible());
  EXPECT_FALSE(d->GetDeleteButton()->GetEnabled());
  // No press on the input comes first: the focus given on opening has to be enough for typing.
  Type(d, L"Zed");
  EXPECT_TRUE(d->GetCheckmark()->IsVisible());
  EXPECT_EQ(d->GetCheckmark()->GetX(), 12) << "beside the input";
}

TEST_F(JewelScriptMuseumSignIn, TypingMovesTheCheckToTheInputAndClearingSelectsRowZero) {
  CKX3SignInDialog* d = Open({L"Ann", L"Bob"});
  // The press lands at y 87, 27 below the list's top, and 27 / 24 gives row 1. Starting from row 1
  // lets the end of the case tell a fixed return to row 0 from a remembered row.
  Press(d, kListX + 5, kListY + kRowH + 3);
  ASSERT_EQ(d->GetSelectedIndex(), 1);
  Type(d, L"Q");
  EXPECT_EQ(d->GetNameInput()->GetText(), L"Q");
  EXPECT_EQ(d->GetSelectedIndex(), -1);
  EXPECT_EQ(d->GetCheckmark()->GetX(), 12);
  EXPECT_FALSE(d->GetDeleteButton()->GetEnabled());
  Key(d, SDLK_BACKSPACE, 8, false);
  EXPECT_EQ(d->GetNameInput()->GetText(), L"");
  EXPECT_EQ(d->GetSelectedIndex(), 0) << "row 0, not the row pressed before";
  EXPECT_EQ(d->GetCheckmark()->GetX(), 18);
}

// Counted from the first press, the four come at 0, 200, 551 and 901 ms. The second is quick but
// on another row, the third is 351 ms after the second, and the fourth is exactly 350 ms after the
// third, so the limit itself still counts as a double press.
TEST_F(JewelScriptMuseumSignIn, ASecondPressWithin350MsConfirmsOnAnotherRowItOnlySelects) {
  CKX3SignInDialog* d = Open({L"Ann", L"Bob"});
  Press(d, kListX + 5, kListY + 2);  // row 0, selected already: the first press only notes the time
  Advance(200);
  Press(d, kListX + 5, kListY + kRowH + 2);  // another row within the time
  EXPECT_EQ(d->GetSelectedIndex(), 1);
  EXPECT_TRUE(script->chosen.empty());
  Advance(351);
  Press(d, kListX + 5, kListY + kRowH + 2);  // too late: a fresh first press
  EXPECT_TRUE(script->chosen.empty());
  Advance(350);
  Press(d, kListX + 5, kListY + kRowH + 2);
  EXPECT_EQ(script->chosen, (std::vector<std::wstring>{L"Bob"}));
  EXPECT_FALSE(d->GetSecondaryAnim()->MasterInput()) << "closing";
  // Choosing a player who is already listed moves the name to the head of the stored list.
  EXPECT_EQ(StoredOrder(), (std::vector<std::wstring>{L"Bob", L"Ann"}));
  EXPECT_EQ(script->ropeOpens, 1);
}

TEST_F(JewelScriptMuseumSignIn, APressOnTheLastRowsBottomEdgeOrBesideTheListSelectsNothing) {
  CKX3SignInDialog* d = Open({L"Ann", L"Bob"});
  // The selection carries over from case to case, so the order matters. Row 1, chosen by the
  // second case, is what the presses beyond the right end and left of the list must leave alone,
  // and the last case shows that the top left corner does select row 0.
  struct Case {
    int x, y, selected;
  } cases[] = {
      {kListX + 5, kListY + 2 * kRowH, 0},       // the bottom edge: row 2 does not exist
      {kListX + 5, kListY + 2 * kRowH - 1, 1},   // just above it
      {kListX + kRowW, kListY + kRowH + 1, 1},   // the right end is inside
      {kListX + kRowW + 1, kListY + 1, 1},       // beyond it
      {kListX - 1, kListY + 1, 1},
      {kListX, kListY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // A full second between presses keeps two on the same row from counting as a double press,
    // which would choose a player and close the dialog.
    Advance(1000);
    Press(d, c.x, c.y);
    EXPECT_EQ(d->GetSelectedIndex(), c.selected);
  }
  EXPECT_TRUE(script->chosen.empty());
}

TEST_F(JewelScriptMuseumSignIn, DeletingTheSelectedRowRemovesThePlayerAndFiles) {
  CKX3SignInDialog* d = Open({L"Ann", L"Bob"});
  Press(d, kListX + 5, kListY + kRowH + 2);
  script->ButtonClicked(CKX3SignInDialog::kDeleteButtonId, 1);
  ASSERT_NE(d->GetMessageBox(), nullptr);
  EXPECT_FALSE(d->GetOkButton()->AllowClicks()) << "the box blocks the buttons";
  // The answers are the button ids of the message box layout: 1 is yes and 2 is no. After a no,
  // Bob is still selected, so the next press on delete asks about the same row.
  d->DialogButtonClicked(CKX3SignInDialog::kDeleteQuestion, 2, 0);  // no
  EXPECT_EQ(Rows(d).size(), 2u);
  EXPECT_TRUE(d->GetOkButton()->AllowClicks());
  script->ButtonClicked(CKX3SignInDialog::kDeleteButtonId, 1);
  d->DialogButtonClicked(CKX3SignInDialog::kDeleteQuestion, 1, 0);
  EXPECT_EQ(Rows(d), (std::vector<std::wstring>{L"Ann"}));
  EXPECT_EQ(d->GetSelectedIndex(), 0);
  EXPECT_EQ(StoredOrder(), (std::vector<std::wstring>{L"Ann"}));
  // WritePlayers gave each player a profile, a scrambled copy and a backup; all three must go with
  // Bob, and none of Ann's.
  for (const char* f : {"Bob.plr", "Bob.plre", "Bob.plrb"}) EXPECT_FALSE(HomeFileExists(f)) << f;
  for (const char* f : {"Ann.plr", "Ann.plre", "Ann.plrb"}) EXPECT_TRUE(HomeFileExists(f)) << f;
  // The only row goes: nothing selected, the input takes the focus.
  script->ButtonClicked(CKX3SignInDialog::kDeleteButtonId, 1);
  d->DialogButtonClicked(CKX3SignInDialog::kDeleteQuestion, 1, 0);
  EXPECT_TRUE(Rows(d).empty());
  EXPECT_EQ(d->GetSelectedIndex(), -1);
  EXPECT_TRUE(d->GetNameInput()->HasFocus());
  EXPECT_FALSE(d->GetDeleteButton()->GetEnabled());
  EXPECT_FALSE(HomeFileExists("Ann.plr"));
}

TEST_F(JewelScriptMuseumSignIn, ANewPlayerComesFirstAndPlayersBeyondTheListKeepTheirPlaces) {
  // Four places are used by Ann, ann, Bob and Cid, but only three rows show. That is below the
  // limit, so Neo is taken without the question about a full book.
  limitLine = "PlayersListItemsLimit=4\n";
  CKX3SignInDialog* d = Open({L"Ann", L"ann", L"Bob", L"Cid", L"Dee", L"Eve"});
  ASSERT_EQ(Rows(d), (std::vector<std::wstring>{L"Ann", L"Bob", L"Cid"}));
  Type(d, L"Neo");
  Key(d, SDLK_RETURN, 13, false);
  EXPECT_EQ(script->chosen, (std::vector<std::wstring>{L"Neo"}));
  // The new name leads, the shown rows follow in their order, and the names not shown come last in
  // theirs: ann, hidden as a duplicate, then Dee and Eve from beyond the limit.
  EXPECT_EQ(StoredOrder(), (std::vector<std::wstring>{L"Neo", L"Ann", L"Bob", L"Cid", L"ann", L"Dee", L"Eve"}))
      << "nobody vanishes from the list";
  ConfigFilePlayers players(L"players.cfg");
  // Positions are stored as numbers from 1, so Neo has 1 and Cid, behind Ann and Bob, has 4. A
  // fresh ConfigFilePlayers reads them from the file, not from the script's memory.
  EXPECT_EQ(static_cast<int>(static_cast<double>(players.Value(L"players", L"Neo", 0.0))), 1);
  EXPECT_EQ(static_cast<int>(static_cast<double>(players.Value(L"players", L"Cid", 0.0))), 4);
  EXPECT_EQ(static_cast<std::wstring>(players.Value(L"playerrating", L"Neo", L"")), L"1500");
  EXPECT_TRUE(HomeFileExists("Dee.plr"));
  EXPECT_EQ(script->ropeOpens, 1);
}

TEST_F(JewelScriptMuseumSignIn, ANameInUseOrMissingShowsItsMessageAndAddsNothing) {
  CKX3SignInDialog* d = Open({L"Ann"});
  // The name differs from the stored Ann in case only and must still count as taken.
  Type(d, L"aNN");
  d->OnButton(CKX3SignInDialog::kOkButtonId);
  ASSERT_NE(d->GetMessageBox(), nullptr);
  EXPECT_EQ(d->GetMessageBox()->GetID(), CKX3SignInDialog::kNameInUseMessage);
  EXPECT_EQ(d->GetMessageBox()->GetX(), 30);
  EXPECT_TRUE(script->chosen.empty());
  EXPECT_EQ(StoredOrder(), (std::vector<std::wstring>{L"Ann"}));
  EXPECT_TRUE(d->GetSecondaryAnim()->MasterInput());
}

TEST_F(JewelScriptMuseumSignIn, ABookFullAsksAndYesReplacesTheLastPlayer) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    // Each answer needs its own home folder contents, script and dialog, so the fixture is taken
    // down and set up again inside the loop. The framework's own SetUp and TearDown still pair
    // with the first and last of these calls.
    TearDown();
    SetUp();
    CKX3SignInDialog* d = Open({L"Ann", L"Bob", L"Cid"});
    Type(d, L"Neo");
    d->OnButton(CKX3SignInDialog::kOkButtonId);
    ASSERT_NE(d->GetMessageBox(), nullptr);
    EXPECT_EQ(d->GetMessageBox()->GetID(), CKX3SignInDialog::kBookFullQuestion);
    // Item 21 is the caption label of the fixture's message box layout, which starts empty; the
    // dialog fills it from "Remove %s?" with the last shown player.
    DialogItem* caption = d->GetMessageBox()->GetItemByID(21);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), L"Remove Cid?");
    d->DialogButtonClicked(CKX3SignInDialog::kBookFullQuestion, yes ? 1 : 2, 0);
    if (yes) {
      EXPECT_EQ(script->chosen, (std::vector<std::wstring>{L"Neo"}));
      EXPECT_EQ(StoredOrder(), (std::vector<std::wstring>{L"Neo", L"Ann", L"Bob"}));
      EXPECT_FALSE(HomeFileExists("Cid.plr"));
    } else {
      EXPECT_TRUE(script->chosen.empty());
      EXPECT_EQ(StoredOrder(), (std::vector<std::wstring>{L"Ann", L"Bob", L"Cid"}));
      EXPECT_TRUE(HomeFileExists("Cid.plr"));
    }
  }
}

TEST_F(JewelScriptMuseumSignIn, EscapeGivesTheMuseumBackAndTheCloseIgnoresKeysAndClicks) {
  CKX3SignInDialog* d = Open({L"Ann", L"Bob"});
  Key(d, SDLK_ESCAPE, 27, false);
  EXPECT_EQ(script->museumOn, 1);
  EXPECT_EQ(script->guestbookCloses, 1);
  EXPECT_FALSE(d->GetSecondaryAnim()->MasterInput());
  EXPECT_EQ(d->GetLastButton(), CKX3SignInDialog::kCancelButtonId);
  // The dialog is closing by now. Return or OK would otherwise choose Ann, delete would open a
  // box, and a second close would raise museumOn to 2.
  Key(d, SDLK_RETURN, 13, false);
  script->ButtonClicked(CKX3SignInDialog::kOkButtonId, 1);
  script->ButtonClicked(CKX3SignInDialog::kDeleteButtonId, 1);
  EXPECT_EQ(d->GetMessageBox(), nullptr);
  EXPECT_TRUE(script->chosen.empty());
  EXPECT_EQ(script->museumOn, 1);
  EXPECT_EQ(StoredOrder(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
}

TEST_F(JewelScriptMuseumSignIn, EnterOnAnEmptyChoiceAsksForAName) {
  CKX3SignInDialog* d = Open({});
  Key(d, SDLK_RETURN, 13, false);
  ASSERT_NE(d->GetMessageBox(), nullptr);
  EXPECT_EQ(d->GetMessageBox()->GetID(), CKX3SignInDialog::kNameRequiredMessage);
  EXPECT_TRUE(script->chosen.empty());
}

TEST_F(JewelScriptMuseumSignIn, CaptionsTakeTheNameInTheFirstPercentSOnlyAndCutNothing) {
  // Only the first %s is replaced and the other percent signs stay as text, so a caption never
  // acts as a printf format. The name put in is not searched again: a player called %s shows as
  // %s.
  struct Case {
    const wchar_t* format;
    const wchar_t* name;
    const wchar_t* shown;
  } cases[] = {
      {L"Delete %s?", L"Bartholomew", L"Delete Bartholomew?"},
      {L"Really remove the guest called %s from the book?", L"Maximilian",
       L"Really remove the guest called Maximilian from the book?"},
      {L"%n %d %s %s", L"Ann", L"%n %d Ann %s"},
      {L"100% sure?", L"Ann", L"100% sure?"},
      {L"%s", L"%s", L"%s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CKX3SignInDialog::FormatCaption(c.format, c.name), c.shown) << c.format;
  }
}

TEST_F(JewelScriptMuseumSignIn, AnUnsafeNameInTheListDeletesNothingOutsideTheFolder) {
  WriteHomeFile("../outside.plr", "[x]\n");
  // The file stands one folder above the players' home, where joining the stored name to the home
  // folder would lead.
  const std::filesystem::path outside = HomeFolder() / "../outside.plr";
  ASSERT_TRUE(std::filesystem::exists(outside));
  CKX3SignInDialog* d = Open({L"../outside", L"Ann"});
  ASSERT_EQ(Rows(d).front(), L"../outside");
  // RemovePlayer is called directly, without the question, to test the removal itself.
  d->RemovePlayer(0);
  EXPECT_TRUE(std::filesystem::exists(outside));
  // ClearHome looks only inside the home folder, so the case has to remove this file itself.
  std::filesystem::remove(outside);
  EXPECT_EQ(StoredOrder(), (std::vector<std::wstring>{L"Ann"})) << "the entry itself goes";
  // A typed name never names a file outside either.
  for (const wchar_t* name : {L"", L".", L"..", L"a/b", L"a\\b"}) {
    EXPECT_FALSE(CKX3SignInDialog::IsUsableName(name)) << std::wstring(name).size();
  }
  EXPECT_TRUE(CKX3SignInDialog::IsUsableName(L"Ann_2-b"));
}

TEST_F(JewelScriptMuseumSignIn, WithoutARowHeightNoPressSelectsARow) {
  // Without PlayersListItemDim the row height is 0, and no row number can be worked out from a
  // press's y.
  rowLines = "";
  CKX3SignInDialog* d = Open({L"Ann", L"Bob"});
  ASSERT_EQ(Rows(d).size(), 2u);
  // Without a dimension the rows are 0 wide too: the list's top left is
  // the one place inside it.
  Press(d, kListX, kListY);
  Advance(100);
  // The second press comes within 350 ms at the same place; had the first counted as a press on
  // row 0, this one would choose Ann. Row 0 is selected only because opening selected it.
  Press(d, kListX, kListY);
  EXPECT_TRUE(script->chosen.empty());
  EXPECT_EQ(d->GetSelectedIndex(), 0);
}

TEST_F(JewelScriptMuseumSignIn, TheSignInDeletedWithItsBoxOpenLeavesNoBoxBehind) {
  CKX3SignInDialog* d = Open({L"Ann"});
  d->OnButton(CKX3SignInDialog::kDeleteButtonId);
  CastMemberDialogResizable* box = d->GetMessageBox();
  ASSERT_NE(box, nullptr);
  // The cast is fetched while the box is alive, since the box may not be touched once the lobby's
  // objects are deleted.
  Cast* cast = box->GetCast();
  ASSERT_NE(cast, nullptr);
  script->DeleteLobbyObjects();
  EXPECT_EQ(script->GetSignInDialog(), nullptr);
  for (int i = 0; i < 3; ++i) host->GetMainAnimationManager()->DoIt();  // the casts let them go
  // The old box pointer is only compared as an address here and never followed.
  for (CastMember* m : cast->GetCastMembers()) EXPECT_NE(m, static_cast<CastMember*>(box)) << "the box went too";
}

TEST_F(JewelScriptMuseumSignIn, TheEntrywayMakesTheSignInOnceAndHidden) {
  WritePlayers({L"Ann"});
  Make();
  script->BuildSignInDialog();
  CKX3SignInDialog* first = script->GetSignInDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->IsVisible());
  EXPECT_TRUE(first->AllowDragging());
  // A second build must keep the existing dialog, so pointers to it stay good.
  script->BuildSignInDialog();
  EXPECT_EQ(script->GetSignInDialog(), first);
  // The result tells whether the sign-in took the button id; its own cancel id is accepted even
  // while the dialog is still hidden.
  EXPECT_FALSE(script->PassToRoomDialog(701)) << "not the sign-in's";
  EXPECT_TRUE(script->PassToRoomDialog(CKX3SignInDialog::kCancelButtonId));
  script->ShowPlayAsDialog(0);
  EXPECT_NE(script->GetSignInDialog(), nullptr);
  EXPECT_TRUE(script->GetSignInDialog()->MembersBuilt());
}

}  // namespace
