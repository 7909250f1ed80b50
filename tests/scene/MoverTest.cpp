// Movers and the arranger on the hand-driven clock: positions at given
// times, exact arrival and self-removal, the overshoot curve, paths and
// their loops, waves and hops, orbits and start hours, following a
// reference, the pointer confines and the eight layouts.
#include <gtest/gtest.h>

#include <functional>

#include "ActorTestSupport.h"
#include "scene/Arranger.h"
#include "scene/ModifierFactory.h"
#include "scene/MoveTo.h"
#include "scene/MoveWithCursor.h"
#include "scene/OffsetTo.h"
#include "scene/Orbit.h"
#include "scene/PathTo.h"
#include "scene/SineWaveMover.h"

namespace {

// Drives movers and the arranger through an item tree while the test moves the clock by hand. A
// modifier is usually made by the factory from a line of XML and added to an item; each Frame call
// then advances the fake time and updates the root, through which the modifiers get their turn.
// Expected positions are whole pixels at exact moments, so both the course of a mover and the
// frame on which it detaches are pinned down. The variable here takes the place of the real
// pointer once its reader function is set as the pointer source.
ts::Point gPointer;
ts::Point FakePointer() { return gPointer; }

// Counts the drag steps it is told of.
class DraggedActor : public Actor {
public:
    // The comparison adds 1 for a flag of 1 and 0 for any other value, so other drag notices leave
    // the count alone.
    void OnDragged(int flag) override { drags += flag == 1; }
    int drags = 0;
};

// The global factory pointer is aimed at a member of the fixture, so it must be cleared before the
// fixture dies. The target is a bare pointer that TearDown deletes; a test may move it to another
// parent but must not delete it.
class MoverTest : public ActorSceneTest {
protected:
    void SetUp() override {
        ActorSceneTest::SetUp();
        gModifierFactory = &factory;
        target = new Item(L"target");
        target->SetSize(ts::Point(100, 100));
        root->AddChild(target);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the target and the factory pointer go before the base takes its
        // scene down.
        delete target;
        gModifierFactory = nullptr;
        ActorSceneTest::TearDown();
    }
    // The clock moves first, so the update already sees the new time. Frame(0) is an update in
    // which no time passes, used to let a mover start or go on to its next leg.
    void Frame(int ms) {
        gFakeNow += ms;
        root->Update();
    }
    // The caller owns the returned modifier until it is handed to AddModifier; the tests that
    // never attach one wrap it in a unique_ptr.
    Modifier* Make(const std::string& xml) {
        auto element = ParseElement(xml);
        return factory.CreateModifier(*element);
    }
    // Tells whether any modifier is left, which stands for the mover under test only while a
    // single one is attached.
    bool Attached() const { return !target->GetModifiers().empty(); }

    BlocksModifierFactory factory;
    Item* target = nullptr;
};

// Times are gaps, not totals: gaps of 0, 500, 499 and 1 look at 0, 500, 999 and 1000 ms.
struct Sample {
    int at;  // ms after the previous sample
    ts::Point position;
    bool attached;
};

}  // namespace

