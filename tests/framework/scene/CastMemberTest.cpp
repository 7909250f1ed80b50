// Cast member geometry and state: visibility and dirty areas, the shadowed
// total area, skewed hit tests, keeping on screen, groups and the removal
// notice.
#include <gtest/gtest.h>

#include <memory>

#include "tests/framework/support/CastTestSupport.h"

namespace {

using casttest::Log;
using casttest::NotedMember;

// Fixture that gives a test its own 800 x 600 surface, a manager that draws on it and a cast tied
// to that manager. Members write their paints and deletions into the shared log, so a test checks
// calls and their order by comparing the whole log.
class CastMemberTest : public casttest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    surface = casttest::Make32(800, 600);
    manager = std::make_unique<AnimationManager>(nullptr, surface, false, false);
    cast = std::make_unique<Cast>(manager.get());
  }
  // The order matters: the cast was built on a raw pointer to the manager, so it goes first, and
  // the manager must release the surface before the base fixture closes down SDL.
  void TearDown() override {
    cast.reset();
    manager.reset();  // its canvas frees the surface
    SdlFixture::TearDown();
  }
  // Size and place are set before the member joins the cast, so it joins with a real area. Tests
  // do not delete the returned pointer themselves; they drop it through SafeDelete or leave it to
  // the cast.
  NotedMember* Make(const std::string& name, int x, int y, int w, int h) {
    auto* m = new NotedMember(name, &log);
    m->SetDimensions(w, h);
    m->Move(x, y, false);
    m->SetCast(cast.get());
    return m;
  }
  Log log;
  SDL_Surface* surface = nullptr;
  std::unique_ptr<AnimationManager> manager;
  std::unique_ptr<Cast> cast;
};

// Default names carry a running number, so the order of construction counts: the plain member must
// be built before the placed one. The 1 holds only while no other member was numbered earlier.
TEST_F(CastMemberTest, ConstructionDefaults) {
  CastMember plain;
  EXPECT_EQ(plain.GetName(), L"CastMember 1");
  EXPECT_EQ(plain.GetPriority(), 1);
  EXPECT_FALSE(plain.IsVisible());
  EXPECT_TRUE(plain.IsDirty());
  EXPECT_TRUE(plain.AllowTracking());
  EXPECT_FALSE(plain.AllowInput());
  EXPECT_EQ(plain.GetAlpha(), 255);
  EXPECT_EQ(plain.GetCast(), nullptr);
  plain.Show();
  EXPECT_FALSE(plain.IsVisible()) << "a member without a cast stays hidden";

  // Passing the cast to the constructor is enough to join it: the member is visible and reaches
  // the manager without a SetCast or Show.
  auto* placed = new CastMember(cast.get(), 30, 40, -3);
  EXPECT_EQ(placed->GetName(), L"CastMember 2");
  EXPECT_EQ(placed->GetPriority(), -3) << "the constructor's priority is not clamped";
  EXPECT_EQ(placed->GetX(), 30);
  EXPECT_EQ(placed->GetY(), 40);
  EXPECT_EQ(placed->GetCast(), cast.get());
  EXPECT_EQ(placed->GetAnimationManager(), manager.get());
  EXPECT_TRUE(placed->IsVisible());
}

TEST_F(CastMemberTest, AMemberOfSizeZeroShowsNothingUntilItGetsASize) {
  auto* m = new NotedMember("m", &log);
  m->SetCast(cast.get());
  EXPECT_TRUE(m->IsVisible()) << "joining marks it visible all the same";
  // Joining left the member visible, so it is hidden first; otherwise the Show calls below would
  // have no change to refuse. Clearing the dirty areas keeps those of the joining out of the last
  // check.
  m->Hide();
  cast->ClearDirtyRects(true);
  m->Show();
  EXPECT_FALSE(m->IsVisible()) << "Show at size 0 does nothing";
  m->Show(true);
  EXPECT_FALSE(m->IsVisible());
  m->SetDimensions(8, 6);
  m->Show();
  EXPECT_TRUE(m->IsVisible());
  // back() on an empty list is undefined, so the test must stop here if Show marked nothing.
  ASSERT_FALSE(cast->GetDirtyRects().empty());
  const Fr::Rectangle& r = *cast->GetDirtyRects().back();
  EXPECT_EQ(r, Fr::Rectangle(0, 0, 8, 6));
}

