// The engine object's frame step and input forwarding, FPS history, titles
// and random numbers.
#include "framework/scene/CastMemberCursor.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace {

using fwtest::FrameworkFixture;
using fwtest::Log;
using fwtest::RecordingManager;
using fwtest::SubScene;
using fwtest::TestFramework;

// Runs the engine object's frame step and input calls against managers that write each call into
// one shared log, which the tests compare as a whole, order included. The main manager shows
// mainCast; sub-scenes are added over a cast, and that cast decides whether they take part. Other
// tests read state instead of the log: frame rates, titles, pause and clocks. The random number
// test needs no fixture.
class FrameworkFrame : public FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    fw = std::make_unique<TestFramework>();
    main = new RecordingManager(fw.get(), "main", &log, true);
    main->SetCurrentCast(&mainCast);
    // The qualified call runs the base class's frame, not an override in RecordingManager. It also
    // opens the cast's frame rate window, which the frame rate test has to close first.
    main->AnimationManager::DoIt();
    main->SetMasterInput(true);
    fw->SetMainAnimationManager(main);  // owned by the Framework
    // Entries left by the set-up would break the exact comparisons in the tests.
    log.clear();
  }
  void TearDown() override {
    // Innermost first: the sub-scenes shown in an extra cast leave it, then
    // the extra casts go (a cast asks its manager about a running transition
    // as it goes), then the sub-scenes whose managers they were made over.
    for (auto& sub : subs) {
      for (const auto& cast : extraCasts) {
        // The test of sub comes first because an earlier round of this inner loop may already have
        // reset it.
        if (sub && sub->member && sub->member->GetCast() == cast.get()) sub.reset();
      }
    }
    extraCasts.clear();
    subs.clear();
    // The sub-scenes were built with a pointer to the engine object, so it goes after them and
    // takes main with it. mainCast and otherCast are fields and last until the fixture itself is
    // destroyed.
    fw.reset();
    FrameworkFixture::TearDown();
  }
  // Registers the sub-scene at once, so the order of these calls is the order in which the log
  // shows them. The returned reference survives later calls: the vector may move its pointers, but
  // not the objects behind them.
  SubScene& AddSub(const std::string& name, Cast* shownIn) {
    subs.push_back(std::make_unique<SubScene>(fw.get(), name, &log, shownIn));
    fw->RegisterSecondaryAnimationManager(&subs.back()->manager, true);
    return *subs.back();
  }

  Log log;
  Cast mainCast;
  // Not made current in these tests, so sub-scenes shown in it stand still.
  Cast otherCast;
  std::unique_ptr<TestFramework> fw;
  // Borrowed from fw and not to be used after fw.reset().
  RecordingManager* main = nullptr;
  std::vector<std::unique_ptr<Cast>> extraCasts;
  std::vector<std::unique_ptr<SubScene>> subs;
};

TEST_F(FrameworkFrame, LogicOfTheCurrentCastsSubScenesThenMainThenRendering) {
  AddSub("a", &mainCast);
  SubScene& hidden = AddSub("hidden", &mainCast);
  hidden.member->Hide();
  AddSub("elsewhere", &otherCast);
  // This cast is made over the manager of sub-scene "a". "nested" is therefore reached through
  // "a", not directly through the current cast.
  extraCasts.push_back(std::make_unique<Cast>(&subs[0]->manager));
  AddSub("nested", extraCasts.back().get());  // inside a sub-scene of the current cast

  fw->DoIt();
  EXPECT_EQ(log, (Log{"a.DoIt", "hidden.DoIt", "nested.DoIt", "main.DoIt", "a.Render", "nested.Render",
                      "main.Render"}))
      << "an inactive owner runs its logic but is not drawn; other casts' sub-scenes stand still";
}

