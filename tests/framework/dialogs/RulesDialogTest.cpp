// The rules box: one page (no turning buttons), three pages (greying both
// ways, a frame a page), Done and reopening on page 1 through the script,
// "pages" 2.9, layouts without pages or turning pictures, and the menu
// resources that make the stock layouts; its picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/dialogs/ConfigFileDeleteNameDialog.h"
#include "framework/dialogs/ConfigFileEnterNameDialog.h"
#include "framework/dialogs/ConfigFilePlayAsDialog.h"
#include "framework/dialogs/ConfigFileRulesDialog.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/RulesDialog.h"
#include "tests/framework/dialogs/StockDialogSupport.h"

namespace {

using desctest::FontKeys;
using stocktest::DialogSection;
using stocktest::NarrowStrings;

// Keeps the names of the sounds and plays none, which lets a test count how many clicks were
// accepted.
class NotedRules : public RulesDialog {
 public:
  using RulesDialog::RulesDialog;
  void PlayNamedSound(const std::wstring& name) override { sounds.push_back(stocktest::Narrow(name)); }
  NarrowStrings sounds;
};

// The page count is passed as text so that tests can try values such as 2.9 or x. All three page
// sections are written whatever the count, so a test can tell whether a page beyond it is ignored.
std::string RulesBoxLayout(const std::string& pages, bool turningPictures = true) {
  std::string s = DialogSection(420, 320) + "[background]\npages=" + pages +
                  "\nrulesimgs=img/strip.bmp\nrulesimgspos=190,56\n"
                  "[donebutton]\nimg=img/button.bmp\npos=180,260\n";
  if (turningPictures) {
    s += "[nextbutton]\nimg=img/arrow.bmp\npos=372,160\n[prevbutton]\nimg=img/arrow.bmp\npos=32,160\n";
  }
  s += "[title]\npos=20,24\nwidth=380\njustify=2\ncol=43,42,51\n" + FontKeys() +
       "[text]\npos=60,100\ndim=300,140\njustify=2\ncol=43,42,51\n" + FontKeys() +
       "[page1]\ntitle=Swap\nrule=Swap two neighbours to line up three.\n"
       "[page2]\ntitle=Gold\nrule=Matches on a cell turn it gold.\n"
       "[page3]\ntitle=Win\nrule=Turn every cell gold to win the board.\n";
  return s;
}

class RulesTest : public stocktest::StockFixture {
 protected:
  // The fixture's list takes the layout, so one test can load several in a row. Each call rewrites
  // the same file, so the layout object is made right after it.
  ConfigFileRulesDialog* Load(const std::string& pages, bool turning = true) {
    WriteFile("cfg/drules.cfg", RulesBoxLayout(pages, turning));
    auto* layout = new ConfigFileRulesDialog(L"cfg/drules.cfg", nullptr, false);
    layouts.emplace_back(layout);
    return layout;
  }
  NotedRules* Open(ConfigFileRulesDialog* layout) {
    // The 5 is the box's id, and tests that call DialogButtonClicked directly pass the same
    // number.
    box = new NotedRules(layout, cast.get(), 5, nullptr, nullptr);
    owned.push_back(box);
    box->Init(layout, L"dialog");
    box->Show(0, 0, -1, -1, false, 200);
    Settle();
    return box;
  }
  std::wstring Title() { return box->GetTitleItem()->GetText(); }
  NotedRules* box = nullptr;
};

TEST_F(RulesTest, OnePageHasNoTurningButtons) {
  Open(Load("1"));
  EXPECT_EQ(box->GetItemByID(RulesDialog::kNextId), nullptr);
  EXPECT_EQ(box->GetItemByID(RulesDialog::kPrevId), nullptr);
  ASSERT_NE(box->GetItemByID(RulesDialog::kDoneId), nullptr);
  EXPECT_EQ(Title(), L"Swap");
  EXPECT_EQ(box->GetRuleItem()->GetText(), L"Swap two neighbours to line up three.");
  // Pages count from 1 and picture frames from 0, so page 1 shows frame 0.
  EXPECT_EQ(box->GetPictureItem()->GetCurrentFrame(), 0);
  Click(box, box->GetDoneItem());
  EXPECT_EQ(box->sounds, NarrowStrings{"AU_DIALOG_SELECT"}) << "Done plays the select sound too";
  Frames(now_ + 50);
  EXPECT_EQ(cast->GetDialog(), nullptr);
}

TEST_F(RulesTest, ThreePagesTurnWithTheButtonsGreyedAtEitherEnd) {
  Open(Load("3"));
  DialogItem* next = box->GetItemByID(RulesDialog::kNextId);
  DialogItem* prev = box->GetItemByID(RulesDialog::kPrevId);
  ASSERT_NE(next, nullptr);
  ASSERT_NE(prev, nullptr);
  EXPECT_TRUE(prev->GetInactive());
  EXPECT_FALSE(next->GetInactive());
  EXPECT_EQ(box->GetPictureItem()->GetFramesAcross(), 3);
  SavePicture("rules-page1");
  // Each row is one click and the state it must leave. The third presses Next on the last page and
  // repeats the row before it, which shows that a greyed button changes nothing.
  const struct {
    DialogItem* button;
    int page;
    const wchar_t* title;
    bool nextGrey, prevGrey;
  } steps[] = {
      {next, 2, L"Gold", false, false},
      {next, 3, L"Win", true, false},
      {next, 3, L"Win", true, false},  // greyed: the click does nothing
      {prev, 2, L"Gold", false, false},
      {prev, 1, L"Swap", false, true},
  };
  for (const auto& s : steps) {
    Click(box, s.button);
    EXPECT_EQ(box->GetPage(), s.page);
    EXPECT_EQ(Title(), s.title) << s.page;
    // The picture follows the page one behind: page 3 shows frame 2.
    EXPECT_EQ(box->GetPictureItem()->GetCurrentFrame(), s.page - 1);
    EXPECT_EQ(next->GetInactive(), s.nextGrey) << s.page;
    EXPECT_EQ(prev->GetInactive(), s.prevGrey) << s.page;
    if (s.page == 3) SavePicture("rules-page3");
  }
  // Five clicks but four sounds, since the click on the greyed button is silent.
  EXPECT_EQ(box->sounds, (NarrowStrings(4, "AU_DIALOG_SELECT")));
}

TEST_F(RulesTest, DoneClosesAndTheScriptReopensOnPageOne) {
  ScriptOnScreen();
  Frames(now_ + 10);  // the screen takes the script's menu cast
  Cast* menu = script->GetMenuCast();
  ASSERT_EQ(script->GetCast(), menu);
  WriteFile("cfg/drules.cfg", RulesBoxLayout("3"));
  script->_rulesLayout = new ConfigFileRulesDialog(L"cfg/drules.cfg", nullptr, false);
  // Each round leaves the box on page 2 before Done, so the second round would find page 2 if the
  // page were carried over.
  for (int round = 0; round < 2; ++round) {
    script->ShowRules();
    auto* shown = dynamic_cast<RulesDialog*>(script->GetRulesDialog());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetPage(), 1) << round;
    EXPECT_EQ(menu->GetDialog(), shown);
    Settle();
    // The box lies in the script's menu cast, so the clicks go there and not to the fixture's
    // cast. The point is the middle of the item: with the box at x 100, an item at 180 and a frame
    // 60 wide, x is 310.
    auto press = [&](DialogItem* item) {
      const int x = shown->GetX() + item->GetX() + item->GetFrameWidth() / 2;
      const int y = shown->GetY() + item->GetY() + item->GetFrameHeight() / 2;
      menu->MouseDown(x, y, 1);
      menu->MouseUp(x, y, 1);
    };
    press(shown->GetNextItem());
    EXPECT_EQ(shown->GetPage(), 2);
    press(shown->GetDoneItem());
    Frames(now_ + 50);
    EXPECT_EQ(menu->GetDialog(), nullptr) << "Done closes the box";
  }
  // The second box took the first one's place; the shared buttons point at
  // the box that lives.
  auto* layout = dynamic_cast<ConfigFileRulesDialog*>(script->GetRulesLayout());
  EXPECT_EQ(layout->GetDoneButton()->GetItem()->GetDialog(), script->GetRulesDialog());
}

