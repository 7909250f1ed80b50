// The play-as box on the fake clock: the click-here line and the one
// automatic opening of name entry, the Add button, OK on the click-here
// line, a new player while a start button waits, deleting (the last
// player, the last line of a longer list, without a welcome line), the
// lines against the players file, double clicks, the slider, the Delete
// key and the arrows; and its picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/ConfigFileDeleteNameDialog.h"
#include "framework/dialogs/ConfigFileEnterNameDialog.h"
#include "framework/dialogs/ConfigFilePlayAsDialog.h"
#include "framework/dialogs/ConfigFileRulesDialog.h"
#include "framework/dialogs/DeleteNameDialog.h"
#include "framework/dialogs/EnterNameDialog.h"
#include "framework/dialogs/PlayAsDialog.h"
#include "framework/scene/CastMemberText.h"
#include "tests/framework/dialogs/StockDialogSupport.h"

namespace {

using desctest::FontKeys;
using stocktest::DialogSection;
using stocktest::NarrowStrings;
using Names = std::vector<std::wstring>;

// The override keeps the name and plays nothing, so a test can compare the exact sounds asked for,
// in order.
class NotedPlayAs : public PlayAsDialog {
 public:
  using PlayAsDialog::PlayAsDialog;
  void PlayNamedSound(const std::wstring& name) override { sounds.push_back(stocktest::Narrow(name)); }
  NarrowStrings sounds;
};

std::string PlayAsLayout(bool add, bool slider) {
  std::string s = DialogSection(380, 300) +
                  "[okbutton]\nimg=img/button.bmp\npos=30,236\n[cancelbutton]\nimg=img/button.bmp\npos=110,236\n"
                  "[deletebutton]\nimg=img/button.bmp\npos=190,236\n"
                  "[upbutton]\nimg=img/arrow.bmp\npos=320,40\n[downbutton]\nimg=img/arrow.bmp\npos=320,160\n"
                  "[playerlist]\npos=30,40\ndim=280,136\ntextcol=43,42,51\nhilightcol=242,193,78\n"
                  "backcol=232,216,176\n" + FontKeys() +
                  "[text]\nwelcome=Welcome, new player!\nclickhere=Click here to add your name\n";
  if (add) s += "[addbutton]\nimg=img/button.bmp\npos=270,236\n";
  if (slider) {
    s += "[slider]\nleftimage=img/vtrack.bmp\nrightimage=img/vtrack.bmp\nknobimage=img/knob.bmp\norientation=1\n"
         "pos=340,56\n";
  }
  return s;
}

// The ids matter to the tests: item 1 is OK and item 2 is Cancel. The input takes at most 12
// letters, so names typed by a test must stay within that.
std::string EnterNameLayout() {
  return DialogSection(320, 190, "2=ok\n3=cancel\n") +
         "[ok]\ntype=button\nid=1\nexitcode=1\nimg=img/button.bmp\npos=70,130\nenter=1\n"
         "[cancel]\ntype=button\nid=2\nexitcode=2\nimg=img/button.bmp\npos=190,130\nesc=1\n"
         "[bodytext]\nstr=Please type your name:\npos=20,24\ndim=280,20\njustify=2\n" + FontKeys() +
         "col=43,42,51\nshadowdepth=0\n"
         "[textinput]\npos=40,52\ndim=240,24\nlimit=12\n" + FontKeys() + "col=43,42,51\nbackcol=250,243,224\n"
         "[info]\npos=20,90\nwidth=280\njustify=2\n" + FontKeys() + "col=200,85,61\nshadowcol=-1,0,0\n"
         "[text]\nenter1=Up to\nenter2=letters\ncannotbeempty=Please type a name.\nalreadyinuse=That name is taken.\n";
}

// The buttons carry no id lines here, unlike those of the enter-name layout, yet ConfirmDelete
// still reaches the yes button as item 1.
std::string DeleteNameLayout() {
  return DialogSection(320, 170) +
         "[bodytext]\nstr=The player's progress will be lost.\npos=20,24\ndim=280,40\n" + FontKeys() +
         "[deletetext]\npos=20,70\ndim=280,20\n" + FontKeys() +
         "[yesbutton]\nimg=img/button.bmp\npos=70,110\nenter=1\n"
         "[nobutton]\nimg=img/button.bmp\npos=190,110\nesc=1\n";
}

// A one-page rules box with its Done button.
std::string RulesLayout() {
  return DialogSection(420, 320) + "[background]\npages=1\n[donebutton]\nimg=img/button.bmp\npos=180,260\n"
         "[title]\npos=20,24\nwidth=380\njustify=2\n" + FontKeys() + "[text]\npos=60,100\ndim=300,140\n" +
         FontKeys() + "[page1]\ntitle=Swap\nrule=Swap two neighbours.\n";
}

// Holds one play-as box with the script it reports to. Open builds the box; the other helpers
// drive the enter-name and delete-name boxes that the script opens from it, and Lines and Sorted
// give the two sides of the usual comparison.
class PlayAsTest : public stocktest::StockFixture {
 protected:
  // The base goes first, since the steps after it use its script and its file helper. Each layout
  // file is written before the layout object that names it is made.
  void SetUp() override {
    StockFixture::SetUp();
    WriteFile("cfg/dentername.cfg", EnterNameLayout());
    WriteFile("cfg/ddelname.cfg", DeleteNameLayout());
    script->_enterNameLayout = new ConfigFileEnterNameDialog(L"cfg/dentername.cfg", nullptr, false);
    script->_deleteNameLayout = new ConfigFileDeleteNameDialog(L"cfg/ddelname.cfg", nullptr, false);
    nameLine = std::make_unique<CastMemberText>();
    // A known text to start from: a deletion either replaces it with the welcome or must leave it
    // as it is.
    nameLine->SetText(L"Abc");
    script->_playerNameText = nameLine.get();
  }
  void TearDown() override {
    // Both lines are only lent to the script: the name line belongs to the fixture and a rating
    // line to the body of a test. The script lets go of them before the base takes it down.
    script->_playerNameText = nullptr;
    script->_ratingText = nullptr;
    StockFixture::TearDown();
  }
  // The box over a players file of these names, shown and past the guard.
  NotedPlayAs* Open(const Names& names, bool add = false, bool slider = false) {
    // Written anew on every call, because the two flags decide which sections the layout has.
    WriteFile("cfg/dplayas.cfg", PlayAsLayout(add, slider));
    players = Players(names);
    script->_playAsLayout = layout = new ConfigFilePlayAsDialog(L"cfg/dplayas.cfg", nullptr, false);
    box = new NotedPlayAs(players, layout, script.get(), cast.get(), 1, nullptr, fw.get(), nullptr);
    script->_playAsDialog = box;  // the script deletes it
    // Init already fills the list and makes the buttons, so both can be read before Show. Settle
    // then lets enough time pass for clicks to count, and for name entry to open by itself when
    // there is no player.
    box->Init(layout, L"dialog");
    box->Show(0, 0, -1, -1, false, 200);
    Settle();
    return box;
  }
  // A closed box is still returned: the first test finds the cancelled one here again. A null
  // result therefore means that name entry was not opened, while a non-null one does not prove
  // that it is open now.
  EnterNameDialog* EnterName() { return dynamic_cast<EnterNameDialog*>(script->GetEnterNameDialog()); }
  DeleteNameDialog* DeleteName() { return dynamic_cast<DeleteNameDialog*>(script->GetDeleteNameDialog()); }
  Names Lines() { return box->GetNameList(); }
  // The file's names after the click-here line, when there is one.
  Names Sorted(bool clickHere) {
    Names n;
    if (clickHere) n.push_back(L"Click here to add your name");
    // The names come from the players object and not from the box, so comparing this with Lines
    // checks one against the other. With no players and clickHere set, the result is the
    // click-here line alone.
    for (const auto& s : players->GetSortedPlayers()) n.push_back(s);
    return n;
  }
  // Types a name into the open enter-name box and presses its OK.
  void EnterNewName(const std::string& name) {
    // A failed ASSERT leaves only this helper, and the calling test carries on with its own
    // checks.
    ASSERT_NE(EnterName(), nullptr);
    // The box has only just opened, so it needs its own wait before input; the second Settle lets
    // the effects of OK finish.
    Settle();
    Type(name);
    Click(EnterName(), EnterName()->GetItemByID(1));
    Settle();
  }
  // The line number counts the click-here line. With that line, 1 is the first player; with an Add
  // button, 0 is. The line is selected first because Delete acts on the selection.
  void ConfirmDelete(int line) {
    box->GetList()->SetListBoxIndex(line);
    Click(box, box->GetDeleteButton());
    ASSERT_NE(DeleteName(), nullptr);
    Settle();
    Click(DeleteName(), DeleteName()->GetItemByID(1));
    Settle();
  }

