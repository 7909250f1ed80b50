// Dragging: press and release without motion, a drag that follows the
// pointer, the snap grid anchored at the confines, the screen as confines,
// the drag's mover taken away by others during the drag, and the actor
// attributes that make an actor draggable.
#include <gtest/gtest.h>

#include <climits>

#include <memory>

#include "WidgetTestSupport.h"
#include "scene/DragHandler.h"
#include "scene/MoveWithCursor.h"

namespace {

using widgettest::Motion;
using widgettest::Posted;
using widgettest::Press;
using widgettest::Up;

ts::Point gDragPointer;
ts::Point DragPointer() { return gDragPointer; }

class DragTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        MoveWithCursor::SetPointerSource(&DragPointer);
        item = std::make_unique<Actor>();
        item->SetSurface(MakeSurface(100, 50));
        item->SetPosition(ts::Point(200, 100));
        item->SetClickID(4);
        drag = new DragHandler;
        item->AddHandler(drag);
        root->AddChild(item.get());
    }
    void TearDown() override {
        root->RemoveChild(item.get());
        item.reset();
        MoveWithCursor::SetPointerSource(nullptr);
        WidgetTest::TearDown();
    }
    // The pointer moves there: the mover's source and a motion event.
    InputEvent MoveTo(int x, int y) {
        gDragPointer = ts::Point(x, y);
        return Motion(x, y);
    }
    InputEvent PressAt(int x, int y) {
        gDragPointer = ts::Point(x, y);
        return Press(x, y);
    }
    void Frame() {
        gFakeNow += 16;
        root->Update();
    }

    std::unique_ptr<Actor> item;
    DragHandler* drag = nullptr;  // owned by the item
};

// The kinds posted; each carries the dragged item and its click id.
std::vector<int> DragKinds(const widgettest::PostedRecorder& recorder, const Item* item) {
    std::vector<int> kinds;
    for (size_t i = 0; i < recorder.posted.size(); ++i) {
        const Posted& p = recorder.posted[i];
        kinds.push_back(p.kind);
        EXPECT_EQ(p.code, p.kind);
        EXPECT_EQ(p.d2, 4);
        EXPECT_EQ(recorder.objects[i], item);
    }
    return kinds;
}

TEST_F(DragTest, APressAndReleaseWithoutMotionPostsOnlyTheEnd) {
    Run({PressAt(210, 110), Up(210, 110)});
    EXPECT_EQ(DragKinds(recorder, item.get()), std::vector<int>{37});
    EXPECT_FALSE(item->IsPressed());
    EXPECT_EQ(drag->GetPressPoint(), ts::Point(210, 110));
    EXPECT_EQ(item->GetPosition(), ts::Point(200, 100));
    // A press off the item presses nothing; its release still ends "a drag".
    Run({PressAt(50, 50), Up(50, 50)});
    EXPECT_EQ(DragKinds(recorder, item.get()), std::vector<int>{});
    EXPECT_FALSE(item->IsPressed());
}

TEST_F(DragTest, AMotionAfterThePressStartsADragThatFollowsThePointer) {
    Run({PressAt(210, 110)});
    EXPECT_TRUE(item->IsPressed());
    // Two pixels: below the threshold, yet the drag starts at once.
    InputEvent motion = MoveTo(212, 110);
    recorder.Clear();
    root->DispatchEvent(motion);
    EXPECT_TRUE(motion.handled);
    EXPECT_FALSE(drag->HasPassedThreshold());
    ASSERT_NE(drag->GetDragModifier(), nullptr);
    EXPECT_EQ(item->FindModifier(kTypeMoveWithCursor), drag->GetDragModifier());
    root->ProcessEventQueue();
    EXPECT_EQ(DragKinds(recorder, item.get()), std::vector<int>{36});

    // The item keeps the offset it had to the pointer.
    Run({MoveTo(300, 250)});
    EXPECT_TRUE(recorder.posted.empty());  // no second start
    EXPECT_TRUE(drag->HasPassedThreshold());
    Frame();
    EXPECT_EQ(item->GetPosition(), ts::Point(288, 240));

    Run({Up(300, 250)});
    EXPECT_EQ(DragKinds(recorder, item.get()), std::vector<int>{37});
    EXPECT_EQ(drag->GetDragModifier(), nullptr);
    EXPECT_EQ(item->FindModifier(kTypeMoveWithCursor), nullptr);
    EXPECT_FALSE(item->IsPressed());
    // It stays where it was dropped.
    Run({MoveTo(400, 400)});
    Frame();
    EXPECT_EQ(item->GetPosition(), ts::Point(288, 240));
}

