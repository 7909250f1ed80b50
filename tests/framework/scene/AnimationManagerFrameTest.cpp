// The animation manager's frame: coalescing of the dirty list, the
// whole-scene repaint and its two extra frames in full screen, timers, the
// secondary manager's start, master-alpha fades with their cues, screen
// transitions, and, on SDL 1.2's dummy video driver, a hosted frame and a
// screen-mode change after the frame's drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberAnimationManager.h"
#include "framework/core/CueListener.h"
#include "framework/scene/Image.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/scene/ScreenTransition.h"
#include "framework/core/Timer.h"
#include "tests/framework/support/CastTestSupport.h"

namespace {
namespace am_frame {

using casttest::Log;
using casttest::NotedMember;

// Keeps the order of the list, so the callers' comparisons check which rectangle comes first as
// well as the sizes. A rectangle at 10,10 that is 20 by 20 reads "10,10 20x20".
std::vector<std::string> Rects(const std::list<Fr::Rectangle*>& rects) {
  std::vector<std::string> out;
  for (const Fr::Rectangle* r : rects) {
    out.push_back(std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->w) + "x" +
                  std::to_string(r->h));
  }
  return out;
}

// The input rectangles are held by value and copied to the heap for the call. The expected strings
// are in the order the merged list has to keep.
struct CoalesceCase {
  const char* name;
  std::vector<Fr::Rectangle> in;
  std::vector<std::string> out;
};

// Touching includes a bare corner: in the chain, 0,0 5x5 and 5,5 5x5 share only the point 5,5 and
// still merge. In the grown case the first ends at y 10 and the third starts at y 11, so those two
// don't touch. The second spans x 20 to 30 and y 0 to 12 and meets the third, their union of x 5
// to 30 and y 0 to 21 reaches the first, and the result is 0,0 30x21.
TEST(AnimationManagerCoalesce, MergesTouchingRectanglesUntilAPassMergesNothing) {
  const CoalesceCase cases[] = {
      {"a shared edge", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {"0,0 20x10"}},
      {"one pixel apart", {{0, 0, 10, 10}, {11, 0, 5, 5}}, {"0,0 10x10", "11,0 5x5"}},
      // The second grows into the first only when the third joins it: the
      // next pass merges them.
      {"grown in a pass", {{0, 0, 10, 10}, {20, 0, 10, 12}, {5, 11, 20, 10}}, {"0,0 30x21"}},
      {"a chain", {{0, 0, 5, 5}, {40, 40, 5, 5}, {5, 5, 5, 5}, {10, 10, 30, 30}}, {"0,0 45x45"}},
      {"one", {{3, 4, 5, 6}}, {"3,4 5x6"}},
  };
  for (const CoalesceCase& c : cases) {
    std::list<Fr::Rectangle*> list;
    // The list has to hold rectangles made with new, because the ones still in it after the call
    // are deleted one by one below.
    for (const Fr::Rectangle& r : c.in) list.push_back(new Fr::Rectangle(r));
    AnimationManager::CoalesceDirtyRects(list);
    EXPECT_EQ(Rects(list), c.out) << c.name;
    for (Fr::Rectangle* r : list) delete r;
  }
}

// Keeps only the cue numbers, in order of arrival. In the tests below a finished fade-in gives 7,
// a fade-out 8 and a fade to a given alpha 9.
class FadeCues : public CueListener {
 public:
  void Cue(CastMember*, int cue, int) override { cues.push_back(cue); }
  std::vector<int> cues;
};

class AnimationManagerFrame : public casttest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    // The screen size is set through the class and not through a manager, so it is set again
    // before each test. It matches the 200 by 150 surfaces that Make hands out; change both
    // together.
    Fr::Rectangle::SetScreenWH(200, 150);
  }
  // A windowed main manager over its own 200 × 150 surface.
  std::unique_ptr<AnimationManager> Make(bool fullScreen = false, bool isMain = true) {
    return std::make_unique<AnimationManager>(nullptr, casttest::Make32(200, 150), fullScreen, isMain);
  }
  // The member goes into the manager's cast, which deletes it along with the manager, so callers
  // use the returned pointer but don't delete it.
  NotedMember* Add(AnimationManager& m, const std::string& name, Color c, int x, int y, int w, int h) {
    auto* member = new NotedMember(name, &log, 1, c);
    member->SetDimensions(w, h);
    member->Move(x, y, false);
    member->SetCast(m.GetCast());
    member->Show();
    return member;
  }
  // One whole frame in the order the engine needs: DoIt advances time, timers and fades, then
  // Render draws. Tests that look at the state between the two call them separately.
  void Frame(AnimationManager& m) {
    m.DoIt();
    m.Render();
  }
  // Members, timers and transitions write here through a pointer. As a field of the fixture it
  // outlives the managers, which are locals of the test bodies.
  Log log;
};

