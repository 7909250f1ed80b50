// The stand-alone game on the engine's own loop: the application started as
// a program starts it, run frame by frame on the test's clock from its first
// state through the engine's start-up into the museum.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "framework/core/Debug.h"
#include "match3/flow/Jewel.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace {

class JewelStandAlone : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    fwtest::FrameworkFixture::SetUp();
    Debug::SetClock(&enginetest::FakeTicks);
    WriteFile("game.cfg", "[game]\nfullscreen=0\nappwidth=800\nappheight=600\nappbytesperpixel=32\n"
                          "allowwebupdater=0\ncheckcpu=0\nallowloadingthread=0\nsplashbypass=1\n");
    std::ifstream levels(std::string(KX_TEST_DATA_DIR) + "/jewel.cfg", std::ios::binary);
    WriteFile("cfg/jewel.cfg", std::string(std::istreambuf_iterator<char>(levels), {}));
  }
  void TearDown() override {
    game.reset();
    Debug::SetClock(nullptr);
    fwtest::FrameworkFixture::TearDown();
  }
  std::unique_ptr<Jewel> game;
};

TEST_F(JewelStandAlone, TheEnginesStartLeadsIntoTheOutsideMuseum) {
  game = std::make_unique<Jewel>();
  ASSERT_TRUE(game->OnInit(1, nullptr));
  JewelScript* script = game->GetJewelScript();
  ASSERT_NE(script, nullptr);
  for (int i = 0; i < 400 && script->GetScreenKind() != JewelScript::kScreenOutsideMuseum; ++i) {
    enginetest::Now() += 50;
    game->DoIt();
  }
  EXPECT_EQ(script->GetState(), JewelState::kTitleSlideEnded) << "the title's slide is skipped";
  EXPECT_EQ(script->GetScreenKind(), JewelScript::kScreenOutsideMuseum);
  EXPECT_TRUE(script->IsTitleShown());
  EXPECT_EQ(script->GetRoomMembers().size(), 2u) << "the outside ambience runs";
}

}  // namespace
