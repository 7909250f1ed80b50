// The museum menu button goes with the player from room to room: shown in
// the outside museum and in the entryway, at each room's place of the main
// menu layout, the lower rim of its frame left out of its hot spot.
#include <gtest/gtest.h>

#include "framework/core/Rectangle.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptEntrywaySupport.h"

namespace {

class JewelScriptMuseumMenuButton : public entrywaytest::EntrywayFixture {
 protected:
  void SetUp() override {
    EntrywayFixture::SetUp();
    museumtest::WriteBmp(root / "img/menu.bmp", 4 * 120, 44, 0x1F6F78);
    WriteFile("cfg/images.cfg",
              "[images]\nimg_btn_menu0=img/menu.bmp,4,1\nimg_entryway_door=img/door.bmp,6,1\n"
              "img_lobby_rope_strip=img/rope.bmp,9,1\nimg_guestbook=img/book.bmp,5,1\n");
    WriteFile("cfg/menu.cfg",
              "[menubutton]\npos=600,540\nlobbypos=20,530\npri=60\nimgname=img_btn_menu0\n"
              "[museum_lobby]\nenter_button_pos=340,260\nguestbook_pos=560,440\nrope_pos=300,470\n");
  }
};

TEST_F(JewelScriptMuseumMenuButton, ItStandsShownAtEachRoomsPlace) {
  MakeScript();
  script->CreateMenuObjects();
  CastMemberButton* button = script->GetMuseumMenuButton();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->GetW(), 120);
  ASSERT_EQ(button->GetH(), 44);
  EXPECT_FALSE(button->IsVisible()) << "made hidden";
  const struct {
    int kind, x, y, hotH;
  } rooms[] = {{JewelScript::kScreenOutsideMuseum, 600, 540, 44 - 7},
               {JewelScript::kScreenEntryway, 20, 530, 44 - 12},
               {JewelScript::kScreenOutsideMuseum, 600, 540, 44 - 7}};
  for (const auto& room : rooms) {
    SCOPED_TRACE(room.kind);
    script->SetScreenKind(room.kind);
    script->BuildMuseumRoom(false);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_EQ(button->GetX(), room.x);
    EXPECT_EQ(button->GetY(), room.y);
    ASSERT_NE(button->GetHotRect(), nullptr);
    EXPECT_EQ(button->GetHotRect()->x, 0);
    EXPECT_EQ(button->GetHotRect()->y, 0);
    EXPECT_EQ(button->GetHotRect()->w, 120);
    EXPECT_EQ(button->GetHotRect()->h, room.hotH);
  }
}

// A button that notes how it was faded away.
class NotedFadeButton : public CastMemberButton {
 public:
  using CastMemberButton::CastMemberButton;
  void FadeHide(unsigned ms, CueListener* listener) override {
    fadeHideMs = static_cast<int>(ms);
    CastMemberButton::FadeHide(ms, listener);
  }
  int fadeHideMs = -1;
};

// The win celebration's scene takes the outside museum over: the host's
// link fades away, and the first time the museum's menu button goes too (a
// replay from the banner has faded it away itself and keeps the room's).
TEST_F(JewelScriptMuseumMenuButton, TheCelebrationTakesTheHostLinkAndTheFirstTimeTheMenuButtonAway) {
  MakeScript();
  script->CreateMenuObjects();
  auto* link = new NotedFadeButton(script->GetMenuCast(), std::wstring(L"img_btn_menu0"), 14, 700, 10, 60);
  script->SetHostLinkButton(link);
  CastMemberButton* button = script->GetMuseumMenuButton();
  ASSERT_NE(button, nullptr);
  // First as the won game's celebration, then as the banner's replay.
  for (bool replay : {false, true}) {
    SCOPED_TRACE(replay ? "replay" : "first");
    script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
    script->SetCelebrationDue(!replay);
    script->SetCelebrationReplay(false);
    script->BuildMuseumRoom(false);
    ASSERT_TRUE(button->IsVisible());
    link->Show();
    link->fadeHideMs = -1;
    script->SetCelebrationReplay(replay);
    script->DoState(JewelState::kCelebrate);
    EXPECT_EQ(link->fadeHideMs, 1000) << "the host's link fades out";
    EXPECT_EQ(button->IsVisible(), replay) << "the museum's menu button";
  }
  script->SetHostLinkButton(nullptr);
  script->GetMenuCast()->SafeDelete(link);
}

}  // namespace
