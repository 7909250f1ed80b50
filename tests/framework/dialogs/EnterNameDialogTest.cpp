// The enter-name box: the limit held to 1 to 12 and the length hint, the
// refusals (blanks only, a name in use whatever the case of A to Z, and
// only A to Z folded; kind 2 with an empty location) with their message
// timeline, the trimmed name, the typing filter; and its picture.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/ConfigFileEnterNameDialog.h"
#include "framework/dialogs/EnterNameDialog.h"
#include "tests/framework/dialogs/StockDialogSupport.h"

namespace {

using desctest::FontKeys;
using stocktest::DialogSection;
using Names = std::vector<std::wstring>;

// Joins the settings text that Load writes to disk. An empty limit leaves the limit line out
// altogether, so that the loader's own default is tried; the location section has no such line in
// any case.
std::string EnterNameBoxLayout(const std::string& limit) {
  return DialogSection(320, 220, "2=ok\n3=cancel\n") +
         "[ok]\ntype=button\nid=1\nexitcode=1\nimg=img/button.bmp\npos=70,160\nenter=1\n"
         "[cancel]\ntype=button\nid=2\nexitcode=2\nimg=img/button.bmp\npos=190,160\nesc=1\n"
         "[bodytext]\nstr=Please type your name:\npos=20,24\ndim=280,20\njustify=2\n" + FontKeys() +
         "col=43,42,51\nshadowdepth=0\n"
         "[textinput]\npos=40,48\ndim=240,24\n" + (limit.empty() ? "" : "limit=" + limit + "\n") + FontKeys() +
         "col=43,42,51\nbackcol=250,243,224\n"
         "[bodytextlocation]\nstr=And where you live:\npos=20,80\ndim=280,20\njustify=2\n" + FontKeys() +
         "col=43,42,51\n"
         "[textinputlocation]\npos=40,102\ndim=240,24\n" + FontKeys() + "col=43,42,51\nbackcol=250,243,224\n"
         "[info]\npos=20,132\nwidth=280\njustify=2\n" + FontKeys() + "col=200,85,61\nshadowcol=-1,0,0\n"
         "[text]\nenter1=Up to\nenter2=letters\ncannotbeempty=Please type a name.\nalreadyinuse=That name is taken.\n";
}

class EnterNameTest : public stocktest::StockFixture {
 protected:
  // Rewrites the same settings file at each call and then parses it. The layout goes into layouts,
  // because the dialogs built on it are given a bare pointer.
  ConfigFileEnterNameDialog* Load(const std::string& limit) {
    WriteFile("cfg/dentername.cfg", EnterNameBoxLayout(limit));
    auto* layout = new ConfigFileEnterNameDialog(L"cfg/dentername.cfg", nullptr, false);
    layouts.emplace_back(layout);
    return layout;
  }
  // With location true the longer constructor is taken, which has one more string and gives the
  // box with a second input. Init comes before Show, and the frames of Settle run before the
  // caller types or clicks.
  EnterNameDialog* Open(const Names& inUse, bool location = false, const std::string& limit = "12") {
    ConfigFileEnterNameDialog* layout = Load(limit);
    box = location ? new EnterNameDialog(layout, cast.get(), 2, L"", inUse, L"ignored", &outside)
                   : new EnterNameDialog(layout, cast.get(), 2, L"", inUse, &outside);
    owned.push_back(box);
    box->Init(layout, L"dialog");
    box->Show(0, 0, -1, -1, false, 200);
    Settle();
    return box;
  }
  void PressOk() { Click(box, box->GetItemByID(1)); }
  std::wstring Message() { return box->GetMessageLine()->GetText(); }