TEST_F(CastMemberTest, MoveToTheSamePlaceStillMarksBothAreasAndNotifies) {
  // Inherits the noting constructor and writes into the same log, so a move notice can be compared
  // like the other entries.
  struct Mover : NotedMember {
    using NotedMember::NotedMember;
    void OnMove(int x, int y, bool) override { log->push_back("OnMove"); }
  };
  auto* m = new Mover("m", &log);
  m->SetDimensions(10, 10);
  m->SetCast(cast.get());
  cast->ClearDirtyRects(true);
  // The member already stands at 0,0. Two areas are still marked, the old one and the new one,
  // because the move does not compare the positions first.
  m->Move(0, 0, true);
  EXPECT_EQ(cast->GetDirtyRects().size(), 2u);
  EXPECT_EQ(log, (Log{"OnMove"}));
  m->MoveRel(5, 7);
  EXPECT_EQ(m->GetX(), 5);
  EXPECT_EQ(m->GetY(), 7);
  // Centring takes off half the size: 100 - 10 / 2 = 95 on both axes.
  m->CenterAt(100, 100, false);
  EXPECT_EQ(m->GetX(), 95);
  EXPECT_EQ(m->GetY(), 95);
  // 95 is the larger axis distance from 0,0. It is not measured from 5,7, where the member stood
  // just before, as that would give 90 and 88.
  EXPECT_EQ(m->GetPrevDistance(), 95);
}

// A negative offset moves the left or top edge out, a positive one only adds to the size. With
// -4,6 on 10,20,30,40 the left edge becomes 10 - 4 = 6, the width 30 + 4 = 34 and the height 40 +
// 6 = 46, while the top stays 20.
TEST_F(CastMemberTest, TheTotalAreaTakesTheShadowOnEitherSide) {
  struct Case {
    int dx, dy;
    Fr::Rectangle total;
  };
  for (const Case& c : {Case{-4, 6, {6, 20, 34, 46}}, Case{3, -2, {10, 18, 33, 42}}, Case{0, 0, {10, 20, 30, 40}}}) {
    NotedMember* m = Make("m", 10, 20, 30, 40);
    m->SetDropShadow(c.dx, c.dy, Color(0, 0, 0), 128);
    EXPECT_EQ(m->GetTotalScreenRect(), c.total) << c.dx << "," << c.dy;
    // The shadow itself keeps the member's size and is merely shifted; only the total area grows.
    EXPECT_EQ(m->GetShadowRect(), Fr::Rectangle(static_cast<short>(10 + c.dx), static_cast<short>(20 + c.dy), 30, 40));
    cast->SafeDelete(m);
  }
}

TEST_F(CastMemberTest, ASkewOfOneHundredTowardTheTopNarrowsTheTopRowToNothing) {
  // Eleven rows make ten steps from the first row to the last, so row r keeps r tenths of the
  // width: row 0 nothing, row 5 fifty pixels, row 10 all hundred.
  NotedMember* m = Make("m", 0, 0, 100, 11);
  m->SetSkew(100, true);
  for (int x = 0; x < 100; ++x) {
    EXPECT_FALSE(m->Contains(x, 0)) << x;
    EXPECT_TRUE(m->Contains(x, 10)) << x;
  }
  EXPECT_FALSE(m->Contains(0, 11));
  // The middle row (r = 5 of 10) is half as wide, centred: 25 .. 74.
  EXPECT_FALSE(m->Contains(24, 5));
  EXPECT_TRUE(m->Contains(25, 5));
  EXPECT_TRUE(m->Contains(74, 5));
  EXPECT_FALSE(m->Contains(75, 5));
  // The flag picks the narrow end. With false row 0 is full width and row 10 is empty, even in its
  // centre at x = 50.
  m->SetSkew(100, false);
  EXPECT_TRUE(m->Contains(0, 0));
  EXPECT_FALSE(m->Contains(50, 10));
}

