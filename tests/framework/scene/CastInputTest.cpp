// The cast's input routing: the dialog slots and their refusals, the press
// guard after a dialog comes, presses, releases, moves and hover through
// dialogs and members front to back, keys, pads, and the drop and click
// searches over receivers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/scene/InputCatcher.h"
#include "framework/scene/Listeners.h"
#include "tests/framework/support/EngineTestSupport.h"

namespace {
namespace cast_input {

using Log = std::vector<std::string>;

std::string Xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// A member that takes input, logs what reaches it and answers `takes`.
class InputMember : public CastMember {
 public:
  // Size, position, priority and input switches are set before SetCast, so the cast gets a member
  // that is ready to be searched. A lower priority number puts the member further in front.
  InputMember(std::string tag, Log* log, Cast* cast, int priority, int x, int y, int w, int h)
      : CastMember(L"InputMember"), tag(std::move(tag)), log(log) {
    _priority = _prevPriority = priority;
    SetDimensions(w, h);
    Move(x, y, false);
    AllowInput(true);
    AllowKeystrokes(true);
    SetCast(cast);
    Show();
  }
  bool MouseDown(int x, int y, int b) override { return Note("down " + Xy(x, y)); }
  bool MouseUp(int x, int y, int b) override { return Note("up " + Xy(x, y)); }
  bool MouseDrag(int x, int y) override { return Note("drag " + Xy(x, y)); }
  bool MouseMove(int x, int y, bool over) override { return Note(std::string(over ? "over " : "out ") + Xy(x, y)); }
  // The hover calls have no answer, so `takes` plays no part in them.
  void OnMouseHover(int x, int y) override { Note("hover"); }
  void OnMouseHoverEnded() override { Note("hoverEnded"); }
  // Logs the character's number and not the SDL key, with an "a" behind it when alnum is set: 'a'
  // with true becomes "key 97a", 'b' with false becomes "key 98".
  bool KeyDown(SDLKey key, SDLMod, unsigned short c, bool alnum) override {
    return Note("key " + std::to_string(c) + (alnum ? "a" : ""));
  }
  bool JoystickButtonDown(int x, int y, int b) override { return Note("padDown " + Xy(x, y)); }
  // The log entry is written before the answer is given, so a member with `takes` false still
  // shows that it was asked and that the search then went on behind it.
  bool Note(const std::string& what) {
    log->push_back(tag + " " + what);
    return takes;
  }
  std::string tag;
  Log* log;
  bool takes = true;
};

// A dialog that logs what reaches it and, unlike InputMember, takes each press, release and move
// it is given. Its area is 50 by 50 at 0,0 unless a test says otherwise, which decides whether a
// press counts as inside or outside.
class TestDialog : public CastMemberDialog {
 public:
  TestDialog(std::string tag, Log* log, Cast* cast, bool modeless, int x = 0, int y = 0, int w = 50, int h = 50)
      : CastMemberDialog(cast, 0, nullptr, nullptr), tag(std::move(tag)), log(log) {
    SetModeless(modeless);
    SetDimensions(w, h);
    Move(x, y, false);
    AllowInput(true);
    SetCast(cast);
    Show();
  }
  bool MouseDown(int x, int y, int) override { return Note("down " + Xy(x, y)); }
  bool MouseUp(int x, int y, int) override { return Note("up " + Xy(x, y)); }
  bool MouseMove(int x, int y, bool inside) override {
    return Note(std::string(inside ? "move in " : "move out ") + Xy(x, y));
  }
  // The test dialog has no canvas: all of its area counts as its pixels.
  bool OnPixel(int, int) override { return true; }
  void MouseDownOutsideOfDialog() override { Note("outside"); }
  // Only logged; the base class's Detach is not called. The entry's place in the log shows that
  // the dialog hears of its removal before the attach listener does.
  void Detach() override { Note("Detach"); }
  void SetMembersDirty() override { Note("SetMembersDirty"); }
  bool Note(const std::string& what) {
    log->push_back(tag + " " + what);
    return true;
  }
  std::string tag;
  Log* log;
};

// Logs the cast's last stop for input. The ending " taken" is the `handled` flag, so the log tells
// a press that some member or dialog took from one that nobody wanted. Positions are left out of
// the entries.
class CatcherLog : public InputCatcher {
 public:
  explicit CatcherLog(Log* log) : log(log) {}
  void MouseDown(int x, int y, int, bool handled) override { Note("down", handled); }
  void MouseUp(int x, int y, int, bool handled) override { Note("up", handled); }
  void MouseMove(int x, int y, bool handled) override { Note("move", handled); }
  void MouseHover(int x, int y, bool handled) override { Note("hover", handled); }
  void MouseHoverEnded(int x, int y, bool handled) override { Note("hoverEnded", handled); }
  void JoystickButtonDown(int, int, int, bool handled) override { Note("padDown", handled); }
  void NoReceiverAccepts(CastMember*, bool onDrag, bool found) override {
    log->push_back(std::string("catcher NoReceiverAccepts ") + (onDrag ? "drag " : "click ") + (found ? "found" : "none"));
  }
  // Answers true, so while this catcher is set a key that all members refuse still counts as
  // taken.
  bool KeyDown(SDLKey, SDLMod, unsigned short c, bool) override {
    Note("key", false);
    return true;
  }
  void Note(const std::string& what, bool handled) { log->push_back("catcher " + what + (handled ? " taken" : "")); }
  Log* log;
};

// Logs the slot changes of dialogs, with " top" for the top slot. The casts to TestDialog hold
// only as long as the tests attach nothing but TestDialogs.
class AttachLog : public DialogAttachListener {
 public:
  explicit AttachLog(Log* log) : log(log) {}
  void DialogAttached(CastMemberDialog* d, int, bool top) override {
    log->push_back(std::string("attached ") + static_cast<TestDialog*>(d)->tag + (top ? " top" : ""));
  }
  void DialogDetached(CastMemberDialog* d, int, bool top) override {
    log->push_back(std::string("detached ") + static_cast<TestDialog*>(d)->tag + (top ? " top" : ""));
  }
  Log* log;
};

// The order of the fields matters: `cast` is declared last and so destroyed first, while the
// catcher, the attach listener and the log they write to still exist. The clock stands at 10000
// until a test moves it, so time limits can be hit to the millisecond.
class CastInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetClock(&enginetest::FakeTicks);
    enginetest::Now() = 10000;
    cast.SetInputCatcher(&catcher);
    cast.SetDialogAttachListener(&attach);
  }
  void TearDown() override { Debug::SetClock(nullptr); }
  InputMember* Member(const std::string& tag, int priority, int x, int y, int w, int h) {
    return new InputMember(tag, &log, &cast, priority, x, y, w, h);
  }
  TestDialog* Dialog(const std::string& tag, bool modeless = false, int x = 0, int y = 0, int w = 50, int h = 50) {
    return new TestDialog(tag, &log, &cast, modeless, x, y, w, h);
  }
  Log log;
  CatcherLog catcher{&log};
  AttachLog attach{&log};
  Cast cast;
};

