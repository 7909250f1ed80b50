// The round's HUD: the menu button of the level, the special label of the
// game mode and the tournament score display made once.
#include <gtest/gtest.h>

#include "framework/core/Rectangle.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Font.h"
#include "tests/match3/flow/JewelScriptHudSupport.h"
#include "tests/support/TestFonts.h"

namespace {

// Builds the round's HUD from a small layout text and checks the place, picture and lifetime of
// its parts. MakeHud copies the text into the script's level description, and CreateRoundHud then
// reads it, so the copy must come first. Calling CreateRoundHud again replaces the menu button but
// keeps the score texts. The keys must stay spelled as they are, "lablepos" included, for the
// score label's place is read from it.
const char* const kLayout =
    "[menubutton]\npos1=600,500\nhotrect1=4,6\nhotrectdim1=90,30\npos2=610,510\n"
    "[specialbutton]\npos=640,400\nlabeloffset=0,-20\ntournamentpos=300,300\ntournamentlabeloffset=5,5\n"
    "[score]\npos=650,40\nlablepos=650,20\ntext=Score\nwidth=120\nlablewidth=100\nRegisteredFont=FONT20\n";

class HudRound : public hudtest::HudFixture {
 protected:
  // The font must be registered before a HUD is made, because the score section names it as
  // FONT20.
  void SetUp() override {
    HudFixture::SetUp();
    ConfigFile::RegisterFont(new Font(kxtest::kDejaVuSansWide, 20, 1), L"FONT20");
  }
  // The base clean-up resets the script and the cast again, which does nothing once they are
  // empty.
  void TearDown() override {
    script.reset();
    cast.reset();  // the texts go before their font
    ConfigFile::DestroyRegisteredFonts();
    HudFixture::TearDown();
  }
  // Make's own description text carries over only the bigtext and spacesitems sections, so the
  // HUD's sections are copied here, after Make has put a fresh level description in place.
  void MakeHud(int level) {
    Make(level, 1, "");
    ConfigFile text(L"memory.cfg", kLayout, nullptr, false, false);
    for (const wchar_t* section : {L"menubutton", L"specialbutton", L"score"})
      for (const std::wstring& key : text.GetKeysInSection(section))
        script->_levels->Write(section, key, static_cast<std::wstring>(text.Value(section, key, L"")));
  }
};

TEST_F(HudRound, TheMenuButtonIsTheLevelsAndReplacesTheOldOne) {
  MakeHud(1);
  script->CreateRoundHud(1);
  CastMemberButton* first = script->GetMenuButton();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetImageResourceKey(), L"img_btn_menu1");
  EXPECT_EQ(first->GetX(), 600);
  EXPECT_EQ(first->GetY(), 500);
  EXPECT_EQ(first->GetID(), 100);
  EXPECT_EQ(first->GetPriority(), 85);
  ASSERT_NE(first->GetHotRect(), nullptr);
  EXPECT_EQ(first->GetHotRect()->w, 90);
  EXPECT_EQ(first->GetHotRect()->h, 30);
  // The argument alone selects the button: the model is still on level 1, yet pos2 and the second
  // picture are used.
  script->CreateRoundHud(2);
  CastMemberButton* second = script->GetMenuButton();
  EXPECT_EQ(second->GetImageResourceKey(), L"img_btn_menu2");
  EXPECT_EQ(second->GetX(), 610);
  int buttons = 0;
  // Each comparison adds 0 or 1, so this counts the cast members with the menu button's ID.
  for (CastMember* m : cast->GetCastMembers()) buttons += m->GetID() == 100;
  EXPECT_EQ(buttons, 1) << "the old button left the cast";
}

TEST_F(HudRound, TheSpecialLabelFollowsTheGameModesPlace) {
  struct Case {
    int mode;
    const wchar_t* image;
    int x, y;
  };
  // The label stands at the mode's place plus its offset: 640 + 0 and 400 - 20 in mode 1, 300 + 5
  // and 300 + 5 in mode 2.
  for (const Case c : {Case{1, L"img_speciallabel", 640, 380}, Case{2, L"img_speciallabel_tournament", 305, 305}}) {
    SCOPED_TRACE(c.mode);
    // The second case reuses the first one's script, so its label must take over from one already
    // made.
    if (!script) MakeHud(1);
    script->SetGameMode(c.mode);
    script->CreateRoundHud(1);
    CastMemberImage* label = script->GetSpecialLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetImageResourceKey(), c.image);
    EXPECT_EQ(label->GetX(), c.x);
    EXPECT_EQ(label->GetY(), c.y);
  }
}

TEST_F(HudRound, TheScoreDisplayIsMadeOnceAndShowsOnlyInATournament) {
  MakeHud(1);
  script->CreateRoundHud(1);
  CastMemberTextImage* label = script->GetScoreLabel();
  CastMemberTextImage* number = script->GetScoreText();
  ASSERT_NE(label, nullptr);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(label->GetText(), L"Score");
  EXPECT_EQ(number->GetText(), L"0");
  EXPECT_FALSE(label->IsVisible());
  EXPECT_FALSE(number->IsVisible());
  // Moved away on purpose, so that the x of 650 checked below can only come from the second
  // CreateRoundHud.
  number->Move(0, 0, true);
  script->SetTournamentMode(true);
  script->CreateRoundHud(1);
  EXPECT_EQ(script->GetScoreLabel(), label);
  EXPECT_EQ(script->GetScoreText(), number);
  EXPECT_TRUE(label->IsVisible());
  EXPECT_TRUE(number->IsVisible());
  EXPECT_EQ(number->GetX(), 650) << "put back in its place";
  EXPECT_EQ(label->GetY(), 20);
}

}  // namespace