TEST_F(MoverTest, MoversReachTheirPositionsAndRemoveThemselves) {
    // Positions drop their fraction: at 999 of 1000 ms the straight move is at 99.9 and shows 99.
    // A path spends its whole duration on each leg and starts the next leg one update after
    // arriving, hence the samples with a gap of 0. Its second loop sets out from the last point,
    // so halfway from (0,100) to (100,0) it is at (50,50).
    const struct {
        const char* what;
        ts::Point start;
        const char* xml;
        // An orbit that runs out of time keeps its last computed place instead of closing the
        // circle. In the orbit of two laps the first ends at 100 ms, the update at 125 starts the
        // second, and 75 ms later it is three quarters round at (-9,0).
        std::vector<Sample> samples;
    } cases[] = {
        {"straight", {0, 0}, "<m type='MoveTo' duration='1000' dest='100,0'/>",
         {{0, {0, 0}, true}, {500, {50, 0}, true}, {499, {99, 0}, true}, {1, {100, 0}, false}}},
        {"path", {0, 0}, "<m type='PathTo' duration='500' wayPoints='100,0;100,100;0,100'/>",
         {{0, {0, 0}, true}, {250, {50, 0}, true}, {250, {100, 0}, true}, {0, {100, 0}, true},
          {250, {100, 50}, true}, {250, {100, 100}, true}, {0, {100, 100}, true}, {250, {50, 100}, true},
          {250, {0, 100}, false}}},
        {"path twice", {0, 0}, "<m type='PathTo' duration='100' loops='2' wayPoints='100,0;0,100'/>",
         {{0, {0, 0}, true}, {100, {100, 0}, true}, {0, {100, 0}, true}, {100, {0, 100}, true},
          {0, {0, 100}, true}, {50, {50, 50}, true}, {50, {100, 0}, true}, {0, {100, 0}, true},
          {100, {0, 100}, false}}},
        {"path without points", {7, 8}, "<m type='PathTo' duration='100' wayPoints=';'/>",
         {{0, {7, 8}, false}}},
        {"wave", {200, 200}, "<m type='SineWaveMover' duration='1000' dest='200,200'/>",
         {{0, {200, 200}, true}, {250, {101, 200}, true}, {500, {299, 200}, true}, {250, {200, 200}, false}}},
        {"wave on y by the property", {0, 0}, "<m type='SineWaveMover' duration='1000' dest='0,0' axis='0'/>",
         {{0, {0, 0}, true}, {250, {0, -99}, true}}},
        {"hop", {0, 300}, "<m type='HopTo' duration='1000' dest='200,300'/>",
         {{0, {0, 300}, true}, {500, {100, 201}, true}, {500, {200, 300}, false}}},
        {"orbit", {0, 0}, "<m type='Orbit' duration='1000' dest='400,300' radius='50'/>",
         {{0, {400, 350}, true}, {250, {449, 300}, true}, {250, {400, 251}, true}, {500, {400, 251}, false}}},
        {"orbit twice", {0, 0}, "<m type='Orbit' duration='100' dest='0,0' xradius='10' yradius='20' loops='2'/>",
         {{0, {0, 20}, true}, {100, {0, 20}, true}, {25, {0, 20}, true}, {75, {-9, 0}, true},
          {25, {-9, 0}, false}}},
    };
    for (const auto& c : cases) {
        target->SetPosition(c.start);
        target->AddModifier(Make(c.xml), std::wstring());
        for (size_t i = 0; i < c.samples.size(); ++i) {
            // A frame is run before every check, so even the first sample, with its gap of 0, has
            // had one update.
            Frame(c.samples[i].at);
            EXPECT_EQ(target->GetPosition(), c.samples[i].position) << c.what << " sample " << i;
            EXPECT_EQ(Attached(), c.samples[i].attached) << c.what << " sample " << i;
        }
        // The row for the wave on y ends with its mover still attached; without this it would go
        // on moving the target during the next row.
        target->StopModifiers();
    }
}

// The second argument of AddModifier names the curve. The end must still be exact: however far the
// curve swings out, the last position is the destination itself.
TEST_F(MoverTest, TheOvershootCurveCarriesPastTheDestinationAndLandsOnIt) {
    target->SetPosition(ts::Point(0, 0));
    target->AddModifier(Make("<m type='MoveTo' duration='1000' dest='100,0'/>"), std::wstring(L"overshoot"));
    Frame(0);
    int peak = 0;
    // Twenty frames of 50 ms make up the full 1000 ms. The loop also ends when the mover detaches,
    // so a mover that finishes early is not updated further.
    for (int i = 0; i < 20 && Attached(); ++i) {
        Frame(50);
        peak = std::max(peak, target->GetX());
    }
    EXPECT_GT(peak, 100);
    EXPECT_LE(peak, 120);
    EXPECT_EQ(target->GetPosition(), ts::Point(100, 0));
    EXPECT_FALSE(Attached());
}

TEST_F(MoverTest, StartHoursAndTheAxisForms) {
    auto element = ParseElement("<m dest='0,0'/>");
    Orbit orbit(*element);
    orbit.SetStartHour(3);
    // An hour is 3.1415 / 6, about 0.5235833, and hour 3 lies nine such steps round. Hour 15 gives
    // the same angle, because hours repeat after twelve.
    EXPECT_DOUBLE_EQ(orbit.GetStartAngle(), 9 * 0.5235833333333334);
    orbit.SetStartHour(15);
    EXPECT_DOUBLE_EQ(orbit.GetStartAngle(), 9 * 0.5235833333333334);
    // The element reads a number, the property a letter.
    auto wave = ParseElement("<m axis='0'/>");
    SineWaveMover mover(*wave);
    EXPECT_EQ(mover.GetAxis(), 0);
    EXPECT_TRUE(mover.SetProperty(L"axis", L"x"));
    EXPECT_EQ(mover.GetAxis(), 1);
    // The property looks for the letter, so the digit 1 does not count as x and the axis falls
    // back to 0.
    EXPECT_TRUE(mover.SetProperty(L"axis", L"1"));
    EXPECT_EQ(mover.GetAxis(), 0);
}

