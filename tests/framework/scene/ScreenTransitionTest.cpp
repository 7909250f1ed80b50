// Screen transitions driven by a manager's frames on the test clock: the
// slide's eased offsets, the style table and the push capture as pixels,
// the overshooting curve, the listener's order, the cross-fade at mid
// alpha, a start at master alpha 0 and the background hand-over (SDL 1.2
// dummy video, an 800 x 600 scene).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/core/CueListener.h"
#include "framework/scene/Image.h"
#include "framework/scene/ScreenTransition.h"
#include "framework/scene/ScreenTransitionCrossFade.h"
#include "framework/scene/ScreenTransitionSlide.h"
#include "tests/framework/support/CastTestSupport.h"

namespace transitiontest {

class NotedTransition : public CueListener {
 public:
  void Cue(CastMember*, int cue, int) override { notes.push_back("cue" + std::to_string(cue)); }
  void ScreenTransitionBegun() override { notes.push_back("begun"); }
  void ScreenTransitionDoit(float p, int x, int y) override {
    notes.push_back("doit");
    offsetsX.push_back(x);
  }
  void ScreenTransitionEnded() override { notes.push_back("ended"); }
  std::vector<std::string> notes;
  std::vector<int> offsetsX;
};

// Exposes the protected deletion of the cast's background.
class BareTransition : public ScreenTransition {
 public:
  using ScreenTransition::DeletePrevBackgroundImageNow;
  using ScreenTransition::ScreenTransition;
};

class TransitionTest : public casttest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    enginetest::Now() = 0;
    surface = casttest::Make32(800, 600);
    manager = std::make_unique<AnimationManager>(nullptr, surface, false, false);
    cast = manager->GetCast();  // the manager's own cast, with the fade canvas
    manager->DoIt();
  }
  void TearDown() override {
    manager.reset();
    SdlFixture::TearDown();
  }
  // A scene-sized picture: `left` on x < 400, `right` on the rest.
  Image* Picture(Color left, Color right) {
    auto* canvas = new Canvas(casttest::Make32(800, 600));
    canvas->FillRect(Fr::Rectangle(0, 0, 400, 600), left);
    canvas->FillRect(Fr::Rectangle(400, 0, 400, 600), right);
    auto* image = new Image(canvas);
    image->ForceCanvasDelete();
    return image;
  }
  void Frame(unsigned now) {
    enginetest::Now() = now;
    manager->DoIt();
    manager->Render();
  }
  Color At(int x, int y) { return Canvas::GetPixel(surface, x, y); }

  SDL_Surface* surface = nullptr;
  std::unique_ptr<AnimationManager> manager;
  Cast* cast = nullptr;
  NotedTransition listener;
  const Color red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
};

TEST_F(TransitionTest, LinearSlideIsHalfWayAtHalfTime) {
  cast->SetBackground(Picture(red, red));
  Image* next = Picture(blue, blue);
  ScreenTransitionSlide slide(manager.get(), next, 1000, &listener, kSlideFromRight, false);
  slide.DeletePrevBackgroundImage();
  slide.Start();
  EXPECT_FALSE(manager->FadeIn(100, nullptr, false));  // unforced fades wait
  Frame(0);
  Frame(500);
  EXPECT_DOUBLE_EQ(slide.GetProgress(), 0.5);
  EXPECT_EQ(slide.GetOffsetX(), 400);
  EXPECT_EQ(slide.GetOffsetY(), 300);
  // Cover from the right: the new picture's left part stands at x 400.
  EXPECT_EQ(At(200, 300), red);
  EXPECT_EQ(At(600, 300), blue);
  for (unsigned t = 600; t <= 1100; t += 100) Frame(t);
  EXPECT_EQ(manager->GetTransition(), nullptr);
  EXPECT_EQ(cast->GetBackground(), next);
  EXPECT_EQ(manager->GetMasterAlpha(), 255);
  EXPECT_EQ(At(200, 300), blue);
  EXPECT_TRUE(manager->FadeIn(100, nullptr, false));
}

