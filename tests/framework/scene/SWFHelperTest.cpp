// Flash frames as images over a fake player: the renderswf path grammar
// and frame layout (the examples of the loader's rules), a settings
// section replacing the parameter text, refused paths, frame bitmaps of
// the wrong size, the full-screen movie and the Flash background.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/NativePath.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "framework/scene/SWFHelper.h"
#include "tests/framework/support/FakeFlashPlayer.h"
#include "tests/framework/support/MemberClockSupport.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/support/TempDir.h"

namespace swfhelpertest {

using flashtest::BoundFakePlayer;
using flashtest::FakeFramePixel;

// Each case has a user folder of its own.  Without one, the settings files
// a case reads would have their scrambled copies written into the engine's
// default folder, which every engine object that starts in a test running
// beside it sweeps for unfinished temporary files: a copy still being
// written (its sync slow on a loaded machine) could vanish before its
// rename, and the case would read no settings.
class SwfHelperTest : public membertest::MemberClockFixture {
 protected:
  void SetUp() override {
    testsupport::UseTestVendor();
    userFolder = NativePath::Narrow(File::GetAppDataFolder());
    std::filesystem::remove_all(userFolder);
    std::filesystem::create_directories(userFolder);
    ConfigFile::TurnEncryption(true);  // the engine's default, whatever a case before this one left
    MemberClockFixture::SetUp();
  }
  void TearDown() override {
    CloseFullScreenFlashMovie();
    ReleaseFlashBackground();
    MemberClockFixture::TearDown();
    std::filesystem::remove_all(userFolder);
  }
  std::string userFolder;
  static uint32_t At(SDL_Surface* s, int x, int y) { return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; }
  struct Loaded {
    SDL_Surface* s;
    ~Loaded() { SDL_FreeSurface(s); }
  };
  BoundFakePlayer fake;
};

TEST_F(SwfHelperTest, ThreeFramesSideBySideWithTheirVariables) {
  fake.player.totalFrames = 1;
  Loaded l{SWFHelperLoadAsSDLSurface(L"renderswf://logo.swf?width=100&height=50&frames=3")};
  ASSERT_NE(l.s, nullptr);
  EXPECT_EQ(l.s->w, 300);
  EXPECT_EQ(l.s->h, 50);
  EXPECT_EQ(l.s->format->BitsPerPixel, 32);
  EXPECT_EQ(l.s->format->Amask, 0xFF000000u);
  EXPECT_EQ(fake.player.Texts(FlashMessages::kPutVariables),
            (std::vector<std::string>{"width=100&height=50&frames=3", "frame=0&frames=3", "frame=1&frames=3",
                                      "frame=2&frames=3"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(At(l.s, i * 100 + 50, 0), FakeFramePixel(i, 49)) << i;  // bottom-up: the last row on top
    EXPECT_EQ(At(l.s, i * 100 + 99, 49), FakeFramePixel(i, 0)) << i;
  }
  EXPECT_EQ(fake.player.windowsMade, fake.player.windowsDestroyed);
}

TEST_F(SwfHelperTest, FrameCountAndSizeRules) {
  struct Case {
    int reported;
    const wchar_t* path;
    int w, h;
  } cases[] = {
      {4, L"renderswf://logo.swf?width=100&height=50&frames=3", 400, 50},  // the movie's count wins
      {-1, L"renderswf://logo.swf?width=100&height=50&frames=3", 300, 50},  // a failed query: "frames="
      {1, L"renderswf://logo.swf?width=0", 80, 60},
      {1, L"renderswf://logo.swf?frames=0", 80, 60},
      {204, L"renderswf://logo.swf?width=80", 16320, 60},
      {205, L"renderswf://logo.swf?width=80", 80, 12300},
  };
  for (const Case& c : cases) {
    fake.player.totalFrames = c.reported;
    Loaded l{SWFHelperLoadAsSDLSurface(c.path)};
    ASSERT_NE(l.s, nullptr) << c.reported;
    EXPECT_EQ(l.s->w, c.w) << c.reported;
    EXPECT_EQ(l.s->h, c.h) << c.reported;
  }
  // Frame 204 of the stacked layout stands at (0, 204 x 60).
  fake.player.totalFrames = 205;
  Loaded l{SWFHelperLoadAsSDLSurface(L"renderswf://logo.swf?width=80")};
  EXPECT_EQ((At(l.s, 0, 204 * 60) >> 16) & 0xFF, 204u);
}

TEST_F(SwfHelperTest, SettingsSectionReplacesTheParameterText) {
  kxtest::TempDir dir;
  {
    std::ofstream cfg(dir / "render.cfg");
    cfg << "[variables]\nspeed=2\nwidth=120\n[other]\nheight=30\ncall=spin\nplay=true\n";
  }
  const std::wstring file(dir.path().begin(), dir.path().end());
  Loaded a{SWFHelperLoadAsSDLSurface(L"renderswf://m.swf?cfg=" + file + L"/render.cfg&width=300")};
  ASSERT_NE(a.s, nullptr);
  EXPECT_EQ(a.s->w, 120);
  EXPECT_EQ(a.s->h, 60);
  EXPECT_EQ(fake.player.Texts(FlashMessages::kPutVariables).front(), "speed=2&width=120&");
  EXPECT_EQ(fake.player.plays, 0);
  Loaded b{SWFHelperLoadAsSDLSurface(L"renderswf://m.swf?cfg=" + file + L"/render.cfg&section=other&x=1")};
  ASSERT_NE(b.s, nullptr);
  EXPECT_EQ(b.s->w, 80);
  EXPECT_EQ(b.s->h, 30);
  EXPECT_EQ(fake.player.plays, 1);  // "play=true"
  ASSERT_EQ(fake.player.requests.size(), 1u);  // "call=spin" before the one frame
  EXPECT_EQ(fake.player.requests[0], L"<invoke name=\"spin\" returntype=\"xml\"></invoke>");
  EXPECT_TRUE(std::filesystem::exists(userFolder + dir.path() + "/render.cfge")) << "the copy is the case's own";
}

TEST_F(SwfHelperTest, RefusedPathsAndFrames) {
  const std::wstring longName(3000, L'a');
  EXPECT_EQ(SWFHelperLoadAsSDLSurface(L"renderswf://" + longName + L".swf"), nullptr);
  EXPECT_EQ(SWFHelperLoadAsSDLSurface(L"renderswf://x.swf?width=20000"), nullptr);
  EXPECT_EQ(fake.player.windowsMade, 0);
  fake.player.refuseWindows = true;
  EXPECT_EQ(SWFHelperLoadAsSDLSurface(L"renderswf://x.swf?width=10"), nullptr);
  fake.player.refuseWindows = false;
  // A bitmap of the wrong size leaves its place as made.
  fake.player.bitmapWidthError = 3;
  Loaded l{SWFHelperLoadAsSDLSurface(L"renderswf://x.swf?width=10&height=5")};
  ASSERT_NE(l.s, nullptr);
  EXPECT_EQ(At(l.s, 0, 0), 0u);
}

TEST_F(SwfHelperTest, FullScreenMovieStepsCopiesAndStops) {
  ASSERT_TRUE(PlayFullScreenFlashMovie(L"intro.swf", true, 5, 40));
  FlashWindow first = FullScreenFlashWindow();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(FullScreenFlashFrameImage(), nullptr);
  EXPECT_EQ(FullScreenFlashFrameImage()->GetCanvas()->GetSurface()->format->BytesPerPixel, 4);
  EXPECT_TRUE(FullScreenFlashMoviePlaying());
  std::vector<int> copies;
  for (int step = 1; step <= 8; ++step) {
    const int paints = fake.player.Count(FlashMessages::kPaint);
    AnimateFullScreenFlashMovie();
    if (fake.player.Count(FlashMessages::kPaint) > paints) copies.push_back(step);
  }
  EXPECT_EQ(copies, (std::vector<int>{1, 4, 7}));  // high detail
  SDL_Surface* frame = FullScreenFlashFrameImage()->GetCanvas()->GetSurface();
  EXPECT_EQ(At(frame, 0, 0) & 0x00FFFFFF, FakeFramePixel(5, 599) & 0x00FFFFFF);
  fake.player.windows[first].frame = 41;
  AnimateFullScreenFlashMovie();
  EXPECT_EQ(fake.player.windows[first].frame, 40);
  EXPECT_FALSE(FullScreenFlashMoviePlaying());
  // A second movie closes the first.
  ASSERT_TRUE(PlayFullScreenFlashMovie(L"next.swf", false, 0, 0));
  EXPECT_EQ(fake.player.windows.count(first), 0u);
  EXPECT_NE(FullScreenFlashWindow(), first);
}

TEST_F(SwfHelperTest, CastShowsTheMovieAndKeepsItsLastFrame) {
  auto* canvas = new Canvas(casttest::Make32(800, 600));
  canvas->Clear(Color(9, 9, 9));
  auto* background = new Image(canvas);
  background->ForceCanvasDelete();
  cast->SetBackground(background);
  ASSERT_TRUE(cast->StartFullScreenFlashMovie(L"intro.swf", 2, true, 3, 0));
  EXPECT_TRUE(cast->IsFullScreenFlashMoviePlaying());
  EXPECT_EQ(cast->GetFlashLevel(), 2);
  Frame(10);  // the first step copies frame 3
  fake.player.windows[FullScreenFlashWindow()].playing = false;
  Frame(20);  // stopped: the last frame stays in the background
  EXPECT_FALSE(cast->IsFullScreenFlashMoviePlaying());
  EXPECT_EQ(FullScreenFlashWindow(), nullptr);
  EXPECT_EQ(Canvas::GetPixel(canvas->GetSurface(), 0, 0), Color(3, 0xFF & 599, 0x11));
}

TEST_F(SwfHelperTest, FlashBackgroundRendersOneFrame) {
  ASSERT_TRUE(RenderFlashBackground(L"bg.swf", 6));
  ASSERT_NE(FlashBackgroundImage(), nullptr);
  SDL_Surface* s = FlashBackgroundImage()->GetCanvas()->GetSurface();
  EXPECT_EQ(s->w, 800);
  EXPECT_EQ(At(s, 10, 599) & 0x00FFFFFF, FakeFramePixel(6, 0) & 0x00FFFFFF);
  ReleaseFlashBackground();
  EXPECT_EQ(FlashBackgroundImage(), nullptr);
  EXPECT_EQ(fake.player.windows.size(), 0u);
  // Through the cast: drawn into its background, then released.
  auto* canvas = new Canvas(casttest::Make32(800, 600));
  auto* background = new Image(canvas);
  background->ForceCanvasDelete();
  cast->SetBackground(background);
  cast->SetBackground(L"bg.swf", 2);
  EXPECT_EQ((Canvas::GetPixel(canvas->GetSurface(), 0, 0).GetR()), 2);
  EXPECT_EQ(FlashBackgroundImage(), nullptr);
}

}  // namespace swfhelpertest