// With one row there is no distance between first and last row to scale by, since height - 1 is 0.
// The skew must then leave the full width, here x 10 to 49.
TEST_F(CastMemberTest, ASkewedMemberOneRowHighIsNeverNarrowed) {
  NotedMember* m = Make("m", 10, 10, 40, 1);
  m->SetSkew(60, true);
  EXPECT_TRUE(m->Contains(10, 10));
  EXPECT_TRUE(m->Contains(49, 10));
  EXPECT_FALSE(m->Contains(50, 10));
  EXPECT_FALSE(m->Contains(20, 11));
}

TEST_F(CastMemberTest, ForceOnScreenPullsTheAreaBackInsideTheManager) {
  struct Case {
    int x, y;
    bool moved;
    int toX, toY;
  };
  // An area past the right or bottom edge goes back to the manager's size less its own: 750
  // becomes 800 - 100 = 700, and 580 becomes 600 - 100 = 500. Touching the right edge counts as a
  // correction too, so the answer is true though the position stays.
  for (const Case& c : {Case{700, 10, true, 700, 10},  // touching the right edge: ends at 800
                        Case{750, 10, true, 700, 10}, Case{-5, -8, true, 0, 0}, Case{10, 580, true, 10, 500},
                        Case{100, 100, false, 100, 100}}) {
    NotedMember* m = Make("m", c.x, c.y, 100, 100);
    // With false the call corrects nothing, which the next call shows by still finding the member
    // to be moved.
    EXPECT_FALSE(m->ForceOnScreen(false));
    EXPECT_EQ(m->ForceOnScreen(true), c.moved) << c.x << "," << c.y;
    EXPECT_EQ(m->GetX(), c.toX);
    EXPECT_EQ(m->GetY(), c.toY);
    if (c.moved) {
      // The previous position is set along with the current one, so no movement from the old place
      // remains after a correction.
      EXPECT_EQ(m->GetPrevX(), c.toX);
      EXPECT_EQ(m->GetPrevY(), c.toY);
    }
    cast->SafeDelete(m);
  }
}

TEST_F(CastMemberTest, GroupsNestAndAGroupOutsideACastDeletesNothing) {
  NotedMember* top = Make("top", 0, 0, 5, 5);
  NotedMember* child = Make("child", 0, 0, 5, 5);
  NotedMember* grandchild = Make("grandchild", 0, 0, 5, 5);
  top->AddToGroup(child);
  // A null entry must be ignored, or the group calls below would meet it while walking the group.
  top->AddToGroup(nullptr);
  child->AddToGroup(grandchild);
  top->GroupHide();
  EXPECT_FALSE(child->IsVisible());
  EXPECT_TRUE(grandchild->IsVisible()) << "hiding does not nest";
  top->GroupShow(true);
  EXPECT_TRUE(child->IsVisible());
  top->GroupSafeDelete();
  // top may still be read here, because SafeDelete only marks members and the deletion waits for
  // EndAnimationCycle.
  EXPECT_TRUE(top->GetGroup().empty());
  cast->EndAnimationCycle();
  // Unlike hiding, deletion does reach the grandchild, and the group's owner goes first.
  EXPECT_EQ(log, (Log{"top.deleted", "child.deleted", "grandchild.deleted"}));

  log.clear();
  // This one lives on the stack and has no cast, so a group delete that freed it would be an
  // error. The call must leave both members and the group as they are.
  NotedMember loner("loner", &log);
  auto* friendOutside = new NotedMember("friend", &log);
  loner.AddToGroup(friendOutside);
  loner.GroupSafeDelete();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(loner.GetGroup().size(), 1u);
  // Taken out of the group before it is deleted, so loner is not left with a dangling pointer when
  // it goes out of scope.
  loner.RemoveFromGroup(friendOutside);
  EXPECT_TRUE(loner.GetGroup().empty());
  delete friendOutside;
}

