// Tiled actors (tiling sizes, the 3 x 3 draw, single cels), scroll items
// (content bounds, ScrollTo, the display clip while drawing), progress bars
// (slider events, the fill per type, the cels of type 3) and the cursor
// actor, on a recording display.
#include <gtest/gtest.h>

#include <memory>

#include "ActorTestSupport.h"
#include "WidgetDrawSupport.h"
#include "scene/CursorActor.h"
#include "scene/MoveWithCursor.h"
#include "scene/ProgressBar.h"
#include "scene/SceneEvents.h"
#include "scene/ScrollItem.h"
#include "scene/TiledActor.h"

namespace wt = widgettest;

namespace {


// Draws one item through the root on a new display and returns the operations in the order they
// were drawn. The item is taken out again before returning, so a test can pass a local object
// without the root keeping a pointer to it.
std::vector<wt::DrawOp> DrawWidgetOnce(RootItem* root, Item* item) {
    root->AddChild(item);
    wt::RecordingDisplay display;
    root->DrawRoot(&display);
    root->RemoveChild(item);
    return display.ops;
}

}  // namespace

TEST_F(SceneTest, TilingRoundsTheMinimumSizeUpToWholeTiles) {
    // Three cels across and three loops down, each cel 32 x 16.
    auto anim = wt::MakeRecordingAnim(3, 3, 32, 16);
    const struct {
        // A minimum of 100 x 40 takes 4 columns (128) and 3 rows (48), since 3 columns would reach
        // just 96 and 2 rows 32. A minimum of 0 still gives one tile, but -100 gives none. The
        // huge sizes stop at the tile limit, which bounds both the number of tiles to draw and the
        // pixel size worked out from it.
        int minW, minH;
        int columns, rows, width, height;
    } cases[] = {
        {100, 40, 4, 3, 128, 48},
        {32, 16, 1, 1, 32, 16},
        {33, 1, 2, 1, 64, 16},
        {1, 0, 1, 1, 32, 16},
        // Sizes from data are bounded per side.
        {1 << 30, 1 << 30, TiledActor::kMaxTilesPerSide, TiledActor::kMaxTilesPerSide,
         32 * TiledActor::kMaxTilesPerSide, 16 * TiledActor::kMaxTilesPerSide},
        {-100, -100, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TiledActor tiled;
        tiled.SetAnim(anim.get(), 0, 0);
        tiled.SetMinSize(ts::Point(c.minW, c.minH));
        EXPECT_EQ(tiled.GetColumns(), c.columns) << c.minW;
        EXPECT_EQ(tiled.GetRows(), c.rows) << c.minW;
        EXPECT_EQ(tiled.GetWidth(), c.width) << c.minW;
        EXPECT_EQ(tiled.GetHeight(), c.height) << c.minW;
        EXPECT_EQ(tiled.GetContentWidth(), 32 * c.columns) << c.minW;
    }
    // Without an image: nothing changes, no content.
    TiledActor bare;
    // The size is set first so that a change made by SetMinSize would show: with no image there is
    // no tile to round up to, and the item keeps 5 x 6.
    bare.SetSize(ts::Point(5, 6));
    bare.SetMinSize(ts::Point(100, 40));
    EXPECT_EQ(bare.GetSize(), ts::Point(5, 6));
    EXPECT_EQ(bare.GetContentWidth(), 0);
    EXPECT_EQ(bare.GetColumns(), 0);
}

TEST_F(SceneTest, ATiledFrameDrawsEndTilesAndRepeatsTheMiddleOnes) {
    auto anim = wt::MakeRecordingAnim(3, 3, 32, 16);
    TiledActor tiled;
    tiled.SetAnim(anim.get(), 0, 0);
    // The property takes the same minimum as SetMinSize, written as text; 100 x 40 gives 4 x 3
    // tiles, hence the 12 draws.
    EXPECT_TRUE(tiled.SetProperty(L"minSize", L"100,40"));
    tiled.SetPosition(ts::Point(10, 20));
    tiled.SetAlpha(40);  // not applied: the context alpha is
    const std::vector<wt::DrawOp> ops = DrawWidgetOnce(root, &tiled);
    ASSERT_EQ(ops.size(), 12u);
    // Row r uses loop 0, 1, 2; cels 0, 1, 1, 2 along the row: the source
    // rectangle in the whole image tells loop and cel.
    std::string got;
    // Each piece reads cel, loop, "@" and the tile's place, so "10@32,0" is cel 1 of loop 0 drawn
    // at x 32. The places are relative to the actor; its position (10, 20) arrives separately as
    // the translation.
    for (const wt::DrawOp& op : ops) {
        EXPECT_EQ(op.kind, "draw");
        EXPECT_EQ(op.color, ts::Color(255, 255, 255, 255));
        EXPECT_EQ(op.tx, 10);
        EXPECT_EQ(op.ty, 20);
        got += std::to_string(op.source.x / 32) + std::to_string(op.source.y / 16) + "@" +
               std::to_string(op.rect.x) + "," + std::to_string(op.rect.y) + " ";
    }
    EXPECT_EQ(got,
              "00@0,0 10@32,0 10@64,0 20@96,0 "
              "01@0,16 11@32,16 11@64,16 21@96,16 "
              "02@0,32 12@32,32 12@64,32 22@96,32 ");
    EXPECT_EQ(tiled.GetSize(), ts::Point(128, 48));
    // Drawing steps the actor's own loop and cel from tile to tile, so afterwards they stand at
    // the last tile and not at the 0, 0 given to SetAnim.
    EXPECT_EQ(tiled.GetLoop(), 2);
    EXPECT_EQ(tiled.GetCel(), 2);
}

TEST_F(SceneTest, ASingleRowOrColumnStillShowsBothEnds) {
    auto anim = wt::MakeRecordingAnim(3, 3, 32, 16);
    TiledActor tiled;
    tiled.SetAnim(anim.get(), 0, 0);
    tiled.SetMinSize(ts::Point(10, 10));
    const std::vector<wt::DrawOp> ops = DrawWidgetOnce(root, &tiled);
    // The minimum of 10 x 10 fits one tile, and the reported size stays 32 x 16, yet two columns
    // and two rows are drawn. The far column lies at x 32 and the far row at y 16, outside the
    // reported size.
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(wt::RectText(ops[1].rect), "32,0,32,16");
    EXPECT_EQ(wt::RectText(ops[3].rect), "32,16,32,16");
    // The corner tile comes from (64, 32) in the image, cel 2 of loop 2: with two tiles a side the
    // middle ones are left out, not the ends.
    EXPECT_EQ(ops[3].source.x, 64);
    EXPECT_EQ(ops[3].source.y, 32);
    EXPECT_EQ(tiled.GetSize(), ts::Point(32, 16));
}

TEST_F(SceneTest, ASingleCelIgnoresTheMinimumSize) {
    auto anim = wt::MakeRecordingAnim(1, 1, 50, 30);
    TiledActor tiled;
    tiled.SetAnim(anim.get(), 0, 0);
    tiled.SetMinSize(ts::Point(200, 200));
    const std::vector<wt::DrawOp> ops = DrawWidgetOnce(root, &tiled);
    // With one loop of one cel there are no end tiles to tell apart, so the image is drawn once
    // and the size is the cel's own.
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(wt::RectText(ops[0].rect), "0,0,50,30");
    EXPECT_EQ(tiled.GetSize(), ts::Point(50, 30));
}

namespace {

// A 200-high viewport at (50, 60) holding a scroll item whose child is
// 300 high and 100 wide.
class ScrollItemTest : public SceneTest {
protected:
    // The base set-up comes first because the tree hangs on its root. The content is 100 higher
    // than the viewport but narrower than it, so there is something to scroll vertically and
    // nothing horizontally.
    void SetUp() override {
        SceneTest::SetUp();
        viewport.SetPosition(ts::Point(50, 60));
        viewport.SetSize(ts::Point(150, 200));
        content.SetSize(ts::Point(100, 300));
        scroll.AddChild(&content);
        viewport.AddChild(&scroll);
        root->AddChild(&viewport);
    }
    // The items are members, not owned by the tree, so they are unhooked from the root downwards
    // while the root still exists, and the base tear-down comes last.
    void TearDown() override {
        root->RemoveChild(&viewport);
        viewport.RemoveChild(&scroll);
        scroll.RemoveChild(&content);
        SceneTest::TearDown();
    }

    Item viewport;
    ScrollItem scroll;
    Actor content;
};

}  // namespace

TEST_F(ScrollItemTest, ScrollToMovesByTheFractionOfTheOverhang) {
    // Scrolling is needed because one side overhangs, 300 against 200; the width does not have to.
    EXPECT_TRUE(scroll.NeedsScrolling());
    EXPECT_EQ(scroll.GetContentBounds().height, 300);
    EXPECT_TRUE(scroll.CanScrollVertically() == (scroll.GetClipRect().height < 300));
    scroll.ScrollTo(1, 1);
    // 100 high overhang; no horizontal overhang (100 wide in 150).
    EXPECT_EQ(scroll.GetPosition(), ts::Point(0, -100));
    // Half of the overhang of 100 moves the item to -50. The fraction is measured from the start
    // and not from the present place, or this call would have moved it on from -100.
    scroll.ScrollTo(0, 0.5);
    EXPECT_EQ(scroll.GetPosition(), ts::Point(0, -50));
    EXPECT_EQ(scroll.GetScrollPosition(), ts::Point(0, -50));
    // The clip rectangle moves the other way.
    scroll.SetClipRect(ts::Rect(0, 0, 150, 200));
    // The clip was given from 0 and reads back from 50: with the item moved to -50, that is the
    // part of the content now showing in the viewport.
    EXPECT_EQ(wt::RectText(scroll.GetClipRect()), "0,50,150,200");
    // A parent clip origin is the start.
    viewport.SetClipRect(ts::Rect(0, 10, 150, 190));
    // The start shifts to the parent clip's y of 10 while the overhang stays 100, so the end is at
    // -90.
    scroll.ScrollTo(0, 1);
    EXPECT_EQ(scroll.GetPosition(), ts::Point(0, 10 - 100));
    // Fractions that are not numbers scroll nowhere.
    scroll.ScrollTo(0, std::numeric_limits<double>::quiet_NaN());
    // The NaN counts as fraction 0: the item goes back to the start at 10 and does not stay at
    // -90.
    EXPECT_EQ(scroll.GetPosition(), ts::Point(0, 10));
}

TEST_F(ScrollItemTest, SmallContentNeverMoves) {
    content.SetSize(ts::Point(100, 150));
    EXPECT_FALSE(scroll.NeedsScrolling());
    // At 150 high the content fits the 200-high viewport, so even the full fraction leaves the
    // item at its start.
    scroll.ScrollTo(1, 1);
    EXPECT_EQ(scroll.GetPosition(), ts::Point(0, 0));
    // Without a parent there is no viewport to measure against, and both calls have to cope with
    // that.
    ScrollItem orphan;
    EXPECT_FALSE(orphan.NeedsScrolling());
    orphan.ScrollTo(1, 1);
    EXPECT_EQ(orphan.GetPosition(), ts::Point(0, 0));
}

TEST_F(ScrollItemTest, DrawingIsClippedToTheViewportOnScreen) {
    EXPECT_TRUE(scroll.SetProperty(L"lineSize", L"12"));
    EXPECT_TRUE(scroll.SetProperty(L"pageSize", L"90"));
    EXPECT_EQ(scroll.GetLineSize(), 12);
    EXPECT_EQ(scroll.GetPageSize(), 90);
    // Scrolled to its end the item sits at -100, which shows that the clip expected below is the
    // viewport's place on the screen and does not move with the content.
    scroll.ScrollTo(0, 1);
    wt::RecordingDisplay display;
    root->DrawRoot(&display);
    // At least two operations, so that the first and the last are not the same one. The clip comes
    // before everything else and is lifted at the end, so it does not reach what is drawn after
    // the scroll item.
    ASSERT_GE(display.ops.size(), 2u);
    EXPECT_EQ(display.ops.front().kind, "clip");
    EXPECT_EQ(wt::RectText(display.ops.front().rect), "50,60,150,200");
    EXPECT_EQ(display.ops.back().kind, "noclip");
}

TEST_F(SceneTest, ProgressBarsFollowTheSliderOfTheirSettingId) {
    ProgressBar bar;
    EXPECT_TRUE(bar.SetProperty(L"settingID", L"7"));
    // The event carries the setting's id and then the value; a bar set to 7 leaves the value of 8
    // alone.
    InputEvent other = MakeEvent(kEventSliderValue, 8, 900);
    bar.HandleEvent(other);
    EXPECT_EQ(bar.GetPercentage(), 0.0f);
    InputEvent mine = MakeEvent(kEventSliderValue, 7, 500);
    bar.HandleEvent(mine);
    // Slider values are tenths of a per cent: 500 is 50 and 333 is 33.3.
    EXPECT_EQ(bar.GetPercentage(), 50.0f);
    InputEvent fine = MakeEvent(kEventSliderValue, 7, 333);
    bar.HandleEvent(fine);
    EXPECT_FLOAT_EQ(bar.GetPercentage(), 33.3f);
    // Attributes.
    EXPECT_TRUE(bar.SetProperty(L"type", L"3"));
    EXPECT_EQ(bar.GetType(), 3);
    EXPECT_TRUE(bar.SetProperty(L"type", L"7"));
    // A type outside the known ones falls back to 0 and does not keep the earlier 3, although the
    // call still succeeds.
    EXPECT_EQ(bar.GetType(), 0);
    EXPECT_TRUE(bar.SetProperty(L"orientation", L"false"));
    EXPECT_FALSE(bar.IsHorizontal());
    EXPECT_TRUE(bar.SetProperty(L"percentage", L"140"));
    EXPECT_EQ(bar.GetPercentage(), 140.0f);  // stored as given
}

TEST_F(SceneTest, TypeThreePicksACelByPercentage) {
    // Both ends are held inside the cels: below 0 gives the first, 100 and more the last. Cutting
    // percentage / 10 down to a whole number would not do, as 50 is expected to give cel 4 and not
    // 5.
    const struct {
        float percentage;
        int cel;
    } cases[] = {{0.0f, 0}, {15.0f, 1}, {50.0f, 4}, {99.99f, 9}, {100.0f, 9}, {250.0f, 9}, {-20.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(ProgressBar::CelForPercentage(c.percentage, 10), c.cel) << c.percentage;

    // The last argument is a tag that the recorded draws repeat: 1 for the empty image, 2 for the
    // full one.
    auto empty = wt::MakeRecordingAnim(1, 1, 60, 20, 1);
    auto full = wt::MakeRecordingAnim(10, 1, 40, 10, 2);
    ProgressBar bar;
    bar.SetEmptyAnim(empty.get());
    bar.SetFullAnim(full.get());
    bar.SetType(3);
    bar.SetPercentage(15.0f);
    const std::vector<wt::DrawOp> ops = DrawWidgetOnce(root, &bar);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[1].tag, 2);
    EXPECT_EQ(ops[1].source.x, 40);  // cel 1
    // The full image is centred in the empty one: (60 - 40) / 2 = 10 and (20 - 10) / 2 = 5. The
    // cel is drawn whole, not cut to 15 per cent, because the choice of cel already shows the
    // progress.
    EXPECT_EQ(wt::RectText(ops[1].rect), "10,5,40,10");
}

TEST_F(SceneTest, ProgressBarsFillAlongTheirTypeAndStayInsideTheImage) {
    auto empty = wt::MakeRecordingAnim(1, 1, 120, 40, 1);
    auto full = wt::MakeRecordingAnim(1, 1, 100, 30, 2);
    // The fill takes its share of the full image from the left or from the top: 25 per cent of 100
    // is 25 wide, 50 per cent of 30 is 15 high. Source and destination are cut to the same size,
    // so the picture is uncovered and not stretched. The offset is (120 - 100) / 2 = 10 and (40 -
    // 30) / 2 = 5.
    const struct {
        const char* what;
        int type;
        bool horizontal;
        float percentage;
        const char* source;
        const char* destination;
    } cases[] = {
        {"type 0 horizontal", 0, true, 25.0f, "0,0,25,30", "10,5,25,30"},
        {"type 0 vertical", 0, false, 50.0f, "0,0,100,15", "10,5,100,15"},
        {"type 1 ignores the flag", 1, true, 50.0f, "0,0,100,15", "10,5,100,15"},
        {"type 2 ignores the flag", 2, false, 10.0f, "0,0,10,30", "10,5,10,30"},
        {"over 100 per cent is cut to the image", 0, true, 150.0f, "0,0,100,30", "10,5,100,30"},
    };
    for (const auto& c : cases) {
        ProgressBar bar;
        bar.SetEmptyAnim(empty.get());
        bar.SetFullAnim(full.get());
        bar.SetType(c.type);
        bar.SetHorizontal(c.horizontal);
        bar.SetPercentage(c.percentage);
        // The empty image, not the full one, gives the bar its width.
        EXPECT_EQ(bar.GetWidth(), 120);
        const std::vector<wt::DrawOp> ops = DrawWidgetOnce(root, &bar);
        // The empty image is drawn first and the fill over it.
        ASSERT_EQ(ops.size(), 2u) << c.what;
        EXPECT_EQ(wt::RectText(ops[0].rect), "0,0,120,40") << c.what;
        EXPECT_EQ(wt::RectText(ops[1].source), c.source) << c.what;
        EXPECT_EQ(wt::RectText(ops[1].rect), c.destination) << c.what;
    }
    // Nothing full at 0 or below; without an empty image no centring and the
    // item's own size.
    ProgressBar bare;
    bare.SetFullAnim(full.get());
    bare.SetSize(ts::Point(7, 8));
    EXPECT_EQ(bare.GetWidth(), 7);
    bare.SetPercentage(-5.0f);
    EXPECT_TRUE(DrawWidgetOnce(root, &bare).empty());
    bare.SetPercentage(50.0f);
    const std::vector<wt::DrawOp> ops = DrawWidgetOnce(root, &bare);
    ASSERT_EQ(ops.size(), 1u);
    // The fill starts at the item's corner and is half of the 100-wide image, even though the
    // item's own size is 7 x 8: that size neither centres nor cuts it.
    EXPECT_EQ(wt::RectText(ops[0].rect), "0,0,50,30");
}

namespace {

// The cursor's hooks are plain function pointers with no object passed along, so what they record
// and return is kept at file scope.
std::vector<bool> gCursorActorShown;
void RecordCursorActor(bool visible) { gCursorActorShown.push_back(visible); }
ts::Point gCursorActorPointer(0, 0);
ts::Point CursorActorPointer() { return gCursorActorPointer; }

}  // namespace

TEST_F(SceneTest, TheCursorActorFollowsThePointerAndHidesWhenItLeaves) {
    // The list outlives a test, so it is emptied in case the test runs more than once in a
    // process.
    gCursorActorShown.clear();
    // Both hooks are set before the first cursor actor is made, so that its whole life is recorded
    // and the real system cursor is not touched.
    CursorActor::SetCursorVisibility(&RecordCursorActor);
    MoveWithCursor::SetPointerSource(&CursorActorPointer);
    {
        CursorActor cursor;
        ASSERT_EQ(cursor.GetModifiers().size(), 1u);
        // The cast is unchecked; it relies on the actor's one modifier being its follower, and the
        // size asserted above guards the index.
        auto* follower = static_cast<MoveWithCursor*>(cursor.GetModifiers()[0]);
        EXPECT_EQ(wt::RectText(follower->GetConfines()), "-100,-100,1000,1000");
        root->AddChild(&cursor);
        gCursorActorPointer = ts::Point(300, 200);
        // The test's clock is moved on before the update, so the follower sees time pass when it
        // takes over the pointer's place.
        gFakeNow += 16;
        root->Update();
        EXPECT_EQ(cursor.GetPosition(), ts::Point(300, 200));

        InputEvent left = MakeEvent(kEventActivation, 0, 1);
        cursor.HandleEvent(left);
        EXPECT_FALSE(cursor.IsVisible());
        // A gain does not always bring the actor back: 6 shares no bit with the 1 that came with
        // the leave, so it stays hidden.
        InputEvent inputFocus = MakeEvent(kEventActivation, 1, 6);
        cursor.HandleEvent(inputFocus);
        EXPECT_FALSE(cursor.IsVisible());
        // Motion alone shows it again, without a gain event before it.
        InputEvent move = MakeEvent(kEventMouseMotion, 0, 0, 10, 10);
        cursor.HandleEvent(move);
        EXPECT_TRUE(cursor.IsVisible());
        InputEvent back = MakeEvent(kEventActivation, 0, 1);
        cursor.HandleEvent(back);
        // Hidden a second time, it now returns through a gain with the same 1 as the leave.
        InputEvent gained = MakeEvent(kEventActivation, 1, 1);
        cursor.HandleEvent(gained);
        EXPECT_TRUE(cursor.IsVisible());
        root->RemoveChild(&cursor);
    }
    // One hide and one show for the whole block: the leave, motion and gain events changed the
    // actor's own visibility and made no call to the system cursor hook. The inner scope has ended
    // here, so the destructor has run as well.
    EXPECT_EQ(gCursorActorShown, (std::vector<bool>{false, true}));
    // Deleted while in the tree: the system cursor comes back too.
    auto* doomed = new CursorActor;
    root->AddChild(doomed);
    // The actor has to take itself out of the root while it is destroyed; otherwise the root would
    // keep a dangling child, which the check for no children would show.
    delete doomed;
    EXPECT_EQ(gCursorActorShown, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(root->GetChildren().empty());
    // The hooks are static and would stay set for later tests in the same process, so both are put
    // back to null.
    MoveWithCursor::SetPointerSource(nullptr);
    CursorActor::SetCursorVisibility(nullptr);
}
