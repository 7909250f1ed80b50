// The museum's input switch: every sprite the player can press in the
// outside museum and the entryway (the door, the guest book, the lobby's
// buttons and the museum's menu button) goes off and on with it, so that
// nothing answers while the door opens or a page is up, and everything
// answers again once the room is built.
#include <gtest/gtest.h>

#include <vector>

#include "framework/scene/CastMemberButton.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/CEntrywayDoor.h"
#include "match3/meta/CGuestbook.h"
#include "tests/match3/flow/JewelScriptEntrywaySupport.h"

namespace {

class JewelScriptMuseumInput : public entrywaytest::EntrywayFixture {
 protected:
  void SetUp() override {
    EntrywayFixture::SetUp();
    museumtest::WriteBmp(root / "img/menu.bmp", 4 * 120, 44, 0x1F6F78);
    museumtest::WriteBmp(root / "img/kioskbutton.bmp", 4 * 60, 40, 0x3D8C5A);
    WriteFile("cfg/images.cfg",
              "[images]\nimg_btn_menu0=img/menu.bmp,4,1\nimg_entryway_door=img/door.bmp,6,1\n"
              "img_lobby_rope_strip=img/rope.bmp,9,1\nimg_guestbook=img/book.bmp,5,1\n"
              "img_btn_maproom_enter=img/kioskbutton.bmp,4,1\nimg_btn_museum_info_kiosk=img/kioskbutton.bmp,4,1\n"
              "img_btn_museum_credits_kiosk=img/kioskbutton.bmp,4,1\nimg_btn_jewel_basic_play=img/kioskbutton.bmp,4,1\n"
              "img_btn_tournament_info=img/kioskbutton.bmp,4,1\n");
    WriteFile("cfg/menu.cfg",
              "[menubutton]\npos=600,540\nlobbypos=20,530\npri=60\nimgname=img_btn_menu0\n"
              "[museum_lobby]\nenter_button_pos=340,260\nguestbook_pos=560,440\nrope_pos=300,470\n"
              "enter_map_button_pos=300,200\ninfo_kiosk_button_pos=40,300\ncredits_button_pos=120,300\n"
              "jewel_basic_play_button_pos=600,300\ntournament_info_button_pos=680,300\n");
  }

  // The pressable sprites of the room the script shows.
  std::vector<CastMember*> RoomSprites() {
    std::vector<CastMember*> sprites = {script->GetMuseumMenuButton()};
    if (script->GetScreenKind() == JewelScript::kScreenOutsideMuseum) {
      sprites.push_back(script->GetEntrywayDoor());
    } else {
      sprites.push_back(script->GetGuestbook());
      for (int i = 0; i < 5; ++i) sprites.push_back(script->GetLobbyButton(i));
    }
    return sprites;
  }

  // Whether `sprite` takes presses: enabled (a button), clicks and input allowed.
  static bool Answers(CastMember* sprite) {
    return sprite->GetEnabled() && sprite->AllowClicks() && sprite->AllowInput();
  }
};

TEST_F(JewelScriptMuseumInput, EveryPressableSpriteOfTheRoomGoesOffAndOn) {
  MakeScript();
  script->CreateMenuObjects();
  for (int kind : {JewelScript::kScreenOutsideMuseum, JewelScript::kScreenEntryway}) {
    SCOPED_TRACE(kind);
    script->SetScreenKind(kind);
    script->BuildMuseumRoom(false);
    const std::vector<CastMember*> sprites = RoomSprites();
    for (size_t i = 0; i < sprites.size(); ++i) {
      ASSERT_NE(sprites[i], nullptr) << i;
      EXPECT_TRUE(Answers(sprites[i])) << "built: " << i;
    }
    for (bool on : {false, true}) {
      script->SetMuseumInputEnabled(on);
      for (size_t i = 0; i < sprites.size(); ++i) EXPECT_EQ(Answers(sprites[i]), on) << (on ? "on: " : "off: ") << i;
    }
  }
}

// The door's press starts the way into the entryway: the museum's menu
// does not open over the opening door.
TEST_F(JewelScriptMuseumInput, TheDoorsPressLeavesTheMenuButtonWithoutAnswer) {
  MakeScript();
  script->CreateMenuObjects();
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  script->BuildMuseumRoom(false);
  CastMemberButton* menu = script->GetMuseumMenuButton();
  ASSERT_TRUE(Answers(menu));
  script->ButtonClicked(JewelEvents::Button::kEntryDoor, 1);
  EXPECT_EQ(script->GetPendingRoom(), JewelScript::kScreenEntryway);
  EXPECT_FALSE(Answers(menu));
  EXPECT_FALSE(script->GetEntrywayDoor()->AllowClicks());
  // The entryway built at the fade's end answers again.
  script->BuildMuseumRoom(false);
  EXPECT_TRUE(Answers(menu));
}

// The banner's replay of the celebration takes the menu button away; the
// outside museum built after it gives the button back its presses.
TEST_F(JewelScriptMuseumInput, TheMenuButtonAnswersAgainAfterTheBannersCelebration) {
  MakeScript();
  script->CreateMenuObjects();
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  script->BuildMuseumRoom(false);
  CastMemberButton* menu = script->GetMuseumMenuButton();
  script->ButtonClicked(JewelEvents::Button::kWinBanner, 1);
  EXPECT_FALSE(menu->GetEnabled()) << "the banner's replay takes it away";
  script->SetCelebrationDue(false);
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  script->BuildMuseumRoom(false);
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_TRUE(Answers(menu));
}

}  // namespace