TEST_F(DragTest, TheDropSnapsToTheGridAnchoredAtTheConfines) {
    const struct {
        ts::Rect confines;
        int snapTo;
        ts::Point dropped, landed;
    } cases[] = {
        {{0, 0, 800, 600}, 10, {3, 3}, {0, 0}},
        {{0, 0, 800, 600}, 10, {4, 4}, {10, 10}},
        {{0, 0, 800, 600}, 10, {13, 14}, {10, 20}},
        {{0, 0, 800, 600}, 10, {14, 13}, {20, 10}},
        {{5, 7, 800, 600}, 10, {16, 22}, {15, 27}},  // anchored at (5, 7)
        {{0, 0, 800, 600}, 1, {13, 14}, {13, 14}},   // 1 and below: no grid
        {{0, 0, 800, 600}, 0, {13, 14}, {13, 14}},
    };
    for (const auto& c : cases) {
        drag->SetConfines(c.confines);
        drag->SetSnapTo(c.snapTo);
        item->SetPosition(ts::Point(200, 100));
        Run({PressAt(210, 110), MoveTo(215, 110)});
        ASSERT_NE(drag->GetDragModifier(), nullptr);
        item->SetPosition(c.dropped);
        Run({Up(c.dropped.x + 5, c.dropped.y + 5)});
        EXPECT_EQ(item->GetPosition(), c.landed) << c.snapTo << " " << c.dropped.x << "," << c.dropped.y;
    }
    // Without a drag the release snaps nothing.
    item->SetPosition(ts::Point(13, 14));
    drag->SetSnapTo(10);
    Run({PressAt(20, 20), Up(20, 20)});
    EXPECT_EQ(item->GetPosition(), ts::Point(13, 14));
}

TEST_F(DragTest, ConfinedToTheScreenAHundredByFiftyItemReachesSevenHundredByFiveFifty) {
    EXPECT_TRUE(drag->SetProperty(L"confineToScreen", L"yes"));
    EXPECT_TRUE(drag->GetConfineToScreen());
    Run({PressAt(210, 110), MoveTo(211, 110)});
    EXPECT_EQ(drag->GetConfines(), ts::Rect(0, 0, 700, 550));
    const struct {
        ts::Point pointer, position;
    } cases[] = {{{5000, 5000}, {700, 550}}, {{-500, -500}, {0, 0}}, {{400, 300}, {389, 290}}, {{9000, -3}, {700, 0}}};
    for (const auto& c : cases) {
        Run({MoveTo(c.pointer.x, c.pointer.y)});
        Frame();
        EXPECT_EQ(item->GetPosition(), c.position) << c.pointer.x << "," << c.pointer.y;
    }
    Run({Up(400, 300)});
}

TEST_F(DragTest, TheDragsMoverTakenAwayByOthersIsNeitherDeletedTwiceNorKept) {
    // Deleted under the handler by StopModifiers or RemoveModifiersOfType:
    // the handler forgets it, and the release ends the drag cleanly.
    for (int way = 0; way < 2; ++way) {
        Run({PressAt(210, 110), MoveTo(220, 110)});
        ASSERT_NE(drag->GetDragModifier(), nullptr);
        if (way == 0)
            item->StopModifiers();
        else
            item->RemoveModifiersOfType(kTypeMoveWithCursor);
        EXPECT_EQ(drag->GetDragModifier(), nullptr);
        Run({Up(220, 110)});
        EXPECT_EQ(DragKinds(recorder, item.get()), std::vector<int>{37});
        EXPECT_FALSE(item->IsPressed());
    }
    // Taken out of the list but kept alive by someone else: it is theirs.
    Run({PressAt(210, 110), MoveTo(220, 110)});
    MoveWithCursor* mover = drag->GetDragModifier();
    ASSERT_NE(mover, nullptr);
    item->RemoveModifier(mover);
    Run({Up(220, 110)});
    EXPECT_EQ(drag->GetDragModifier(), nullptr);
    delete mover;  // would be a double free had the handler deleted it

    // The item deleted during a drag takes its handler and mover along.
    Run({PressAt(210, 110), MoveTo(220, 110)});
    ASSERT_NE(drag->GetDragModifier(), nullptr);
    root->RemoveChild(item.get());
    item.reset();
}