  // The log and its listener are members, so they outlive TearDown, and a notice sent while the
  // boxes go still has a place to land.
  dialogshowtest::Log log;
  dialogshowtest::LogListener outside{&log, "listener"};
  EnterNameDialog* box = nullptr;
};

TEST_F(EnterNameTest, TheLimitIsHeldToOneToTwelveAndTheHintShowsIt) {
  // Zero, a negative number and a missing line all end at 1, while 20 is cut to 12; 7 lies inside
  // the range and passes unchanged.
  const struct {
    const char* limit;
    int kept;
  } cases[] = {{"0", 1}, {"-3", 1}, {"", 1}, {"7", 7}, {"20", 12}};
  for (const auto& c : cases) {
    ConfigFileEnterNameDialog* layout = Load(c.limit);
    EXPECT_EQ(layout->name.limit, c.kept) << c.limit;
    // Built on the stack with neither Init nor Show: the hint and the input's limit must be ready
    // once the constructor is done. For 7 the hint reads "Up to 7 letters", from enter1, the kept
    // limit and enter2.
    EnterNameDialog named(layout, cast.get(), 2, L"", {}, nullptr);
    EXPECT_EQ(named.GetLengthHint(), L"Up to " + std::to_wstring(c.kept) + L" letters") << c.limit;
    EXPECT_EQ(named.GetNameInput()->GetMaxChars(), c.kept) << c.limit;
    EXPECT_EQ(named.GetMessageLine()->GetText(), L"") << "empty when the box opens";
  }
  // Without a limit line the location gets 14, so the name's ceiling of 12 does not apply to it.
  EXPECT_EQ(Load("12")->location.limit, 14);
}

TEST_F(EnterNameTest, RefusalsShowTheirMessageForTwoSecondsThenTheHint) {
  const struct {
    const char* name;
    Names inUse;
    const wchar_t* message;
  } cases[] = {
      {"   ", {}, L"Please type a name."},
      {"abc", {L"Abc"}, L"That name is taken."},
      {"ABC", {L"Abc"}, L"That name is taken."},
  };
  for (const auto& c : cases) {
    // The framework has already run SetUp for the first case, so the fixture is rebuilt just for
    // the later ones. The address test works because c is a reference into the array.
    if (&c != &cases[0]) {
      TearDown();
      SetUp();
    }
    Open(c.inUse);
    Type(c.name);
    PressOk();
    EXPECT_EQ(Message(), c.message) << c.name;
    // The log is not cleared between the cases, so this looks for the click notice alone; a detach
    // noted during a rebuild does no harm.
    EXPECT_EQ(std::count(log.begin(), log.end(), "listener clicked 1,1"), 0) << "refused: the box stays open";
    EXPECT_EQ(cast->GetDialog(), box);
    const unsigned refused = now_;
    // Frames takes a clock time, not a duration. The two checks, at 1990 and 2020 ms after the
    // refusal, enclose the two-second limit.
    Frames(refused + 1990);
    EXPECT_EQ(Message(), c.message) << c.name;
    Frames(refused + 2020);
    EXPECT_EQ(Message(), L"Up to 12 letters") << c.name;
    EXPECT_EQ(box->GetState(), 1);
  }
}

TEST_F(EnterNameTest, OnlyAToZAreFoldedWhenNamesAreCompared) {
  // Whatever the character set the player's system folds.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  // In the plain "C" locale a locale-wide fold could leave É alone too, and the test would prove
  // little; a UTF-8 locale makes the difference visible.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  EXPECT_EQ(EnterNameDialog::FoldAsciiCase(L"AbZ_9"), L"abz_9");
  // Letters beyond one byte stay as they are: "Éva" is not "éva".
  EXPECT_EQ(EnterNameDialog::FoldAsciiCase(L"\u00c9va \u0100"), L"\u00c9va \u0100");
  ConfigFileEnterNameDialog* layout = Load("12");
  // This local box hides the fixture's member and is never shown; the check is called directly.
  EnterNameDialog box(layout, cast.get(), 2, L"", {L"\u00c9va", L"Zo\u0101"}, nullptr);
  box.SetTextInputString(L"\u00e9va");
  EXPECT_TRUE(box.ValidateCloseDialog(1)) << "a different first letter";
  // Both names fold to "zoā": Z and O change, while ā is compared as it stands.
  box.SetTextInputString(L"zO\u0101");
  EXPECT_FALSE(box.ValidateCloseDialog(1)) << "the same name but for A to Z";
  EXPECT_EQ(box.GetMessageLine()->GetText(), L"That name is taken.");
  // The locale belongs to the whole process, so it is put back for later tests. The checks above
  // are EXPECTs, which carry on after a failure and so still reach this line.
  std::setlocale(LC_CTYPE, before.c_str());
}

TEST_F(EnterNameTest, AnAcceptedNameIsTrimmedAndClosesTheBox) {
  Open({L"Abc"});
  Type("  Zed ");
  EXPECT_EQ(box->GetTextInputString(), L"Zed");
  PressOk();
  Frames(now_ + 50);
  // The whole log is compared, so the order counts: the trimmed text of input 6, the click, then
  // the detach. Typing itself must have sent the listener nothing.
  EXPECT_EQ(log, (dialogshowtest::Log{"listener text 6,0,Zed", "listener clicked 1,1", "listener detached"}));
}

TEST_F(EnterNameTest, KindTwoRefusesAnEmptyLocationButTakesBlanks) {
  // The layout's own text section lacks this message, so it comes from the global strings, which
  // must be loaded before the box opens.
  WriteFile("cfg/strings.cfg", "[text]\nCannotBeEmpty2=Please say where you live.\n");
  ConfigFile::LoadGlobals();
  Open({}, true);
  ASSERT_NE(box->GetLocationInput(), nullptr);
  // Both inputs carry id 6, so the id cannot tell them apart; the tests reach them through their
  // own getters.
  EXPECT_EQ(box->GetLocationInput()->GetID(), 6);
  EXPECT_EQ(box->GetNameInput()->GetID(), 6);
  EXPECT_EQ(box->GetLocationInput()->GetText(), L"") << "the location passed in is not used";
  Type("Zed");
  PressOk();
  EXPECT_EQ(Message(), L"Please say where you live.");
  const unsigned refused = now_;
  Frames(refused + 2020);
  EXPECT_EQ(Message(), L" ") << "kind 2 puts a blank back";
  // Two blanks pass although the string read back is trimmed to nothing: the location is refused
  // when its raw text is empty, whereas a name of blanks is refused.
  box->GetLocationInput()->SetText(L"  ");
  EXPECT_TRUE(box->ValidateCloseDialog(1));
  EXPECT_EQ(box->GetLocationInputString(), L"");
  SavePicture("entername-location");
}

TEST_F(EnterNameTest, TypingTakesOnlyBlanksUnderscoresLettersAndDigits) {
  Open({});
  Type("a-b.c_D 9!?");
  // The hyphen, the dot, the exclamation mark and the question mark are dropped one by one; the
  // seven characters left are within the limit of 12.
  EXPECT_EQ(box->GetNameInput()->GetText(), L"abc_D 9");
  box->SetUppercaseOnly(true);
  // Emptied first, so that the next check sees just what is typed after the switch to capitals.
  box->SetTextInputString(L"");
  Type("xy");
  EXPECT_EQ(box->GetNameInput()->GetText(), L"XY");
  box->ResetName();
  EXPECT_EQ(box->GetNameInput()->GetText(), L"");
  SavePicture("entername");
}

}  // namespace