// The count is cut and not rounded: 2.9 gives 2 pages. One click on Next therefore reaches the
// last page and greys the button, although the file has a third page section.
TEST_F(RulesTest, PagesAreCountedWhole) {
  ConfigFileRulesDialog* layout = Load("2.9");
  EXPECT_EQ(layout->GetPages(), 2);
  EXPECT_EQ(layout->GetTitle(2), L"Gold");
  EXPECT_EQ(layout->GetTitle(3), L"") << "page 3 is not read";
  Open(layout);
  Click(box, box->GetNextItem());
  EXPECT_TRUE(box->GetNextItem()->GetInactive()) << "page 2 is the last";
}

TEST_F(RulesTest, NoPagesOrNoTurningPicturesLeaveWhatExists) {
  // Zero, a negative number and a text that is no number must all end up as no pages, without
  // keeping the box from opening.
  for (const char* pages : {"0", "-2", "x"}) {
    ConfigFileRulesDialog* layout = Load(pages);
    EXPECT_LE(layout->GetPages(), 0) << pages;
    Open(layout);
    // Without a page the title is a single space, while the rule item is not made at all.
    EXPECT_EQ(Title(), L" ") << "no page text: " << pages;
    EXPECT_EQ(box->GetRuleItem(), nullptr) << pages;
    EXPECT_EQ(box->GetNextItem(), nullptr) << pages;
    ASSERT_NE(box->GetPictureItem(), nullptr);
    EXPECT_EQ(box->GetPictureItem()->GetCurrentFrame(), 0);
    // There is no Next button to click, so the box is told directly. It must stay on page 1
    // instead of counting on.
    box->DialogButtonClicked(5, RulesDialog::kNextId, 0);
    EXPECT_EQ(box->GetPage(), 1) << pages;
  }
  // Three pages, but the turning buttons have no pictures: no items to
  // grey, yet the pages still turn when told.
  Open(Load("3", false));
  EXPECT_EQ(box->GetNextItem(), nullptr);
  EXPECT_EQ(box->GetPrevItem(), nullptr);
  ASSERT_NE(box->GetDoneItem(), nullptr);
  // The page count alone decides whether a turn is allowed, so title and picture move on even with
  // no button to grey.
  box->DialogButtonClicked(5, RulesDialog::kNextId, 0);
  EXPECT_EQ(box->GetPage(), 2);
  EXPECT_EQ(Title(), L"Gold");
  EXPECT_EQ(box->GetPictureItem()->GetCurrentFrame(), 1);
}

}  // namespace

namespace {

// The menu resources bring the four stock layouts, each made once.
TEST_F(RulesTest, TheMenuResourcesMakeTheStockLayoutsOnce) {
  WriteFile("cfg/menu.cfg", "[background]\nfadetime=100\nvolumesound=none.ogg\n");
  WriteFile("cfg/drules.cfg", RulesBoxLayout("3"));
  script->LoadMenuResources(false);
  auto* rules = dynamic_cast<ConfigFileRulesDialog*>(script->GetRulesLayout());
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->GetPages(), 3);
  // Each cast checks two things at once: the layout exists, and it is of its own kind.
  EXPECT_NE(dynamic_cast<ConfigFilePlayAsDialog*>(script->GetPlayAsLayout()), nullptr);
  EXPECT_NE(dynamic_cast<ConfigFileEnterNameDialog*>(script->GetEnterNameLayout()), nullptr);
  EXPECT_NE(dynamic_cast<ConfigFileDeleteNameDialog*>(script->GetDeleteNameLayout()), nullptr);
  script->LoadMenuResources(false);
  // The same pointer must come back, because a box that is open may still read the controls of the
  // first layout.
  EXPECT_EQ(script->GetRulesLayout(), rules) << "a second load keeps the first";
}

}  // namespace