  ConfigFilePlayers* players = nullptr;
  ConfigFilePlayAsDialog* layout = nullptr;
  // Good from Open until the script goes. A test that runs TearDown and SetUp midway must call
  // Open again before it uses the box.
  NotedPlayAs* box = nullptr;
  std::unique_ptr<CastMemberText> nameLine;
};

// Builds the box step by step instead of through Open, because the state between Init and Show is
// part of what is tested.
TEST_F(PlayAsTest, AnEmptyFileShowsTheClickHereLineAndOpensNameEntryOnceWhenOnTop) {
  WriteFile("cfg/dplayas.cfg", PlayAsLayout(false, false));
  players = Players({});
  script->_playAsLayout = layout = new ConfigFilePlayAsDialog(L"cfg/dplayas.cfg", nullptr, false);
  box = new NotedPlayAs(players, layout, script.get(), cast.get(), 1, nullptr, fw.get(), nullptr);
  script->_playAsDialog = box;
  box->Init(layout, L"dialog");
  EXPECT_EQ(Lines(), Names{L"Click here to add your name"});
  EXPECT_EQ(box->GetAddButton(), nullptr);
  // The list is empty and a frame has run, but the box is not shown yet, so this isolates being on
  // top as the condition for the automatic opening.
  Frames(now_ + 10);
  EXPECT_EQ(EnterName(), nullptr) << "not on top yet";

  box->Show(0, 0, -1, -1, false, 200);
  Frames(now_ + 10);
  ASSERT_NE(EnterName(), nullptr);
  EXPECT_EQ(cast->GetDialog(), EnterName()) << "stacked on the play-as box";
  EXPECT_TRUE(box->GetDeleteButton()->GetInactive());

  // Cancel: the box is on top again, and name entry stays closed.
  EnterNameDialog* first = EnterName();
  Settle();
  Click(first, first->GetItemByID(2));
  // Half a second of frames gives a second opening ample time to happen. The file still has no
  // player, so an empty list alone must not be enough to open name entry again.
  Frames(now_ + 500);
  EXPECT_EQ(cast->GetDialog(), box) << (cast->GetDialog() ? stocktest::Narrow(cast->GetDialog()->GetName()) : "none")
      << " top " << (cast->GetTopDialog() != nullptr) << " shown " << first->IsShown();
  EXPECT_EQ(EnterName(), first) << "no second opening";
  SavePicture("playas-clickhere");
}

// With an Add button an empty file gives a list with no lines at all, so Delete has nothing to act
// on. Name entry has already opened during the Settle inside Open.
TEST_F(PlayAsTest, WithAnAddButtonAnEmptyListHasDeleteInactiveAndOpensNameEntry) {
  Open({}, true);
  EXPECT_TRUE(box->HasAddButton());
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(box->GetDeleteButton()->GetInactive());
  EXPECT_NE(EnterName(), nullptr);
}

TEST_F(PlayAsTest, OkOnTheClickHereLineOpensNameEntryAndStaysOpen) {
  Open({L"Abc"});
  EXPECT_EQ(EnterName(), nullptr) << "a player exists: no automatic opening";
  // Index 0 is the click-here line here, so the OK below asks for a new player although Abc
  // exists.
  ASSERT_EQ(box->GetList()->GetListBoxIndex(), 0);
  Click(box, box->GetItemByID(PlayAsDialog::kOkId));
  ASSERT_NE(EnterName(), nullptr);
  EXPECT_TRUE(cast->Contains(box));
  // Name entry lies on top, but the modal place still belongs to the play-as box.
  EXPECT_EQ(cast->GetModalDialog(), box) << "not closed";
  EXPECT_TRUE(std::find(script->calls.begin(), script->calls.end(), "PlayAsDialogClosed 1,Abc") == script->calls.end());
}

TEST_F(PlayAsTest, ANewPlayerWhileAStartButtonWaitsClosesTheBoxAndStartsTheGame) {
  Open({L"Abc"});
  // This is what makes a start button wait. The new name then counts as the choice of player, and
  // the start goes ahead without a further OK.
  script->SetGameVariant(3);
  Click(box, box->GetItemByID(PlayAsDialog::kOkId));  // on the click-here line
  EnterNewName("Zed");
  EXPECT_EQ(Lines(), Sorted(true));
  EXPECT_EQ(Lines().back(), L"Zed");
  EXPECT_EQ(box->GetList()->GetListBoxSelectedText(), L"Zed");
  // The order is part of the check: the script must learn the player's name before the start
  // button is pressed again on its behalf.
  EXPECT_EQ(script->calls, (NarrowStrings{"PlayAsDialogClosed 1,Zed", "ButtonClicked 3,1"}));
  EXPECT_EQ(cast->GetDialog(), nullptr) << "every box of the cast is gone";
  EXPECT_FALSE(box->IsShown() && cast->GetModalDialog() == box);
  // A fresh object reads the file from disk, which shows that the new name was saved and not just
  // held in memory.
  ConfigFilePlayers reread(L"players.cfg");
  EXPECT_EQ(reread.GetSortedPlayers(), (Names{L"Abc", L"Zed"}));
}

TEST_F(PlayAsTest, ANewPlayerWithoutAWaitingStartStaysInTheList) {
  Open({L"Abc"}, true);
  Click(box, box->GetAddButton());
  EnterNewName("Bo");
  EXPECT_EQ(Lines(), Sorted(false));
  EXPECT_FALSE(box->GetDeleteButton()->GetInactive());
  EXPECT_EQ(cast->GetDialog(), box);
  // Adding a player is not choosing one: with no start waiting, the script hears neither a closing
  // nor a button.
  EXPECT_TRUE(script->calls.empty());
}

TEST_F(PlayAsTest, DeletingTheLastPlayerShowsTheWelcomeAndClearsTheEnginesName) {
  fw->SetPlayerName(L"Abc");
  Open({L"Abc"});
  // Has to follow Open, which makes the players object. The engine's name and the current player
  // now agree, so the deletion below hits the player in use.
  players->SetCurrentPlayer(L"Abc");
  ConfirmDelete(1);
  EXPECT_EQ(Lines(), Sorted(true));
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(nameLine->GetText(), L"Welcome, new player!");
  EXPECT_TRUE(box->GetDeleteButton()->GetInactive());
  EXPECT_EQ(fw->GetPlayerName(), L"");
  EXPECT_EQ(script->calls, NarrowStrings{"DeletedPlayer Abc"});
  EXPECT_TRUE(ConfigFilePlayers(L"players.cfg").GetSortedPlayers().empty());
  // The file is now as empty as in the first test, where name entry opens by itself. After a
  // deletion it has to stay shut, even over half a second of frames.
  Frames(now_ + 500);
  EXPECT_EQ(EnterName(), nullptr) << "no automatic opening after a deletion";
  EXPECT_TRUE(box->PlayerDeleted());
}

TEST_F(PlayAsTest, DeletingWithoutAWelcomeOrRatingLineSkipsThem) {
  script->_playerNameText = nullptr;
  // The flag is on while there is no rating line, so the deletion has to test the pointer; going
  // by the flag alone would write through null.
  script->_showRating = true;  // yet the menu made no rating line
  fw->SetPlayerName(L"Abc");
  Open({L"Abc"});
  players->SetCurrentPlayer(L"Abc");
  ConfirmDelete(1);
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(fw->GetPlayerName(), L"");
  EXPECT_TRUE(box->GetDeleteButton()->GetInactive());
}

TEST_F(PlayAsTest, DeletingTheCurrentPlayerEmptiesTheRatingLine) {
  CastMemberText rating;
  rating.SetText(L"Rating 1600");
  script->_ratingText = &rating;
  script->_showRating = true;
  Open({L"Abc"});
  players->SetCurrentPlayer(L"Abc");
  ConfirmDelete(1);
  EXPECT_EQ(rating.GetText(), L"");
  // The rating line is a local that dies with this body, before TearDown runs, so the script must
  // not keep its address.
  script->_ratingText = nullptr;
}

TEST_F(PlayAsTest, DeletingTheSelectedLastLineOfALongerListSelectsTheNewLast) {
  Open({L"Ann", L"Bob", L"Cy", L"Dee"});
  // The lines are 0 click-here, 1 Ann, 2 Bob, 3 Cy and 4 Dee. Removing 4 leaves 3 as the highest
  // index, so the selection has to move back to Cy instead of pointing past the end.
  ConfirmDelete(4);
  EXPECT_EQ(Lines(), Sorted(true));
  EXPECT_EQ(box->GetList()->GetListBoxIndex(), 3);
  EXPECT_EQ(box->GetList()->GetListBoxSelectedText(), L"Cy");
  EXPECT_FALSE(box->GetDeleteButton()->GetInactive());
  EXPECT_EQ(nameLine->GetText(), L"Abc") << "another player is still chosen";
}

TEST_F(PlayAsTest, TheLinesFollowThePlayersFileThroughAddsAndDeletes) {
  Open({L"Ann", L"Bob"}, true);
  Click(box, box->GetAddButton());
  EnterNewName("Cy");
  EXPECT_EQ(Lines(), Sorted(false));
  ConfirmDelete(0);
  EXPECT_EQ(Lines(), Sorted(false));
  EXPECT_EQ(Lines(), (Names{L"Bob", L"Cy"}));
  Click(box, box->GetAddButton());
  EnterNewName("Ann");
  EXPECT_EQ(Lines(), Sorted(false));
  // Ann comes last although the alphabet would put it first: a name added again goes to the end,
  // after Bob and Cy.
  EXPECT_EQ(Lines(), (Names{L"Bob", L"Cy", L"Ann"}));
  ConfirmDelete(1);
  EXPECT_EQ(Lines(), (Names{L"Bob", L"Ann"}));
  EXPECT_EQ(ConfigFilePlayers(L"players.cfg").GetSortedPlayers(), Lines());
}

// Runs the same double click on either side of the limit: at 499 ms it acts as Return on Bob and
// closes the box, at 500 ms it is two single clicks.
TEST_F(PlayAsTest, TwoClicksOnALineActAsReturnOnlyWithin500Ms) {
  const struct {
    unsigned gap;
    bool closes;
  } cases[] = {{499, true}, {500, false}};
  for (const auto& c : cases) {
    // The first case closes its box, so the second needs a new fixture state. The framework sets
    // up once per test, hence the calls by hand.
    if (&c != &cases[0]) {
      TearDown();
      SetUp();
    }
    Open({L"Ann", L"Bob"});
    ClickLine(box, box->GetList(), 2);
    // Moves the clock by exactly the gap under test, so nothing else may advance it between the
    // two clicks.
    Frame(now_ + c.gap);
    manager->Render();
    ClickLine(box, box->GetList(), 2);
    const bool closed = std::find(script->calls.begin(), script->calls.end(), "PlayAsDialogClosed 1,Bob") !=
                        script->calls.end();
    EXPECT_EQ(closed, c.closes) << c.gap;
    Frames(now_ + 50);  // the closing fade
    // Checked only after the fade, because the box is still the modal one while it fades out.
    EXPECT_EQ(cast->GetModalDialog() != box, c.closes) << c.gap;
  }
}

TEST_F(PlayAsTest, TheSliderScrollsFromTopToBottomAndLeavesAShortListAtTheTop) {
  Open({L"P1", L"P2", L"P3", L"P4", L"P5", L"P6", L"P7", L"P8", L"P9", L"P10", L"P11", L"P12"}, false, true);
  ASSERT_NE(box->GetSlider(), nullptr);
  const int visible = box->GetList()->GetListBoxNumLines();
  ASSERT_GT(visible, 2);
  // Twelve players and the click-here line make 13 lines. With 6 of them visible, for example, the
  // last scroll position would be 7.
  const int last = 13 - visible;
  ASSERT_GT(last, 0);
  // The slider runs opposite to the list: 0 is the bottom and 100 the top. Halfway the position is
  // cut to a whole line, so a last position of 7 gives 7 * 50 / 100 = 3.
  box->SliderSet(PlayAsDialog::kSliderId, 0);
  EXPECT_EQ(box->GetList()->GetListBoxScrollPos(), last);
  box->SliderSet(PlayAsDialog::kSliderId, 50);
  EXPECT_EQ(box->GetList()->GetListBoxScrollPos(), last * 50 / 100);
  box->SliderSet(PlayAsDialog::kSliderId, 100);
  EXPECT_EQ(box->GetList()->GetListBoxScrollPos(), 0);
  SavePicture("playas-slider");

  TearDown();
  SetUp();
  // One player and the click-here line are 2 lines, fewer than are visible, so lines minus visible
  // is negative. The scroll position must stop at 0.
  Open({L"Ann"}, false, true);
  box->SliderSet(PlayAsDialog::kSliderId, 0);
  EXPECT_EQ(box->GetList()->GetListBoxScrollPos(), 0);
}

TEST_F(PlayAsTest, TheDeleteKeyOnTheClickHereLineOnlyPlaysTheSelectSound) {
  Open({L"Ann"});
  // Drops whatever opening the box recorded, so the comparison below sees only the key's own
  // sound.
  box->sounds.clear();
  Key(SDLK_DELETE);
  EXPECT_EQ(box->sounds, NarrowStrings{"AU_DIALOG_SELECT"});
  EXPECT_EQ(DeleteName(), nullptr);
  box->GetList()->SetListBoxIndex(1);
  Key(SDLK_DELETE);
  ASSERT_NE(DeleteName(), nullptr);
  EXPECT_EQ(DeleteName()->GetQuestionItem()->GetText(), L"Delete Ann?");
}

TEST_F(PlayAsTest, TheArrowsMoveTheSelectionWithinTheList) {
  Open({L"P1", L"P2", L"P3", L"P4", L"P5", L"P6", L"P7", L"P8", L"P9", L"P10", L"P11", L"P12"});
  DialogItem* list = box->GetList();
  const int visible = list->GetListBoxNumLines();
  Key(SDLK_UP);
  EXPECT_EQ(list->GetListBoxIndex(), 0) << "not above the first line";
  for (int i = 0; i < visible; ++i) Key(SDLK_DOWN);
  EXPECT_EQ(list->GetListBoxIndex(), visible);
  EXPECT_EQ(list->GetListBoxScrollPos(), 1) << "the list follows past its visible lines";
  // More steps than there are lines left, so the surplus presses must be ignored at index 12, the
  // last of 13 lines.
  for (int i = 0; i < 20; ++i) Key(SDLK_DOWN);
  EXPECT_EQ(list->GetListBoxIndex(), 12) << "not past the last line";
  Key(SDLK_LEFT);
  EXPECT_EQ(list->GetListBoxIndex(), 12);
  Key(SDLK_UP);
  EXPECT_EQ(list->GetListBoxIndex(), 11);
}

TEST_F(PlayAsTest, OkOnAPlayerStoresTheRatingAndLocationOptions) {
  script->_showRating = true;
  script->_showLocation = true;
  Open({L"Ann"});
  players->AddRating(L"Ann", 1720);
  box->GetList()->SetListBoxIndex(1);
  Click(box, box->GetItemByID(PlayAsDialog::kOkId));
  ConfigFilePlayers reread(L"players.cfg");
  EXPECT_EQ(static_cast<std::wstring>(reread.Value(L"playerrating", L"Ann", L"")), L"1720");
  // No location was given for Ann, so a placeholder is stored. It differs from the default passed
  // to Value, so a missing key would fail this check.
  EXPECT_EQ(static_cast<std::wstring>(reread.Value(L"playerloc", L"Ann", L"")), L"????");
  EXPECT_EQ(script->calls, NarrowStrings{"PlayAsDialogClosed 1,Ann"});
}

// The script's own operation: each call replaces the box before.
TEST_F(PlayAsTest, TheScriptShowsAFreshBoxEachTime) {
  ScriptOnScreen();
  Frames(now_ + 10);  // the screen takes the script's menu cast
  WriteFile("cfg/dplayas.cfg", PlayAsLayout(false, false));
  script->_players = new ConfigFilePlayers(L"players.cfg");
  script->_playAsLayout = new ConfigFilePlayAsDialog(L"cfg/dplayas.cfg", nullptr, false);
  script->_enterNameLayout = new ConfigFileEnterNameDialog(L"cfg/dentername.cfg", nullptr, false);
  script->ShowPlayAsDialog(0);
  CastMemberDialog* first = script->GetPlayAsDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetCast(), script->GetMenuCast());
  EXPECT_EQ(script->GetMenuCast()->GetModalDialog(), first);
  Frames(now_ + 20);
  ASSERT_NE(EnterName(), nullptr) << "no player yet: name entry opens";
  // A new box while name entry is still open: the open box no longer
  // reports to the box that goes.
  EnterNameDialog* open = EnterName();
  script->ShowPlayAsDialog(0);
  EXPECT_EQ(open->GetListener(), nullptr);
  Settle();
  // The open box has no listener any more, so its Cancel has to work without anyone to report to.
  Click(open, open->GetItemByID(2));
  Frames(now_ + 50);
  script->ShowPlayAsDialog(0);
  Frames(now_ + 20);
  CastMemberDialog* second = script->GetPlayAsDialog();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(script->GetMenuCast()->GetModalDialog(), second);
  int boxes = 0;
  // Old and new boxes share this name, and each match adds 1, so a box left behind in the cast
  // would raise the count above 1.
  for (CastMember* m : script->GetMenuCast()->GetCastMembers()) boxes += m->GetName() == L"PlayAsDialog";
  EXPECT_EQ(boxes, 1) << "the first box is gone";
}