TEST_F(FrameworkFrame, RegistrationDuringASubSceneEndsTheWalksOfThatFrame) {
  SubScene& a = AddSub("a", &mainCast);
  AddSub("b", &mainCast);
  // Not kept in subs, so the test must unregister it by hand before it leaves scope, while fw
  // still holds its pointer.
  SubScene extra(fw.get(), "extra", &log, &mainCast);
  a.manager.onDoIt = [&] { fw->RegisterSecondaryAnimationManager(&extra.manager, true); };
  fw->DoIt();
  // The list changes while "a" runs. "b" gets no logic, and none of the sub-scenes is drawn, not
  // even "a"; only main completes the frame. The next frame, with the callback cleared, runs all
  // three.
  EXPECT_EQ(log, (Log{"a.DoIt", "main.DoIt", "main.Render"}));

  a.manager.onDoIt = nullptr;
  log.clear();
  fw->DoIt();
  EXPECT_EQ(log, (Log{"a.DoIt", "b.DoIt", "extra.DoIt", "main.DoIt", "a.Render", "b.Render", "extra.Render",
                      "main.Render"}));
  fw->RegisterSecondaryAnimationManager(&extra.manager, false);
}

TEST_F(FrameworkFrame, RegisteringTwiceOrRemovingAStrangerChangesNothing) {
  SubScene& a = AddSub("a", &mainCast);
  fw->RegisterSecondaryAnimationManager(&a.manager, true);
  EXPECT_EQ(fw->GetSecondaryAnimationManagers().size(), 1u);
  RecordingManager stranger(fw.get(), "s", &log);
  fw->RegisterSecondaryAnimationManager(&stranger, false);
  EXPECT_EQ(fw->GetSecondaryAnimationManagers().size(), 1u);
  // One removal empties the list, so the second registration above left no duplicate behind.
  fw->RegisterSecondaryAnimationManager(&a.manager, false);
  EXPECT_TRUE(fw->GetSecondaryAnimationManagers().empty());
}

TEST_F(FrameworkFrame, AnInactiveSubScenesQueuedRemovalsAreCarriedOutWithoutDrawing) {
  SubScene& hidden = AddSub("hidden", &mainCast);
  hidden.member->Hide();
  // Writes the moment of its removal into the shared log, so that it can be placed among the
  // frame's steps.
  struct Noted : CastMember {
    explicit Noted(Log* log) : log(log) {}
    void RemovedFromCast() override { log->push_back("removed"); }
    Log* log;
  };
  auto* member = new Noted(&log);
  member->SetCast(&hidden.cast);
  // Only queues the member. The log shows the removal after main's logic and before main is drawn,
  // where the hidden scene's own drawing would have been.
  hidden.cast.QueueRemove(member);
  fw->DoIt();
  EXPECT_EQ(log, (Log{"hidden.DoIt", "main.DoIt", "removed", "main.Render"}));
  EXPECT_EQ(hidden.cast.MemberCount(), 0u);
}

// ---- keys --------------------------------------------------------------------

TEST_F(FrameworkFrame, DeleteIsDroppedAfterABlurUntilAnotherKey) {
  AddSub("a", &mainCast);
  fw->OnInputBlur();
  fw->OnKeyDown(SDLK_DELETE, KMOD_NONE, 127);
  fw->OnKeyDown(SDLK_DELETE, KMOD_NONE, 127);
  fw->OnKeyDown(SDLK_a, KMOD_NONE, 'a');
  fw->OnKeyDown(SDLK_DELETE, KMOD_NONE, 127);
  fw->OnKeyUp(SDLK_a, KMOD_NONE, 'a');
  // Both Deletes before the 'a' key are missing; the 'a' ends the dropping, so the third arrives.
  // 97 is 'a' and 127 is Delete, and each key reaches the sub-scene before main.
  EXPECT_EQ(log, (Log{"a.KeyDown(97)", "main.KeyDown(97)", "a.KeyDown(127)", "main.KeyDown(127)", "a.KeyUp(97)",
                      "main.KeyUp(97)"}));
  // Keys arriving after the blur do not count as regained focus.
  EXPECT_FALSE(fw->HasInputFocus());
}

TEST_F(FrameworkFrame, AltF4QuitsWithEitherAltAndF4AloneIsAKey) {
  struct Case {
    SDLMod mod;
    bool quits;
  };
  for (const Case c : {Case{KMOD_RALT, true}, Case{KMOD_LALT, true}, Case{KMOD_NONE, false},
                       Case{KMOD_LCTRL, false}}) {
    Application::quit = false;
    // A value other than 0, so that the 0 expected below proves that the quit path set it.
    Application::quitCode = 5;
    log.clear();
    fw->OnKeyDown(SDLK_F4, c.mod, 0);
    EXPECT_EQ(Application::quit, c.quits) << c.mod;
    if (c.quits) {
      EXPECT_EQ(Application::quitCode, 0);
      // The key that quits is not passed on to the managers.
      EXPECT_TRUE(log.empty());
    } else {
      EXPECT_EQ(log, (Log{"main.KeyDown(285)"}));
    }
  }
  // These are statics and would carry over into later tests.
  Application::quit = false;
  Application::quitCode = 0;
}

