// The world map: the location table, the eased scroll and its timing, the
// placement of locations and arrows, and the level slot bar.
#include <gtest/gtest.h>

#include <limits>

#include "adventure/content/BezierMoveModifier.h"
#include "adventure/content/GameFactories.h"
#include "scene/Cycler.h"
#include "scene/TypeIds.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

using adventuretest::AdventureTest;

TEST(WorldMapTable, LocationNamesAndIdsMatchExactly) {
    EXPECT_EQ(MinGameScript::GetLocationId(L"tajMahalGardens"), 5001);
    EXPECT_EQ(MinGameScript::GetLocationId(L"chineseJunk"), 5010);
    EXPECT_EQ(MinGameScript::GetLocationId(L"undergroundRuinsOfLemuria"), 5019);
    // The table has "phuket" as 5006, so the capital alone makes this name unknown, and unknown
    // names give -1.
    EXPECT_EQ(MinGameScript::GetLocationId(L"Phuket"), -1);
    EXPECT_EQ(MinGameScript::GetLocationId(L""), -1);
    EXPECT_TRUE(MinGameScript::IsLocationName(L"phuket", 5006));
    EXPECT_FALSE(MinGameScript::IsLocationName(L"phuket", 5007));
    // 5000 and 5020 lie just past the ends 5001 and 5019. GetLocationId() gives -1 for an empty
    // name, yet the two must not count as a match here.
    for (int id : {5000, 5020, -1, 0})
        for (const wchar_t* name : {L"phuket", L"", L"tajMahalGardens"})
            EXPECT_FALSE(MinGameScript::IsLocationName(name, id)) << id;
}

TEST(WorldMapEasing, AcceleratesRunsStraightAndDecelerates) {
    // With the bounds 0.3 and 0.7 and the factor 1.9 the curve is 1.9 * s * s up to 0.3, which
    // gives 0.171. From 0.7 on it is mirrored, 1 - 0.171 = 0.829, and a straight line joins the
    // two, so 0.5 stays 0.5.
    struct {
        double s, e;
    } cases[] = {{0.0, 0.0}, {0.3, 0.171}, {0.5, 0.5}, {0.7, 0.829}, {1.0, 1.0}};
    for (const auto& c : cases) EXPECT_NEAR(BezierMoveModifier::Ease(c.s, 0.3, 0.7, 1.9), c.e, 1e-9) << c.s;
    EXPECT_NEAR(BezierMoveModifier::Ease(0.15, 0.3, 0.7, 1.9), 1.9 * 0.15 * 0.15, 1e-9);
    // A steep distortion is limited to 0 .. 1.
    EXPECT_DOUBLE_EQ(BezierMoveModifier::Ease(0.3, 0.3, 0.7, 20.0), 1.0);
    // Here 1 - 20 * 0.3 * 0.3 is -0.8 and is held at 0; the start part above gives 1.8 and is held
    // at 1.
    EXPECT_DOUBLE_EQ(BezierMoveModifier::Ease(0.7, 0.3, 0.7, 20.0), 0.0);
}

class WorldMap : public AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        script->mapActor = std::make_unique<Actor>();
        script->sceneNode->AddChild(script->mapActor.get());
    }
    // Runs the tree's update after the clock moved on.
    void Advance(int ms) {
        // The clock moves before the update. Tests call Advance(0) right after starting a scroll
        // so that it begins at the current time, and the milliseconds of later calls count from
        // there.
        gFakeNow += ms;
        root->Update();
    }
    BezierMoveModifier* Scroll() const {
        const auto& mods = script->mapActor->GetModifiers();
        return mods.empty() ? nullptr : dynamic_cast<BezierMoveModifier*>(mods.back());
    }
    // A location at index i whose item is 20 x 20.
    size_t AddLocation(const ts::Point& mapPoint, bool shown, const std::wstring& scrolling = L"") {
        // The six lists run in parallel: index i stands for the same place in each, so a call adds
        // one entry to all of them.
        auto loc = std::make_unique<MapLocItem>();
        loc->shown = shown;
        loc->scrollingSceneName = scrolling;
        auto item = std::make_unique<MapItem>();
        item->SetSurface(MakeSurface(20, 20));
        item->hiddenObjectMapPoint = mapPoint;
        // This point is 1000 to the right of the normal one, so an item's position tells which of
        // the two was used. The small offsets differ from each other for the same reason.
        item->scrollingSceneMapPoint = mapPoint + ts::Point(1000, 0);
        item->spokeOffset = ts::Point(5, 6);
        auto shard = std::make_unique<MapShardLeft>();
        shard->offset = ts::Point(1, 2);
        auto clues = std::make_unique<MapCluesLeftText>();
        clues->offset = ts::Point(3, 4);
        script->mapLocItems.push_back(std::move(loc));
        script->mapItems.push_back(std::move(item));
        script->mapSpokes.push_back(std::make_unique<SpokeNode>());
        script->mapShardsLeft.push_back(std::move(shard));
        script->mapCluesLeft.push_back(std::move(clues));
        script->mapArrows.push_back(std::make_unique<MapArrowItem>());
        return script->mapItems.size() - 1;
    }
};

