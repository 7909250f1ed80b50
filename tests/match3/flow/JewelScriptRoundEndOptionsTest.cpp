// The game's options box: the hints check box over the engine's box, its
// start from the script's setting, toggles, Esc and OK, and the pop-in.
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/ConfigFileGame.h"
#include "framework/core/File.h"
#include "framework/core/Framework.h"
#include "framework/dialogs/DialogItem.h"
#include "match3/flow/JewelOptionsDialog.h"
#include "tests/framework/support/ImageTestSupport.h"
#include "tests/match3/flow/JewelScriptRoundEndSupport.h"
#include "tests/support/TestFonts.h"

namespace {

using roundendtest::RoundEndFixture;

// The engine's options layout with the game's hints box (item 57).
std::string OptionsLayoutWithHints() {
  // The text ends in a newline because it is spliced in front of the next section's header, which
  // has to start a line of its own.
  const std::string font = std::string("font=") + kxtest::kDejaVuSans + "\nfontsize=14\n";
  // Only bg and hints are listed as dialog controls; the other boxes and the button have sections
  // outside that list. The id=57 has to agree with kHintsItemId, by which the cases find the hints
  // box.
  return "[dialog]\ncontrols=dialogcontrols\ntext=0\nminsize=420,360\n"
         "[dialogcontrols]\n1=bg\n2=hints\n"
         "[bg]\ntype=background\nimg=frame.bmp\ntilecols=3\ntilerows=3\n"
         "[hints]\ntype=checkbox\nid=57\nimg=box.bmp\nstr=Move hints\npos=30,140\nindent=24\nimmediateaction=1\n" +
         font + "[fullscreen]\nimg=box.bmp\nstr=Full screen\npos=30,60\nindent=24\n" + font +
         "[highdetail]\nuse=1\nimg=box.bmp\nstr=High detail\npos=30,100\nindent=24\n" + font +
         "[tellafriend]\nuse=0\n[okbutton]\nimg=button.bmp\npos=180,290\n";
}

class RoundEndOptions : public RoundEndFixture {
 protected:
  // The fixture's SetUp() calls this before it starts the game, so the layout and its pictures are
  // on disk before a case can open the box.
  void WriteFiles() override {
    WriteFile("cfg/doptions.cfg", OptionsLayoutWithHints());
    // A 48x48 sheet of 16x16 frames gives the 3 by 3 tiles that [bg] names; the two sheets below
    // hold four frames in a row each.
    imgtest::WriteFramesBmp((root / "frame.bmp").string(), 48, 48, 16, 16);
    imgtest::WriteFramesBmp((root / "box.bmp").string(), 96, 24, 24, 24);
    imgtest::WriteFramesBmp((root / "button.bmp").string(), 240, 30, 60, 30);
  }
  // A flushed "game.cfg" lands in the process's data folder, where every
  // later game of this process would read it: it goes with the case.
  void TearDown() override {
    // The base goes first so that a game.cfg written while the game is taken down is removed as
    // well.
    RoundEndFixture::TearDown();
    const std::wstring folder = File::GetWriteFolder();
    // A case that never flushed has no such file; remove() then just returns false.
    std::filesystem::remove(std::string(folder.begin(), folder.end()) + "game.cfg");
  }
  ConfigFileGame* Game() const { return FrameworkGame_Current()->GetGameConfig(); }
  // The default of -1 tells a setting that was never stored from a stored 0 or 1.
  int StoredHints() const { return static_cast<int>(static_cast<double>(Game()->Value(L"game", L"showhints", -1.0))); }
  // Gives null when the script shows no box or one of another type, so callers assert the result
  // before using it.
  JewelOptionsDialog* Open() {
    // UseOptionsLayout() deletes the layout it replaces, so a second Open() in the same case keeps
    // the first one.
    if (!S()->GetOptionsLayout()) {
      S()->UseOptionsLayout(new ConfigFile(L"cfg/doptions.cfg", nullptr, false, false, false, false, false));
    }
    S()->ShowOptions();
    auto* box = dynamic_cast<JewelOptionsDialog*>(S()->GetOptionsDialog());
    if (box) Frame(10);
    return box;
  }
};

TEST_F(RoundEndOptions, TheBoxOpensWithTheHintsSettingAndItsStartWritesNothing) {
  for (bool hints : {false, true}) {
    SCOPED_TRACE(hints);
    S()->SetHintsOn(hints);
    // Read after SetHintsOn() and before Open(), so a difference below could only come from
    // opening the box.
    const int stored = StoredHints();
    JewelOptionsDialog* box = Open();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetID(), JewelScript::kOptionsDialogId);
    ASSERT_NE(box->GetItemByID(JewelOptionsDialog::kHintsItemId), nullptr);
    EXPECT_EQ(box->GetCheckBox(JewelOptionsDialog::kHintsItemId), hints);
    // -1 means that no earlier value is held, as the box has seen no change yet.
    EXPECT_EQ(box->GetSavedHints(), -1);
    EXPECT_EQ(S()->AreHintsOn(), hints);
    EXPECT_EQ(StoredHints(), stored);
    EXPECT_FALSE(box->SettingsChanged());
  }
}

