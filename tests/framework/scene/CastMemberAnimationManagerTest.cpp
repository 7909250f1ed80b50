// Sub-scene members with the engine object: registration, rendering only
// while visible in the current scene, nesting, dirty areas carried up into
// the parent scaled, the colour-keyed plain background, presses reaching the
// sub-scene through the member's scale, and a member without a background.
// Also what needs the engine object's registry and settings: the sprite's
// registry locks and the cursor built from "cfg/splash.cfg".
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/ConfigFileSplash.h"
#include "framework/scene/CastMemberAnimationManager.h"
#include "framework/scene/CastMemberCursor.h"
#include "framework/scene/Image.h"
#include "framework/core/ImageResources.h"
#include "framework/scene/InputCatcher.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace subscenetest {

// Counts the renders of its sub-scene.
class CountingSubScene : public CastMemberAnimationManager {
 public:
  using CastMemberAnimationManager::CastMemberAnimationManager;
  // The base call must stay: it carries the sub-scene's dirty areas up into the parent, and a bare
  // counter would cut that off.
  void SceneRendered() override {
    ++rendered;
    CastMemberAnimationManager::SceneRendered();
  }
  int rendered = 0;
};

// Keeps each press as "x,y button" in the coordinates the sub-scene's cast passes on, which shows
// whether the member's scale was taken out.
class PressLog : public InputCatcher {
 public:
  void MouseDown(int x, int y, int b, bool) override {
    got.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(b));
  }
  std::vector<std::string> got;
};

// Sets up a framework object with a main manager, so sub-scenes can register with it and run
// through its DoIt. `main` and `mainCast` are plain pointers into what the framework object owns
// and are not valid after fw.reset().
class SubSceneTest : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    Fr::Rectangle::SetScreenWH(800, 600);
    enginetest::Now() = 1000;
    Debug::SetClock(enginetest::FakeTicks);
    // A surface of one pixel, wanted only for its pixel format. The canvases' default format
    // points into it, so it must live until TearDown has cleared that default.
    format = casttest::Make32(1, 1);
    Canvas::SetDefaultPixelFormat(format->format);
    fw = std::make_unique<fwtest::TestFramework>();
    main = new AnimationManager(fw.get(), nullptr, false, true);
    fw->SetMainAnimationManager(main);  // owned by the Framework
    mainCast = main->GetCurrentCast();
  }
  void TearDown() override {
    // The framework object goes first, while the default pixel format and the fake clock are still
    // in place for whatever its scenes do as they are destroyed. Only then is the default cleared,
    // and the surface behind it freed.
    fw.reset();
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format);
    Debug::SetClock(nullptr);
    FrameworkFixture::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) fw->DoIt();
  }
  // The number of sub-scenes the framework object runs beside the main manager.
  size_t Registered() const { return fw->GetSecondaryAnimationManagers().size(); }

  SDL_Surface* format = nullptr;
  std::unique_ptr<fwtest::TestFramework> fw;
  AnimationManager* main = nullptr;
  Cast* mainCast = nullptr;
};

TEST_F(SubSceneTest, StartNowFalseShowsTheBackgroundAndRegistersOnlyWhenStarted) {
  auto* m = new CountingSubScene(fw.get(), mainCast, Dimension(40, 30), 10, 10, 5, false);
  EXPECT_EQ(m->GetClassMemberType(), 12);
  EXPECT_TRUE(m->IsVisible());
  EXPECT_EQ(m->GetW(), 40);
  ASSERT_NE(m->GetSecondaryAnim(), nullptr);
  EXPECT_EQ(m->GetSecondaryAnim()->GetCurrentCast()->GetBackground(), m->GetBackground());
  EXPECT_EQ(Registered(), 0u);
  Frames(6);
  EXPECT_EQ(m->GetSecondaryAnim()->GetFrameCount(), 0) << "runs nothing";
  m->StartAnimationManager();
  // A second start is harmless: the scene is registered once, so one stop is enough to bring the
  // count back to 0.
  m->StartAnimationManager();
  EXPECT_EQ(Registered(), 1u);
  Frames(6);
  EXPECT_GT(m->rendered, 0);
  m->StopAnimationManager();
  EXPECT_EQ(Registered(), 0u);
  auto* now = new CastMemberAnimationManager(fw.get(), mainCast, Dimension(4, 4), 0, 0, 5, true);
  EXPECT_EQ(Registered(), 1u);
  // The count is read only after EndAnimationCycle, since the test relies on the member being gone
  // by then.
  mainCast->SafeDelete(now);
  mainCast->EndAnimationCycle();
  EXPECT_EQ(Registered(), 0u) << "the member withdraws its scene when it goes";
}

