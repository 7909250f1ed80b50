// Quitting takes the current room's members out of the casts, which outlive
// the script: none is left listening to a script that went.
#include <gtest/gtest.h>

#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace {

class QuitScript : public museumtest::MuseumScript {
 public:
  using MuseumScript::MuseumScript;
  using JewelScript::_roomMembers;
};

class JewelScriptCoreQuit : public museumtest::MuseumFixture {
 protected:
  void SetUp() override {
    MuseumFixture::SetUp();
    Make();
    script.reset();
    quitting = new QuitScript(host.get(), nullptr);
    script.reset(quitting);
  }
  QuitScript* quitting = nullptr;
};

TEST_F(JewelScriptCoreQuit, TheRoomsMembersLeaveTheirCastsWhenTheGameQuits) {
  Cast* menu = script->GetMenuCast();
  Cast* game = script->GetGameCast();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(game, nullptr);
  const size_t menuBefore = menu->MemberCount();
  const size_t gameBefore = game->MemberCount();
  // A room's members in both casts, and one already out of its cast.
  for (Cast* cast : {menu, game, static_cast<Cast*>(nullptr)}) {
    auto* member = new CastMemberImage();
    if (cast) member->SetCast(cast);
    quitting->_roomMembers.push_back(member);
  }
  ASSERT_EQ(menu->MemberCount(), menuBefore + 1);
  script->PrepareToQuit();
  EXPECT_TRUE(quitting->_roomMembers.empty());
  EXPECT_EQ(menu->MemberCount(), menuBefore);
  EXPECT_EQ(game->MemberCount(), gameBefore);
}

}  // namespace
