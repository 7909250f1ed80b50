// The stand-alone game always stretches its full screen: whatever "game.cfg"
// says of "stretchwidescreen", a full-screen mode on a display of another
// shape is set at the game's own size, without borders or shifted drawing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "framework/core/ConfigFileGame.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "match3/flow/Jewel.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace {

class JewelFullScreen : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    fwtest::FrameworkFixture::SetUp();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_VideoWrapper::SetHosted(false);
  }
  void TearDown() override {
    game.reset();
    SDL_VideoWrapper::ForceStretch(1);
    SDL_VideoWrapper::SetDisplaySize(0, 0);
    SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 8, 8, 32, 0);  // statics back to a plain mode
    SDL_Quit();
    fwtest::FrameworkFixture::TearDown();
  }
  std::unique_ptr<Jewel> game;
};

TEST_F(JewelFullScreen, AWideDisplayGetsTheGamesOwnSizeEvenWhenTheSettingsSayFit) {
  WriteFile("game.cfg", "[game]\nfullscreen=1\nappwidth=800\nappheight=600\nstretchwidescreen=0\n");
  game = std::make_unique<Jewel>();
  ASSERT_NE(game->GetGameConfig(), nullptr);
  EXPECT_EQ(game->GetGameConfig()->stretchwidescreen, 1);
  SDL_VideoWrapper::SetDisplaySize(1280, 1024);
  SDL_Surface* s = SDL_VideoWrapper::SDL_SetVideoModeWrapper(true, 800, 600, 32, SDL_FULLSCREEN);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 800);
  EXPECT_EQ(s->h, 600);
  EXPECT_FALSE(SDL_VideoWrapper::IsWideScreen());
  EXPECT_EQ(SDL_VideoWrapper::GetOffsetX(), 0);
  EXPECT_EQ(SDL_VideoWrapper::GetOffsetY(), 0);
}

}  // namespace