TEST_F(MoverTest, OffsetToFollowsItsReferenceWhileItLives) {
    Item* leader = new Item(L"leader");
    root->AddChild(leader);
    leader->SetPosition(ts::Point(10, 20));
    target->AddModifier(Make("<m type='OffsetTo' cue='leader' offset='5,-5'/>"), std::wstring());
    // The reference is found by its name and the offset is added to its position: 10 + 5 and 20 -
    // 5 give (15,15).
    Frame(0);
    EXPECT_EQ(target->GetPosition(), ts::Point(15, 15));
    leader->SetPosition(ts::Point(100, 100));
    Frame(5000);  // it never ends by itself
    EXPECT_EQ(target->GetPosition(), ts::Point(105, 95));
    // The reference dies while the mover is still attached. The mover has to notice this, keep the
    // target where it was and stay attached, not end.
    delete leader;
    Frame(16);
    EXPECT_EQ(target->GetPosition(), ts::Point(105, 95));
    EXPECT_TRUE(Attached());
    target->StopModifiers();
    // No such item: the target stays.
    target->AddModifier(Make("<m type='OffsetTo' cue='nobody'/>"), std::wstring());
    Frame(16);
    EXPECT_EQ(target->GetPosition(), ts::Point(105, 95));
}

TEST_F(MoverTest, FollowingThePointerStaysInsideTheConfines) {
    // The source is shared by all such movers and outlives the test, so it is set back to null at
    // the end.
    MoveWithCursor::SetPointerSource(&FakePointer);
    Item* panel = new Item(L"panel");
    root->AddChild(panel);
    panel->SetPosition(ts::Point(50, 30));
    root->RemoveChild(target);
    panel->AddChild(target);  // positions are in the panel's space
    target->SetPosition(ts::Point(0, 0));
    gPointer = ts::Point(60, 40);
    auto* follower = new MoveWithCursor(ts::Rect(0, 0, 700, 550));
    // The offset is fixed on attaching, in the panel's space: the pointer (60,40) is (10,10)
    // inside the panel at (50,30), and the target at (0,0) lies (-10,-10) from it.
    target->AddModifier(follower, nullptr);
    EXPECT_EQ(follower->GetOffset(), ts::Point(-10, -10));
    const struct {
        ts::Point pointer, position;
    } cases[] = {
        // The item keeps its offset of (-10, -10) to the pointer.
        {{100, 100}, {40, 60}}, {{-500, 40}, {0, 0}}, {{80, 65}, {20, 25}}, {{5000, 5000}, {700, 550}},
        {{760, -900}, {700, 0}},
    };
    // Screen (100,100) is (50,70) in the panel and, with the offset, (40,60). The confines limit
    // the item's resulting position, not the pointer, and their far edges can be reached:
    // (5000,5000) ends at (700,550).
    for (const auto& c : cases) {
        gPointer = c.pointer;
        Frame(16);
        EXPECT_EQ(target->GetPosition(), c.position);
    }
    target->StopModifiers();
    // Without the offset the position is the pointer's.
    auto* plain = static_cast<MoveWithCursor*>(Make("<m type='MoveWithCursor' useOffset='no'/>"));
    // With no confines in the element the mover takes 800 x 600 from the origin.
    EXPECT_EQ(plain->GetConfines(), ts::Rect(0, 0, 800, 600));
    // Only the panel's position is taken off here: 250 - 50 and 130 - 30 give (200,100).
    gPointer = ts::Point(250, 130);
    target->AddModifier(plain, nullptr);
    Frame(16);
    EXPECT_EQ(target->GetPosition(), ts::Point(200, 100));
    // The target returns to the root before the panel is deleted, since TearDown still has to
    // delete it.
    panel->RemoveChild(target);
    root->AddChild(target);
    // An actor hears of every step.
    DraggedActor knob;
    panel->AddChild(&knob);
    knob.AddModifier(new MoveWithCursor(ts::Rect(0, 0, 10, 10)), nullptr);
    gPointer = ts::Point(270, 150);  // 20 further each way: clamped at 10
    Frame(16);
    // Pointer and clamped position are the same as in the frame before, yet the actor is told
    // again, which makes two drags.
    Frame(16);
    EXPECT_EQ(knob.drags, 2);
    EXPECT_EQ(knob.GetPosition(), ts::Point(10, 10));
    delete panel;
    MoveWithCursor::SetPointerSource(nullptr);
}