TEST_F(TransitionTest, PushStyleFiveMovesAsStyleZero) {
  for (int style : {0, 5, 99}) {
    cast->DeleteBackground();  // the last run's new picture
    cast->SetBackground(Picture(red, green));
    ScreenTransitionSlide slide(manager.get(), Picture(blue, blue), 1000, nullptr,
                                static_cast<SlideStyle>(style), true);
    slide.DeletePrevBackgroundImage();
    const unsigned start = enginetest::Now() + 100;
    slide.Start();
    Frame(start);
    ASSERT_NE(slide.GetCapturedPicture(), nullptr);
    Frame(start + 500);
    // The old picture's right half has been pushed to the left half.
    EXPECT_EQ(At(200, 100), green) << style;
    EXPECT_EQ(At(200, 500), green) << style;
    EXPECT_EQ(At(600, 100), blue) << style;
    EXPECT_EQ(At(600, 500), blue) << style;
    for (unsigned t = start + 600; t <= start + 1100; t += 100) Frame(t);
    EXPECT_EQ(slide.GetCapturedPicture(), nullptr);
  }
}

TEST_F(TransitionTest, CoverStyleTable) {
  struct Case {
    SlideStyle style;
    int x, y;    // a point of the new picture at half time
    int ox, oy;  // a point still showing the old one
  } cases[] = {
      {kSlideFromLeft, 200, 300, 600, 300},     {kSlideFromBottom, 400, 450, 400, 150},
      {kSlideFromTop, 400, 150, 400, 450},      {kSlideFromBottomRight, 600, 450, 200, 450},
      {kSlideFromBottomLeft, 200, 450, 600, 450}, {kSlideFromTopRight, 600, 150, 200, 150},
      {kSlideFromTopLeft, 200, 150, 600, 150},
  };
  for (const Case& c : cases) {
    cast->DeleteBackground();
    cast->SetBackground(Picture(red, red));
    ScreenTransitionSlide slide(manager.get(), Picture(blue, blue), 1000, nullptr, c.style, false);
    slide.DeletePrevBackgroundImage();
    const unsigned start = enginetest::Now() + 100;
    slide.Start();
    Frame(start);
    Frame(start + 500);
    EXPECT_EQ(At(c.x, c.y), blue) << c.style;
    EXPECT_EQ(At(c.ox, c.oy), red) << c.style;
    for (unsigned t = start + 600; t <= start + 1100; t += 100) Frame(t);
  }
}

TEST_F(TransitionTest, SettleCurveOvershootsBeforeResting) {
  cast->SetBackground(Picture(red, red));
  ScreenTransitionSlide slide(manager.get(), Picture(blue, blue), 1000, &listener, kSlideFromRight, true);
  slide.DeletePrevBackgroundImage();
  slide.SetTimeTransform(4, 1.0f);
  EXPECT_EQ(slide.GetCurveLength(), 90);
  EXPECT_NE(slide.GetCurveTable(), nullptr);
  slide.Start();
  for (unsigned t = 0; t <= 1100; t += 10) Frame(t);
  ASSERT_FALSE(listener.offsetsX.empty());
  EXPECT_LT(*std::min_element(listener.offsetsX.begin(), listener.offsetsX.end()), 0);
  EXPECT_GT(listener.offsetsX.front(), 780);  // the first frame after the start
  EXPECT_EQ(manager->GetTransition(), nullptr);
  slide.SetTimeTransform(1, 1.0f);  // no table: cleared, the length kept
  EXPECT_EQ(slide.GetCurveTable(), nullptr);
  EXPECT_EQ(slide.GetCurveLength(), 90);
}