TEST(WorldMapScrollTime, AScrollTooLongForAnIntIsHeldAtTheLongestTime) {
    // Distances from a damaged layout: the time is held within int, and a
    // time below nothing is none.
    struct {
        // The rows fit 400 ms plus 1.8 ms per unit of distance: 100 gives 580. 2000000000 would
        // give about 3600000400, past the int range, and is held at its top; -1000 would give
        // -1400 and becomes 0.
        int distance;
        int duration;
    } cases[] = {
        {100, 580},
        {2000000000, std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {-1000, 0},
        {std::numeric_limits<int>::min(), 0},
    };
    for (const auto& c : cases) {
        BezierMoveModifier scroll(c.distance, nullptr, nullptr, L"scroll", ts::Point(0, 0), ts::Point(1, 1));
        EXPECT_EQ(scroll.GetDuration(), c.duration) << c.distance;
    }
}

TEST_F(WorldMap, ScrollTimingFollowsTheLongerAxis) {
    // The distance is the longer of the two axis moves but at least 100, and the time fits 400 +
    // 3.6 * distance. In the first row the map goes from (0, 0) to (400 - 370, 300 - 230) = (30,
    // 70), so 70 is raised to 100 and takes 760 ms. In the last row x moves by 50 and y from 50 to
    // 250, which gives 200 and 1120 ms.
    struct {
        ts::Point from;
        int x, y;  // the map point brought to the centre
        int distance, duration;
    } cases[] = {
        {{0, 0}, 370, 230, 100, 760},    // 30 and 70 pixels
        {{0, 0}, 400, 300, 100, 760},    // no move at all
        {{0, 0}, -600, 300, 1000, 4000}, // 1000 pixels
        {{50, 50}, 400, 300 - 250, 200, 1120},
    };
    for (const auto& c : cases) {
        // Stopping the scroll of the row before leaves only the new one for Scroll() to find. The
        // start position is set before the call because the distance is measured from it.
        script->mapActor->StopModifiers();
        script->mapActor->SetPosition(c.from);
        EXPECT_EQ(script->ScrollMapTo(c.x, c.y), c.distance);
        // The map position holds the scroll's end as soon as the call returns, before an update
        // has moved the actor.
        EXPECT_EQ(script->mapPositionX, 400 - c.x);
        EXPECT_EQ(script->mapPositionY, 300 - c.y);
        ASSERT_NE(Scroll(), nullptr);
        EXPECT_EQ(Scroll()->GetDuration(), c.duration);
    }
}

TEST_F(WorldMap, AScrollToAPointFarOutsideTheMapIsHeldWithinInt) {
    // Map points from a damaged layout, at the ends of int: the position is
    // held within int, the distance within half of it, the time at its top.
    constexpr int kMax = std::numeric_limits<int>::max();
    struct {
        // 400 minus the lowest int is past the range and is held at kMax. 400 - kMax still fits,
        // so the second row keeps its exact x and only y is held.
        int x, y;
        int positionX, positionY;
    } cases[] = {
        {std::numeric_limits<int>::min(), 300, kMax, 0},
        {kMax, std::numeric_limits<int>::min(), 400 - kMax, kMax},
    };
    for (const auto& c : cases) {
        script->mapActor->StopModifiers();
        script->mapActor->SetPosition(ts::Point(0, 0));
        EXPECT_EQ(script->ScrollMapTo(c.x, c.y), kMax / 2);
        EXPECT_EQ(script->mapPositionX, c.positionX);
        EXPECT_EQ(script->mapPositionY, c.positionY);
        ASSERT_NE(Scroll(), nullptr);
        EXPECT_EQ(Scroll()->GetDuration(), kMax);
    }
}

TEST_F(WorldMap, ScrollEasesTheMapAndLandsOnItsEnd) {
    script->mapActor->SetPosition(ts::Point(0, 0));
    // Centring map x -600 at screen x 400 puts the map at 400 + 600 = 1000. The advances below add
    // up to 1200, 2000, 2800 and 4100 ms, which are the fractions 0.3, 0.5 and 0.7 of the time and
    // a moment past its end.
    ASSERT_EQ(script->ScrollMapTo(400 - 1000, 300), 1000);  // 4000 ms to x 1000
    Advance(0);
    // Positions are cut toward zero: 0.171 of 1000 may come out as 170.
    Advance(1200);  // t 0.3
    EXPECT_NEAR(script->mapActor->GetPosition().x, 171, 1);
    EXPECT_EQ(script->mapActor->GetPosition().y, 0);
    // The steps write the eased position back to the map position, replacing the end value that
    // ScrollMapTo() had put there.
    EXPECT_EQ(script->mapPositionX, script->mapActor->GetPosition().x);
    Advance(800);  // t 0.5, the straight part
    EXPECT_EQ(script->mapActor->GetPosition().x, 500);
    Advance(800);  // t 0.7
    EXPECT_NEAR(script->mapActor->GetPosition().x, 829, 1);
    Advance(1300);  // past the end
    EXPECT_EQ(script->mapActor->GetPosition(), ts::Point(1000, 0));
    EXPECT_EQ(script->mapPositionX, 1000);
    EXPECT_EQ(Scroll(), nullptr);  // finished and gone
}

TEST_F(WorldMap, AtTheEndTheTargetStandsOnTheEndPointWhateverTheCurve) {
    Actor target;
    auto* scroll = new BezierMoveModifier(200, script.get(), nullptr, L"", ts::Point(0, 0), ts::Point(333, -77));
    target.AddModifier(scroll, static_cast<TimeShift*>(nullptr));
    // The time is over, but the eased share given is only 0.4, which would put the target near
    // (133, -30). The end point has to win. The scroll pointer must not be used after this call.
    scroll->Step(1.0, 0.4);  // ends and deletes itself
    EXPECT_EQ(target.GetPosition(), ts::Point(333, -77));
    EXPECT_TRUE(target.GetModifiers().empty());
    EXPECT_EQ(script->mapPositionX, 333);
}

TEST_F(WorldMap, ScrollSkipsLocationPlacementWhileASequenceIsSkipped) {
    const size_t i = AddLocation(ts::Point(300, 100), true);
    // Placement would not produce this position, so it shows whether the item was placed. The
    // scroll below goes from y -500 to 100, 600 pixels in 2560 ms: 400 ms is still on the way,
    // 5400 ms is past the end.
    script->mapItems[i]->SetPosition(ts::Point(-5, -5));
    script->skipRunningSequence = true;
    script->mapActor->SetPosition(ts::Point(0, -500));
    script->ScrollMapTo(400, 300 - 100);
    Advance(0);
    Advance(400);
    EXPECT_EQ(script->mapItems[i]->GetPosition(), ts::Point(-5, -5));
    Advance(5000);  // the last step places them all the same
    EXPECT_EQ(script->mapItems[i]->GetPosition(), ts::Point(0, 100) + ts::Point(300, 100));
}

TEST_F(WorldMap, ScriptedScrollWithoutOwnerMovesOnlyItsTarget) {
    MinGameModifierFactory factory;
    auto element = ParseElement("<modifier type='BezierMoveTo' duration='1000'/>");
    Modifier* made = factory.CreateModifier(*element);
    auto* scroll = dynamic_cast<BezierMoveModifier*>(made);
    ASSERT_NE(scroll, nullptr);
    // The properties a and b are the start and the end point. After 300 of 1000 ms, 0.171 of the
    // way (100, 200) is (17.1, 34.2), cut to (17, 34).
    EXPECT_TRUE(scroll->SetProperty(L"a", L"10 20"));
    EXPECT_TRUE(scroll->SetProperty(L"b", L"110 220"));
    Actor target;
    script->sceneNode->AddChild(&target);
    script->mapPositionX = 7;
    target.AddModifier(scroll, static_cast<TimeShift*>(nullptr));
    Advance(0);
    Advance(300);  // the default curve: 0.171
    EXPECT_EQ(target.GetPosition(), ts::Point(10 + 17, 20 + 34));
    Advance(800);
    EXPECT_EQ(target.GetPosition(), ts::Point(110, 220));
    EXPECT_TRUE(target.GetModifiers().empty());
    EXPECT_EQ(script->mapPositionX, 7);  // no owner: the map is not touched
    // The target is a local that the scene only points to, so it has to leave the tree before it
    // goes out of scope.
    script->sceneNode->RemoveChild(&target);
}

// The rows test both sides of each limit. A 20 x 20 item reaches 10 from its centre, so x shows
// from 205 to 738 and y from 187 to 499, while 204, 739, 186 and 500 are just too far. The arrow
// stands at x 155 or 762, or y 145 or 523, on the side where the place is out, and follows the
// centre along the other axis. Its rotation is 0 at the top edge and grows clockwise.
TEST_F(WorldMap, APlaceShowsWholeInTheWindowOrStandsOffItByItsArrow) {
    // The map's window is 165..778 x 147..539; a place shows when its
    // marker lies whole inside it less the arrows' lane of 30 px
    // (195..748 x 177..509), else its arrow stands on the window's edge
    // and nothing of the place is drawn.  The items are 20 x 20.
    struct {
        ts::Point centre;
        bool arrowShown;
        ts::Point arrow;
        double rotation;
    } cases[] = {
        {{760, 100}, true, {762, 145}, 45},   {{760, 520}, true, {762, 523}, 135},
        {{739, 300}, true, {762, 300}, 90},   {{100, 100}, true, {155, 145}, 315},
        {{100, 520}, true, {155, 523}, 225},  {{204, 300}, true, {155, 300}, 270},
        {{400, 186}, true, {400, 145}, 0},    {{400, 500}, true, {400, 523}, 180},
        // Cut by the window's edge though most of it lies inside.
        {{700, 170}, true, {700, 145}, 0},    {{770, 300}, true, {762, 300}, 90},
        {{205, 300}, false, {-100, -100}, 7}, {{738, 300}, false, {-100, -100}, 7},
        {{400, 187}, false, {-100, -100}, 7}, {{400, 499}, false, {-100, -100}, 7},
    };
    const ts::Rect window(165, 147, 778 - 165, 539 - 147);
    // A map position other than zero keeps map points and screen points apart. The centre (760,
    // 100) needs the map point (760 - 10 - 30, 100 - 10 + 40) = (720, 130).
    script->mapPositionX = 30;
    script->mapPositionY = -40;
    for (const auto& c : cases) {
        // The item is 20 x 20: its map point is its centre less 10, less the map position.
        const size_t i = AddLocation(c.centre - ts::Point(10, 10) - ts::Point(30, -40), true);
        // An arrow that is not needed is parked at (-100, -100) with its rotation left alone,
        // which the 7 in the table checks.
        script->mapArrows[i]->SetRotation(7);
    }
    script->PlaceMapLocations();
    std::vector<ts::Rect> arrows, places;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y);
        const MapArrowItem& arrow = *script->mapArrows[i];
        EXPECT_EQ(arrow.GetPosition(), c.arrow);
        EXPECT_EQ(arrow.IsVisible(), c.arrowShown);
        EXPECT_DOUBLE_EQ(arrow.GetRotation(), c.rotation);
        EXPECT_EQ(script->mapItems[i]->GetAlpha(), 255);
        const MapItem& item = *script->mapItems[i];
        const ts::Rect drawn(item.GetPosition().x, item.GetPosition().y, 20, 20);
        if (c.arrowShown) {
            // Standing off: neither the place nor its spoke, shard or
            // counter lies anywhere near the screen.
            for (const Item* part : {static_cast<const Item*>(&item), static_cast<const Item*>(script->mapSpokes[i].get()),
                                     static_cast<const Item*>(script->mapShardsLeft[i].get()),
                                     static_cast<const Item*>(script->mapCluesLeft[i].get())})
                EXPECT_TRUE(part->GetPosition().x < -800 && part->GetPosition().y < -600);
            // Arrows end at x 183 on the left and y 173 at the top, and start at x 762 and y 523
            // on the other sides. Shown places stay within 195..748 x 177..509, so the two cannot
            // meet.
            arrows.push_back(ts::Rect(arrow.GetPosition().x, arrow.GetPosition().y, 28, 28));
        } else {
            EXPECT_EQ(item.GetPosition(), c.centre - ts::Point(10, 10));
            EXPECT_TRUE(window.Contains(drawn.GetPosition()) &&
                        window.Contains(drawn.GetPosition() + ts::Point(19, 19)));
            places.push_back(drawn);
        }
    }
    // No arrow (28 x 28, the sample set's) lies over a place that shows.
    for (const ts::Rect& a : arrows)
        for (const ts::Rect& p : places)
            EXPECT_FALSE(a.x < p.x + p.width && p.x < a.x + a.width && a.y < p.y + p.height && p.y < a.y + a.height)
                << "an arrow at " << a.x << "," << a.y << " covers the place at " << p.x << "," << p.y;
}