// The steps build on each other and cannot be reordered: the third fills the modal slot with `a`,
// the fifth the top slot with `b`, and the refusals after each depend on what is up by then.
TEST_F(CastInput, AttachDialogRefusals) {
  TestDialog* a = Dialog("a");
  TestDialog* b = Dialog("b");
  TestDialog* c = Dialog("c", true);
  struct Step {
    CastMemberDialog* dialog;
    bool asTop;
    bool answer;
    const char* why;
  };
  const Step steps[] = {
      {nullptr, false, false, "detaching with both slots empty"},
      {a, true, false, "as top without a modal dialog"},
      {a, false, true, "a modal dialog"},
      {b, false, false, "normally over a modal dialog that is not modeless"},
      {b, true, true, "as top over it"},
      {c, false, false, "anything while a top dialog is up"},
      {c, true, false, "a second top dialog"},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(cast.AttachDialog(s.dialog, true, s.asTop), s.answer) << s.why;
  }
  EXPECT_EQ(cast.GetModalDialog(), a);
  EXPECT_EQ(cast.GetTopDialog(), b);
  EXPECT_EQ(cast.GetDialog(), b);
  // Drops the entries made while attaching. What follows shows that taking the top dialog away
  // announces the modal dialog beneath it again: "detached b top" is followed by "attached a".
  log.clear();
  EXPECT_TRUE(cast.AttachDialog(nullptr, true, false)) << "the top dialog goes first";
  EXPECT_EQ(cast.GetDialog(), a);
  EXPECT_FALSE(cast.AttachDialog(nullptr, true, false)) << "the modal dialog is detached, yet the answer is false";
  EXPECT_EQ(cast.GetDialog(), nullptr);
  EXPECT_EQ(log, (Log{"b Detach", "detached b top", "attached a", "a Detach", "detached a"}));
  EXPECT_FALSE(cast.ModalDialogUp());
}