TEST_F(AnimationManagerFrame, TwoRepaintAllInOneFrameQueueOneRectangleAndBlockTheRest) {
  auto m = Make(false, false);
  // Uses up the whole-scene repaint a new manager starts with, so that the rectangle seen below
  // comes from the two RepaintAll calls alone.
  Frame(*m);
  ASSERT_FALSE(m->RepaintAllQueued());
  m->RepaintAll(false);
  m->RepaintAll(false);
  EXPECT_EQ(Rects(m->GetDirtyRects()), (std::vector<std::string>{"0,0 200x150"}));
  auto* late = new Fr::Rectangle(5, 5, 5, 5);
  EXPECT_FALSE(m->AddDirtyRect(late, false)) << "the caller keeps a refused rectangle";
  delete late;
  Frame(*m);
  EXPECT_FALSE(m->RepaintAllQueued());
  // Once AddDirtyRect returns true the rectangle belongs to the manager, so unlike the refused one
  // it is not deleted here.
  auto* next = new Fr::Rectangle(5, 5, 5, 5);
  EXPECT_TRUE(m->AddDirtyRect(next, false)) << "the next frame takes rectangles again";
}

// The flag is read after each frame, so true after frames one and two means that frames two and
// three repaint everything again. The windowed manager runs alongside as the control and has
// nothing queued after its first frame.
TEST_F(AnimationManagerFrame, AFullScreenSceneIsRepaintedWholeInTheTwoFramesAfterARepaintAll) {
  auto full = Make(true, false);  // secondary: drawn on itself, no back buffer
  auto windowed = Make(false, false);
  std::vector<bool> fullQueued, windowedQueued;
  for (int frame = 0; frame < 4; ++frame) {
    Frame(*full);
    Frame(*windowed);
    fullQueued.push_back(full->RepaintAllQueued());
    windowedQueued.push_back(windowed->RepaintAllQueued());
  }
  EXPECT_EQ(fullQueued, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(windowedQueued, (std::vector<bool>{false, false, false, false}));
}

TEST_F(AnimationManagerFrame, AMemberIsDrawnIntoItsDirtyAreaInTwoFramesWhenDoubleBuffered) {
  auto m = Make(false, false);
  // Without this first frame the initial whole-scene repaint would cover the members' own areas.
  Frame(*m);
  Add(*m, "a", Color(255, 0, 0), 10, 10, 20, 20);
  Add(*m, "far", Color(0, 255, 0), 150, 100, 10, 10);
  m->DoIt();
  // Called directly in place of Render, so that the collected areas can be read. The two members
  // lie far apart and therefore stay two rectangles.
  m->ProcessDirtyRects(false);
  EXPECT_EQ(Rects(m->GetDirtyRects()), (std::vector<std::string>{"10,10 20x20", "150,100 10x10"}));
  m->ClearDirtyRects();
  std::vector<size_t> paints;
  for (int frame = 0; frame < 3; ++frame) {
    // Emptied before each frame so that the count is for that frame alone, not a running total.
    log.clear();
    Frame(*m);
    paints.push_back(std::count(log.begin(), log.end(), "a.Paint"));
  }
  EXPECT_EQ(paints, (std::vector<size_t>{1, 1, 0})) << "each buffer gets the area once";
}

// A timer that can leave the list when told.
class ReadyTimer : public Timer {
 public:
  ReadyTimer(AnimationManager* m, int id, Log* log) : Timer(m->GetGameTime(), id, m, nullptr), log(log) {}
  bool CanDetach() override { return ready; }
  void Detached() override {
    // Takes back the permission, so the timer leaves once for each time a test sets the flag.
    ready = false;
    log->push_back("detached " + std::to_string(GetID()));
  }
  void DoIt() override { log->push_back("tick " + std::to_string(GetID())); }
  bool ready = false;
  Log* log;
};

// Timers one and three may both leave at once. The first frame lets one go and ticks two and
// three, the second lets three go and ticks two, and the third only ticks two, which is then the
// single timer left.
TEST_F(AnimationManagerFrame, OneTimerLeavesPerFrameAndTheRestTickInOrder) {
  auto m = Make();
  ReadyTimer one(m.get(), 1, &log), two(m.get(), 2, &log), three(m.get(), 3, &log);
  for (Timer* t : {static_cast<Timer*>(&one), static_cast<Timer*>(&two), static_cast<Timer*>(&three)}) {
    m->AttachTimer(t);
  }
  // A second attach of the same timer must add nothing; a duplicate entry would show up in the log
  // and in the final count.
  m->AttachTimer(&one);
  one.ready = three.ready = true;
  m->DoIt();
  m->DoIt();
  m->DoIt();
  EXPECT_EQ(log, (Log{"detached 1", "tick 2", "tick 3", "detached 3", "tick 2", "tick 2"}));
  EXPECT_EQ(m->TimerCount(), 1u);
}

// A timer that deletes itself when it ticks (and so leaves the list).
class SelfDeletingTimer : public Timer {
 public:
  SelfDeletingTimer(AnimationManager* m, int id, Log* log) : Timer(m->GetGameTime(), id, m, nullptr), log(log) {}
  void DoIt() override {
    log->push_back("tick " + std::to_string(GetID()) + " and gone");
    // Has to be the last statement, as the object is gone afterwards, and the log line above needs
    // its id. Such a timer must come from new and have no other owner.
    delete this;
  }
  Log* log;
};

// The self-deleting timer is tried at the front, in the middle and at the end of the list, since
// the manager's walk must already know the next timer before the current one disappears.
TEST_F(AnimationManagerFrame, ATimerThatLeavesInItsTickDoesNotStopTheNextFromTicking) {
  struct Case {
    int leaving;  // position of the self-deleting timer among three
    Log expected;
  } cases[] = {
      {0, {"tick 1 and gone", "tick 2", "tick 3"}},
      {1, {"tick 1", "tick 2 and gone", "tick 3"}},
      {2, {"tick 1", "tick 2", "tick 3 and gone"}},
  };
  for (const Case& c : cases) {
    auto m = Make();
    log.clear();
    // Declared after the manager, so these timers are destroyed while the manager they are
    // attached to still exists.
    std::vector<std::unique_ptr<ReadyTimer>> staying;
    for (int i = 0; i < 3; ++i) {
      Timer* t;
      if (i == c.leaving) {
        t = new SelfDeletingTimer(m.get(), i + 1, &log);
      } else {
        staying.push_back(std::make_unique<ReadyTimer>(m.get(), i + 1, &log));
        t = staying.back().get();
      }
      m->AttachTimer(t);
    }
    m->DoIt();
    EXPECT_EQ(log, c.expected) << "leaving at " << c.leaving;
    EXPECT_EQ(m->TimerCount(), 2u) << "leaving at " << c.leaving;
  }
}

// The secondary manager runs before its parent in each round. In the fifth round the parent has
// four frames behind it, so that is the first one the secondary counts, giving 0, 0, 0, 0, 1, 2.
// Once the owner is gone it may run without waiting.
TEST_F(AnimationManagerFrame, ASecondaryManagerWaitsForFourFramesOfItsParent) {
  auto sub = Make(false, false);
  auto parent = Make();
  auto* member = new CastMemberAnimationManager(sub.get());
  member->SetCast(parent->GetCast());
  std::vector<int> subFrames;
  for (int frame = 0; frame < 6; ++frame) {
    sub->DoIt();  // the Framework runs secondary managers first
    sub->Render();
    parent->DoIt();
    parent->Render();
    subFrames.push_back(sub->GetFrameCount());
  }
  EXPECT_EQ(subFrames, (std::vector<int>{0, 0, 0, 0, 1, 2}));
  parent.reset();  // deletes the member, which lets go of the manager
  EXPECT_EQ(sub->GetOwner(), nullptr);
  EXPECT_TRUE(sub->AllowedToRun());
}

// Each manager is shown by a member in the other's cast, so a walk from scene to owner would go
// round for ever. Neither member has been moved, so 5 comes back unchanged.
TEST_F(AnimationManagerFrame, ScenesShownInEachOtherEndTheCoordinateWalk) {
  auto a = Make(false, false);
  auto b = Make(false, false);
  auto* showsA = new CastMemberAnimationManager(a.get());
  auto* showsB = new CastMemberAnimationManager(b.get());
  showsA->SetCast(b->GetCast());
  showsB->SetCast(a->GetCast());
  EXPECT_EQ(a->TranslateX(5), 5) << "a loop in the data ends at the nesting limit";
  delete showsA;  // before the managers they point at
  delete showsB;
}

// ---- fades ------------------------------------------------------------------------------

TEST_F(AnimationManagerFrame, AFadeToTheCurrentAlphaCuesAtOnce) {
  auto m = Make();
  FadeCues cues;
  EXPECT_TRUE(m->FadeIn(500, &cues, false));
  EXPECT_FALSE(m->FadingIn());
  EXPECT_TRUE(m->FadeTo(255, 500, &cues, false));
  m->SetMasterAlpha(0);
  EXPECT_TRUE(m->FadeOut(500, &cues, false));
  EXPECT_FALSE(m->FadingOut());
  m->SetMasterAlpha(300);
  EXPECT_EQ(m->GetMasterAlpha(), 255);
  EXPECT_EQ(cues.cues, (std::vector<int>{7, 9, 8}));
}

TEST_F(AnimationManagerFrame, AZeroMsFadeLastsOneMs) {
  auto m = Make();
  FadeCues cues;
  // Run before the fade starts so that the game time is current; the clock is the test's own and
  // moves only when a test adds to it.
  m->DoIt();
  ASSERT_TRUE(m->FadeOut(0, &cues, false));
  m->DoIt();
  EXPECT_EQ(m->GetMasterAlpha(), 255);
  EXPECT_TRUE(cues.cues.empty());
  enginetest::Now() += 1;
  m->DoIt();
  EXPECT_EQ(m->GetMasterAlpha(), 0);
  EXPECT_EQ(cues.cues, std::vector<int>{8});
  EXPECT_EQ(m->GetCast()->GetFadeAlpha(), 0) << "the cast's overlay follows";
}

// The fade covers 200 steps in 1000 ms, so after 500 ms the alpha is 255 - 100 = 155. The 3000 ms
// of pause don't count: another 499 ms make 999, still without a cue, and one more completes the
// fade at 55.
TEST_F(AnimationManagerFrame, AFadeStandsWhilePausedAndGoesOnWhereItStood) {
  auto m = Make();
  FadeCues cues;
  m->DoIt();
  ASSERT_TRUE(m->FadeTo(55, 1000, &cues, false));
  enginetest::Now() += 500;
  m->DoIt();
  EXPECT_EQ(m->GetMasterAlpha(), 155);
  m->PauseMode(true, false);
  enginetest::Now() += 3000;
  m->DoIt();
  EXPECT_EQ(m->GetMasterAlpha(), 155) << "paused";
  m->PauseMode(false, false);
  m->DoIt();
  EXPECT_EQ(m->GetMasterAlpha(), 155) << "the pause does not eat into the fade";
  enginetest::Now() += 499;
  m->DoIt();
  EXPECT_TRUE(cues.cues.empty());
  enginetest::Now() += 1;
  m->DoIt();
  EXPECT_EQ(m->GetMasterAlpha(), 55);
  EXPECT_EQ(cues.cues, std::vector<int>{9});
}

// Notes each hook as it is called. The cycle line carries the master alpha, which shows how far
// the fade-out behind the transition has come.
class LoggedTransition : public ScreenTransition {
 public:
  LoggedTransition(AnimationManager* m, int time, CueListener* listener, Log* log)
      : ScreenTransition(m, nullptr, time, listener), log(log) {}
  void TransitionBegin() override { log->push_back("begin"); }
  void StartAnimationCycle() override { log->push_back("cycle " + std::to_string(_manager->GetMasterAlpha())); }
  void TransitionEnded() override { log->push_back("ended"); }
  Log* log;
};

// The transition's 100 ms fade-out starts at 255, where the forced fade-in left it. Halfway, 255 *
// 50 / 100 is 127 in whole numbers, which leaves the 128 in the log. Only cue 8 arrives, because
// the forced fade was given no listener.
TEST_F(AnimationManagerFrame, AScheduledTransitionRefusesFadesUnlessForcedAndRunsOnItsFadeOut) {
  auto m = Make(false, false);
  FadeCues cues;
  m->SetMasterAlpha(200);
  Frame(*m);
  LoggedTransition t(m.get(), 100, &cues, &log);
  m->ScheduleScreenTransition(&t);
  EXPECT_FALSE(m->FadeTo(100, 50, nullptr, false));
  EXPECT_FALSE(m->FadeOut(50, nullptr, false));
  EXPECT_TRUE(m->FadeIn(10, nullptr, true)) << "forced";
  enginetest::Now() += 10;
  Frame(*m);  // the forced fade ends in DoIt; the transition begins in Render
  EXPECT_FALSE(m->TransitionPending());
  EXPECT_TRUE(m->FadingOut());
  enginetest::Now() += 50;
  Frame(*m);
  enginetest::Now() += 50;
  Frame(*m);
  EXPECT_EQ(log, (Log{"begin", "cycle 128", "ended"}));
  EXPECT_EQ(m->GetTransition(), nullptr);
  EXPECT_EQ(cues.cues, std::vector<int>{8});
  EXPECT_TRUE(m->FadeIn(10, nullptr, false)) << "fades are allowed again";
}

TEST_F(AnimationManagerFrame, RemovingTheOverlayWithoutACastClearsWhatThereIs) {
  auto m = Make();
  Cast other(m.get());
  m->SetCast(&other);
  m->DoIt();
  // Has to clear the pointer in the manager and the one in its current cast, since both refer to
  // the same overlay.
  m->RemoveFadeCanvas();
  EXPECT_EQ(m->GetFadeCanvas(), nullptr);
  EXPECT_EQ(other.GetFadeCanvas(), nullptr);
  m->RemoveFadeCanvas();  // twice: nothing left to delete
}

// ---- on the hosted display ----------------------------------------------------------

class AnimationManagerHosted : public AnimationManagerFrame {
 protected:
  void SetUp() override {
    AnimationManagerFrame::SetUp();
    // The hosted switch is shared by the whole program, so TearDown turns it off again before the
    // base fixture closes down; otherwise later tests would run hosted.
    SDL_VideoWrapper::SetHosted(true);
  }
  void TearDown() override {
    SDL_VideoWrapper::SetHosted(false);
    AnimationManagerFrame::TearDown();
  }
  // The manager draws straight on the wrapper's current video surface, so the tests can read its
  // pixels through either of the two.
  std::unique_ptr<AnimationManager> MakeOnScreen() {
    SDL_Surface* s = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 160, 120, 32, 0);
    return std::make_unique<AnimationManager>(nullptr, s, false, true);
  }
};

