// The item and modifier factories by type name, and the time-shift curves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ActorTestSupport.h"
#include "scene/ClockHandler.h"
#include "scene/Curves.h"
#include "scene/Cycler.h"
#include "scene/ItemFactory.h"
#include "scene/ModifierFactory.h"

namespace {

// Adds nothing to the actor fixture; it only gives these tests a suite of their own.
class FactoryTest : public ActorSceneTest {};

TEST_F(FactoryTest, ItemsByTypeName) {
    BlocksItemFactory blocks;
    ItemFactory base;
    // Each row pairs a factory with an element. Refusals come in two kinds: a name the factory
    // does not know is logged, while a missing or empty type is passed over in silence.
    // "CursorActor" shows both, as the blocks factory refuses it quietly and the base factory
    // reports it as unknown.
    const struct {
        const char* what;
        ItemFactory* factory;
        const char* element;
        int typeId;     // -1: none made
        const char* log;  // expected log text, or null for none
    } cases[] = {
        {"Actor", &blocks, "<e itemType='Actor'/>", kTypeActor, nullptr},
        {"Clock", &blocks, "<e itemType='Clock'/>", kTypeClock, nullptr},
        {"Item", &base, "<e itemType='Item'/>", kTypeItem, nullptr},
        {"names are case-sensitive", &blocks, "<e itemType='actor'/>", -1,
         "unknown Item type actor could not be created."},
        {"unknown", &base, "<e itemType='Gizmo'/>", -1, "unknown Item type Gizmo could not be created."},
        {"no type", &blocks, "<e name='x'/>", -1, nullptr},
        {"empty type", &base, "<e itemType=''/>", -1, nullptr},
        {"CursorActor at the blocks level", &blocks, "<e itemType='CursorActor'/>", -1, nullptr},
        {"CursorActor at the base level", &base, "<e itemType='CursorActor'/>", -1,
         "unknown Item type CursorActor could not be created."},
    };
    for (const auto& c : cases) {
        // A new watch for each row, so that the counts below cover that row alone.
        restest::LogWatch log;
        auto element = ParseElement(c.element);
        std::unique_ptr<Item> item(c.factory->Create(*element));
        if (c.typeId < 0) {
            EXPECT_EQ(item, nullptr) << c.what;
        } else {
            // Stops the test here on null, because the next lines use the item.
            ASSERT_NE(item, nullptr) << c.what;
            EXPECT_TRUE(item->IsA(c.typeId)) << c.what;
            EXPECT_EQ(item->GetParent(), nullptr) << c.what;
        }
        // With no message expected, the search is for the part common to these messages, so any of
        // them would fail the row.
        if (c.log)
            EXPECT_EQ(log.Count(ts::ToWide(c.log)), 1) << c.what;
        else
            EXPECT_EQ(log.Count(L"Item type"), 0) << c.what;
    }
    // A plain item is no actor; an actor made here has the actor's name.
    auto plain = ParseElement("<e itemType='Item'/>");
    std::unique_ptr<Item> item(base.Create(*plain));
    EXPECT_FALSE(item->IsA(kTypeActor));
    auto actor = ParseElement("<e itemType='Actor'/>");
    std::unique_ptr<Item> made(blocks.Create(*actor));
    EXPECT_EQ(made->GetName(), L"Actor");
}

TEST_F(FactoryTest, WithoutTheProcessWideItemFactoryNothingIsMade) {
    auto element = ParseElement("<e itemType='Actor'/>");
    restest::LogWatch log;
    // The process-wide pointer decides which factory builds items from XML. Without one the call
    // logs and returns null instead of failing.
    gItemFactory = nullptr;
    EXPECT_EQ(CreateItemFromXml(*element), nullptr);
    EXPECT_EQ(log.Count(L"No item factory"), 1);
    BlocksItemFactory blocks;
    gItemFactory = &blocks;
    std::unique_ptr<Item> item(CreateItemFromXml(*element));
    EXPECT_NE(item, nullptr);
    // The factory is a local of this test, so the global pointer must not keep its address.
    gItemFactory = nullptr;
}

TEST_F(FactoryTest, ModifiersByTypeName) {
    BlocksModifierFactory blocks;
    // A modifier without a type gives null and no message, the same split as with items. Type
    // names are case-sensitive here too.
    const struct {
        const char* element;
        bool made;
        const char* log;
    } cases[] = {
        {"<m type='Cycler' duration='300' loops='2'/>", true, nullptr},
        {"<m type='cycler'/>", false, "Could not create an modifier of type cycler"},
        // The game's own factory makes rotators.
        {"<m type='Rotator'/>", false, "Could not create an modifier of type Rotator"},
        {"<m duration='3'/>", false, nullptr},
    };
    for (const auto& c : cases) {
        restest::LogWatch log;
        auto element = ParseElement(c.element);
        std::unique_ptr<Modifier> modifier(blocks.CreateModifier(*element));
        EXPECT_EQ(modifier != nullptr, c.made) << c.element;
        if (c.log)
            EXPECT_EQ(log.Count(ts::ToWide(c.log)), 1) << c.element;
        else
            EXPECT_EQ(log.Count(L"Could not create"), 0) << c.element;
        if (modifier) {
            ASSERT_TRUE(modifier->IsA(kTypeCycler));
            // Duration and loops come from the element's attributes, so a made modifier is already
            // configured.
            EXPECT_EQ(modifier->GetDuration(), 300);
            // The cast relies on the type check above, which ends the test if it fails.
            EXPECT_EQ(static_cast<Cycler*>(modifier.get())->GetLoops(), 2);
            EXPECT_FALSE(modifier->IsRunning());  // started by AddModifier
        }
    }
}

TEST_F(FactoryTest, FactoriesAnswerTheirTypeIds) {
    ItemFactory items;
    BlocksItemFactory blockItems;
    ModifierFactory modifiers;
    BlocksModifierFactory blockModifiers;
    // Every factory answers to 0 and to the id of its family, 34 for items and 35 for modifiers.
    // The blocks versions add one id of their own on top, 84 or 85.
    const struct {
        const Base* object;
        std::vector<int> ids;
    } cases[] = {
        {&items, {0, 34}},
        {&blockItems, {0, 34, 84}},
        {&modifiers, {0, 35}},
        {&blockModifiers, {0, 35, 85}},
    };
    for (const auto& c : cases) {
        // Goes through all ids below 100 and not only the expected ones, so an id answered by
        // mistake is caught as well.
        for (int id = 0; id < 100; ++id) {
            const bool expected = std::find(c.ids.begin(), c.ids.end(), id) != c.ids.end();
            EXPECT_EQ(c.object->IsA(id), expected) << id;
        }
    }
    // Two objects never share a creation id.
    EXPECT_NE(items.GetCreationID(), blockItems.GetCreationID());
    // Creation ids grow in the order the objects are made, and the item factory was made first.
    EXPECT_LT(items.GetCreationID(), blockModifiers.GetCreationID());
}

TEST_F(FactoryTest, CurveNamesIgnoreCase) {
    BlocksModifierFactory blocks;
    ModifierFactory base;
    // Unlike type names, curve names match in any case, but they are not trimmed: " crest" is
    // unknown, and its message therefore has two spaces. The base factory knows Decelerate but not
    // Crest, which belongs to the blocks factory. An empty name gives null without a message.
    const struct {
        const wchar_t* name;
        ModifierFactory* factory;
        const char* type;  // null: none
        const wchar_t* log;
    } cases[] = {
        {L"crest", &blocks, "Crest", nullptr},
        {L"CrEsT", &blocks, "Crest", nullptr},
        {L"TROUGH", &blocks, "Trough", nullptr},
        {L"overShoot", &blocks, "OverShoot", nullptr},
        {L"Pendulum", &blocks, "Pendulum", nullptr},
        {L"Accelerate", &blocks, "Accelerate", nullptr},
        {L"DECELERATE", &base, "Decelerate", nullptr},
        {L" crest", &blocks, nullptr, L"Could not create TimeShift  crest"},
        {L"Crest", &base, nullptr, L"Could not create TimeShift Crest"},
        {L"", &blocks, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        restest::LogWatch log;
        std::unique_ptr<TimeShift> curve(c.factory->CreateTimeShift(c.name));
        // A dynamic_cast of a null curve is null, so type stays null when none was made, and
        // EXPECT_STREQ takes two nulls as equal. The tests are not chained with else: a curve that
        // passed several of them would report the last.
        const char* type = nullptr;
        if (dynamic_cast<Crest*>(curve.get())) type = "Crest";
        if (dynamic_cast<Trough*>(curve.get())) type = "Trough";
        if (dynamic_cast<OverShoot*>(curve.get())) type = "OverShoot";
        if (dynamic_cast<Pendulum*>(curve.get())) type = "Pendulum";
        if (dynamic_cast<Accelerate*>(curve.get())) type = "Accelerate";
        if (dynamic_cast<Decelerate*>(curve.get())) type = "Decelerate";
        EXPECT_STREQ(type, c.type) << ts::ToNarrow(c.name);
        if (curve) {
            // Curves made by name start with degree 1.
            EXPECT_EQ(curve->GetDegree(), 1);
            EXPECT_TRUE(curve->IsA(kTypeTimeShift));
            EXPECT_TRUE(curve->IsA(kTypeBase));
            EXPECT_FALSE(curve->IsA(kTypeItem));
        }
        if (c.log)
            EXPECT_EQ(log.Count(c.log), 1) << ts::ToNarrow(c.name);
        else
            EXPECT_EQ(log.Count(L"Could not create TimeShift"), 0) << ts::ToNarrow(c.name);
    }
}

TEST(Curves, ValuesWithTheirOwnConstants) {
    Accelerate accelerate;
    Decelerate decelerate;
    Crest crest;
    Trough trough;
    OverShoot overShoot;
    Pendulum pendulum;
    // Degrees 1, 2 and 3 of Accelerate give the second, third and fourth power of t (0.5 gives
    // 0.25, 0.125, 0.0625). Degree 0 uses a sine, and an unlisted degree such as 9 falls back to
    // the square. Decelerate mirrors this as 1 - (1 - t)^n, so 0.5 gives 0.75, 0.875 and 0.9375. A
    // tolerance of 0 marks values that must be exact because the curve is cut off at its end; the
    // wider ones allow for rounded figures in the table.
    const struct {
        const char* what;
        const TimeShift* curve;
        int degree;
        double t;
        double expected;
        double tolerance;
    } cases[] = {
        {"accelerate 0.5", &accelerate, 1, 0.5, 0.25, 1e-12},
        {"accelerate past the end", &accelerate, 1, 2.0, 1.0, 0.0},
        {"accelerate cubed", &accelerate, 2, 0.5, 0.125, 1e-12},
        {"accelerate fourth", &accelerate, 3, 0.5, 0.0625, 1e-12},
        {"accelerate sine", &accelerate, 0, 0.5, 1.0 - std::sin(1.57075 * 0.5 + 1.57075), 1e-12},
        {"accelerate other degree", &accelerate, 9, 0.5, 0.25, 1e-12},
        {"accelerate before the start", &accelerate, 1, -0.5, 0.25, 1e-12},
        {"decelerate 0.5", &decelerate, 1, 0.5, 0.75, 1e-12},
        {"decelerate cubed", &decelerate, 2, 0.5, 0.875, 1e-12},
        {"decelerate fourth", &decelerate, 3, 0.5, 0.9375, 1e-12},
        {"decelerate sine", &decelerate, 0, 0.5, std::sin(1.57075 * 0.5), 1e-12},
        {"decelerate past the end", &decelerate, 1, 1.0, 1.0, 0.0},
        {"crest at 0", &crest, 1, 0.0, -0.0016, 1e-4},
        {"crest at 0.5", &crest, 1, 0.5, 0.5, 1e-12},
        {"crest at 1", &crest, 1, 1.0, 1.0016, 1e-4},
        {"crest unclamped", &crest, 1, 1.1, std::tan(1.5) / 6.0 + 0.5, 1e-12},
        {"trough at 0", &trough, 1, 0.0, 0.0004, 1e-4},
        {"trough at 0.5", &trough, 1, 0.5, 0.5, 1e-12},
        {"trough at 1", &trough, 1, 1.0, 0.9996, 1e-4},
        {"overshoot at 0", &overShoot, 1, 0.0, 0.0, 1e-12},
        {"overshoot at 0.5", &overShoot, 1, 0.5, 1.092, 1e-9},
        {"overshoot peak", &overShoot, 1, 1.0 / 1.4, 1.2, 1e-9},
        {"overshoot at 1", &overShoot, 1, 1.0, 1.008, 1e-9},
        {"pendulum at 0.25", &pendulum, 1, 0.25, 1.530, 1e-3},
        {"pendulum at 0", &pendulum, 1, 0.0, 0.0, 1e-6},
        {"pendulum at 1", &pendulum, 1, 1.0, 1.0, 0.0},
    };
    for (const auto& c : cases) {
        // The table holds const pointers because Curve is const, but the curves themselves are
        // plain locals, so casting the const away is allowed. The degree is set for every row
        // since the rows share the objects and it would otherwise carry over.
        const_cast<TimeShift*>(c.curve)->SetDegree(c.degree);
        // Not all curves end at exactly 1. OverShoot follows 1.2 * (1 - (1 - 1.4t)^2): it peaks at
        // 1.2 for t = 1 / 1.4 and comes down to 1.2 * 0.84 = 1.008 at t = 1. Crest starts a little
        // below 0 and ends a little above 1.
        EXPECT_NEAR(c.curve->Curve(c.t), c.expected, c.tolerance) << c.what;
    }
    // The pendulum's frequency.
    EXPECT_EQ(pendulum.GetFrequency(), 1.5);
    pendulum.SetFrequency(1.0);
    // The swing is 1 + (1 - t) * sin(2 pi f t - pi / 2). With f = 1 and t = 0.25 the sine's
    // argument is 0 and the result is 1; with f = 1.5 it is pi / 4, which gives the 1.530 of the
    // table.
    EXPECT_NEAR(pendulum.Curve(0.25), 1.0 + 0.75 * std::sin(0.0), 1e-3);
}

TEST(Curves, OnlyAccelerateCopiesItself) {
    Accelerate accelerate;
    accelerate.SetDegree(3);
    std::unique_ptr<TimeShift> copy(accelerate.Clone());
    // Has to stop the test on failure, as the next line uses the copy.
    ASSERT_NE(dynamic_cast<Accelerate*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetDegree(), 3);
    Crest crest;
    Decelerate decelerate;
    Trough trough;
    OverShoot overShoot;
    Pendulum pendulum;
    const TimeShift* others[] = {&crest, &decelerate, &trough, &overShoot, &pendulum};
    // The other curves return null from Clone, so code that copies a TimeShift has to allow for
    // getting nothing back.
    for (const TimeShift* curve : others) EXPECT_EQ(curve->Clone(), nullptr);
}

}  // namespace
