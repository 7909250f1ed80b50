// The animated script builds its splash's pictures on a thread while the
// shell's first state runs, and the state that builds the splash takes them:
// the pictures gone from the disk after the first state still show.  With
// loading threads turned off nothing is built ahead, and the splash reads
// its pictures in its own state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "tests/framework/dialogs/AnimatedScriptSupport.h"

namespace animtest {
namespace {

using State = AnimatedAppScript::State;

class SplashSheetsAheadScript : public AnimatedScriptFixture {
 protected:
  // The splash built after its pictures left the disk once state 0 ran.
  void BuildWithThePicturesGone(bool threads) {
    WriteFile("game.cfg", std::string("[game]\ncheckcpu=0\nallowloadingthread=") + (threads ? "1" : "0") + "\n");
    Start(Show(4, 100));
    ASSERT_GE(RunUntil(State::kStart), 0);
    ASSERT_EQ(script->Count(State::kSplashBegin), 0);
    // The worker's time to build them (it reads each file once).
    SDL_Delay(500);
    for (const char* name : {"bg.bmp", "strip.bmp", "pic.bmp"}) std::filesystem::remove(root / name);
    ASSERT_GE(RunUntil(State::kSplashBegin), 0);
  }
  static bool Shows(Image* image) {
    return image && image->GetImageResource() && image->GetImageResource()->GetSurface();
  }
};

TEST_F(SplashSheetsAheadScript, TheSplashTakesThePicturesBuiltWhileTheFirstStateRan) {
  ASSERT_NO_FATAL_FAILURE(BuildWithThePicturesGone(true));
  ASSERT_EQ(script->GetImages().size(), 2u);
  for (Image* image : script->GetImages()) EXPECT_TRUE(Shows(image));
  EXPECT_EQ(script->GetImages()[0]->GetImageResource()->GetNumFrames(), 5) << "the strip's five cels";
  EXPECT_TRUE(Shows(script->GetBackgroundImage())) << "the description's background";
}

TEST_F(SplashSheetsAheadScript, WithoutLoadingThreadsTheSplashReadsItsPicturesInItsOwnState) {
  ASSERT_NO_FATAL_FAILURE(BuildWithThePicturesGone(false));
  ASSERT_EQ(script->GetImages().size(), 2u);
  for (Image* image : script->GetImages()) EXPECT_FALSE(Shows(image));
  EXPECT_FALSE(Shows(script->GetBackgroundImage()));
}

}  // namespace
}  // namespace animtest
