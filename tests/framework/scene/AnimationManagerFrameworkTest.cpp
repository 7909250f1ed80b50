// The animation manager with an engine object behind it: the "paintall"
// setting, the pad pointer following the software cursor, a secondary
// scene's coordinates, and input suspended while the window lacks the
// focus behind a faded scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberAnimationManager.h"
#include "framework/scene/CastMemberCursor.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Dimension.h"
#include "framework/core/GameTime.h"
#include "framework/scene/InputCatcher.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace {
namespace am_framework {

using Log = std::vector<std::string>;

class PressCatcher : public InputCatcher {
 public:
  void MouseDown(int x, int y, int, bool) override { log.push_back(std::to_string(x) + "," + std::to_string(y)); }
  void JoystickMove(int a, int b, int, int, bool) override {
    log.push_back("pad " + std::to_string(a) + "," + std::to_string(b));
  }
  void JoystickButtonDown(int x, int y, int, bool) override {
    log.push_back("padDown " + std::to_string(x) + "," + std::to_string(y));
  }
  Log log;
};

// A one-pixel member that notes the pad moves over it.
class PadSpot : public CastMember {
 public:
  PadSpot(Cast* cast, int x, int y, Log* log) : CastMember(L"PadSpot"), log(log) {
    SetDimensions(1, 1);
    Move(x, y, false);
    SetCast(cast);
    Show();
  }
  bool JoystickMove(int a, int b, int, int, bool over) override {
    log->push_back(std::string(over ? "over " : "out ") + std::to_string(a) + "," + std::to_string(b));
    return true;
  }
  Log* log;
};

class AnimationManagerWithFramework : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    Debug::SetClock(&enginetest::FakeTicks);
    enginetest::Now() = 1000;
    fw = std::make_unique<fwtest::TestFramework>();
    main = new AnimationManager(fw.get(), casttest::Make32(200, 150), false, true);
    fw->SetMainAnimationManager(main);  // owned by the engine object
    main->SetMasterInput(true);
    main->GetCast()->SetInputCatcher(&catcher);
  }
  void TearDown() override {
    main->GetCast()->SetInputCatcher(nullptr);
    fw.reset();
    Debug::SetClock(nullptr);
    FrameworkFixture::TearDown();
  }
  std::unique_ptr<fwtest::TestFramework> fw;
  AnimationManager* main = nullptr;
  PressCatcher catcher;
};

TEST_F(AnimationManagerWithFramework, WithPaintAllEveryFrameIsRepaintedWhole) {
  for (int paintAll : {0, 1}) {
    fw->GetGameConfig()->paintall = paintAll;
    std::vector<bool> queued;
    for (int frame = 0; frame < 3; ++frame) {
      main->DoIt();
      main->Render();
      queued.push_back(main->RepaintAllQueued());
    }
    EXPECT_EQ(queued, std::vector<bool>(3, paintAll != 0)) << paintAll;
  }
}

TEST_F(AnimationManagerWithFramework, ThePadPointerFollowsTheSoftwareCursor) {
  auto* cursor = new CastMemberCursor(main->GetCast(), nullptr, {}, nullptr, {}, nullptr, {}, 0, 0, 0, 0, 0, 0);
  fw->SetCursor(cursor);
  cursor->Move(200, 150, false);
  new PadSpot(main->GetCast(), 205, 153, &catcher.log);
  main->JoystickMove(0, 1, 0, 5000, -3000);
  main->JoystickMove(0, 1, 0, 6000, -3000);
  main->JoystickButtonDown(1, 2);
  main->DoIt();
  // The spot sits where the cursor plus stick / 1000 (y upward) points.
  EXPECT_EQ(catcher.log, (Log{"over 5000,-3000", "pad 5000,-3000", "out 6000,-3000", "pad 6000,-3000",
                              "padDown 200,150"}));
  EXPECT_EQ(main->GetLastJoystickX(), 200);
  fw->SetCursor(nullptr);
}