TEST_F(SubSceneTest, AHiddenMembersSceneKeepsItsLogicButIsNotRendered) {
  auto* m = new CountingSubScene(fw.get(), mainCast, Dimension(40, 30), 10, 10, 5, true);
  // Lets the scene render at least once, so that an unchanged count after Hide means something.
  Frames(6);
  const int rendered = m->rendered;
  ASSERT_GT(rendered, 0);
  m->Hide();
  const int frames = m->GetSecondaryAnim()->GetFrameCount();
  Frames(3);
  EXPECT_EQ(m->rendered, rendered);
  // Exactly one logic step for each of the three frames, while the render count above stands
  // still.
  EXPECT_EQ(m->GetSecondaryAnim()->GetFrameCount(), frames + 3);
}

TEST_F(SubSceneTest, ANestedSceneRunsOnlyWhileTheOutermostMemberIsInTheCurrentCast) {
  auto* outer = new CastMemberAnimationManager(fw.get(), mainCast, Dimension(60, 60), 0, 0, 5, true);
  Cast* inside = outer->GetSecondaryAnim()->GetCurrentCast();
  // Placed in the cast of the outer member's scene and not in the main cast; whether it runs is
  // decided by the topmost cast, found through the outer member.
  auto* inner = new CastMemberAnimationManager(fw.get(), inside, Dimension(20, 20), 5, 5, 5, true);
  EXPECT_EQ(inner->GetTopmostCast(), mainCast);
  Frames(10);
  EXPECT_GT(inner->GetSecondaryAnim()->GetFrameCount(), 0);
  Cast other(main);
  main->SetCast(&other);
  Frames(1);  // the main manager changes casts after the sub-scenes' logic
  const int running = inner->GetSecondaryAnim()->GetFrameCount();
  Frames(3);
  EXPECT_EQ(inner->GetSecondaryAnim()->GetFrameCount(), running) << "the outer member left the current cast";
  // `other` is a local and is destroyed at the end of the test, so the main manager must be back
  // on its own cast before that. The change takes effect in DoIt, not in SetCast.
  main->SetCast(mainCast);
  main->DoIt();
}

TEST_F(SubSceneTest, AHalfScaleMemberCarriesItsDirtyAreasUpScaledAndARotatedOneNone) {
  AnimationManager parent(nullptr, casttest::Make32(300, 200), false, false);
  auto* m = new CastMemberAnimationManager(nullptr, parent.GetCurrentCast(), Dimension(40, 40), 100, 50, 5, false);
  // The scale works about the centre: 40 pixels become 20, so the member moves in by (40 - 20) / 2
  // = 10, from x 100 to 110.
  m->CastMemberImage::SetScale(0.5f, 0.5f);
  Fr::Rectangle all(0, 0, 300, 200);
  m->Paint(&parent, &all);  // builds the half-size copy
  ASSERT_EQ(m->GetScaledWidth(), 20);
  const int sx = m->GetScaledX(), sy = m->GetScaledY();
  EXPECT_EQ(sx, 110);
  // A first whole repaint still pending would mix with the dirty list, which below must hold the
  // carried area alone.
  parent.Render();  // the parent's first whole repaint is done
  AnimationManager* sub = m->GetSecondaryAnim();
  sub->Canvas::ClearDirtyRects();
  sub->Canvas::AddDirtyRect(new Fr::Rectangle(10, 10, 20, 20), true);
  parent.Canvas::ClearDirtyRects();
  // Called directly in place of a rendered frame, so the only dirty area carried up is the one
  // added above.
  m->SceneRendered();
  ASSERT_EQ(parent.GetDirtyRects().size(), 1u);
  const Fr::Rectangle* up = parent.GetDirtyRects().front();
  EXPECT_EQ(up->x, sx + 5);
  EXPECT_EQ(up->y, sy + 5);
  // The area's corner is halved from 10 to 5. Half of its 20 pixels would be 10, but the carried
  // area is 12, leaving two pixels to spare at the right and bottom edges.
  EXPECT_EQ(up->w, 12);
  EXPECT_EQ(up->h, 12);
  parent.Canvas::ClearDirtyRects();
  // The same area is still dirty in the sub-scene, but for a turned member nothing is carried up.
  m->SetRotation(30);
  m->SceneRendered();
  EXPECT_TRUE(parent.GetDirtyRects().empty());
}