TEST_F(CastInput, AModelessModalDialogIsReplacedAndLeavesPressesToTheMembers) {
  InputMember* below = Member("below", 5, 0, 0, 100, 100);
  TestDialog* modeless = Dialog("modeless", true);
  // Priority 1 against 5 puts the dialog in front of `below`, which it overlaps. The modeless
  // dialog gets its presses by that order, as a member, and not by being modal.
  modeless->SetPriority(1);
  ASSERT_TRUE(cast.AttachDialog(modeless, true, false));
  EXPECT_FALSE(cast.ModalDialogUp());
  EXPECT_FALSE(cast.IsModalDialogUp());
  // Moves past the time after an attach in which presses are ignored.
  enginetest::Now() += 1000;
  cast.MouseDown(10, 10, 1);  // the dialog is a member in front of `below`
  // The point lies outside the 50 by 50 dialog but inside the 100 by 100 member, so `below` gets
  // the press. The log has no "outside" entry: a modeless dialog is not told of such a press.
  cast.MouseDown(80, 80, 1);  // outside the dialog
  EXPECT_EQ(log, (Log{"attached modeless", "modeless down 10,10", "catcher down taken", "below down 80,80",
                      "catcher down taken"}));
  // No detach is needed first, since the dialog in the slot is modeless; over a dialog that is
  // not, the same call is refused, as AttachDialogRefusals shows.
  TestDialog* next = Dialog("next");
  EXPECT_TRUE(cast.AttachDialog(next, true, false));
  EXPECT_EQ(cast.GetModalDialog(), next);
  EXPECT_TRUE(cast.IsModalDialogUp());
  (void)below;
}

TEST_F(CastInput, PressesAreIgnoredFor350MsAfterADialogComes) {
  TestDialog* d = Dialog("d");
  ASSERT_TRUE(cast.AttachDialog(d, true, false));
  log.clear();
  enginetest::Now() += 349;
  cast.MouseDown(10, 10, 1);
  EXPECT_TRUE(log.empty());
  // Now exactly 350 ms have gone by, and the press counts: the guard covers 0 to 349 ms.
  enginetest::Now() += 1;
  cast.MouseDown(10, 10, 1);
  // The press has no catcher entry, as the dialog keeps it to itself; the release below does reach
  // the catcher, marked as taken. Between the two the cast remembers the pressed dialog, and the
  // release clears it.
  EXPECT_EQ(log, (Log{"d down 10,10"}));
  EXPECT_EQ(cast.GetPressedDialog(), d);
  cast.MouseUp(11, 10, 1);
  EXPECT_EQ(log.back(), "catcher up taken");
  EXPECT_EQ(cast.GetPressedDialog(), nullptr);
}

TEST_F(CastInput, APressOutsideTheTopDialogGoesNoFurther) {
  Member("below", 5, 0, 0, 200, 200);
  TestDialog* modal = Dialog("modal", false, 0, 0, 200, 200);
  // Covers 20 to 49 both ways, so the press at 100,100 misses it but would hit both `modal` and
  // `below` if it were passed on.
  TestDialog* top = Dialog("top", false, 20, 20, 30, 30);
  ASSERT_TRUE(cast.AttachDialog(modal, true, false));
  ASSERT_TRUE(cast.AttachDialog(top, false, true));
  enginetest::Now() += 1000;
  log.clear();
  cast.MouseDown(100, 100, 1);
  // No dialog was pressed, so the release goes to the catcher without the "taken" mark.
  cast.MouseUp(100, 100, 1);
  EXPECT_EQ(log, (Log{"top outside", "catcher up"})) << "the catcher hears of no press, members below nothing";
}

TEST_F(CastInput, AttachingReleasesTheHeldMembersUnlessThePointerIsKept) {
  InputMember* held = Member("held", 1, 0, 0, 10, 10);
  InputMember* over = Member("over", 2, 20, 0, 10, 10);
  // Makes `over` the member under the pointer; the next call makes `held` the dragged one. Both
  // ties to the pointer must exist before the dialog comes, or there would be nothing to release.
  cast.MouseMove(25, 5);
  cast.Dragging(held);
  log.clear();
  ASSERT_TRUE(cast.AttachDialog(Dialog("d"), false, false));
  // Both members get 10000,10000, a point far outside their 10 by 10 areas, so neither can take
  // the forced release for a drop or a move on itself. The listener hears of the dialog before the
  // members are let go.
  EXPECT_EQ(log, (Log{"attached d", "held up 10000,10000", "over out 10000,10000"}));
  EXPECT_EQ(cast.GetMouseOverMember(), nullptr);
  (void)over;
}

