// Helpers of the opponent panel's and the score boxes' tests: a game
// folder of the test's own with the image registry (plain pictures of the
// sizes the sample art has), the string table, the four registered fonts
// and a board model on a small round, over the hand-driven cast.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/ImageResources.h"
#include "framework/scene/Font.h"
#include "tests/framework/support/MemberClockSupport.h"
#include "tests/match3/rules/JewelBoardText.h"
#include "tests/match3/board/RecordingBoardHost.h"
#include "tests/support/ConfigFolder.h"
#include "tests/support/TestFonts.h"

namespace jeweltest {

class OpponentFixture : public membertest::MemberClockFixture {
 protected:
  void SetUp() override {
    MemberClockFixture::SetUp();
    if (!TTF_WasInit()) {
      ASSERT_EQ(TTF_Init(), 0);
      ttfStarted = true;
    }
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root = kxtest::EnterConfigFolder("opponents", name, saved);
    Picture("box.bmp", 200, 80, 0xE8D8B0);
    Picture("digits.bmp", 400, 48, 0x202020);
    Picture("banner.bmp", 216, 44, 0xF2C14E);
    Write("cfg/images.cfg",
          "[images]\nimg_box=box.bmp,1,1,perpixel\nimg_bigtext_bignums=digits.bmp,10,1,perpixel\n"
          "img_minibonusmode=banner.bmp,1,1,perpixel\n");
    Write("cfg/strings.cfg",
          "[text]\nOpponentFrom=From:\nOpponentFromAI=Playing from:\nOpponentRating=Rating:\n"
          "OpponentRatingAI=Skill rating:\nOpponentScore=Score:\nOpponentSpecial=Free gold:\nOpponentSilver=Silver:\n");
    ConfigFile::LoadGlobals();
    registry = std::make_unique<ImageResources>(L"cfg/images.cfg", L"images", true);
    for (int size : {12, 14, 16, 20})
      ConfigFile::RegisterFont(new Font(kxtest::kDejaVuSansWide, size, size >= 16 ? 1 : 0),
                               L"FONT" + std::to_wstring(size));
    host.cast = cast.get();
  }
  void TearDown() override {
    cast.reset();  // its members go while their sheets and fonts are still there
    registry.reset();
    ConfigFile::DestroyRegisteredFonts();
    ConfigFile::DeleteGlobalConfigs();
    if (ttfStarted) TTF_Quit();
    std::filesystem::current_path(saved);
    MemberClockFixture::TearDown();
  }
  void Picture(const std::string& file, int w, int h, Uint32 rgb) {
    SDL_Surface* s = casttest::Make32(w, h);
    SDL_FillRect(s, nullptr, rgb);
    SDL_SaveBMP(s, (root / file).string().c_str());
    SDL_FreeSurface(s);
  }
  void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
  void Run(unsigned ms) { FramesUntil(now_ + ms, 10); }

  std::filesystem::path root, saved;
  std::unique_ptr<ImageResources> registry;
  RecordingBoardHost host;
  bool ttfStarted = false;
};

}  // namespace jeweltest