// ---- mouse and pads ------------------------------------------------------------

TEST_F(FrameworkFrame, PadEmulatedClickPressesAtTheCursor) {
  auto* cursor = new CastMemberCursor(&mainCast, nullptr, {}, nullptr, {}, nullptr, {}, 0, 0, 0, 0, 0, 0);
  fw->SetCursor(cursor);
  cursor->Move(120, 80, false);
  fw->OnLButtonDown(0, 0);
  fw->OnLButtonDown(5, 0);
  // A press at exactly (0,0) is taken as coming from the pad and moved to the cursor, (120,80).
  // One coordinate other than zero is enough to keep the position given, as with (5,0).
  EXPECT_EQ(log, (Log{"main.MouseDown(120,80,1)", "main.MouseDown(5,0,1)"}));
}

TEST_F(FrameworkFrame, ModalDialogKeepsPressesFromSubScenes) {
  AddSub("a", &mainCast);
  CastMemberDialog* dialog = new CastMemberDialog(&mainCast, 0, nullptr, nullptr);
  fw->OnRButtonDown(3, 4);
  // Making the dialog over the cast is not enough; only from SetDialog on does it hold presses
  // back.
  mainCast.SetDialog(0, dialog);
  fw->OnRButtonDown(3, 4);
  dialog->SetModeless(true);
  fw->OnMButtonDown(3, 4);
  // A top dialog over the modeless one is the cast's dialog: modal again.
  CastMemberDialog* top = new CastMemberDialog(&mainCast, 0, nullptr, nullptr);
  mainCast.SetDialog(1, top);
  fw->OnLButtonDown(3, 4);
  // The third number is the button. Press 3 without a dialog reaches both, press 3 under the modal
  // dialog only main, press 2 under the modeless one both again, and press 1 under the top dialog
  // only main.
  EXPECT_EQ(log, (Log{"a.MouseDown(3,4,3)", "main.MouseDown(3,4,3)", "main.MouseDown(3,4,3)", "a.MouseDown(3,4,2)",
                      "main.MouseDown(3,4,2)", "main.MouseDown(3,4,1)"}));
}

// The cursor's place before the move, the stick's deflection, and the place expected after it. A
// negative cursorX leaves the cursor unplaced.
struct PadCase {
  int cursorX, cursorY;
  short xrel, yrel;
  int x, y;
};

class FrameworkPad : public FrameworkFrame, public ::testing::WithParamInterface<PadCase> {
 protected:
  void SetUp() override {
    FrameworkFrame::SetUp();
    // The source is shared by the whole process, so TearDown must take it back before the pads
    // field is destroyed.
    XInputSetStateSource(&pads);
    XInputEnable(true);
    fw->StartPads();
    log.clear();
  }
  void TearDown() override {
    XInputSetStateSource(nullptr);
    FrameworkFrame::TearDown();
  }
  enginetest::FakePads pads;
};

TEST_P(FrameworkPad, MotionFollowsTheCursorAndIsClampedToTheGame) {
  // Without a pad found by StartPads the motion below would test nothing.
  ASSERT_NE(Application::GetJoystick(0), nullptr);
  const PadCase c = GetParam();
  auto* cursor = new CastMemberCursor(&mainCast, nullptr, {}, nullptr, {}, nullptr, {}, 0, 0, 0, 0, 0, 0);
  fw->SetCursor(cursor);
  // The cursor starts at (-100, -100), off the game; a move never takes it
  // left of or above the origin again.
  if (c.cursorX >= 0) cursor->Move(c.cursorX, c.cursorY, false);
  fw->OnMouseMove(0, 0, c.xrel, c.yrel, false, false, false, true);
  const std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
  // The system pointer is warped before the move is reported, and both carry the same clamped
  // position.
  EXPECT_EQ(log, (Log{"main.MouseWarped(" + at + ")", "main.MouseMove(" + at + ")"}));
  EXPECT_EQ(cursor->GetX(), c.x);
  EXPECT_EQ(cursor->GetY(), c.y);
}

