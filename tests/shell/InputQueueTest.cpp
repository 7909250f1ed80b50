// The event records and the builders of the input queue.
#include <gtest/gtest.h>

#include <vector>

#include "shell/InputQueue.h"
#include "shell/Keys.h"

namespace {

// The expected record in the order of InputEvent's own words, so that a brace list reads as one
// whole event.
struct Words { int type, w1, w2, w3, w4, w5, w6; };

// Takes events oldest first until TakeFirst returns false. The queue is empty afterwards, so a
// later Drain in the same test sees only what was posted in between.
std::vector<InputEvent> Drain(InputQueue& q) {
    std::vector<InputEvent> out;
    InputEvent e;
    while (q.TakeFirst(e)) out.push_back(e);
    return out;
}

// Uses EXPECT throughout, so one run shows each word that differs. An event fresh from the queue
// must also be unhandled.
void ExpectWords(const InputEvent& e, const Words& w) {
    EXPECT_EQ(e.type, w.type);
    EXPECT_EQ(e.w1, w.w1);
    EXPECT_EQ(e.w2, w.w2);
    EXPECT_EQ(e.w3, w.w3);
    EXPECT_EQ(e.w4, w.w4);
    EXPECT_EQ(e.w5, w.w5);
    EXPECT_EQ(e.w6, w.w6);
    EXPECT_FALSE(e.handled);
}

TEST(InputQueue, FirstMotionPostsFocusGainThenRelativeMotion) {
    InputQueue q;
    q.PostMotion(30, 40);
    q.PostMotion(35, 38);
    // Posts nothing itself: the first two motions give three events, the last one gives two.
    q.SetMouseInside(false);  // the pointer left the window
    q.PostMotion(0, 0);
    const auto events = Drain(q);
    ASSERT_EQ(events.size(), 5u);
    ExpectWords(events[0], {1, 1, 1, 0, 0, 0, 0});
    ExpectWords(events[1], {5, 0, 0, 30, 40, 30, 40});  // from (0, 0) at start
    ExpectWords(events[2], {5, 0, 0, 35, 38, 5, -2});
    ExpectWords(events[3], {1, 1, 1, 0, 0, 0, 0});
    // The last position outlives the pointer's leaving, so the motion after it is measured from
    // (35, 38), not from zero.
    ExpectWords(events[4], {5, 0, 0, 0, 0, -35, -38});
    for (const InputEvent& e : events) EXPECT_EQ(e.owner, &q);
    // A posted motion marks the pointer as inside again.
    EXPECT_TRUE(q.IsMouseInside());
}

TEST(InputQueue, ButtonMaskAndPositions) {
    InputQueue q;
    q.PostButtonDown(1, 10, 20);
    EXPECT_TRUE(q.IsButtonDown(1));
    EXPECT_FALSE(q.IsButtonDown(3));
    q.PostButtonDown(3, 11, 21);
    // Button n has bit n - 1: buttons 1 and 3 give 1 + 4 = 5.
    EXPECT_EQ(q.GetPressedButtons(), 0x5u);
    q.PostButtonUp(1, 12, 22);
    EXPECT_FALSE(q.IsButtonDown(1));
    EXPECT_TRUE(q.IsButtonDown(3));
    EXPECT_EQ(q.GetLastPosition(), ts::Point(12, 22));
    q.PostButtonUp(3, 13, 23);
    EXPECT_EQ(q.GetPressedButtons(), 0u);
    // Out-of-range buttons touch no bit.
    q.PostButtonDown(0, 0, 0);
    q.PostButtonDown(40, 0, 0);
    EXPECT_EQ(q.GetPressedButtons(), 0u);
    EXPECT_FALSE(q.IsButtonDown(0));

    const auto events = Drain(q);
    // Buttons 0 and 40 set no bit, yet their presses are queued: four events from buttons 1 and 3,
    // two from these.
    ASSERT_EQ(events.size(), 6u);
    ExpectWords(events[0], {6, 0, 1, 0, 10, 20, 0});
    ExpectWords(events[2], {7, 0, 1, 0, 12, 22, 0});
    // For a button event, point field 8 reads w4 and w5, and int field 12 reads the button from
    // w2.
    EXPECT_EQ(events[0].GetPoint(8), ts::Point(10, 20));
    EXPECT_EQ(events[0].GetInt(12), 1);
}

TEST(InputQueue, MoveAfterReleaseOnlyForReleases) {
    InputQueue q;
    q.PostButtonDown(2, 50, 60);
    q.PostButtonUp(2, 70, 80);
    q.PostMotion(5, 5);
    auto events = Drain(q);
    // Press, release, then focus gain and motion, since the pointer was not yet inside.
    ASSERT_EQ(events.size(), 4u);
    // Copies, because events is assigned anew below.
    const InputEvent press = events[0], release = events[1];

    q.PostMoveAfterRelease(press);  // nothing for a press
    EXPECT_TRUE(q.IsEmpty());
    q.PostMoveAfterRelease(release);
    events = Drain(q);
    ASSERT_EQ(events.size(), 1u);
    // A motion at the release's own position with no relative movement.
    ExpectWords(events[0], {5, 0, 0, 70, 80, 0, 0});
    EXPECT_EQ(events[0].owner, &q);
    // Had the made-up move changed the position, the next real motion would be measured from the
    // wrong point.
    EXPECT_EQ(q.GetLastPosition(), ts::Point(5, 5));  // unchanged

    // Repeats the last position, again with no relative movement. The pointer is still inside, so
    // no focus gain comes first.
    q.PostMouseMove();
    events = Drain(q);
    ASSERT_EQ(events.size(), 1u);
    ExpectWords(events[0], {5, 0, 0, 5, 5, 0, 0});
}

TEST(InputQueue, KeysCarryTheModifierWord) {
    InputQueue q;
    q.PostKeyDown(42, ts::kKeyLShift, 1);
    q.PostKeyDown(30, 'a', 'A');
    q.PostKeyUp(42, ts::kKeyLShift, 1);
    q.PostKeyUp(58, ts::kKeyCapsLock, 1);
    q.PostChar(30, 'a', 'A');
    q.PostActivation(true);
    q.PostActivation(false);
    const auto events = Drain(q);
    ASSERT_EQ(events.size(), 7u);
    // Taken from the event instead of written out: the test asks that the shift bit is set and
    // that the next key carries the same word.
    const int shiftOnly = int(events[0].w5);
    EXPECT_TRUE(shiftOnly & ts::kModLShift);
    ExpectWords(events[0], {2, 0, 1, 42, ts::kKeyLShift, shiftOnly, 1});
    ExpectWords(events[1], {2, 0, 1, 30, 'a', shiftOnly, 'A'});
    // The modifiers change before the event is built, so a shift press already includes its own
    // bit and its release no longer does.
    EXPECT_FALSE(events[2].w5 & ts::kModLShift);
    ExpectWords(events[2], {3, 0, 0, 42, ts::kKeyLShift, events[2].w5, 1});
    EXPECT_EQ(events[3].w5, 0);  // a lock key's release carries 0
    // A character event leaves the modifier word at 0.
    ExpectWords(events[4], {4, 0, 0, 30, 'a', 0, 'A'});
    // Activation shares kind 1 with the pointer's focus gain; w2 tells them apart, 6 here and 1
    // there, while w1 says gained or lost.
    ExpectWords(events[5], {1, 1, 6, 0, 0, 0, 0});
    ExpectWords(events[6], {1, 0, 6, 0, 0, 0, 0});
}

TEST(InputEvent, IntFieldsByKind) {
    InputEvent key;
    key.type = kEventKeyDown;
    key.w1 = 0; key.w2 = 1; key.w3 = 42; key.w4 = 97; key.w5 = 3; key.w6 = 0;
    InputEvent motion;
    motion.type = kEventMouseMotion;
    motion.w3 = 100; motion.w4 = 200; motion.w5 = -1; motion.w6 = 2;
    InputEvent press;
    press.type = kEventButtonDown;
    press.w2 = 3; press.w4 = 11; press.w5 = 22;
    InputEvent wheel;
    // Positions are set in w3 and w4 to show that fields 6 and 7 do not read them for a wheel.
    wheel.type = kEventWheel;
    wheel.w1 = -1; wheel.w3 = 77; wheel.w4 = 88;

    // Two kinds of miss: a pointer field asked of a kind without one gives 0, a number that is no
    // int field gives -1. The wheel's field 13 also gives -1, but there it is the real value of
    // w1. Field 5 of the key gives 97 from w4, because w6 is 0.
    struct Case { const InputEvent* e; int field, value; } cases[] = {
        {&key, 0, 0}, {&key, 1, 1}, {&key, 2, 42}, {&key, 3, 97}, {&key, 4, 3}, {&key, 9, 3},
        {&key, 5, 97}, {&key, 10, 0}, {&key, 6, 0}, {&key, 20, -1}, {&key, 8, -1}, {&key, 11, -1},
        {&motion, 6, 100}, {&motion, 14, 100}, {&motion, 7, 200}, {&motion, 15, 200},
        {&press, 6, 11}, {&press, 7, 22}, {&press, 12, 3},
        {&wheel, 13, -1}, {&wheel, 6, 0}, {&wheel, 7, 0}, {&wheel, 20, -1}, {&wheel, -1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.e->GetInt(c.field), c.value) << "kind " << c.e->type << " field " << c.field;

    key.w6 = 'a';
    EXPECT_EQ(key.GetInt(5), 'a');
    // 'a' is 97, just what w4 held, so the check above could not tell which word was read. With
    // 300 in w4 it can.
    key.w4 = 300;
    EXPECT_EQ(key.GetInt(5), 'a');  // the character wins over the key

    // The state is w2 for a key, w3 for a button and 0 for a wheel.
    EXPECT_EQ(key.GetState(), 1);
    EXPECT_EQ(press.GetState(), press.w3);
    EXPECT_EQ(wheel.GetState(), 0);
}

TEST(InputEvent, SettersFollowTheSameTable) {
    InputEvent e;
    e.type = kEventButtonUp;
    e.SetInt(6, 5);
    e.SetInt(7, 6);
    e.SetInt(5, 'q');   // written to w6
    e.SetInt(17, 9);    // user code
    e.SetInt(20, 123);  // no field: ignored
    EXPECT_EQ(e.w4, 5);
    EXPECT_EQ(e.w5, 6);
    EXPECT_EQ(e.w6, 'q');
    EXPECT_EQ(e.w1, 9);
    // Fields 6, 7, 5 and 17 went to w4, w5, w6 and w1; the sum shows that nothing spilled into the
    // other two words.
    EXPECT_EQ(e.w2 + e.w3, 0);

    InputEvent other;
    other.type = 30;
    other.SetInt(6, 5);  // not a pointer kind: not written
    other.SetPoint(8, ts::Point(1, 2));
    EXPECT_EQ(other.w3 + other.w4 + other.w5, 0);
    EXPECT_EQ(other.GetPoint(8), ts::Point(0, 0));
    // Field 11 is not tied to the pointer kinds: it keeps its point even for kind 30, where field
    // 8 was ignored.
    other.SetPoint(11, ts::Point(-3, 4));
    EXPECT_EQ(other.GetPoint(11), ts::Point(-3, 4));

    InputEvent motion;
    motion.type = kEventMouseMotion;
    // For a motion the point lives in w3 and w4, one word earlier than for a button.
    motion.SetPoint(16, ts::Point(7, 8));
    EXPECT_EQ(motion.w3, 7);
    EXPECT_EQ(motion.w4, 8);
    EXPECT_EQ(motion.GetPoint(8), ts::Point(7, 8));
}

TEST(InputEvent, DoubleClickReadsLikeTheReleaseItWasMadeFrom) {
    // The root item turns a release into a double click by changing only the
    // kind; the button, position and state must still read through the table,
    // or a third quick release could never match it.
    InputEvent release;
    release.type = kEventButtonUp;
    release.w2 = 1; release.w3 = 0; release.w4 = 321; release.w5 = 123;
    InputEvent dbl = release;
    dbl.type = kEventDoubleClick;
    // Covers both numbers for x (6, 14) and for y (7, 15), and the button (12).
    for (int field : {6, 7, 12, 14, 15}) EXPECT_EQ(dbl.GetInt(field), release.GetInt(field)) << field;
    EXPECT_EQ(dbl.GetPoint(16), ts::Point(321, 123));
    EXPECT_EQ(dbl.GetPoint(8), release.GetPoint(8));
    // Writing must use the button layout too, w4 and w5, not the motion's.
    dbl.SetPoint(16, ts::Point(5, 6));
    EXPECT_EQ(dbl.w4, 5);
    EXPECT_EQ(dbl.w5, 6);
}

TEST(InputEvent, CopiesTextsDeeply) {
    InputEvent a;
    a.SetString(0, L"first");
    a.SetString(2, L"third");
    // Texts have slots 0 to 2: setting slot 3 does nothing and reading it gives an empty text.
    a.SetString(3, L"ignored");
    InputEvent b;
    b = a;
    // Changed only after the assignment: if the two events shared their texts, b would now read
    // "changed".
    a.SetString(0, L"changed");
    EXPECT_EQ(b.GetString(0), L"first");
    EXPECT_EQ(b.GetString(1), L"");
    EXPECT_EQ(b.GetString(2), L"third");
    EXPECT_EQ(b.GetString(3), L"");
}

}  // namespace