TEST_F(AnimationManagerHosted, AFrameOfABackgroundAndTwoMembersLandsInTheOffScreenSurface) {
  auto m = MakeOnScreen();
  Canvas picture(casttest::Make32(160, 120));
  picture.Clear(Color(0, 0, 255));
  auto background = std::make_unique<Image>(&picture);  // the cast does not own an image it is given
  m->GetCast()->SetBackground(background.get());
  Add(*m, "red", Color(255, 0, 0), 10, 10, 30, 30);
  Add(*m, "green", Color(0, 255, 0), 30, 30, 30, 30)->SetPriority(0);
  // With true the count is set back to zero after reading, so the next reading covers only the
  // frames run in between.
  SDL_VideoWrapper::GetUpdateCount(true);
  Frame(*m);
  SDL_Surface* s = SDL_VideoWrapper::SDL_GetVideoSurface();
  ASSERT_EQ(s, m->GetSurface());
  EXPECT_GT(SDL_VideoWrapper::GetUpdateCount(false), 0u);
  // This point lies outside both members and shows the background. The point 35,35 below lies in
  // both, as red covers 10 to 40 and green 30 to 60.
  EXPECT_EQ(Canvas::GetPixel(s, 100, 100), Color(0, 0, 255));
  EXPECT_EQ(Canvas::GetPixel(s, 15, 15), Color(255, 0, 0));
  EXPECT_EQ(Canvas::GetPixel(s, 35, 35), Color(0, 255, 0)) << "the smaller priority in front";
  Frame(*m);  // the cast's areas are drawn once more
  SDL_VideoWrapper::GetUpdateCount(true);
  Frame(*m);
  EXPECT_EQ(SDL_VideoWrapper::GetUpdateCount(false), 0u) << "nothing changed: nothing updated";
  // The image is destroyed before the manager, being declared after it, so the cast must let go of
  // it first.
  m->GetCast()->SetBackground(nullptr);
}