TEST_F(WorldMap, LocationItemsFollowTheMapPosition) {
    const size_t hidden = AddLocation(ts::Point(100, 50), true);
    const size_t scrolling = AddLocation(ts::Point(-800, 100), true, L"train");
    const size_t unseen = AddLocation(ts::Point(300, 70), false);
    const size_t away = AddLocation(ts::Point(100, 50), false);
    script->mapPositionX = 200;
    script->mapPositionY = 200;
    script->PlaceMapLocations();
    // The map point plus the map position gives (300, 250). The spoke adds (5, 6) to that, and the
    // shard adds (1, 2) to the spoke. The counter adds (3, 4) to the spoke but stands 400 further
    // left.
    EXPECT_EQ(script->mapItems[hidden]->GetPosition(), ts::Point(300, 250));
    EXPECT_EQ(script->mapSpokes[hidden]->GetPosition(), ts::Point(305, 256));
    EXPECT_EQ(script->mapShardsLeft[hidden]->GetPosition(), ts::Point(306, 258));
    EXPECT_EQ(script->mapCluesLeft[hidden]->GetPosition(), ts::Point(305 + 3 - 400, 260));
    // A place with a scrolling scene uses its second map point: -800 + 1000 + 200 = 400. Its spoke
    // is parked far off the screen.
    EXPECT_EQ(script->mapItems[scrolling]->GetPosition(), ts::Point(400, 300));
    EXPECT_EQ(script->mapSpokes[scrolling]->GetPosition(), ts::Point(9999, 9999));
    // Not shown: arrow parked, item and spoke transparent, the item placed all the same.
    EXPECT_EQ(script->mapArrows[unseen]->GetPosition(), ts::Point(-100, -100));
    EXPECT_EQ(script->mapItems[unseen]->GetAlpha(), 0);
    EXPECT_EQ(script->mapSpokes[unseen]->GetAlpha(), 0);
    EXPECT_EQ(script->mapItems[unseen]->GetPosition(), ts::Point(500, 270));
    script->SetMapPosition();
    EXPECT_EQ(script->mapActor->GetPosition(), ts::Point(200, 200));
    // A place not shown is placed where its point lies, in the window or
    // not (the place just left fades out there).
    script->mapPositionX = 0;
    script->mapPositionY = 0;
    // Both places at map point (100, 50) now fall outside the window. The shown one is moved off
    // the screen, while the one not shown stays at its point.
    script->PlaceMapLocations();
    EXPECT_EQ(script->mapItems[away]->GetPosition(), ts::Point(100, 50));
    // Back in view a place that stood off is drawn at its point again,
    // its spoke where it belongs.
    EXPECT_NE(script->mapItems[hidden]->GetPosition(), ts::Point(100, 50));
    script->mapPositionX = 200;
    script->mapPositionY = 200;
    script->PlaceMapLocations();
    EXPECT_EQ(script->mapItems[hidden]->GetPosition(), ts::Point(300, 250));
    EXPECT_EQ(script->mapSpokes[hidden]->GetPosition(), ts::Point(305, 256));
}

