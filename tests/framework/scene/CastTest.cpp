// Cast membership, removals and their completion after the frame, the two
// dirty lists and their aging, animation over a copy of the list, pause and
// hiding, and members destroyed while the cast walks its lists.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tests/framework/support/CastTestSupport.h"

namespace {

using casttest::Log;
using casttest::NotedMember;

// Members write what happens to them into a shared log, and tests compare it as a whole, so an
// extra or missing call fails as surely as a wrong order. Removal has two stages: a member leaves
// the list and is queued at once, and EndAnimationCycle later tells its listener and, if it is
// flagged, deletes it.
class CastTest : public casttest::SdlFixture {
 protected:
  // The size is set before joining because a member of size 0 adds no dirty rectangle when it
  // joins. The cast deletes members that are still in it at the end.
  NotedMember* Add(const std::string& name, int priority, int x = 0, int y = 0, int w = 10, int h = 10) {
    auto* m = new NotedMember(name, &log, priority);
    m->SetDimensions(w, h);
    m->Move(x, y, false);
    m->SetCast(&cast);
    return m;
  }
  // Gives the tags in list order, front member first. The cast to NotedMember holds because the
  // tests add no other kind to this list.
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (CastMember* m : cast.GetCastMembers()) names.push_back(static_cast<NotedMember*>(m)->tag);
    return names;
  }
  // Declared before the cast and so destroyed after it: members deleted by the cast's destructor
  // still write here.
  Log log;
  Cast cast;
};

TEST_F(CastTest, EqualPrioritiesPutTheLaterInFront) {
  Add("a5", 5);
  Add("b3", 3);
  Add("c5", 5);
  EXPECT_EQ(Order(), (std::vector<std::string>{"b3", "c5", "a5"}));
  // Joining marks the member visible and repaints it.
  EXPECT_TRUE(cast.GetCastMembers()[0]->IsVisible());
  // The three members share one area, yet three rectangles are kept: equal ones are not merged.
  EXPECT_EQ(cast.GetDirtyRects().size(), 3u);
}