TEST_F(AnimationManagerHosted, AScreenModeChangeWaitsForTheEndOfTheFramesDrawing) {
  auto m = MakeOnScreen();
  Add(*m, "white", Color(255, 255, 255), 10, 10, 30, 30);
  // Only records the wish. Switching at once would replace the surface before the frame had been
  // drawn on it.
  m->SetScreenMode(true);
  EXPECT_TRUE(m->AboutToSetNewScreenMode());
  EXPECT_FALSE(m->IsFullScreen());
  m->DoIt();
  SDL_Surface* before = m->GetSurface();
  EXPECT_EQ(Canvas::GetPixel(before, 15, 15), Color(0, 0, 0)) << "not drawn yet";
  m->Render();
  EXPECT_TRUE(m->IsFullScreen());
  EXPECT_FALSE(m->AboutToSetNewScreenMode());
  // The member was drawn, then the mode was set: a new, empty surface.
  SDL_Surface* after = m->GetSurface();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after, SDL_VideoWrapper::SDL_GetVideoSurface());
  EXPECT_EQ(Canvas::GetPixel(after, 15, 15), Color(0, 0, 0));
  EXPECT_TRUE(m->RepaintAllQueued());
  // The new surface starts out black, so the member shows again only because the mode change
  // queued a repaint of the whole scene.
  Frame(*m);
  EXPECT_EQ(Canvas::GetPixel(m->GetSurface(), 15, 15), Color(255, 255, 255)) << "repainted whole";
  m->SetScreenMode(true);
  EXPECT_FALSE(m->AboutToSetNewScreenMode()) << "the current mode changes nothing";
}

}  // namespace am_frame
}  // namespace
