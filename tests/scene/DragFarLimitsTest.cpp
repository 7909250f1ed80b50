// Confines and snap grids from data that lie near the ends of the int range:
// the follower still clamps to its confines and a drop still lands on the
// grid, with no sum running past the range.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "WidgetTestSupport.h"
#include "scene/DragHandler.h"
#include "scene/MoveWithCursor.h"

namespace {

using widgettest::Motion;
using widgettest::Press;
using widgettest::Up;

ts::Point gFarPointer;
ts::Point FarPointer() { return gFarPointer; }

class DragFarLimitsTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        MoveWithCursor::SetPointerSource(&FarPointer);
        item = std::make_unique<Actor>();
        item->SetSurface(MakeSurface(100, 50));
        item->SetClickID(4);
        root->AddChild(item.get());
    }
    void TearDown() override {
        root->RemoveChild(item.get());
        item.reset();
        MoveWithCursor::SetPointerSource(nullptr);
        WidgetTest::TearDown();
    }
    void Frame() {
        gFakeNow += 16;
        root->Update();
    }

    std::unique_ptr<Actor> item;
};

}  // namespace

TEST_F(DragFarLimitsTest, AFollowerClampsToConfinesThatReachTheEndOfTheRange) {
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
        gFarPointer = ts::Point(0, 0);  // no offset between the item and the pointer
        item->AddModifier(new MoveWithCursor(c.confines), nullptr);
        gFarPointer = c.pointer;
        Frame();
        EXPECT_EQ(item->GetPosition(), c.position) << c.what;
    }
    item->StopModifiers();
}

TEST_F(DragFarLimitsTest, ADropLandsOnAGridAnchoredFarAway) {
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
        gFarPointer = ts::Point(210, 110);
        Run({Press(210, 110), Motion(215, 110)});
        ASSERT_NE(drag->GetDragModifier(), nullptr) << c.what;
        item->SetPosition(c.dropped);
        Run({Up(215, 110)});
        EXPECT_EQ(item->GetPosition(), c.landed) << c.what;
    }
}