// A sub-scene member drawn at half scale at 100, 50.
class HalfScaleScene : public CastMemberAnimationManager {
 public:
  using CastMemberAnimationManager::CastMemberAnimationManager;
  int GetScaledX() override { return 100; }
  int GetScaledY() override { return 50; }
  float GetScaleX() override { return 0.5f; }
  float GetScaleY() override { return 0.5f; }
};

TEST_F(AnimationManagerWithFramework, ASecondarySceneTurnsScreenPressesIntoItsOwnCoordinates) {
  AnimationManager sub(fw.get(), casttest::Make32(100, 100), false, false);
  PressCatcher subCatcher;
  sub.GetCast()->SetInputCatcher(&subCatcher);
  auto* member = new HalfScaleScene(&sub);
  member->SetCast(main->GetCast());
  for (int i = 0; i < 4; ++i) main->DoIt();  // the parent's first frames
  sub.MouseDown(140, 70, 1);
  sub.DoIt();
  EXPECT_EQ(subCatcher.log, (Log{"80,40"}));
  EXPECT_EQ(sub.TranslateX(99), -2) << "truncated toward zero";
  delete member;
}

TEST_F(AnimationManagerWithFramework, ASecondarySceneKeepsTheGamesSlowClockSetting) {
  // The slow clock (a debugging aid) steps one millisecond per reading; the
  // tick clock stands still here.  A sub-scene made later takes the game's
  // setting too, so it does not switch the slow clock off.
  fw->GetGameConfig()->testslow = 1;
  GameTime::SetTestSlow(1);
  auto* panel = new CastMemberAnimationManager(fw.get(), main->GetCast(), Dimension(10, 10), 0, 0, 1, false);
  main->DoIt();
  const unsigned first = main->GetTime();
  main->DoIt();
  EXPECT_GT(main->GetTime(), first) << "the clock still runs slow";
  main->GetCast()->SafeDelete(panel);
  main->GetCast()->EndAnimationCycle();
  fw->GetGameConfig()->testslow = 0;
  GameTime::SetTestSlow(0);
}

TEST_F(AnimationManagerWithFramework, WithoutTheFocusBehindAFadedSceneInputIsSuspended) {
  main->SetMasterAlpha(128);
  fw->OnInputBlur();
  main->MouseDown(1, 1, 1);
  main->DoIt();
  EXPECT_TRUE(main->InputSuspended());
  fw->OnInputFocus();
  main->MouseDown(2, 2, 1);
  main->DoIt();
  EXPECT_FALSE(main->InputSuspended()) << "computed again";
  main->MouseDown(3, 3, 1);
  main->DoIt();
  EXPECT_EQ(catcher.log, (Log{"3,3"})) << "both earlier batches were dropped";
  main->SetMasterAlpha(255);
  fw->OnInputBlur();
  main->MouseDown(4, 4, 1);
  main->DoIt();
  EXPECT_FALSE(main->InputSuspended()) << "an opaque scene is not suspended";
  EXPECT_EQ(catcher.log.size(), 1u) << "yet without the focus nothing is delivered";
  fw->OnInputFocus();
}

// The screen's pixel format is the default of new canvases while the engine
// object runs; it must not outlive the video surface it belongs to.
class EngineObjectFormat : public fwtest::FrameworkFixture {};

TEST_F(EngineObjectFormat, TheDefaultCanvasFormatGoesWithTheEngineObject) {
  WriteFile("game.cfg", "[game]\nfullscreen=0\n");
  {
    Framework engine;
    ASSERT_TRUE(engine.OnInit(1, nullptr));
    EXPECT_NE(Canvas::GetDefaultPixelFormat(), nullptr);
    engine.OnExit();
  }
  EXPECT_EQ(Canvas::GetDefaultPixelFormat(), nullptr);
}

}  // namespace am_framework
}  // namespace