TEST_F(CastTest, SetPriorityClampsUnlessNegativeIsAllowedAndGoesInFrontOfItsEquals) {
  NotedMember* a = Add("a", 1);
  Add("b", 1);
  // Before this call b is in front, having joined later. The 0 is raised to 1, so the priority
  // stays the same, but setting it still moves a in front of b.
  a->SetPriority(0);
  EXPECT_EQ(a->GetPriority(), 1);
  EXPECT_EQ(a->GetPrevPri(), 1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b"}));
  // The second argument allows a negative value for this call; AllowNegativePriority allows it for
  // later calls without the argument.
  a->SetPriority(-5, true);
  EXPECT_EQ(a->GetPriority(), -5);
  a->AllowNegativePriority(true);
  a->SetPriority(-7);
  EXPECT_EQ(a->GetPriority(), -7);
  EXPECT_EQ(a->GetPrevPri(), -5);
  // Each change of priority takes the member out and puts it back, and must neither lose nor
  // double it.
  EXPECT_EQ(cast.Size(), 2);
}

TEST_F(CastTest, SafeDeleteDeletesAtTheEndOfTheFrameOrAtOnceOutsideTheCast) {
  NotedMember* in = Add("in", 1);
  cast.SafeDelete(in);
  EXPECT_FALSE(cast.Contains(in));
  EXPECT_TRUE(cast.RemovedMembersContains(in));
  EXPECT_EQ(in->GetCast(), nullptr);
  EXPECT_TRUE(log.empty()) << "deleted only after the frame";
  // The member has no cast by now, just like one that never joined. It has to be recognised in the
  // queue, or it would be deleted at once and again after the frame.
  cast.SafeDelete(in);  // already queued: nothing more
  EXPECT_TRUE(log.empty());
  cast.EndAnimationCycle();
  EXPECT_EQ(log, (Log{"in.deleted"}));
  EXPECT_FALSE(cast.RemovedMembersContains(in));

  log.clear();
  // Neither in the list nor in the queue, so there is no frame to wait for.
  cast.SafeDelete(new NotedMember("outside", &log));
  EXPECT_EQ(log, (Log{"outside.deleted"}));
  cast.SafeDelete(nullptr);
}

TEST_F(CastTest, AQueuedMemberThatIsNotFlaggedIsOnlyToldAndStaysTheCallers) {
  struct Listener : RemoveListener {
    void Remove(CastMember* m, bool deleted) override { calls.push_back(deleted); }
    std::vector<bool> calls;
  } listener;
  auto member = std::make_unique<NotedMember>("kept", &log);
  member->SetDimensions(5, 5);
  member->SetCast(&cast);
  member->SetRemoveListener(&listener);
  // Leaving through SetCast(nullptr) queues the member without the delete flag, so the listener
  // hears false and the unique_ptr remains the owner.
  member->SetCast(nullptr);
  ASSERT_TRUE(cast.RemovedMembersContains(member.get()));
  cast.EndAnimationCycle();
  EXPECT_EQ(listener.calls, std::vector<bool>{false});
  EXPECT_TRUE(log.empty());
}

TEST_F(CastTest, AThrowingRemoveListenerIsForgottenAndTheMemberStillDeleted) {
  struct Thrower : RemoveListener {
    void Remove(CastMember*, bool) override {
      ++calls;
      throw std::runtime_error("listener failed");
    }
    int calls = 0;
  } thrower;
  NotedMember* m = Add("m", 1);
  m->SetRemoveListener(&thrower);
  cast.SafeDelete(m);
  cast.EndAnimationCycle();
  // The exception stays inside EndAnimationCycle, and the deletion that follows does not call the
  // listener a second time.
  EXPECT_EQ(thrower.calls, 1);
  EXPECT_EQ(log, (Log{"m.deleted"}));
}

TEST_F(CastTest, AnOverrideThatSkipsTheBaseCompletionIsStillDeletedWhenFlagged) {
  struct Quiet : NotedMember {
    using NotedMember::NotedMember;
    // Does not call the base method, so the deletion seen in the log has to come from the cast
    // once this returns.
    void RemovedFromCast() override { log->push_back("told"); }
  };
  auto* q = new Quiet("q", &log);
  q->SetCast(&cast);
  cast.QueueRemove(q);
  cast.EndAnimationCycle();
  EXPECT_EQ(log, (Log{"told", "q.deleted"}));
}

TEST_F(CastTest, ARemovalQueuedWhileTheQueueIsCompletedWaitsForTheNextFrame) {
  NotedMember* b = Add("b", 1);
  struct Chain : RemoveListener {
    // Runs while the cast is completing its queue, and adds to that same queue.
    void Remove(CastMember*, bool) override { cast->SafeDelete(next); }
    Cast* cast;
    CastMember* next;
  } chain;
  chain.cast = &cast;
  chain.next = b;
  NotedMember* a = Add("a", 1);
  a->SetRemoveListener(&chain);
  cast.SafeDelete(a);
  cast.EndAnimationCycle();
  EXPECT_EQ(log, (Log{"a.deleted"}));
  // b has left the list but was not part of the batch being completed, so it stays queued for one
  // more cycle.
  EXPECT_TRUE(cast.RemovedMembersContains(b));
  cast.EndAnimationCycle();
  EXPECT_EQ(log, (Log{"a.deleted", "b.deleted"}));
}

// The tag counts the frames a rectangle has left. It starts at 2, ClearDirtyRects(false) lowers it
// by one, and at 0 the rectangle goes. Rectangles added in different frames therefore run out in
// different frames; passing true drops them whatever their count.
TEST_F(CastTest, ADirtyRectangleLivesForTwoFramesAndClearAllDropsEverything) {
  ASSERT_TRUE(cast.AddDirtyRect(10, 10, 20, 20, false));
  EXPECT_EQ(cast.GetDirtyRects()[0]->tag, 2);
  cast.ClearDirtyRects(false);  // painted in frame n
  ASSERT_EQ(cast.GetDirtyRects().size(), 1u);
  EXPECT_EQ(cast.GetDirtyRects()[0]->tag, 1);
  ASSERT_TRUE(cast.AddDirtyRect(50, 50, 5, 5, false));
  cast.ClearDirtyRects(false);  // frame n + 1: the first goes, the second stays
  ASSERT_EQ(cast.GetDirtyRects().size(), 1u);
  EXPECT_EQ(cast.GetDirtyRects()[0]->x, 50);
  cast.ClearDirtyRects(false);
  EXPECT_TRUE(cast.GetDirtyRects().empty());

  ASSERT_TRUE(cast.AddDirtyRect(1, 1, 5, 5, false));
  ASSERT_TRUE(cast.AddDirtyRect(2, 2, 5, 5, false));
  cast.ClearDirtyRects(true);
  EXPECT_TRUE(cast.GetDirtyRects().empty());
}

TEST_F(CastTest, AnOffScreenRectangleIsRefusedUnlessAskedFor) {
  Fr::Rectangle off(900, 700, 10, 10);
  EXPECT_FALSE(cast.AddDirtyRect(&off, false));
  EXPECT_FALSE(cast.AddDirtyRect(900, 700, 10, 10, false));
  // The last argument lifts the screen check, not the need for a rectangle.
  EXPECT_FALSE(cast.AddDirtyRect(nullptr, true));
  EXPECT_TRUE(cast.AddDirtyRect(900, 700, 10, 10, true));
  // A member that leaves the screen offers nothing for its new area.
  NotedMember* m = Add("m", 1, 0, 0, 10, 10);
  // Drops the rectangle from joining, so that the count below belongs to the move.
  cast.ClearDirtyRects(true);
  m->Move(2000, 2000, false);
  EXPECT_EQ(cast.GetDirtyRects().size(), 1u) << "only the old area";
}

TEST_F(CastTest, MarkMoreDirtyMarksVisibleCleanMembersThatMeetTheArea) {
  NotedMember* a = Add("a", 1, 0, 0, 10, 10);
  NotedMember* b = Add("b", 1, 100, 100, 10, 10);
  NotedMember* c = Add("c", 1, 5, 5, 10, 10);
  for (CastMember* m : {static_cast<CastMember*>(a), static_cast<CastMember*>(b), static_cast<CastMember*>(c)}) {
    // Joining left the members dirty, and a dirty one would not be counted.
    m->ResetDirty();
  }
  c->Hide();
  Fr::Rectangle r(0, 0, 20, 20);
  // a meets the area and is counted; b is outside it; c meets it but is hidden.
  EXPECT_EQ(cast.MarkMoreDirty(&r), 1);
  EXPECT_TRUE(a->IsDirty());
  EXPECT_FALSE(b->IsDirty());
  EXPECT_FALSE(c->IsDirty());
}

// ---- animation ---------------------------------------------------------------

TEST_F(CastTest, AnimateWalksBackToFrontAndSkipsPauseableMembersWhenPaused) {
  Add("front", 1);
  NotedMember* back = Add("back", 9);
  back->SetPauseable(false);
  cast.Animate(100, false, 0);
  // The list runs front to back, so the walk goes through it from its end.
  EXPECT_EQ(log, (Log{"back.Animate", "front.Animate"}));
  EXPECT_EQ(back->GetCurTime(), 100u);
  log.clear();
  cast.Animate(200, true, 0);
  EXPECT_EQ(log, (Log{"back.Animate"}));
}

TEST_F(CastTest, AMemberRemovedDuringAnimateKeepsItsFrameOnlyWhileItHasACast) {
  NotedMember* front = Add("front", 1);
  NotedMember* middle = Add("middle", 2);
  NotedMember* back = Add("back", 3);
  // Taken out of the list directly: it keeps its cast pointer, so it still
  // gets its frame; safely deleted: it has no cast any more and gets none.
  back->onAnimate = [&] {
    cast.Remove(middle, false);
    cast.SafeDelete(front);
  };
  // The walk uses a copy of the list, in which both removed members still stand. Whether one gets
  // its frame is decided at its turn by its cast pointer: middle still has one, front does not.
  cast.Animate(10, false, 0);
  EXPECT_EQ(log, (Log{"back.Animate", "middle.Animate"}));
  cast.EndAnimationCycle();
  EXPECT_EQ(log, (Log{"back.Animate", "middle.Animate", "front.deleted"}));
  EXPECT_FALSE(cast.Contains(middle));
  delete middle;  // never flagged: the caller's
}

TEST_F(CastTest, AMemberDestroyedDuringAnimateIsNotTouchedAgain) {
  NotedMember* front = Add("front", 1);
  NotedMember* back = Add("back", 3);
  // back has its turn first, so front is destroyed while the copied list still names it. Its turn
  // must be skipped without reading the member.
  back->onAnimate = [&] { delete front; };
  cast.Animate(10, false, 0);
  EXPECT_EQ(log, (Log{"back.Animate", "front.deleted"}));
  EXPECT_EQ(cast.Size(), 1);
  // The member may destroy itself as well.
  back->onAnimate = [&] { delete back; };
  cast.Animate(20, false, 0);
  EXPECT_EQ(cast.Size(), 0);
}

TEST_F(CastTest, AThrowingMemberIsLoggedAndTheFrameGoesOn) {
  NotedMember* back = Add("back", 3);
  Add("front", 1);
  back->onAnimate = [] { throw std::runtime_error("bad member"); };
  cast.Animate(10, false, 0);
  // The exception is caught for the one member, so those after it still get their frame.
  EXPECT_EQ(log, (Log{"back.Animate", "front.Animate"}));
}

TEST_F(CastTest, TicksAdvanceByTheRateAndFpsIsCountedOverHalfSecondWindows) {
  cast.SetTicksPerSecond(100);  // 0.1 tick per ms
  EXPECT_EQ(cast.Animate(1000, false, 0), 0);
  // Ticks are the difference of rounded totals: 1000 ms make 100, and 1015 ms make 101.5, rounded
  // to 102, which leaves 2 for the second frame. Working from totals keeps rounding errors from
  // adding up.
  EXPECT_EQ(cast.GetTicksThisFrame(), 100);
  cast.Animate(1015, false, 0);
  EXPECT_EQ(cast.GetTicksThisFrame(), 2) << "101.5 rounds half up to 102";
  // The frame count is timed by this clock, not by the time passed to Animate. At 300 ms the
  // window is still open and the call returns 0; at 501 ms it closes with four frames, the paused
  // one included, or about 8 a second.
  enginetest::Now() += 300;
  EXPECT_EQ(cast.Animate(1030, true, 0), 0);
  enginetest::Now() += 201;
  EXPECT_EQ(cast.Animate(1045, false, 0), 8) << "four frames in the window";
  // A new window has begun, so there is no figure to return yet.
  EXPECT_EQ(cast.Animate(1060, false, 0), 0);
}

// Broadcasts go through the list from the front, the opposite way to Animate, and reach the sender
// too. The onAnimate hook also runs when a member hears a broadcast, which lets a test delete one
// in the middle.
TEST_F(CastTest, ABroadcastReachesEveryMemberAndSurvivesADeletionOnTheWay) {
  NotedMember* a = Add("a", 1);
  NotedMember* b = Add("b", 2);
  b->onAnimate = [&] { delete a; };  // a, first in the list, has heard already
  a->BroadcastToSiblings(a, L"hello", 7);
  EXPECT_EQ(log, (Log{"a.OnBroadcast(7)", "b.OnBroadcast(7)", "a.deleted"}));
  log.clear();
  b->onAnimate = nullptr;
  auto* c = Add("c", 0);
  // c stands first in the list, so b is gone before its turn and must not appear in the log as a
  // hearer.
  c->onAnimate = [&] { delete b; };
  cast.BroadcastToMembers(nullptr, L"again", 3);
  EXPECT_EQ(log, (Log{"c.OnBroadcast(3)", "b.deleted"}));
  NotedMember loner("loner", &log);
  log.clear();
  // Without a cast there are no siblings, and even the sender hears nothing.
  loner.BroadcastToSiblings(&loner, L"nobody", 1);
  EXPECT_TRUE(log.empty());
}

TEST_F(CastTest, ADestroyedMemberLeavesEveryPointerOfItsCasts) {
  NotedMember* m = Add("m", 1);
  cast.SetDragMember(m);
  cast.SetTrackMember(m);
  cast.SetMouseOverMember(m);
  cast.SetHoverMember(m);
  cast.SetJoystickOverMember(m);
  // Leaving the cast clears neither the five pointers nor the member's link to the queue; the
  // destructor has to do that, although the member no longer has a cast.
  m->SetCast(nullptr);  // queued for completion, pointers kept
  ASSERT_EQ(cast.GetDragMember(), m);
  delete m;
  EXPECT_EQ(cast.GetDragMember(), nullptr);
  EXPECT_EQ(cast.GetTrackMember(), nullptr);
  EXPECT_EQ(cast.GetMouseOverMember(), nullptr);
  EXPECT_EQ(cast.GetHoverMember(), nullptr);
  EXPECT_EQ(cast.GetJoystickOverMember(), nullptr);
  EXPECT_FALSE(cast.RemovedMembersContains(m));
  // The queue entry went with the member, so completing the queue must not reach it again.
  cast.EndAnimationCycle();
  EXPECT_EQ(log, (Log{"m.deleted"}));
}

TEST_F(CastTest, SafeDeleteCancelsTrackingAndDragging) {
  struct Held : NotedMember {
    using NotedMember::NotedMember;
    void CancelTracking() override { log->push_back("cancel tracking"); }
    void CancelDragging() override { log->push_back("cancel dragging"); }
  };
  auto* h = new Held("h", &log);
  h->SetCast(&cast);
  cast.SetTrackMember(h);
  cast.SetDragMember(h);
  // The cancel calls come at once, while the member still exists; its deletion waits for the end
  // of the frame.
  cast.SafeDelete(h);
  EXPECT_EQ(log, (Log{"cancel tracking", "cancel dragging"}));
  EXPECT_EQ(cast.GetTrackMember(), nullptr);
  EXPECT_EQ(cast.GetDragMember(), nullptr);
}

TEST_F(CastTest, MovingToAnotherCastIsQuietAndTheOldCastForgetsIt) {
  Cast other;
  NotedMember* m = Add("m", 1);
  // Clears what joining added, so that an empty list below shows that the move itself added
  // nothing.
  cast.ClearDirtyRects(true);
  m->SetCast(&other);
  EXPECT_FALSE(cast.Contains(m));
  // A member that changes casts is not queued, so the old cast can neither notify nor delete it
  // later.
  EXPECT_FALSE(cast.RemovedMembersContains(m));
  EXPECT_TRUE(cast.GetDirtyRects().empty());
  EXPECT_TRUE(other.Contains(m));
  EXPECT_TRUE(m->IsVisible());
}

TEST_F(CastTest, TheCastDeletesItsMembersLastToFirst) {
  auto owner = std::make_unique<Cast>();
  for (auto [name, p] : {std::pair{"a", 1}, std::pair{"b", 2}, std::pair{"c", 3}}) {
    (new NotedMember(name, &log, p))->SetCast(owner.get());
  }
  NotedMember* queued = new NotedMember("queued", &log);
  queued->SetCast(owner.get());
  owner->SafeDelete(queued);
  owner.reset();
  // The queued member goes first, although no cycle completed the queue; then the list is emptied
  // from its back, priority 3 down to 1.
  EXPECT_EQ(log, (Log{"queued.deleted", "c.deleted", "b.deleted", "a.deleted"}));
}

TEST_F(CastTest, RemoveAllQueuesEveryMember) {
  NotedMember* a = Add("a", 1);
  NotedMember* b = Add("b", 2);
  cast.SetHoverMember(a);
  cast.RemoveAll();
  EXPECT_EQ(cast.Size(), 0);
  EXPECT_TRUE(cast.RemovedMembersContains(a));
  EXPECT_TRUE(cast.RemovedMembersContains(b));
  // RemoveAll clears the hover pointer itself, unlike SetCast(nullptr), which leaves it to the
  // member's destructor.
  EXPECT_EQ(cast.GetHoverMember(), nullptr);
  // RemoveAll sets no delete flag. a is flagged by hand and deleted with the cycle; b is not, so
  // the test deletes it.
  a->DeleteOnRemovedFromCast(true);
  cast.EndAnimationCycle();
  EXPECT_EQ(log, (Log{"a.deleted"}));
  delete b;
}

// ---- pause and hiding ----------------------------------------------------------

TEST_F(CastTest, PauseHidesOnlyPauseableMembersThatHideOnPauseAndResumeShowsThem) {
  NotedMember* hides = Add("hides", 1);
  hides->HideOnPause(true);
  NotedMember* stays = Add("stays", 1);
  NotedMember* unpauseable = Add("unpauseable", 1);
  unpauseable->HideOnPause(true);
  unpauseable->SetPauseable(false);
  // Two conditions must both hold: stays does not hide on pause, and unpauseable ignores the pause
  // though it is set to hide.
  cast.OnPause();
  EXPECT_FALSE(hides->IsVisible());
  EXPECT_TRUE(hides->IsHiddenByPause());
  EXPECT_TRUE(stays->IsVisible());
  EXPECT_TRUE(unpauseable->IsVisible());
  cast.OnResume();
  EXPECT_TRUE(hides->IsVisible());
  EXPECT_FALSE(hides->IsHiddenByPause());
}

TEST_F(CastTest, HideVisibleAndRestoreHiddenTouchOnlyWhatTheCastHid) {
  NotedMember* shown = Add("shown", 1);
  NotedMember* hidden = Add("hidden", 1);
  hidden->Hide();
  // A time of 0 hides at once, without a fade. The member that was hidden already gets no mark,
  // which is how RestoreHidden knows to leave it hidden.
  cast.HideVisible(0);
  EXPECT_FALSE(shown->IsVisible());
  EXPECT_TRUE(shown->IsHiddenByCast());
  EXPECT_FALSE(hidden->IsHiddenByCast());
  cast.RestoreHidden(0);
  EXPECT_TRUE(shown->IsVisible());
  EXPECT_FALSE(shown->IsHiddenByCast());
  EXPECT_FALSE(hidden->IsVisible());
}

// ---- cursor ----------------------------------------------------------------

TEST_F(CastTest, ACursorMemberIsKeptApartAndAnimatedOnlyOnceTheCastHasPainted) {
  struct Cursor : NotedMember {
    using NotedMember::NotedMember;
    // The type 5 makes the cast keep this member as its cursor instead of adding it to the list.
    int GetClassMemberType() override { return 5; }
  };
  auto cursor = std::make_unique<Cursor>("cursor", &log);
  cursor->SetDimensions(4, 4);
  cursor->SetCast(&cast);
  EXPECT_EQ(cast.GetCursor(), cursor.get());
  EXPECT_EQ(cast.Size(), 0) << "the cursor is not in the member list";
  cast.Animate(10, true, 0);
  EXPECT_TRUE(log.empty()) << "not before the first frame is painted";

  Canvas screen(casttest::Make32(50, 50));
  // One Paint is enough to let the cursor be animated from here on.
  cast.Paint(&screen, false, -1000, 1000);
  cursor->ResetDirty();
  cast.Animate(20, true, 0);
  EXPECT_EQ(log, (Log{"cursor.Animate"})) << "animated even while paused";
  EXPECT_TRUE(cursor->IsDirty());
  cursor->Move(10, 10, false);
  cast.ClearDirtyRects(true);
  cast.PaintCursor(&screen, false);
  EXPECT_EQ(log, (Log{"cursor.Animate", "cursor.Paint"}));
  // Painting the cursor adds its own area, 4 by 4 at its new place, to the dirty list.
  ASSERT_EQ(cast.GetDirtyRects().size(), 1u);
  EXPECT_EQ(*cast.GetDirtyRects()[0], Fr::Rectangle(10, 10, 4, 4));
  cursor.reset();
  EXPECT_EQ(cast.GetCursor(), nullptr);
  // With the cursor destroyed, the call has nothing to paint and must still be harmless.
  cast.PaintCursor(&screen, false);
}

TEST_F(CastTest, AMemberThatJoinedWithoutASizePaintsOnceItGetsOne) {
  auto* m = new NotedMember("m", &log);
  m->SetCast(&cast);
  EXPECT_TRUE(cast.GetDirtyRects().empty()) << "nothing to repaint at size 0";
  m->SetDimensions(8, 6);
  // The first real size brings the repaint that joining could not ask for.
  ASSERT_EQ(cast.GetDirtyRects().size(), 1u);
  EXPECT_EQ(*cast.GetDirtyRects()[0], Fr::Rectangle(0, 0, 8, 6));
  Canvas screen(casttest::Make32(50, 50));
  screen.AddDirtyRect(0, 0, 50, 50, true);
  cast.Paint(&screen, false, -1000, 1000);
  EXPECT_EQ(log, (Log{"m.Paint"}));
}

TEST_F(CastTest, HidingWithAFadeFadesOverTheGivenTimeAndRestoringFadesBackToTheSavedAlpha) {
  NotedMember* f = Add("f", 1, 0, 0, 5, 5);
  // Sets the member's own clock to 1000, from which the fade is timed: 125 of 250 ms bring alpha
  // 180 down to 90.
  f->Animate(1000);
  f->SetAlpha(180);
  cast.HideVisible(250);
  EXPECT_TRUE(f->IsHiddenByCast());
  EXPECT_TRUE(f->FadingOut());
  f->Animate(1125);
  EXPECT_EQ(f->GetAlpha(), 90) << "half way down after half the time";
  EXPECT_TRUE(f->IsVisible()) << "the fade hides it when it ends";
  f->Animate(1250);
  EXPECT_EQ(f->GetAlpha(), 0);
  EXPECT_FALSE(f->IsVisible());

  // The fade back starts at the last animated time, 1250, so 1300 is half of its 100 ms and 1350
  // its end.
  cast.RestoreHidden(100);
  EXPECT_TRUE(f->IsVisible());
  EXPECT_FALSE(f->IsHiddenByCast());
  EXPECT_EQ(f->GetAlpha(), 0) << "it starts from nothing";
  f->Animate(1300);
  EXPECT_EQ(f->GetAlpha(), 90) << "half way up after half the time";
  f->Animate(1350);
  EXPECT_EQ(f->GetAlpha(), 180) << "back to the alpha it had when hidden";
  EXPECT_FALSE(f->Fading());
}

TEST_F(CastTest, AFullScreenFlashMovieNeverStartsWithoutTheFlashPlayer) {
  EXPECT_FALSE(cast.StartFullScreenFlashMovie(L"intro.swf", 2, true, 0, -1));
  EXPECT_FALSE(cast.IsFullScreenFlashMoviePlaying());
  EXPECT_EQ(cast.GetFlashFrameImage(), nullptr);
  // Stopping must be possible even though no movie has started.
  cast.StopFullScreenFlashMovie();
  cast.SetBackground(L"movie.swf", 3);
  // A movie file given as the background leaves the cast without one.
  EXPECT_EQ(cast.GetBackground(), nullptr);
}

}  // namespace