TEST_F(MoverTest, TheEightLayoutsPlaceChildrenInARowOrAColumn) {
    target->SetSize(ts::Point(800, 600));
    Item* children[3];
    for (int i = 0; i < 3; ++i) {
        children[i] = new Item(L"child" + std::to_wstring(i));
        children[i]->SetSize(ts::Point(100, 100));
        target->AddChild(children[i]);
    }
    // The hidden child separates the layouts: 1 to 4 still give it a place, while 5 to 8 skip it
    // and close the gap.
    children[1]->SetVisible(false);
    // Neither coordinate is 0, so a row that sets only x can be told from one that sets both: its
    // children keep the 7.
    const ts::Point untouched(5, 7);
    // Columns centre each child across the width, (800 - 100) / 2 = 350. The even layouts spread
    // the children from edge to edge: three of 100 in a height of 600 leave 300 for two gaps, so
    // they stand at 0, 250 and 500. Types 0 and 9 move nothing.
    const struct {
        int layout;
        ts::Point positions[3];
    } cases[] = {
        {0, {untouched, untouched, untouched}},
        {1, {{350, 0}, {350, 100}, {350, 200}}},
        {2, {{350, 0}, {350, 250}, {350, 500}}},
        {3, {{0, 7}, {100, 7}, {200, 7}}},
        {4, {{0, 7}, {350, 7}, {700, 7}}},
        {5, {{350, 0}, untouched, {350, 100}}},
        {6, {{350, 0}, untouched, {350, 500}}},
        {7, {{0, 7}, untouched, {100, 7}}},
        {8, {{0, 7}, untouched, {700, 7}}},
        {9, {untouched, untouched, untouched}},
    };
    for (const auto& c : cases) {
        for (Item* child : children) child->SetPosition(untouched);
        auto* arranger = static_cast<Arranger*>(Make("<m type='Arranger'/>"));
        // The type has to be set before the arranger is added, because adding it already places
        // the children.
        arranger->SetLayoutType(c.layout);
        target->AddModifier(arranger, nullptr);  // lays out at once
        for (int i = 0; i < 3; ++i) EXPECT_EQ(children[i]->GetPosition(), c.positions[i]) << "layout " << c.layout;
        target->StopModifiers();
    }
    // Adding a child lays the column out again at once.
    target->AddModifier(Make("<m type='Arranger' layoutType='1'/>"), std::wstring());
    Item* fourth = new Item(L"fourth");
    fourth->SetSize(ts::Point(200, 50));
    target->AddChild(fourth);
    // Centring goes by the child's own width, (800 - 200) / 2 = 300, and the three children above
    // it, hidden one included, take up 300.
    EXPECT_EQ(fourth->GetPosition(), ts::Point(300, 300));
    delete fourth;
    for (Item* child : children) delete child;
    // One child alone is centred in the spread layouts.
    Item* only = new Item(L"only");
    only->SetSize(ts::Point(100, 100));
    target->StopModifiers();
    target->AddChild(only);
    target->AddModifier(Make("<m type='Arranger' layoutType='2'/>"), std::wstring());
    // With one child there is no gap to share the free space, so it goes to the middle: (600 -
    // 100) / 2 = 250.
    EXPECT_EQ(only->GetPosition(), ts::Point(350, 250));
    delete only;
}

TEST_F(MoverTest, EachMoverIsMadeByNameClonesAsItselfAndDescribesItsPoints) {
    const struct {
        const char* type;
        int id;
    } cases[] = {
        {"MoveTo", kTypeMoveTo}, {"PathTo", kTypePathTo}, {"SineWaveMover", kTypeSineWaveMover},
        {"HopTo", kTypeHopTo}, {"Orbit", kTypeOrbit}, {"OffsetTo", kTypeOffsetTo},
        {"MoveWithCursor", kTypeMoveWithCursor},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Modifier> m(Make(std::string("<m type='") + c.type + "' dest='3,4'/>"));
        ASSERT_NE(m, nullptr) << c.type;
        EXPECT_TRUE(m->IsA(c.id)) << c.type;
        EXPECT_TRUE(m->IsA(kTypeMover)) << c.type;
        // A clone comes back as a plain Item that the caller owns, so its type id is what proves
        // that the kind survived.
        std::unique_ptr<Item> copy(m->Clone(0));
        ASSERT_NE(copy, nullptr) << c.type;
        EXPECT_TRUE(copy->IsA(c.id)) << c.type;
    }
    // Built directly, without an element, and never attached, so the start point in the
    // description is still (0,0).
    MoveTo move(250, L"", ts::Point(3, 4));
    EXPECT_EQ(move.Describe(false), L"(Modifier: _name=MoveTo duration=250)+(Mover  src=0,0 dst=3,4)");
    std::unique_ptr<Modifier> arranger(Make("<m type='Arranger'/>"));
    EXPECT_TRUE(arranger->IsA(kTypeArranger));
    EXPECT_FALSE(arranger->IsA(kTypeMover));
}