TEST_F(RoundEndOptions, ItPopsInFromNothing) {
  JewelOptionsDialog* box = Open();
  ASSERT_NE(box, nullptr);
  EXPECT_LT(box->GetAlpha(), 255);
  EXPECT_LT(box->GetScaleX(), 1.0f);
  // 60 frames of 10 ms add 600 ms, enough for the pop-in to end.
  for (int i = 0; i < 60; ++i) Frame(10);
  EXPECT_EQ(box->GetAlpha(), 255);
  // The time cue brought the scale back from its overshoot.
  EXPECT_FLOAT_EQ(box->GetScaleX(), 1.0f);
}

TEST_F(RoundEndOptions, EscAfterTwoTogglesPutsTheFirstValueBackInTheScriptAndTheSettings) {
  S()->SetHintsOn(true);
  JewelOptionsDialog* box = Open();
  ASSERT_NE(box, nullptr);
  // The toggle reaches the script and the settings at once, without waiting for OK; the box keeps
  // the old value, 1, for Esc.
  box->SetCheckBox(JewelOptionsDialog::kHintsItemId, false);
  EXPECT_FALSE(S()->AreHintsOn());
  EXPECT_EQ(StoredHints(), 0);
  EXPECT_EQ(box->GetSavedHints(), 1);
  EXPECT_TRUE(box->SettingsChanged());
  // The setting has now gone 1, 0, 1, 0. Saving again at each change would leave 0 here after the
  // second toggle, and Esc would restore the wrong value.
  box->SetCheckBox(JewelOptionsDialog::kHintsItemId, true);
  box->SetCheckBox(JewelOptionsDialog::kHintsItemId, false);
  EXPECT_EQ(box->GetSavedHints(), 1);  // from before the first change
  box->EscKeyPressed();
  EXPECT_TRUE(S()->AreHintsOn());
  EXPECT_EQ(StoredHints(), 1);
  EXPECT_EQ(box->GetSavedHints(), -1);
  // What a flush now writes is the value from before the box.
  Game()->Flush();
  // A second object reads the flushed file, so the check does not rest on the values Game() holds
  // in memory.
  ConfigFile reread(L"game.cfg", nullptr, false, true);
  EXPECT_EQ(static_cast<int>(static_cast<double>(reread.Value(L"game", L"showhints", -1.0))), 1);
}

TEST_F(RoundEndOptions, AChangeKeptByOkStaysInTheScriptAndTheSettings) {
  S()->SetHintsOn(false);
  JewelOptionsDialog* box = Open();
  ASSERT_NE(box, nullptr);
  box->SetCheckBox(JewelOptionsDialog::kHintsItemId, true);
  EXPECT_TRUE(S()->AreHintsOn());
  EXPECT_EQ(StoredHints(), 1);
  // Calls the handler directly with the box's own id and the OK id, in place of a click on the
  // button.
  box->DialogButtonClicked(box->GetID(), OptionsDialog::kOKId, 0);
  EXPECT_TRUE(S()->AreHintsOn());
  EXPECT_EQ(StoredHints(), 1);
}

TEST_F(RoundEndOptions, AChangeBeforeTheBoxShowsIsNotThePlayers) {
  S()->SetHintsOn(true);
  // The script owns the layout and the local box only borrows it; the box is gone before
  // TearDown() ends the game.
  S()->UseOptionsLayout(new ConfigFile(L"cfg/doptions.cfg", nullptr, false, false, false, false, false));
  JewelOptionsDialog box(FrameworkGame_Current(), S(), Game(), S()->GetOptionsLayout(), nullptr, nullptr, S()->GetCast(),
                         JewelScript::kOptionsDialogId, nullptr, nullptr);
  box.Init(S()->GetOptionsLayout(), L"dialog");
  // The box is set up but never shown. Taken as the player's change, this false would turn the
  // hints off and save 1 for Esc.
  box.DialogItemSet(box.GetID(), JewelOptionsDialog::kHintsItemId, 0, false);
  EXPECT_TRUE(S()->AreHintsOn());
  EXPECT_EQ(box.GetSavedHints(), -1);
}

}  // namespace