// The cursor moves one pixel per 1000 of deflection, cut towards zero, with y turned round: from
// (100,100), 5999 and -2000 give 100 + 5 = 105 and 100 + 2 = 102. The game is 800 by 600, so 795 +
// 30 stops at 799, 5 - 30 at 0 and 590 + 30 at 599. An unplaced cursor goes to the centre whatever
// the deflection.
INSTANTIATE_TEST_SUITE_P(Cases, FrameworkPad,
                         ::testing::Values(PadCase{795, 10, 30000, 0, 799, 10},   // clamped to width - 1
                                           PadCase{100, 100, 5999, -2000, 105, 102},
                                           PadCase{5, 5, -30000, 30000, 0, 0},
                                           PadCase{-1, -1, -30000, 30000, 400, 300},  // not placed yet: the centre
                                           PadCase{5, 590, 0, -30000, 5, 599}));

TEST_F(FrameworkFrame, MouseMoveWithoutAPadGoesWhereTheSystemSays) {
  AddSub("a", &mainCast);
  fw->OnMouseMove(640, 500, 30000, 30000, false, false, false, false);
  // The large relative motion is ignored, and no warp is logged, since the system pointer is
  // already there.
  EXPECT_EQ(log, (Log{"a.MouseMove(640,500)", "main.MouseMove(640,500)"}));
}

// ---- FPS, titles, random numbers --------------------------------------------------

TEST_F(FrameworkFrame, MovingAverageNeedsTwentySamples) {
  for (int i = 1; i <= 19; ++i) fw->SetFPS(i);
  // With 19 samples the average is still 0, while GetFPS already gives the latest value.
  EXPECT_EQ(fw->GetMovingAverageFPS(), 0);
  EXPECT_EQ(fw->GetFPS(), 19);
  fw->SetFPS(21);
  // 1 to 19 add up to 190; with 21 that is 211, and 211 / 20 gives 10.
  EXPECT_EQ(fw->GetMovingAverageFPS(), (190 - 0 + 21) / 20) << "the integer mean of 1..19 and 21";
  fw->SetFPS(100);  // 1 drops out
  // The oldest of the twenty samples makes room: 190 - 1 + 21 + 100 = 310, and 310 / 20 gives 15.
  EXPECT_EQ(fw->GetMovingAverageFPS(), (190 - 1 + 21 + 100) / 20);
}

TEST_F(FrameworkFrame, TheScreensManagerHandsOnTheCastsFrameRate) {
  // The clock is replaced for the whole process so that the window's edges can be hit to the
  // millisecond; it is put back before the last check.
  Debug::SetClock(&enginetest::FakeTicks);
  enginetest::Now() = 5000;
  fw->DoIt();  // closes the window the set-up's frame opened on the real clock
  const int before = fw->GetFPS();
  // Ten steps of 50 reach 5500, exactly 500 after the window opened, which must not close it yet.
  for (int i = 0; i < 10; ++i) {
    enginetest::Now() += 50;
    fw->DoIt();
  }
  EXPECT_EQ(fw->GetFPS(), before) << "not more than half a second yet";
  enginetest::Now() += 50;
  fw->DoIt();  // at 5550: 11 frames in the cast's half-second window
  Debug::SetClock(nullptr);
  // The rate is the frame count doubled, 11 * 2 = 22, not divided by the 550 milliseconds that
  // really passed, which would give 20.
  EXPECT_EQ(fw->GetFPS(), 22);
}

