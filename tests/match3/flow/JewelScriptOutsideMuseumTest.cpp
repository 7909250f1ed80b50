// The outside museum's scenery as the title's slide hands over to it: the
// fountains, the ambient glints and the host's link are made hidden and
// come in from transparent to full opacity; none of them stays hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "tests/match3/flow/JewelScriptEntrywaySupport.h"

namespace {

class JewelScriptOutsideMuseum : public entrywaytest::EntrywayFixture {
 protected:
  void SetUp() override {
    EntrywayFixture::SetUp();
    museumtest::WriteBmp(root / "img/menu.bmp", 4 * 120, 44, 0x1F6F78);
    museumtest::WriteBmp(root / "img/scenery.bmp", 8 * 40, 40, 0x8FB8C8);
    museumtest::WriteBmp(root / "img/car.bmp", 60, 30, 0xC8553D);
    WriteFile("cfg/images.cfg",
              "[images]\nimg_btn_menu0=img/menu.bmp,4,1\nimg_entryway_door=img/door.bmp,6,1\n"
              "img_birds=img/scenery.bmp,8,1\nimg_fountain_left=img/scenery.bmp,8,1\n"
              "img_fountain_right=img/scenery.bmp,8,1\nimg_car=img/car.bmp,1,1\n"
              "img_room_glint=img/scenery.bmp,8,1\n");
    WriteFile("cfg/menu.cfg",
              "[menubutton]\npos=600,540\nlobbypos=20,530\npri=60\nimgname=img_btn_menu0\n"
              "[museum_lobby]\nenter_button_pos=340,260\n");
    // The fountains' state only cycles (it shows nothing by itself); the
    // birds' and the car's show their sprite.
    WriteFile("cfg/animations/titlescreen.cfg",
              "[State20]\nFrame=0\nCycle=1\nCycleTime=800\nCycleStopFrame=7\n"
              "[State30]\nShow=1\nFrame=0\n[State40]\nShow=1\n");
    // The outside museum's two glints, shown as they start.
    WriteFile("cfg/animations/gear.cfg",
              "[Init9]\nImage=img_room_glint\nMove=60,40\nPriority=95\nFirstState=9\nShow=1\n[State9]\nFrame=0\n"
              "[Init10]\nImage=img_room_glint\nMove=700,60\nPriority=95\nFirstState=10\nShow=1\n[State10]\nFrame=0\n");
  }
};

TEST_F(JewelScriptOutsideMuseum, TheSceneryComesInFromTransparentAfterTheSlide) {
  MakeScript();
  script->CreateMenuObjects();
  auto* link = new CastMemberButton(script->GetMenuCast(), std::wstring(L"img_btn_menu0"), 14, 20, 540, 60);
  script->SetHostLinkButton(link);
  link->Hide();  // the title's menu hides it
  script->SetScreenKind(JewelScript::kScreenOutsideMuseum);
  script->BuildMuseumRoom(true);
  Frames(1, 10);
  std::vector<std::pair<const char*, CastMember*>> scenery = {
      {"left fountain", script->GetOutsideSprite(1)}, {"right fountain", script->GetOutsideSprite(2)},
      {"host link", link}};
  for (CastMember* glint : script->GetRoomMembers()) scenery.push_back({"glint", glint});
  ASSERT_EQ(scenery.size(), 5u);
  for (const auto& [name, member] : scenery) {
    SCOPED_TRACE(name);
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(member->IsVisible());
    EXPECT_LT(member->GetAlpha(), 255) << "on its way in";
  }
  Frames(60, 20);
  for (const auto& [name, member] : scenery) EXPECT_EQ(member->GetAlpha(), 255) << name;
  // A later visit keeps them in.
  script->BuildMuseumRoom(false);
  Frames(2, 10);
  EXPECT_TRUE(script->GetOutsideSprite(1)->IsVisible());
  EXPECT_EQ(script->GetOutsideSprite(1)->GetAlpha(), 255);
  script->SetHostLinkButton(nullptr);
  script->GetMenuCast()->SafeDelete(link);
}

}  // namespace