TEST_F(CastMemberTest, RemovedFromCastTellsTheListenerAndDeletesOnlyWhenFlagged) {
  struct Listener : RemoveListener {
    void Remove(CastMember*, bool deleted) override { log->push_back(deleted ? "remove(deleted)" : "remove"); }
    Log* log;
  } listener;
  listener.log = &log;
  // Without the flag the caller keeps ownership. The unique_ptr frees this member after the last
  // check, so its deletion does not show in the expected logs.
  auto kept = std::make_unique<NotedMember>("kept", &log);
  kept->SetRemoveListener(&listener);
  kept->RemovedFromCast();
  EXPECT_EQ(log, (Log{"remove"}));
  // With the flag the member deletes itself inside RemovedFromCast, so the pointer must not be
  // used after that call. The listener is told first, while the member still exists.
  auto* flagged = new NotedMember("flagged", &log);
  flagged->SetRemoveListener(&listener);
  flagged->DeleteOnRemovedFromCast(true);
  flagged->RemovedFromCast();
  EXPECT_EQ(log, (Log{"remove", "remove(deleted)", "flagged.deleted"}));
}

TEST_F(CastMemberTest, OwnedPartsAreReplacedAndFreed) {
  NotedMember* m = Make("m", 0, 0, 10, 10);
  m->SetHotRect(1, 2, 3, 4);
  m->SetHotRect(5, 6, 7, 8);
  EXPECT_EQ(*m->GetHotRect(), Fr::Rectangle(5, 6, 7, 8));
  m->ClearHotRect();
  EXPECT_EQ(m->GetHotRect(), nullptr);
  m->UseTransparentBackground(Color(1, 2, 3));
  m->UseTransparentBackground(Color(4, 5, 6));
  EXPECT_EQ(*m->GetTransparentColor(), Color(4, 5, 6));
  EXPECT_TRUE(m->UsesTransparentBackground());
  m->SetTooltipCfg(std::wstring());
  EXPECT_EQ(m->GetTooltipCfg(), nullptr);
}

TEST_F(CastMemberTest, UpdateIfNeededPaintsDirtyOverlapsAndSkipsOffScreenMembers) {
  // A second canvas on the surface that the manager's canvas already owns; it has to let go of it
  // before the end of the test.
  Canvas canvas(surface);
  NotedMember* m = Make("m", 10, 10, 10, 10);
  // near overlaps the member from 15 to 19 on both axes, far does not touch it. A new member is
  // dirty, yet far alone brings no paint.
  Fr::Rectangle near(15, 15, 50, 50), far(300, 300, 10, 10);
  EXPECT_FALSE(m->UpdateIfNeeded(&canvas, &far, false));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(m->UpdateIfNeeded(&canvas, &near, false));
  EXPECT_EQ(log, (Log{"m.Paint"}));
  m->ResetDirty();
  // The log is read after this call and the next one together, so it fixes their sum: one more
  // paint.
  EXPECT_FALSE(m->UpdateIfNeeded(&canvas, &near, false));
  EXPECT_FALSE(m->UpdateIfNeeded(&canvas, &far, true));
  EXPECT_EQ(log, (Log{"m.Paint", "m.Paint"}));
  // 2000,2000 lies outside the 800 x 600 surface. The true answer tells the caller to stop
  // offering further areas, and the dirty mark is cleared as nothing is left to paint.
  m->Move(2000, 2000, false);
  EXPECT_TRUE(m->UpdateIfNeeded(&canvas, &near, false)) << "off screen: the rest of the areas are skipped";
  EXPECT_FALSE(m->IsDirty());
  // Detached because the manager's canvas frees the surface; with both canvases holding it, it
  // would be freed twice.
  canvas.SetSurface(nullptr);
}

}  // namespace