// Quitting with the stock boxes open: each goes before the layout whose
// controls it reads as it goes (under AddressSanitizer a freed control is
// caught; without it the quit crashed).
TEST_F(PlayAsTest, QuittingWithTheBoxesOpenDeletesEachBeforeItsLayout) {
  ScriptOnScreen();
  Frames(now_ + 10);  // the screen takes the script's menu cast
  WriteFile("cfg/dplayas.cfg", PlayAsLayout(false, false));
  WriteFile("cfg/drules.cfg", RulesLayout());
  Players({L"Ann", L"Bo"});
  script->_playAsLayout = new ConfigFilePlayAsDialog(L"cfg/dplayas.cfg", nullptr, false);
  script->_enterNameLayout = new ConfigFileEnterNameDialog(L"cfg/dentername.cfg", nullptr, false);
  script->_deleteNameLayout = new ConfigFileDeleteNameDialog(L"cfg/ddelname.cfg", nullptr, false);
  script->_rulesLayout = new ConfigFileRulesDialog(L"cfg/drules.cfg", nullptr, false);
  script->ShowPlayAsDialog(0);
  auto* playAs = dynamic_cast<PlayAsDialog*>(script->GetPlayAsDialog());
  ASSERT_NE(playAs, nullptr);
  Settle();
  playAs->GetList()->SetListBoxIndex(1);  // a player, not the click-here line
  Click(playAs, playAs->GetDeleteButton());
  ASSERT_NE(DeleteName(), nullptr) << "Delete asks first";
  Cast* menu = script->GetMenuCast();
  ASSERT_TRUE(menu->Contains(DeleteName()));
  // The rules box joins the play-as box and the delete question, so three boxes are open when the
  // script goes.
  script->ShowRules();
  ASSERT_NE(script->GetRulesDialog(), nullptr);
  Frames(now_ + 20);
  script.reset();  // the program quits
  // TearDown writes through the script pointer, so the fixture needs a script again after the
  // reset.
  script = std::make_unique<stocktest::RecordingScript>(fw.get());
}

}  // namespace