TEST_F(SubSceneTest, ASecondSetImageChangesNothing) {
  auto* m = new CastMemberAnimationManager(nullptr, mainCast, Dimension(8, 8), 0, 0, 5, false);
  Image* picture = m->GetImage();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(m->IsImageSet());
  Canvas canvas(4, 4, nullptr);
  Image other(&canvas);
  // The constructor has already set the picture, and that first one stays.
  m->SetImage(&other);
  EXPECT_EQ(m->GetImage(), picture);
}

TEST_F(SubSceneTest, APlainBackgroundIsKeyedByItsColourAndShowsThroughWhereItShows) {
  AnimationManager parent(nullptr, casttest::Make32(100, 100), false, false);
  auto* m = new CastMemberAnimationManager(nullptr, parent.GetCurrentCast(), Dimension(20, 20), 10, 10, 5, false);
  SDL_Surface* shared = m->GetSecondaryAnim()->GetSurface();
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(shared->flags & SDL_SRCCOLORKEY);
  EXPECT_EQ(shared->format->colorkey, SDL_MapRGB(shared->format, 1, 2, 3));
  // Something of the sub-scene's own, drawn into the shared surface.
  SDL_Rect spot{5, 5, 2, 2};
  // The member stands at 10,10, so this spot shows at 15,15 of the parent, while 12,12 falls on
  // pixel 2,2, which still has the key colour and lets the parent's grey 90 through.
  SDL_FillRect(shared, &spot, SDL_MapRGB(shared->format, 255, 0, 0));
  parent.Clear(Color(90, 90, 90));
  Fr::Rectangle all(0, 0, 100, 100);
  m->Paint(&parent, &all);
  EXPECT_EQ(parent.GetPixel(12, 12).GetR(), 90) << "the background colour is transparent";
  EXPECT_EQ(parent.GetPixel(15, 15).GetR(), 255);
}

TEST_F(SubSceneTest, APressOnAHalfScaleSceneReachesItInSceneCoordinates) {
  AnimationManager parent(nullptr, casttest::Make32(400, 300), false, false);
  auto* m = new CastMemberAnimationManager(nullptr, parent.GetCurrentCast(), Dimension(100, 100), 100, 50, 5, false);
  // Keeps the scaled picture's corner at 100,50. Scaled about the centre it would start at 125,75,
  // and the expected position would be another.
  m->SetScaleOriginCentered(false);
  m->CastMemberImage::SetScale(0.5f, 0.5f);
  PressLog catcher;
  AnimationManager* sub = m->GetSecondaryAnim();
  sub->GetCurrentCast()->SetInputCatcher(&catcher);
  for (int i = 0; i < 4; ++i) parent.DoIt();
  // The press is given in the parent's coordinates: (140 - 100) / 0.5 = 80 and (70 - 50) / 0.5 =
  // 40. The log is read after the sub-scene's DoIt, once the press has gone through a frame.
  sub->MouseDown(140, 70, 1);
  sub->DoIt();
  EXPECT_EQ(catcher.got, (std::vector<std::string>{"80,40 1"}));
  // The catcher is a local declared after `parent` and so dies before it; the cast must not keep a
  // pointer to it while the parent is taken down.
  sub->GetCurrentCast()->SetInputCatcher(nullptr);
}

TEST_F(SubSceneTest, WithoutAnyBackgroundAOneByOnePlainSceneStandsIn) {
  struct Case {
    const char* what;
    CastMemberAnimationManager* (*make)(Cast*);
  };
  // Three ways to end up without a picture. Each must still give a scene with a surface, so that
  // callers need no null check, and both the surface and the member are then 1 pixel wide.
  const Case cases[] = {
      {"no size", [](Cast* c) { return new CastMemberAnimationManager(nullptr, c, Dimension(0, 0), 0, 0, 5, false); }},
      {"no image",
       [](Cast* c) {
         // A bare nullptr would not say which constructor is meant, as a key string can be formed
         // from a null pointer too; the cast picks the one taking an Image.
         return new CastMemberAnimationManager(nullptr, c, static_cast<Image*>(nullptr), 0, 0, 5, false);
       }},
      {"a key that loads nothing",
       [](Cast* c) { return new CastMemberAnimationManager(nullptr, c, std::wstring(L"missing"), 0, 0, 5, false); }},
  };
  for (const Case& c : cases) {
    CastMemberAnimationManager* m = c.make(mainCast);
    ASSERT_NE(m->GetSecondaryAnim(), nullptr) << c.what;
    ASSERT_NE(m->GetSecondaryAnim()->GetSurface(), nullptr) << c.what;
    EXPECT_EQ(m->GetSecondaryAnim()->GetSurface()->w, 1) << c.what;
    EXPECT_EQ(m->GetW(), 1) << c.what;
    mainCast->SafeDelete(m);
  }
  mainCast->EndAnimationCycle();
}