TEST_F(WorldMap, ShorterListsAreNotReadPastTheirEnd) {
    AddLocation(ts::Point(0, 0), true);
    AddLocation(ts::Point(0, 0), true);
    script->mapArrows.pop_back();
    script->mapSpokes.pop_back();
    script->mapPositionX = 300;
    script->mapPositionY = 300;
    // Item 1 now has neither arrow nor spoke. It must still be placed, with the absent entries
    // skipped.
    script->PlaceMapLocations();
    EXPECT_EQ(script->mapItems[1]->GetPosition(), ts::Point(300, 300));
}

TEST_F(WorldMap, OverlayHoldsPressesOnlyWhereItIsOpaque) {
    Actor frame;
    RefPtr<ts::Surface> pixels = MakeSurface(40, 30, 255);
    SetPixelAlpha(pixels.Get(), 5, 5, 200);
    SetPixelAlpha(pixels.Get(), 6, 5, 201);
    frame.SetSurface(pixels);
    frame.SetPosition(ts::Point(100, 100));
    root->AddChild(&frame);
    // The frame's corner is at (100, 100), so this is its pixel (5, 5) with alpha 200, and the
    // next pixel has 201: only alpha above 200 holds a press. The frame covers x 100 to 139, which
    // makes 99 and 140 the first misses.
    EXPECT_FALSE(script->IsActorOpaqueAt(&frame, ts::Point(105, 105)));
    EXPECT_TRUE(script->IsActorOpaqueAt(&frame, ts::Point(106, 105)));
    EXPECT_TRUE(script->IsActorOpaqueAt(&frame, ts::Point(100, 100)));
    EXPECT_FALSE(script->IsActorOpaqueAt(&frame, ts::Point(99, 100)));
    EXPECT_FALSE(script->IsActorOpaqueAt(&frame, ts::Point(140, 110)));
    EXPECT_FALSE(script->IsActorOpaqueAt(nullptr, ts::Point(110, 110)));
    root->RemoveChild(&frame);
}