TEST_F(CastInput, MovesFindTheMemberUnderThePointerAndTellThePreviousOne) {
  Member("front", 1, 0, 0, 10, 10);
  Member("back", 2, 0, 0, 30, 30);
  cast.MouseMove(5, 5);
  cast.MouseMove(6, 6);  // the same member: no second entry
  // The point is past `front`, which ends at 9, but within `back`, which ends at 29. The newly
  // found member is told first and the one left behind second, both with the new position.
  cast.MouseMove(20, 20);
  // Nothing lies here, so `back` is told that the pointer left, and the catcher gets the move
  // unmarked: being told of leaving does not count as handling the move.
  cast.MouseMove(50, 50);
  EXPECT_EQ(log, (Log{"front over 5,5", "catcher move taken", "catcher move taken", "back over 20,20",
                      "front out 20,20", "catcher move taken", "back out 50,50", "catcher move"}));
  EXPECT_FALSE(cast.MouseMoveHandled());
}

TEST_F(CastInput, HoverEndsOnlyWhenThePointerLeavesTheHoveredMember) {
  Member("a", 1, 0, 0, 10, 10);
  Member("b", 2, 20, 0, 10, 10);
  // The third argument of MouseHoverEnded asks whether the pointer is still on the hovered member.
  // With true, a point on `a` answers true, logs nothing and keeps the hover; a point on `b` ends
  // it. With false the hover ends even at 6,6, which is on `a`.
  cast.MouseHover(5, 5);
  EXPECT_TRUE(cast.MouseHoverEnded(6, 6, true)) << "still on the hovered member";
  EXPECT_FALSE(cast.MouseHoverEnded(25, 5, true)) << "another member";
  EXPECT_EQ(cast.GetHoverMember(), nullptr);
  cast.MouseHover(5, 5);
  EXPECT_FALSE(cast.MouseHoverEnded(6, 6, false)) << "no same-member check";
  EXPECT_EQ(log, (Log{"a hover", "catcher hover taken", "a hoverEnded", "catcher hoverEnded taken", "a hover",
                      "catcher hover taken", "a hoverEnded", "catcher hoverEnded"}));
}

TEST_F(CastInput, KeysGoFrontToBackThenToTheInputCatcher) {
  InputMember* front = Member("front", 1, 0, 0, 10, 10);
  // Lies far from `front`, yet gets the same keys.
  InputMember* back = Member("back", 2, 100, 100, 10, 10);
  // Priority 0 puts it before the other two, so it would be the first in the log if its keystrokes
  // were not switched off.
  InputMember* deaf = Member("deaf", 0, 0, 0, 10, 10);
  deaf->AllowKeystrokes(false);
  // `front` passes the key on and `back` takes it, which is why the catcher has no entry for 97.
  // Once `back` refuses as well, key 98 goes on to the catcher.
  front->takes = false;
  EXPECT_TRUE(cast.KeyDown(SDLK_a, KMOD_NONE, 'a', true)) << "no position test for keys";
  back->takes = false;
  EXPECT_TRUE(cast.KeyDown(SDLK_b, KMOD_NONE, 'b', false)) << "the catcher's answer";
  cast.SetInputCatcher(nullptr);
  EXPECT_FALSE(cast.KeyDown(SDLK_c, KMOD_NONE, 'c', false));
  EXPECT_EQ(log, (Log{"front key 97a", "back key 97a", "front key 98", "back key 98", "catcher key", "front key 99",
                      "back key 99"}));
}

TEST_F(CastInput, PadPressesNeedAMemberUnderThePointer) {
  Member("m", 1, 0, 0, 10, 10);
  cast.JoystickButtonDown(5, 5, 1);
  // No member is here, but the catcher still hears of the press, without the "taken" mark.
  cast.JoystickButtonDown(50, 5, 1);
  EXPECT_EQ(log, (Log{"m padDown 5,5", "catcher padDown taken", "catcher padDown"}));
}

// A receiver covering a rectangle that accepts as told.
class AreaReceiver : public Receiver {
 public:
  AreaReceiver(std::string tag, Log* log, Fr::Rectangle area, bool accepts)
      : tag(std::move(tag)), log(log), area(area), accepts(accepts) {}
  // The right and bottom edges are outside: an area of 5 by 5 at 38,28 holds x 38 to 42 and y 28
  // to 32. Each question is logged before it is answered, so the log shows the points in the order
  // in which they are tried.
  bool ReceiverContains(int x, int y) override {
    log->push_back(tag + " contains " + Xy(x, y));
    return x >= area.x && y >= area.y && x < area.x + area.w && y < area.y + area.h;
  }
  bool ReceiverAccepts(CastMember*, bool onDrag) override {
    log->push_back(tag + (onDrag ? " accepts drag" : " accepts click"));
    return accepts;
  }
  std::string tag;
  Log* log;
  Fr::Rectangle area;
  bool accepts;
};