// ---- what needs the registry and the settings --------------------------------------------

TEST_F(SubSceneTest, EachKeyBindingHoldsOneLockUntilTheNext) {
  SDL_Surface* picture = casttest::Make32(8, 8);
  SDL_SaveBMP(picture, (root / "a.bmp").string().c_str());
  SDL_FreeSurface(picture);
  WriteFile("cfg/images.cfg", "[images]\na=a.bmp\nb=a.bmp\n");
  ImageResources registry(L"cfg/images.cfg", L"images", true);
  {
    // Scoped so that the cast and its member are destroyed before the last count, while the
    // registry still exists.
    Cast cast;
    auto* m = new CastMemberImage(&cast, std::wstring(L"a"), 0, 0, 1, false);
    EXPECT_EQ(ImageResources::ReferenceCount(L"a"), 1);
    EXPECT_EQ(m->GetW(), 8);
    m->SetImageResource(L"b");
    EXPECT_EQ(ImageResources::ReferenceCount(L"a"), 0);
    EXPECT_EQ(ImageResources::ReferenceCount(L"b"), 1);
    // The same key again: a new lock is taken and the earlier one given back, so the count stays
    // at 1 and does not climb to 2.
    m->SetImageResource(L"b");
    EXPECT_EQ(ImageResources::ReferenceCount(L"b"), 1) << "a binding again gives the earlier lock back";
  }
  EXPECT_EQ(ImageResources::ReferenceCount(L"b"), 0) << "the destructor gives the lock back";
}

TEST_F(SubSceneTest, TheCursorIsBuiltFromTheSplashSettings) {
  // Three frames side by side in 24 pixels, hence the cursor width of 8 expected below.
  SDL_Surface* strip = casttest::Make32(24, 8);
  SDL_SaveBMP(strip, (root / "arrow.bmp").string().c_str());
  SDL_FreeSurface(strip);
  // The sections differ on purpose: only the wait cursor sets loopspeed, so the other two show the
  // default of 32. The arrow's loopdelay is a separate setting and does not change its loop speed.
  WriteFile("cfg/splash.cfg",
            "[arrowcursor]\nimg=arrow.bmp\nframes=3\nhotspot=2,3\nloopdelay=100\n"
            "[handcursor]\nimg=arrow.bmp\nframes=3\n"
            "[waitcursor]\nimg=arrow.bmp\nframes=3\nloopspeed=50\n");
  Cast cast;
  ConfigFileSplash splash(L"cfg/splash.cfg");
  fw->CreateCursors(&splash, &cast);
  CastMemberCursor* c = fw->GetCursor();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetName(), L"cursor");
  EXPECT_EQ(cast.GetCursor(), c);
  EXPECT_EQ(c->GetW(), 8);
  EXPECT_EQ(c->GetNumFrames(), 3);
  EXPECT_TRUE(c->GetLooping());
  EXPECT_EQ(c->GetLoopSpeed(), 32u);
  EXPECT_EQ(c->GetShadowPos().x, 4) << "the default shadow offset";
  EXPECT_EQ(c->GetHotSpot().y, 3);
  // Selects the wait cursor, whose own speed of 50 replaces the default; going on to cursor 2 must
  // not leave that 50 behind.
  c->SetCursor(3);
  EXPECT_EQ(c->GetLoopSpeed(), 50u);
  c->SetCursor(2);
  EXPECT_EQ(c->GetLoopSpeed(), 32u) << "the default loop speed";
  fw->HideCursor();
  fw.reset();  // the Framework deletes its cursor before the cast goes
}

class HostedCursor : public fwtest::FrameworkFixture {};

TEST_F(HostedCursor, AHostedEngineCastKeepsNoCursor) {
  struct HostedFramework : fwtest::TestFramework {
    // This answer is what the test is about: with it the cast neither takes the cursor nor lists
    // it.
    bool IsEmbeddedInKXN2Host() override { return true; }
  };
  auto hosted = std::make_unique<HostedFramework>();
  Cast cast;
  auto cursor = std::make_unique<CastMemberCursor>(&cast, nullptr, FrPoint(), nullptr, FrPoint(), nullptr, FrPoint(),
                                                   0, 0, 0, 0, 0, 0);
  EXPECT_EQ(cast.GetCursor(), nullptr);
  EXPECT_FALSE(cast.Contains(cursor.get())) << "nor lists it as a member";
  // The cast does not list the cursor, so the test is its owner and destroys it here, before the
  // framework object.
  cursor.reset();
  hosted.reset();
}

}  // namespace subscenetest
