// Cast member input: the click rule, drags that snap or glide back or land on
// a receiver, cancelled drags, tracked presses with their sounds, hot
// rectangles, the pressed look and pad moves.  Presses go through the cast;
// frames through the manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/scene/CastMember.h"
#include "framework/scene/Listeners.h"
#include "tests/framework/support/MemberClockSupport.h"

namespace {

using membertest::CueLog;

// Drives probe members with simulated pointer and pad input and compares what they log with exact
// expected lists. A press given to the cast makes the member its drag member or track member until
// the release, while the last two tests call the member itself to read its return values.
// InputProbe writes its hooks into one log in call order, so a log entry shows both which hook ran
// and what state the member had at that moment. DragNoteLog and DropTarget stand at the other ends
// of a drag, as listener and as landing place. How long a press is held depends on the frame times
// the tests set between press and release.
std::string NarrowSoundName(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// A member that takes input and notes clicks, drops, sounds and hooks.
struct InputProbe : CastMember {
  InputProbe() { AllowInput(true); }
  bool Clicked(Receiver* r, int button) override {
    // The base runs first, so the logged position and priority are those a subclass finds after
    // the base handling, not before it.
    CastMember::Clicked(r, button);
    log.push_back("Clicked at " + std::to_string(GetX()) + "," + std::to_string(GetY()) + " priority " +
                  std::to_string(GetPriority()));
    return false;
  }
  bool Dragged(Receiver* r) override {
    CastMember::Dragged(r);
    log.push_back(r ? "Dragged onto receiver" : "Dragged");
    // A drop is taken only if the cast found a receiver and the test allows it; with no receiver
    // the answer is false whatever acceptDrops says.
    return acceptDrops && r;
  }
  void OnMouseExit(int, int) override { log.push_back("exit"); }
  void OnMouseEnter(int, int) override { log.push_back("enter"); }
  void PlayNamedSound(const std::wstring& name) override { log.push_back("sound " + NarrowSoundName(name)); }
  bool GetEnabled() override { return enabled; }
  bool CheckInputOverride() override { return override_; }
  bool OnJoystickMove(int, int, int, int) override {
    // Counted as well as answered, so a refused pad move can be told from one that reached the
    // hook.
    ++padMoves;
    return true;
  }
  bool OnJoystickButtonDown(int, int, int) override { return true; }
  std::vector<std::string> log;
  bool acceptDrops = false;
  bool enabled = true;
  bool override_ = false;
  int padMoves = 0;
};

struct DragNoteLog : DraggingListener {
  void StartDragging(CastMember*) override { notes.push_back("start"); }
  // The flag separates a drag that ended as a return to the start from one that did not; a click
  // also reports "end kept", although the member is put back.
  void EndDragging(CastMember*, bool returned) override { notes.push_back(returned ? "end returned" : "end kept"); }
  std::vector<std::string> notes;
};

// Takes drops whose point lies in its area.
struct DropTarget : Receiver {
  explicit DropTarget(Fr::Rectangle area) : area(area) {}
  bool ReceiverContains(int x, int y) override { return area.Contains(x, y); }
  // Accepting everything leaves the outcome to the area and to the probe's own acceptDrops.
  bool ReceiverAccepts(CastMember*, bool) override { return true; }
  Fr::Rectangle area;
};

class CastMemberInputTest : public membertest::MemberClockFixture {
 protected:
  // A draggable member at 100, 100 (40 × 40) of priority 5.
  InputProbe* Draggable() {
    InputProbe* m = Place<InputProbe>(100, 100, 40, 40);
    m->AllowDragging(true);
    m->SetPriority(5);
    m->SetDraggingListener(&drags);
    return m;
  }
  // Press at 120, 120, drag by dx, dy, release `heldMs` after the press.
  void PressDragRelease(int dx, int dy, unsigned heldMs) {
    cast->MouseDown(120, 120, 1);
    cast->MouseDrag(120 + dx, 120 + dy);
    // The frame moves the clock between press and release, which is what makes the hold last
    // heldMs; with 0 it runs again at the same time.
    Frame(now_ + heldMs);
    cast->MouseUp(120 + dx, 120 + dy, 1);
  }
  // One log serves every member that Draggable makes, so a test that goes through several members
  // must clear it between them.
  DragNoteLog drags;
};

TEST_F(CastMemberInputTest, TheClickRuleTakesTenPixelsAndOneSecond) {
  struct Case {
    int dx, dy;
    unsigned ms;
    bool click;
  };
  InputProbe* m = Draggable();
  m->AllowClicks(true);
  // The limits are inclusive and apply to each axis alone: 10, 10 is about 14 pixels away on the
  // diagonal and still a click, while 11, 0 is not. In the same way 1000 ms is a click and 1001 ms
  // is a drag, even without any movement.
  for (const Case& c : {Case{10, 10, 1000, true}, Case{-10, -10, 0, true}, Case{11, 0, 1000, false},
                        Case{0, -11, 0, false}, Case{0, 0, 1001, false}, Case{3, 3, 999, true}}) {
    m->log.clear();
    Frame(now_ + 10);
    PressDragRelease(c.dx, c.dy, c.ms);
    // Exactly one entry means a release calls either Clicked or Dragged, not both; the size must
    // be asserted before log[0] is read.
    ASSERT_EQ(m->log.size(), 1u) << c.dx << "," << c.dy << " " << c.ms << " ms";
    EXPECT_EQ(m->log[0].rfind("Clicked", 0) == 0, c.click) << c.dx << "," << c.dy << " " << c.ms << " ms";
    EXPECT_EQ(m->GetX(), 100) << "back at the start either way";
    EXPECT_EQ(m->GetPriority(), 5);
    EXPECT_FALSE(m->IsDragging());
    EXPECT_EQ(cast->GetDragMember(), nullptr);
  }
}

TEST_F(CastMemberInputTest, AClickOnADraggedMemberPutsItBackBeforeClicked) {
  InputProbe* m = Draggable();
  m->AllowClicks(true);
  auto* other = Place<InputProbe>(0, 0);
  // Lower priorities lie further in front. With 3 against 5 this member leads the list whenever
  // the dragged one has its own priority, so the front entry shows whether the priority was given
  // back.
  other->SetPriority(3);
  cast->MouseDown(120, 120, 1);
  EXPECT_EQ(m->GetPriority(), 0);
  EXPECT_EQ(cast->GetCastMembers().front(), m) << "in front while dragged";
  EXPECT_EQ(cast->GetDragMember(), m);
  cast->MouseDrag(125, 120);
  // The member keeps its offset to the pointer: 5 pixels from the press at 120 give 100 + 5 = 105.
  EXPECT_EQ(m->GetX(), 105);
  cast->MouseUp(125, 120, 1);
  // Position and priority are noted inside the hook, so this fails if the member is put back only
  // after Clicked.
  EXPECT_EQ(m->log, (std::vector<std::string>{"Clicked at 100,100 priority 5"}));
  EXPECT_EQ(drags.notes, (std::vector<std::string>{"start", "end kept"}));
  EXPECT_EQ(cast->GetCastMembers().front(), other);
}

TEST_F(CastMemberInputTest, ATrackedReleaseOverTheMemberClicksWithBothSounds) {
  struct Case {
    bool enabled;
    bool leaveFirst;
    std::vector<std::string> log;
  };
  // The order matters: the up sound comes before Clicked and the click sound after it. A disabled
  // member still gets Clicked but plays nothing, and a release outside brings neither an up sound
  // nor a click.
  const Case cases[] = {
      {true, false, {"sound down", "sound up", "Clicked at 100,100 priority 7", "sound click"}},
      {false, false, {"Clicked at 100,100 priority 7"}},
      {true, true, {"sound down", "exit"}},
  };
  for (const Case& c : cases) {
    InputProbe* m = Place<InputProbe>(100, 100, 40, 40);
    m->SetHotRect(0, 0, 40, 40);  // the base hit test knows no area without one
    m->SetPriority(7);            // a tracked press keeps the priority it has
    m->enabled = c.enabled;
    m->SetMouseDownSound(L"down");
    m->SetMouseUpSound(L"up");
    m->SetMouseClickSound(L"click");
    cast->MouseDown(110, 110, 1);
    EXPECT_EQ(cast->GetTrackMember(), m);
    if (c.leaveFirst) cast->MouseDrag(300, 300);
    Frame(now_ + 2000);  // held long: not a click, and clicks are off anyway
    cast->MouseUp(c.leaveFirst ? 300 : 112, c.leaveFirst ? 300 : 112, 1);
    EXPECT_EQ(m->log, c.log);
    EXPECT_EQ(m->GetPriority(), 7);
    EXPECT_EQ(cast->GetTrackMember(), nullptr);
    // The probe must be gone before the next case places another on the same spot, or the press at
    // 110, 110 could reach the old one.
    cast->SafeDelete(m);
    cast->EndAnimationCycle();
  }
}

TEST_F(CastMemberInputTest, TrackingLeavesAndEntersTheMember) {
  InputProbe* m = Place<InputProbe>(100, 100, 40, 40);
  m->SetHotRect(0, 0, 40, 40);
  cast->MouseDown(110, 110, 1);
  cast->MouseDrag(120, 120);
  cast->MouseDrag(150, 120);
  cast->MouseDrag(160, 120);
  cast->MouseDrag(130, 120);
  // The member covers x 100 to 139. Moving to 150 leaves it, 160 is still outside and adds
  // nothing, and 130 comes back in, so only crossings are reported; the press itself brings no
  // enter.
  EXPECT_EQ(m->log, (std::vector<std::string>{"exit", "enter"}));
}

TEST_F(CastMemberInputTest, ADropNearItsStartSnapsBackAndAFarOneGlides) {
  InputProbe* m = Draggable();
  Frame(10);
  // Clicks are not allowed here, and 25 pixels is past the click limit anyway, so the release
  // counts as a drop.
  PressDragRelease(25, 0, 0);
  EXPECT_EQ(m->GetX(), 100) << "snapped back at once";
  EXPECT_FALSE(m->IsMoving());
  EXPECT_EQ(m->GetPriority(), 5);

  PressDragRelease(31, 0, 0);
  EXPECT_EQ(m->GetX(), 131);
  EXPECT_TRUE(m->IsMoving());
  EXPECT_EQ(m->GetPriority(), 0) << "still in front while it glides";
  const unsigned start = now_;
  FramesUntil(start + 150);
  // The glide from 131 to 100 takes 300 ms; at 150 ms the middle is 115.5, hence the tolerance of
  // one pixel.
  EXPECT_NEAR(m->GetX(), 115, 1) << "half-way along the S-curve";
  FramesUntil(start + 300);
  // The last position is reached one frame before the move ends. Code that waits for the end or
  // for the priority must allow for that extra frame, here at 310.
  EXPECT_EQ(m->GetX(), 100);
  EXPECT_TRUE(m->IsMoving());
  EXPECT_EQ(m->GetPriority(), 0);
  Frame(start + 310);
  EXPECT_FALSE(m->IsMoving());
  EXPECT_EQ(m->GetPriority(), 5) << "given back when the glide ends";
  EXPECT_EQ(drags.notes, (std::vector<std::string>{"start", "end returned", "start", "end returned"}));
}

TEST_F(CastMemberInputTest, AnAcceptedDropCuesTenAndStays) {
  struct Case {
    Fr::Rectangle target;
    bool accepted;
  };
  // The release at 170, 120 and the member's corner at 150, 100 both lie in the first target,
  // which covers 140 to 199 across and 90 to 149 down; the second target is far from both.
  for (const Case& c : {Case{{140, 90, 60, 60}, true}, Case{{600, 500, 10, 10}, false}}) {
    InputProbe* m = Draggable();
    m->acceptDrops = true;
    CueLog cues;
    m->SetCueListener(&cues);
    DropTarget target(c.target);
    cast->AddReceiver(&target);
    drags.notes.clear();
    Frame(now_ + 10);
    PressDragRelease(50, 0, 0);
    EXPECT_EQ(cues.Count(10), c.accepted ? 1 : 0);
    EXPECT_EQ(drags.notes, (std::vector<std::string>{"start", c.accepted ? "end kept" : "end returned"}));
    EXPECT_EQ(m->GetReceiver(), c.accepted ? &target : nullptr);
    // No frame has run since the release, so the refused member is also still at 150, where its
    // glide begins.
    EXPECT_EQ(m->GetX(), 150);
    EXPECT_EQ(m->IsMoving(), !c.accepted) << "only a refused drop glides back";
    if (c.accepted) {
      EXPECT_EQ(m->GetPriority(), 5) << "a far drop gives the priority back at once";
    }
    // The target and the cue log live on this round's stack, so the receiver is taken off the cast
    // and the member deleted before they go out of scope.
    cast->RemoveReceiver(&target);
    cast->SafeDelete(m);
    cast->EndAnimationCycle();
  }
}

TEST_F(CastMemberInputTest, ACancelledDragSendsNoCueTen) {
  InputProbe* m = Draggable();
  m->acceptDrops = true;
  CueLog cues;
  m->SetCueListener(&cues);
  // The target spans the whole scene and the probe accepts drops, so nothing but the cancelling
  // can keep the member from landing.
  DropTarget target({0, 0, 800, 600});
  cast->AddReceiver(&target);
  cast->MouseDown(120, 120, 1);
  cast->MouseDrag(130, 125);
  m->CancelDragging();
  EXPECT_EQ(cues.Count(10), 0);
  EXPECT_EQ(m->GetReceiver(), nullptr) << "not dropped on any receiver";
  // Dragged is still called once, with a null receiver, so a subclass sees the end of a cancelled
  // drag too.
  EXPECT_EQ(m->log, (std::vector<std::string>{"Dragged"}));
  EXPECT_EQ(m->GetX(), 100);
  EXPECT_EQ(m->GetPriority(), 5);
  EXPECT_EQ(drags.notes, (std::vector<std::string>{"start", "end returned"}));
  EXPECT_EQ(cast->GetDragMember(), nullptr);
  EXPECT_FALSE(m->IsDragging());
  cast->RemoveReceiver(&target);
}

TEST_F(CastMemberInputTest, APressOutsideTheHotRectangleIsRefused) {
  InputProbe* m = Place<InputProbe>(100, 100, 40, 40);
  // The rectangle is relative to the member: 5, 5 with size 10 covers 105 to 114 on the scene. So
  // 114 is taken and 115 refused, and 130, 130 is refused although it lies on the member.
  m->SetHotRect(5, 5, 10, 10);
  struct Case {
    int x, y;
    bool taken;
  };
  for (const Case& c : {Case{130, 130, false}, Case{104, 110, false}, Case{105, 105, true}, Case{114, 114, true},
                        Case{115, 110, false}}) {
    cast->MouseDown(c.x, c.y, 1);
    EXPECT_EQ(cast->MouseDownHandled(), c.taken) << c.x << "," << c.y;
    EXPECT_EQ(cast->GetTrackMember(), c.taken ? m : nullptr) << c.x << "," << c.y;
    // Each press is released, so that the next case does not start with a member still tracked.
    cast->MouseUp(c.x, c.y, 1);
  }
}

TEST_F(CastMemberInputTest, AMouseDownAdjustmentMovesEveryPress) {
  struct Case {
    const char* name;
    bool clicks, tracking;
    // Serves for both axes, because the start and the adjustment are the same on each.
    int xAfter;
  };
  for (const Case& c : {Case{"click", true, true, 100}, Case{"tracked", false, true, 100},
                        Case{"neither", false, false, 102}}) {
    InputProbe* m = Place<InputProbe>(100, 100, 40, 40);
    m->AllowClicks(c.clicks);
    m->AllowTracking(c.tracking);
    m->SetMouseDownAdjustment(2, 2);
    EXPECT_TRUE(m->MouseDown(110, 110, 1)) << c.name;
    EXPECT_EQ(m->GetX(), 102) << c.name;
    EXPECT_EQ(m->GetY(), 102) << c.name;
    EXPECT_TRUE(m->MouseUp(110, 110, 1)) << c.name;
    // A click or tracked release takes the adjustment back, 102 to 100. With both off the member
    // stays at 102, although press and release are still answered with true.
    EXPECT_EQ(m->GetX(), c.xAfter) << c.name;
    EXPECT_EQ(m->GetY(), c.xAfter) << c.name;
    cast->SafeDelete(m);
    cast->EndAnimationCycle();
  }
}

TEST_F(CastMemberInputTest, InputIsRefusedWhenPreventedButPadMovesAskOnlyOver) {
  InputProbe* m = Place<InputProbe>(100, 100, 40, 40);
  // The last argument alone decides: true refuses the move before the hook runs, false passes it
  // on.
  EXPECT_FALSE(m->JoystickMove(1, 2, 3, 4, true));
  EXPECT_EQ(m->padMoves, 0);
  EXPECT_TRUE(m->JoystickMove(1, 2, 3, 4, false));
  EXPECT_EQ(m->padMoves, 1);

  struct Case {
    const char* name;
    void (*set)(InputProbe*);
  };
  const Case cases[] = {
      {"hidden", [](InputProbe* p) { p->Hide(); }},
      {"input off", [](InputProbe* p) { p->AllowInput(false); }},
      {"moving", [](InputProbe* p) { p->MoveTo(0, 0, 1000, false, 0.0f); }},
      {"overridden", [](InputProbe* p) { p->override_ = true; }},
  };
  for (const Case& c : cases) {
    InputProbe* p = Place<InputProbe>(100, 100, 40, 40);
    // Checked before the change as well, so that the later refusal can only come from what the
    // case sets.
    EXPECT_FALSE(p->PreventInput()) << c.name;
    EXPECT_TRUE(p->JoystickButtonDown(110, 110, 1)) << c.name;
    c.set(p);
    EXPECT_TRUE(p->PreventInput()) << c.name;
    EXPECT_FALSE(p->JoystickButtonDown(110, 110, 1)) << c.name;
    EXPECT_FALSE(p->MouseDown(110, 110, 1)) << c.name;
    EXPECT_FALSE(p->MouseUp(110, 110, 1)) << c.name;
    EXPECT_TRUE(p->JoystickMove(1, 2, 3, 4, false)) << c.name << ": pad moves do not ask";
  }
}

}  // namespace