TEST_F(TransitionTest, ListenerHearsBegunDoitsCueThenEnded) {
  cast->SetBackground(Picture(red, red));
  ScreenTransitionSlide slide(manager.get(), Picture(blue, blue), 300, &listener, kSlideFromLeft, false);
  slide.DeletePrevBackgroundImage();
  slide.Start();
  for (unsigned t = 0; t <= 400; t += 50) Frame(t);
  ASSERT_GE(listener.notes.size(), 4u);
  EXPECT_EQ(listener.notes.front(), "begun");
  EXPECT_EQ(listener.notes[listener.notes.size() - 2], "cue8");
  EXPECT_EQ(listener.notes.back(), "ended");
  for (size_t i = 1; i + 2 < listener.notes.size(); ++i) EXPECT_EQ(listener.notes[i], "doit") << i;
  // A base transition only fades out, bracketed by the same calls.
  listener.notes.clear();
  ScreenTransition bare(manager.get(), nullptr, 100, &listener);
  manager->SetMasterAlpha(255);
  bare.Start();
  for (unsigned t = 500; t <= 700; t += 50) Frame(t);
  EXPECT_EQ(listener.notes, (std::vector<std::string>{"begun", "cue8", "ended"}));
  EXPECT_EQ(manager->GetMasterAlpha(), 0);
}

TEST_F(TransitionTest, CrossFadeMixesOldAndNewOverBlack) {
  cast->SetBackground(Picture(red, red));
  Image* next = Picture(blue, blue);
  ScreenTransitionCrossFade fade(manager.get(), next, 1000, &listener);
  fade.DeletePrevBackgroundImage();
  fade.Start();
  Frame(0);
  EXPECT_EQ(cast->GetBackground(), next);  // installed when it begins
  Frame(500);
  ASSERT_EQ(manager->GetMasterAlpha(), 128);
  const Color mid = At(300, 300);
  EXPECT_NEAR(mid.GetR(), 64, 6);
  EXPECT_NEAR(mid.GetB(), 127, 6);
  EXPECT_EQ(mid.GetG(), 0);
  for (unsigned t = 600; t <= 1100; t += 100) Frame(t);
  EXPECT_EQ(manager->GetTransition(), nullptr);
  EXPECT_EQ(manager->GetMasterAlpha(), 255);
  Frame(1200);
  EXPECT_EQ(At(300, 300), blue);  // the new background at full strength
  EXPECT_EQ(listener.notes, (std::vector<std::string>{"begun", "cue8", "ended"}));
}

TEST_F(TransitionTest, StartAtAlphaZeroBeginsAndEndsInOneFrame) {
  cast->SetBackground(Picture(red, red));
  Image* next = Picture(blue, blue);
  manager->SetMasterAlpha(0);
  ScreenTransitionSlide slide(manager.get(), next, 1000, &listener, kSlideFromRight, false);
  slide.DeletePrevBackgroundImage();
  slide.Start();
  Frame(0);
  EXPECT_EQ(listener.notes, (std::vector<std::string>{"begun", "cue8", "ended"}));
  EXPECT_EQ(manager->GetTransition(), nullptr);
  EXPECT_EQ(cast->GetBackground(), next);
  EXPECT_EQ(manager->GetMasterAlpha(), 255);
  EXPECT_TRUE(manager->FadeOut(100, nullptr, false));  // unforced fades run again
}

TEST_F(TransitionTest, SameBackgroundTwiceDeletesNothing) {
  Image* only = Picture(red, red);
  cast->SetBackground(only);
  BareTransition t(manager.get(), only, 100, nullptr);
  t.DeletePrevBackgroundImage();
  t.SetBackgroundImage(only);
  ASSERT_EQ(cast->GetBackground(), only);
  Frame(10);
  EXPECT_EQ(At(10, 10), red);  // still a live image
  // Deleting the background now: the cast forgets it first.
  t.DeletePrevBackgroundImageNow();
  EXPECT_EQ(cast->GetBackground(), nullptr);
  Frame(20);
}

}  // namespace transitiontest