class SlotBar : public WorldMap {
protected:
    void SetUp() override {
        WorldMap::SetUp();
        // The images have to exist before CreateMapSlots() builds the bar from them. The tests
        // below rely on the 4 cels of the brackets and the 6 of the glitter.
        DefineImage("map_slot");
        DefineImage("map_slot_brackets", 4);
        DefineImage("map_behind_jewel_glow");
        DefineImage("map_sunstone_topglitter", 6);
        script->CreateMapSlots();
    }
    static int Visible(const std::vector<std::unique_ptr<Actor>>& list) {
        int n = 0;
        for (const auto& a : list) n += a->IsVisible();
        return n;
    }
};

TEST_F(SlotBar, BuiltHiddenWithLoopingGlitters) {
    ASSERT_EQ(script->mapSlots.size(), 20u);
    // Slots are 31 pixels apart, so slot 3 stands 93 from the first. The four layers share that
    // step but start at slightly different points.
    EXPECT_EQ(script->mapSlots[3]->GetPosition(), ts::Point(164 + 93, 22));
    EXPECT_EQ(script->mapSlotGlows[3]->GetPosition(), ts::Point(153 + 93, 15));
    EXPECT_EQ(script->mapSlotGlitters[3]->GetPosition(), ts::Point(154 + 93, 12));
    EXPECT_EQ(script->mapSlotBrackets[3]->GetPosition(), ts::Point(162 + 93, 22));
    EXPECT_EQ(script->mapSlotBrackets[0]->GetPriority(), 3100);
    EXPECT_EQ(script->mapSlots[0]->GetParent(), script->sceneNode.get());
    EXPECT_EQ(Visible(script->mapSlots) + Visible(script->mapSlotGlows) + Visible(script->mapSlotGlitters) +
                  Visible(script->mapSlotBrackets),
              0);
    EXPECT_FALSE(script->mapSlots[0]->IsEnabled());
}

