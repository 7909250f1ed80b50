// The delete-name box: the question with the default and the layout's
// texts, the name as stored, No leaving the players file alone, and the
// shared controls' items through boxes deleted in either order; and its
// picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/dialogs/ConfigFileDeleteNameDialog.h"
#include "framework/dialogs/ConfigFilePlayAsDialog.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/ControlLabel.h"
#include "framework/dialogs/DeleteNameDialog.h"
#include "framework/dialogs/PlayAsDialog.h"
#include "tests/framework/dialogs/StockDialogSupport.h"

namespace {

using desctest::FontKeys;
using stocktest::DialogSection;

// Builds delete-name boxes from a layout written as text and checks their question, their buttons
// and what becomes of the layout's controls. DeleteBoxLayout supplies the text, Load writes and
// parses it, and Make builds a box on the parsed layout. Load leaves the layout with the fixture,
// while a box from Make belongs to the test, which deletes it or hands it to the script. Several
// boxes can stand on one layout, so the last test follows the controls they share as boxes come
// and go.
std::string DeleteBoxLayout(const std::string& extra = "") {
  return DialogSection(320, 170) +
         "[bodytext]\nstr=The player's progress will be lost.\npos=20,24\ndim=280,40\n" + FontKeys() +
         "[deletetext]\npos=20,70\ndim=280,20\n" + FontKeys() +
         "[yesbutton]\nimg=img/button.bmp\npos=70,110\nenter=1\n"
         "[nobutton]\nimg=img/button.bmp\npos=190,110\nesc=1\n" + extra;
}

class DeleteNameTest : public stocktest::StockFixture {
 protected:
  // The fixture's list owns the layout and the caller only borrows the pointer. A test that gives
  // the layout to another owner must first release it from that list.
  ConfigFileDeleteNameDialog* Load(const std::string& extra = "") {
    WriteFile("cfg/ddelname.cfg", DeleteBoxLayout(extra));
    auto* layout = new ConfigFileDeleteNameDialog(L"cfg/ddelname.cfg", nullptr, false);
    layouts.emplace_back(layout);
    return layout;
  }
  DeleteNameDialog* Make(ConfigFileDeleteNameDialog* layout, const std::wstring& name) {
    return new DeleteNameDialog(layout, cast.get(), 3, nullptr, name, nullptr);
  }
};

TEST_F(DeleteNameTest, TheQuestionNamesThePlayerAsStored) {
  // The first two rows get the default words around the name, with its case, blank and underscore
  // kept. In the third, [deletetext2] replaces both parts, blanks included: "Really forget " +
  // "Zo" + " for good?".
  const struct {
    const char* extra;
    const wchar_t* name;
    const wchar_t* question;
  } cases[] = {
      {"", L"Abc", L"Delete Abc?"},
      {"", L"a B_c", L"Delete a B_c?"},
      {"[deletetext2]\nbeforename=Really forget \naftername= for good?\n", L"Zo", L"Really forget Zo for good?"},
  };
  for (const auto& c : cases) {
    ConfigFileDeleteNameDialog* layout = Load(c.extra);
    EXPECT_TRUE(layout->GetBodyText()->GetCombine());
    EXPECT_TRUE(layout->GetDeleteText()->GetCombine());
    DeleteNameDialog* box = Make(layout, c.name);
    ASSERT_NE(box->GetQuestionItem(), nullptr);
    EXPECT_EQ(box->GetQuestionItem()->GetText(), c.question);
    EXPECT_TRUE(box->ValidateCloseDialog(1));
    ASSERT_NE(box->GetItemByID(1), nullptr);
    EXPECT_EQ(box->GetItemByID(1)->GetExit(), 1);
    EXPECT_EQ(box->GetItemByID(2)->GetExit(), 2);
    // The layout's enter=1 and esc=1 decide this: Yes is item 1 and No is item 2.
    EXPECT_EQ(box->GetEnterKeyItem(), box->GetItemByID(1));
    EXPECT_EQ(box->GetEscKeyItem(), box->GetItemByID(2));
    // Comparing addresses works because c is a reference; a copy would never match the first row.
    if (&c == &cases[0]) {
      box->Init(layout, L"dialog");
      box->Show(0, 0, -1, -1, false, 200);
      Settle();
      SavePicture("deletename");
    }
    delete box;
  }
}

TEST_F(DeleteNameTest, NoLeavesThePlayersFileAlone) {
  WriteFile("cfg/dplayas.cfg", DialogSection(380, 300) +
                                   "[okbutton]\nimg=img/button.bmp\npos=30,236\n[cancelbutton]\nimg=img/button.bmp\n"
                                   "pos=110,236\n[deletebutton]\nimg=img/button.bmp\npos=190,236\n[playerlist]\n"
                                   "pos=30,40\ndim=280,136\n" + FontKeys() + "[text]\nwelcome=Hello\nclickhere=Add\n");
  ConfigFilePlayers* players = Players({L"Ann", L"Bob"});
  script->_deleteNameLayout = Load();
  // Drops the fixture's claim, as two owners would delete the layout twice. back() is the right
  // entry only while no other layout has been loaded since.
  layouts.back().release();  // the script's now
  auto* layout = new ConfigFilePlayAsDialog(L"cfg/dplayas.cfg", nullptr, false);
  script->_playAsLayout = layout;
  auto* box = new PlayAsDialog(players, layout, script.get(), cast.get(), 1, nullptr, fw.get(), nullptr);
  script->_playAsDialog = box;
  box->Init(layout, L"dialog");
  box->Show(0, 0, -1, -1, false, 200);
  Settle();
  // Row 0 is the "Add" entry, so row 2 is Bob.
  box->GetList()->SetListBoxIndex(2);
  Click(box, box->GetDeleteButton());
  auto* question = dynamic_cast<DeleteNameDialog*>(script->GetDeleteNameDialog());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->GetQuestionItem()->GetText(), L"Delete Bob?");
  Settle();
  Click(question, question->GetItemByID(2));
  Settle();
  EXPECT_EQ(box->GetNameList(), (std::vector<std::wstring>{L"Add", L"Ann", L"Bob"}));
  // A second object is built from the file, so this checks what is stored and not just the list on
  // display.
  EXPECT_EQ(ConfigFilePlayers(L"players.cfg").GetSortedPlayers(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
  EXPECT_TRUE(script->calls.empty());
  EXPECT_EQ(cast->GetDialog(), box);
}

// The layout's controls are shared: each keeps the item of the newest box
// only while that box lives, whichever box goes first.
TEST_F(DeleteNameTest, SharedControlsNeverKeepTheItemOfADeletedBox) {
  ConfigFileDeleteNameDialog* layout = Load();
  Control* controls[] = {layout->GetBodyText(), layout->GetDeleteText(), layout->GetYesButton(),
                         layout->GetNoButton()};
  for (bool newestFirst : {true, false}) {
    DeleteNameDialog* older = Make(layout, L"Ann");
    DeleteNameDialog* newer = Make(layout, L"Bob");
    for (Control* c : controls) {
      ASSERT_NE(c->GetItem(), nullptr);
      // Building the second box on the layout has moved each control from the older box's item to
      // the newer one's.
      EXPECT_EQ(c->GetItem()->GetDialog(), newer) << newestFirst;
    }
    if (newestFirst) {
      delete newer;
      // The controls end up empty; they do not fall back to the older box, whose own item still
      // holds its text.
      for (Control* c : controls) EXPECT_EQ(c->GetItem(), nullptr);
      EXPECT_EQ(older->GetQuestionItem()->GetText(), L"Delete Ann?");
      delete older;
    } else {
      delete older;
      // The older box's end must not clear items that are no longer its own.
      for (Control* c : controls) EXPECT_EQ(c->GetItem()->GetDialog(), newer);
      EXPECT_EQ(newer->GetQuestionItem()->GetText(), L"Delete Bob?");
      delete newer;
      for (Control* c : controls) EXPECT_EQ(c->GetItem(), nullptr);
    }
  }
  // Through the script's slot: each new box deletes the one before.
  for (const wchar_t* name : {L"Ann", L"Bob", L"Cy"}) script->ReplaceDeleteNameDialog(Make(layout, name));
  // Make runs before the replacement, so the new box already holds the controls when the one
  // before is deleted.
  EXPECT_EQ(layout->GetDeleteText()->GetItem()->GetText(), L"Delete Cy?");
}

}  // namespace