TEST_F(CastInput, TheDropSearchTriesTheCentreThenTheQuarterPointsPastRestrictedReceivers) {
  // The centre is 10 + 41 / 2 = 30 and 20 + 43 / 2 = 41, rounded down. A quarter is 10 pixels both
  // ways, and the far points lie three such quarters in: 10 + 30 = 40 and 20 + 30 = 50, where 43 *
  // 3 / 4 would have given 52.
  InputMember* m = Member("m", 1, 10, 20, 41, 43);  // centre 30,41; quarters 20/40, 30/50
  // Covers every point tried and would accept, and it is added first; that it is missing from the
  // log shows that a restricted receiver is not even asked for its area.
  AreaReceiver restricted("restricted", &log, Fr::Rectangle(0, 0, 200, 200), true);
  AreaReceiver refusing("refusing", &log, Fr::Rectangle(25, 35, 10, 10), false);
  AreaReceiver corner("corner", &log, Fr::Rectangle(38, 28, 5, 5), true);  // holds only 40,30
  for (Receiver* r : {static_cast<Receiver*>(&restricted), static_cast<Receiver*>(&refusing),
                      static_cast<Receiver*>(&corner)}) {
    cast.AddReceiver(r);
  }
  // Adding it again must not list it twice: the log has one centre question for `corner`, not two,
  // and a single RemoveReceiver takes it out below.
  cast.AddReceiver(&corner);
  cast.SetRestrictionOn(&restricted);
  // The drag search runs only while a drag is on; without this call it would ask no receiver.
  cast.Dragging(m);
  log.clear();
  EXPECT_EQ(cast.DetermineReceiverOnDrag(m), &corner);
  // The centre is tried on all receivers first. `refusing` holds it but declines, which does not
  // end the search. Then each receiver in turn is asked for the four quarter points, x 20 before x
  // 40, until `corner` holds 40,30 and accepts; 40,50 is no longer asked of it.
  EXPECT_EQ(log, (Log{"refusing contains 30,41", "refusing accepts drag", "corner contains 30,41",
                      "refusing contains 20,30", "refusing contains 20,50", "refusing contains 40,30",
                      "refusing contains 40,50", "corner contains 20,30", "corner contains 20,50",
                      "corner contains 40,30", "corner accepts drag"}));
  log.clear();
  cast.LiftRestrictionOn(&restricted);
  cast.RemoveReceiver(&corner);
  // With the restriction lifted the receiver is asked again, but now it declines. The catcher
  // hears "found" because receivers lay under the member even though none accepted; "none" below
  // is the case without a search.
  restricted.accepts = false;
  EXPECT_EQ(cast.DetermineReceiverOnDrag(m), nullptr);
  EXPECT_EQ(log.back(), "catcher NoReceiverAccepts drag found");
  cast.Dragging(nullptr);
  log.clear();
  EXPECT_EQ(cast.DetermineReceiverOnDrag(m), nullptr) << "no drag: no search";
  EXPECT_EQ(log, (Log{"catcher NoReceiverAccepts drag none"}));
}

TEST_F(CastInput, TheClickSearchAsksEveryUnrestrictedReceiverInOrder) {
  InputMember* m = Member("m", 1, 0, 0, 10, 10);
  // Both areas lie at 500,500, far from the member. `b` is chosen all the same and no "contains"
  // entry appears: the click search goes by acceptance alone.
  AreaReceiver a("a", &log, Fr::Rectangle(500, 500, 1, 1), false);
  AreaReceiver b("b", &log, Fr::Rectangle(500, 500, 1, 1), true);
  cast.AddReceiver(&a);
  cast.AddReceiver(&b);
  EXPECT_TRUE(cast.ReceiversContains(&b));
  EXPECT_FALSE(cast.ReceiversContains(nullptr));
  log.clear();
  EXPECT_EQ(cast.DetermineReceiverOnClick(m), &b);
  // Now only `a` is asked, and it refuses, so the search ends with null and a call to the catcher.
  cast.SetRestrictionOn(&b);
  EXPECT_EQ(cast.DetermineReceiverOnClick(m), nullptr);
  EXPECT_EQ(log, (Log{"a accepts click", "b accepts click", "a accepts click", "catcher NoReceiverAccepts click found"}));
}

}  // namespace cast_input
}  // namespace