TEST_F(SlotBar, ShowsTheFinishedLevels) {
    struct {
        // The finished count is the level less one, held within 0 and 20: 5 gives 4, 30 gives 20,
        // -3 gives 0. The rows go up and down, so marks shown for one level must vanish again for
        // a lower one.
        int level, finished;
    } cases[] = {{1, 0}, {5, 4}, {30, 20}, {0, 0}, {-3, 0}, {21, 20}};
    for (const auto& c : cases) {
        script->currentLevel = c.level;
        script->ShowMapSlots();
        EXPECT_EQ(Visible(script->mapSlots), 20) << c.level;
        EXPECT_EQ(Visible(script->mapSlotBrackets), c.finished) << c.level;
        EXPECT_EQ(Visible(script->mapSlotGlows), c.finished) << c.level;
        EXPECT_EQ(Visible(script->mapSlotGlitters), c.finished) << c.level;
        for (int i = 0; i < c.finished; ++i) {
            EXPECT_EQ(script->mapSlotBrackets[size_t(i)]->GetCel(), 3) << c.level;
            EXPECT_TRUE(script->mapSlotBrackets[size_t(i)]->IsVisible());
            const auto& mods = script->mapSlotGlitters[size_t(i)]->GetModifiers();
            // There is one modifier even when an earlier row had already lit this slot, so showing
            // the bar again must not pile up loops. One loop takes 6 cels of 67 ms.
            ASSERT_EQ(mods.size(), 1u) << c.level;
            EXPECT_EQ(mods[0]->GetDuration(), 6 * 67);
        }
        // The guard keeps the index inside the list of 20. The first unfinished slot must have no
        // glitter running, even if an earlier row started one.
        if (c.finished < 20) {
            EXPECT_TRUE(script->mapSlotGlitters[size_t(c.finished)]->GetModifiers().empty());
        }
    }
}

