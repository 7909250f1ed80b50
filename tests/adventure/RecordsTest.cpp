// The level-data records: their defaults, the reader's argument order, the
// tooltip filing words and IsNear's inclusive bounds.
#include <gtest/gtest.h>

#include "adventure/content/LevelRecords.h"
#include "adventure/flow/MinGameScript.h"
#include "tests/adventure/support/AdventureFixture.h"

// Builds the level-data records directly and compares their fields, then checks the tooltip word
// lookup, the distance test and the values a new MinGameScript starts with. The record tests need
// no fixture and share nothing; the last test takes its script from AdventureTest. The expected
// values are written out as literals, so a changed default or argument order shows up here.
TEST(LevelRecords, DefaultsAreTheAttributesDefaults) {
    LevelRecord level;
    EXPECT_EQ(level.name, L"no_location");
    EXPECT_EQ(level.set, -1);
    EXPECT_EQ(level.advTargetPos, ts::Point(50, 50));
    EXPECT_EQ(level.advTargetId, -666);
    LevelEntry entry;
    EXPECT_EQ(entry.boardUnlockAnimPos, ts::Point(200, 150));
    EXPECT_EQ(entry.number, -1);
    AdvItemRecord adv;
    EXPECT_EQ(adv.id, -666);
    ToolTipRecord tip;
    EXPECT_EQ(tip.tooltipSet, -1);
    EXPECT_FALSE(tip.delayed);
    SSSItemRecord item;
    EXPECT_FALSE(item.blocking);
    EXPECT_EQ(item.centre, ts::Point(0, 0));
}

TEST(LevelRecords, ConstructorTakesTheReadersOrder) {
    // Neighbouring arguments often share a type, so two swapped ones would still compile. Each is
    // given a different value to catch that: exchanging the points (7, 8) and (9, 10) would fail
    // both the advTargetPos and the shardPos check.
    const LevelRecord r(L"phuket", 3, L"locked", 2, L"obscured", L"key", L"key_gui", L"key_cursor", L"door",
                        ts::Point(7, 8), ts::Point(9, 10), 42, L"door_open");
    EXPECT_EQ(r.name, L"phuket");
    EXPECT_EQ(r.set, 3);
    EXPECT_EQ(r.isScrollingLocked, L"locked");
    EXPECT_EQ(r.isScrollingSet, 2);
    EXPECT_EQ(r.isObscured, L"obscured");
    EXPECT_EQ(r.advItem, L"key");
    EXPECT_EQ(r.advItemGui, L"key_gui");
    EXPECT_EQ(r.advItemCursor, L"key_cursor");
    EXPECT_EQ(r.advTarget, L"door");
    EXPECT_EQ(r.advTargetPos, ts::Point(7, 8));
    EXPECT_EQ(r.shardPos, ts::Point(9, 10));
    EXPECT_EQ(r.advTargetId, 42);
    EXPECT_EQ(r.advTargetSound, L"door_open");
    const LevelRecord copy = r;
    EXPECT_EQ(copy.advTargetSound, L"door_open");
}

TEST(LevelRecords, TooltipsAreFiledByExactScreenWords) {
    // The match depends on case, so "Search" gives None although "search" is filed, and so does a
    // word that is not in the list.
    struct {
        const wchar_t* word;
        ToolTipScreen screen;
    } cases[] = {{L"search", ToolTipScreen::Search}, {L"map", ToolTipScreen::Map},
                 {L"upgrade", ToolTipScreen::Upgrade}, {L"gui", ToolTipScreen::Gui},
                 {L"adv", ToolTipScreen::Adv}, {L"timer", ToolTipScreen::Timer},
                 {L"Search", ToolTipScreen::None}, {L"", ToolTipScreen::None},
                 {L"journal", ToolTipScreen::None}};
    for (const auto& c : cases) EXPECT_EQ(ToolTipScreenOf(c.word), c.screen) << c.word;
}

// Each axis is measured on its own and in both directions. From (10, 10) to (13, 7) both distances
// are 3, equal to the limit, and count as near; (14, 10) is 4 away on x and does not, although y
// matches. With limits of 0 a point is still near itself.
TEST(LevelRecords, IsNearBoundsAreInclusive) {
    struct {
        int x1, y1, x2, y2, dx, dy;
        bool near;
    } cases[] = {{10, 10, 13, 7, 3, 3, true},  {10, 10, 14, 10, 3, 3, false}, {10, 10, 7, 13, 3, 3, true},
                 {10, 10, 10, 6, 3, 3, false}, {0, 0, 0, 0, 0, 0, true},      {10, 10, 6, 10, 3, 3, false}};
    for (const auto& c : cases)
        EXPECT_EQ(MinGameScript::IsNear(c.x1, c.y1, c.x2, c.y2, c.dx, c.dy), c.near)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

using adventuretest::AdventureTest;

TEST_F(AdventureTest, TheScriptHoldsThePointerAndTheSceneNode) {
    EXPECT_EQ(script->GetName(), L"MinGameScript");
    EXPECT_EQ(script->cursor.GetParent(), script.get());
    // The cursor and the scene node share a parent, and the cursor's priority is the higher one,
    // 600 against 500.
    EXPECT_EQ(script->cursor.GetPriority(), 600);
    // The assertion ends the test on a null node, before the lines below dereference it.
    ASSERT_NE(script->sceneNode, nullptr);
    EXPECT_EQ(script->sceneNode->GetParent(), script.get());
    EXPECT_EQ(script->sceneNode->GetPriority(), 500);
    EXPECT_DOUBLE_EQ(script->musicVolume, 0.5);
    EXPECT_TRUE(script->toolTipsEnabled);
    EXPECT_TRUE(script->optionFullScreen);
    EXPECT_FALSE(script->skipRunningSequence);
    EXPECT_DOUBLE_EQ(script->mapScrollTimeTakenMultiplier, 1.8);
    EXPECT_DOUBLE_EQ(script->mapScrollTimeDistortion, 1.9);
}