TEST_F(DragTest, PressesOnADisabledOrPressedItemAndHandledEvents) {
    item->SetEnabled(false);
    InputEvent press = PressAt(210, 110);
    drag->OnMouseDown(press);
    EXPECT_FALSE(item->IsPressed());
    EXPECT_FALSE(press.handled);
    item->SetEnabled(true);

    InputEvent handled = PressAt(210, 110);
    handled.handled = true;
    drag->OnMouseDown(handled);
    EXPECT_FALSE(item->IsPressed());

    InputEvent first = PressAt(210, 110);
    drag->OnMouseDown(first);
    EXPECT_TRUE(first.handled);
    InputEvent second = PressAt(230, 120);
    drag->OnMouseDown(second);  // already pressed: the first press point stays
    EXPECT_FALSE(second.handled);
    EXPECT_EQ(drag->GetPressPoint(), ts::Point(210, 110));
    InputEvent release = Up(210, 110);
    drag->OnMouseUp(release);
    EXPECT_FALSE(item->IsPressed());
    recorder.Clear();
    root->ProcessEventQueue();
    EXPECT_EQ(DragKinds(recorder, item.get()), std::vector<int>{37});

    // A motion while not pressed starts nothing.
    Run({MoveTo(220, 120)});
    EXPECT_EQ(drag->GetDragModifier(), nullptr);
    EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(DragTest, AttributesOfTheHandlerAndOfActors) {
    EXPECT_TRUE(drag->SetProperty(L"confines", L"10,20,300,400"));
    EXPECT_EQ(drag->GetConfines(), ts::Rect(10, 20, 300, 400));
    EXPECT_TRUE(drag->SetProperty(L"snapTo", L"8"));
    EXPECT_EQ(drag->GetSnapTo(), 8);
    EXPECT_TRUE(drag->SetProperty(L"name", L"grip"));  // an item attribute
    EXPECT_FALSE(drag->SetProperty(L"toggle", L"yes"));
    EXPECT_EQ(drag->GetDragThreshold(), 5);
    DragHandler fresh;
    EXPECT_EQ(fresh.GetConfines(), ts::Rect(0, 0, 800, 600));
    EXPECT_EQ(fresh.GetSnapTo(), 1);
    EXPECT_TRUE(fresh.IsA(kTypeDragHandler) && fresh.IsA(kTypeButtonHandler) && fresh.IsA(kTypeRollOverHandler));

    // Either attribute makes a plain actor draggable, with one handler.
    Actor actor;
    EXPECT_TRUE(actor.SetProperty(L"snapTo", L"12"));
    auto* made = static_cast<DragHandler*>(actor.FindHandler(kTypeDragHandler));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSnapTo(), 12);
    EXPECT_TRUE(actor.SetProperty(L"confines", L"1,2,3,4"));
    EXPECT_EQ(actor.GetHandlers().size(), 1u);
    EXPECT_EQ(made->GetConfines(), ts::Rect(1, 2, 3, 4));
    // An actor that has one already uses it.
    EXPECT_TRUE(item->SetProperty(L"snapTo", L"6"));
    EXPECT_EQ(item->GetHandlers().size(), 1u);
    EXPECT_EQ(drag->GetSnapTo(), 6);
}

}  // namespace

// Confines and snap grids from data that lie near the ends of the int range:
// the follower still clamps to its confines and a drop still lands on the
// grid, with no sum running past the range.
TEST_F(DragTest, AFollowerClampsToConfinesThatReachTheEndOfTheRange) {
    const struct {
        const char* what;
        ts::Rect confines;
        ts::Point pointer, position;
    } cases[] = {
        {"right and bottom ends past the range", {10, 20, INT_MAX, INT_MAX}, {5000, 6000}, {5000, 6000}},
        {"pointer left of the confines", {10, 20, INT_MAX, INT_MAX}, {-5000, -6000}, {10, 20}},
        {"left end at the bottom of the range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-5000, -300}, {-5000, -300}},
        {"the same above its right end", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-5000, 300}, {-5000, -1}},
        {"ordinary confines", {0, 0, 700, 550}, {900, -3}, {700, 0}},
    };
    for (const auto& c : cases) {
        item->StopModifiers();
        item->SetPosition(ts::Point(0, 0));
        gDragPointer = ts::Point(0, 0);  // no offset between the item and the pointer
        item->AddModifier(new MoveWithCursor(c.confines), nullptr);
        gDragPointer = c.pointer;
        Frame();
        EXPECT_EQ(item->GetPosition(), c.position) << c.what;
    }
    item->StopModifiers();
}

TEST_F(DragTest, ADropLandsOnAGridAnchoredFarAway) {
    const struct {
        const char* what;
        ts::Rect confines;
        int snapTo;
        ts::Point dropped, landed;
    } cases[] = {
        // Positions are kept as floats: the numbers are ones a float holds.
        // The drop lies 2,200,000,016 from the anchor, more than an int holds.
        {"anchor far left", {-2000000000, 0, INT_MAX, 600}, 32, {200000016, 14}, {200000032, 0}},
        // The sum of the position and half a grid runs past the int range.
        {"grid of a billion", {0, 0, 800, 600}, 1000000000, {2000000000, 3}, {2000000000, 0}},
        {"ordinary grid", {0, 0, 800, 600}, 10, {13, 14}, {10, 20}},
    };
    for (const auto& c : cases) {
        auto* drag = new DragHandler;
        item->RemoveAllHandlers();
        item->AddHandler(drag);
        drag->SetConfines(c.confines);
        drag->SetSnapTo(c.snapTo);
        item->SetPosition(ts::Point(200, 100));
        gDragPointer = ts::Point(210, 110);
        Run({Press(210, 110), Motion(215, 110)});
        ASSERT_NE(drag->GetDragModifier(), nullptr) << c.what;
        item->SetPosition(c.dropped);
        Run({Up(215, 110)});
        EXPECT_EQ(item->GetPosition(), c.landed) << c.what;
    }
}