TEST_F(SlotBar, ShowsOneSlotForEachLevelOfTheGame) {
    struct {
        // The bar never shows more than its 20 slots, so 25 levels give 20. Level 3 of a game with
        // 2 levels means that both are finished.
        int levelCount, level, slots, finished;
    } cases[] = {{2, 1, 2, 0}, {2, 2, 2, 1}, {2, 3, 2, 2}, {7, 4, 7, 3}, {25, 1, 20, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelCount);
        script->levels.clear();
        for (int i = 0; i < c.levelCount; ++i) script->levels.push_back(std::make_unique<LevelEntry>());
        script->currentLevel = c.level;
        script->ShowMapSlots();
        EXPECT_EQ(Visible(script->mapSlots), c.slots);
        // The count alone would accept any slots, but the shown ones must be the first in the row.
        for (int i = 0; i < c.slots; ++i) EXPECT_TRUE(script->mapSlots[size_t(i)]->IsVisible()) << i;
        EXPECT_EQ(Visible(script->mapSlotBrackets), c.finished);
    }
    script->levels.clear();
}

TEST_F(SlotBar, HidingStopsAllButTheGlows) {
    // Level 5 finishes slots 0 to 3, so slot 2 gets a running glitter that hiding must stop. The
    // cycler on its glow survives both showing and hiding, although the glow itself ends up
    // disabled.
    script->mapSlotGlows[2]->AddModifier(new Cycler(100, L"", 1, 5, L""), static_cast<TimeShift*>(nullptr));
    script->currentLevel = 5;
    script->ShowMapSlots();
    script->HideMapSlots();
    EXPECT_EQ(script->mapSlotGlows[2]->GetModifiers().size(), 1u);
    EXPECT_TRUE(script->mapSlotGlitters[2]->GetModifiers().empty());
    EXPECT_TRUE(script->mapSlotBrackets[2]->GetModifiers().empty());
    EXPECT_FALSE(script->mapSlotGlows[2]->IsEnabled());
}

}  // namespace