TEST_F(FrameworkFrame, TitlesByRatingWithOffsets) {
  fw->AddPlayerTitle(L"Novice", FrPoint(0, 1000));
  fw->AddPlayerTitle(L"Adept", FrPoint(1000, 2000));
  fw->AddPlayerTitle(L"Master", FrPoint(2000, 3000));
  struct Case {
    int rating, offset, index;
    const wchar_t* title;
  };
  // The offset is added to the index found, and a result outside the list gives -1 and an empty
  // title. A shared edge belongs to the upper range: 1000 is Adept, so offset -1 leads to Novice.
  // A rating in no range counts as -1, which is why 5000 with offset 1 lands on index 0.
  for (const Case c : {Case{1500, 0, 1, L"Adept"}, Case{1500, 1, 2, L"Master"}, Case{1500, 2, -1, L""},
                       Case{999, -1, -1, L""}, Case{1000, -1, 0, L"Novice"}, Case{5000, 0, -1, L""},
                       Case{5000, 1, 0, L"Novice"}}) {
    EXPECT_EQ(fw->GetTitleIndexWithRating(c.rating, c.offset), c.index) << c.rating << " " << c.offset;
    EXPECT_EQ(fw->GetPlayerTitle(c.rating, c.offset), c.title);
  }
  EXPECT_EQ(fw->GetPlayerTitleRange(5000, 0).x, -1);
  // The first argument is a rating, not an index: 2500 picks the range from 2000 to 3000, whose
  // new title 2999 then shows.
  fw->SetPlayerTitle(2500, L"Grand");
  EXPECT_EQ(fw->GetPlayerTitle(2999, 0), L"Grand");
  fw->SetPlayerTitleRange(3, FrPoint(9, 9));  // beyond the list: nothing
  fw->SetPlayerTitleRange(0, FrPoint(0, 500));
  // With Novice now ending at 500, a rating of 700 falls into the gap before Adept starts at 1000.
  EXPECT_EQ(fw->GetTitleIndexWithRating(700, 0), -1);
}

TEST(FrameworkRandom, RandInt32StaysInsideEitherOrderOfItsArguments) {
  // A fixed seed makes the draws the same in each run, so the checks for both ends cannot fail by
  // chance.
  EngineRandom().Seed(99);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const unsigned a = Framework::RandInt32(10, 3);
    const unsigned b = Framework::RandInt32(3, 10);
    ASSERT_GE(a, 3u);
    ASSERT_LE(a, 10u);
    ASSERT_GE(b, 3u);
    ASSERT_LE(b, 10u);
    sawLow |= a == 3 || b == 3;
    sawHigh |= a == 10 || b == 10;
  }
  EXPECT_TRUE(sawLow && sawHigh) << "both ends are drawn";
  EXPECT_EQ(Framework::RandInt32(7, 7), 7u);
  unsigned distinct = 0, previous = 0;
  for (int i = 0; i < 8; ++i) {
    // The widest range there is: its count of values, 0xFFFFFFFF + 1, wraps to 0 in 32 bits.
    const unsigned v = Framework::RandInt32(0xFFFFFFFFu, 0);
    // Counts draws that differ from the one before, starting from 0, so a generator stuck at 0
    // scores nothing.
    distinct += v != previous;
    previous = v;
  }
  EXPECT_GT(distinct, 4u) << "the whole range is not stuck at its low end";
  EXPECT_LE(Framework::RandInt32(0, 2147483647u), 2147483647u);
}

// ---- pause and focus -------------------------------------------------------------

TEST_F(FrameworkFrame, PauseReachesRunningSubScenesAndTheScreen) {
  SubScene& a = AddSub("a", &mainCast);
  SubScene& other = AddSub("other", &otherCast);
  fw->PauseGame(false, true);
  EXPECT_TRUE(main->IsPaused());
  EXPECT_TRUE(main->GetPauseFlag());
  EXPECT_TRUE(a.manager.IsPaused());
  // The pause follows the same rule as the frame: a sub-scene in a cast that is not current is
  // left out.
  EXPECT_FALSE(other.manager.IsPaused());
  fw->UnPauseGame(false);
  EXPECT_FALSE(main->IsPaused());
  EXPECT_FALSE(a.manager.IsPaused());
}

TEST_F(FrameworkFrame, FocusStopsAndStartsTheClocks) {
  SubScene& a = AddSub("a", &mainCast);
  fw->OnInputBlur();
  EXPECT_TRUE(main->GetGameTime()->Stopped());
  EXPECT_TRUE(a.manager.GetGameTime()->Stopped());
  // Focus must start the clocks of main and the sub-scene again, since the blur stopped both.
  fw->OnInputFocus();
  EXPECT_FALSE(main->GetGameTime()->Stopped());
  EXPECT_FALSE(a.manager.GetGameTime()->Stopped());
  EXPECT_TRUE(fw->HasInputFocus());
}

}  // namespace
