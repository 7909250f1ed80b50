// The location scene build: records and objects per location, the finds of
// a visit drawn from the search set, restoring, the adventure objects, the
// board pieces and the teardown of the previous build.
#include <gtest/gtest.h>

#include "tests/adventure/support/SceneDataFixture.h"

namespace {

using adventuretest::EntrySpec;
using adventuretest::SceneDataTest;

using adventuretest::kJunk;
using adventuretest::kPhuket;
using adventuretest::kVladivostok;

class SceneBuildTest : public SceneDataTest {};

// The set lists five entries, but prop_tree has no object here and prop_rock, though it stands in
// the scene, does not become a find. The three item_ entries are therefore the full result, and
// the shortfall from five must not be logged as a failed draw.
TEST_F(SceneBuildTest, ThreeObjectsAskedForWhenTheSetWantsFive) {
    AddLevel({{L"phuket", 1}});
    HogScreenRecord& screen = AddScreen(kPhuket);
    for (const wchar_t* image : {L"item_cup", L"item_key", L"item_fan", L"prop_rock", L"item_far"})
        AddObject(screen, image);
    // The three numbers are the objects, jewels and coins to draw. An entry's second field, when
    // 1, makes it permanent, and its third lists alternative images. item_far is left out on
    // purpose, to show that an object without an entry is not asked for.
    AddSet(screen, 5, 0, 0, {{L"item_cup"}, {L"item_key"}, {L"item_fan"}, {L"prop_rock"}, {L"prop_tree"}});
    MarkLog();
    script->BuildLocationScene(false);
    ASSERT_EQ(script->levelItems.size(), 1u);
    EXPECT_EQ(script->itemsLeft, 3);
    for (const wchar_t* image : {L"item_cup", L"item_key", L"item_fan"}) EXPECT_TRUE(Built(image)->toFind) << image;
    EXPECT_FALSE(Built(L"prop_rock")->toFind);
    EXPECT_FALSE(Built(L"item_far")->toFind);
    EXPECT_EQ(LoggedSinceMark(L"cannot draw"), 0);
}

// Permanent entries are asked for without a draw and count against the set's numbers. With one
// object wanted, the vase pair already covers it, so item_cup stays out.
TEST_F(SceneBuildTest, PermanentEntriesAndAJewelDrawnTwice) {
    AddLevel({{L"phuket", 1}});
    HogScreenRecord& screen = AddScreen(kPhuket);
    for (const wchar_t* image : {L"vase_a", L"vase_b", L"prop_rock", L"item_cup"}) AddObject(screen, image);
    AddObject(screen, L"jewel_red", L"jewel");
    AddSet(screen, 1, 2, 0,
           {{L"item_vase", 1, {L"vase_a", L"vase_b"}}, {L"prop_rock", 1}, {L"item_cup"}, {L"jewel_red", 1}});
    MarkLog();
    script->BuildLocationScene(false);
    // Both alternatives count: two finds, which also use up the object draw.
    for (const wchar_t* image : {L"vase_a", L"vase_b"}) {
        HOGItem* vase = Built(image);
        EXPECT_TRUE(vase->toFind && vase->grouped && !vase->found) << image;
        // Both vases carry the entry's name instead of their own image, which ties the pair to one
        // entry.
        EXPECT_EQ(vase->searchId, L"item_vase");
    }
    // Being permanent does not turn prop_rock into a find.
    EXPECT_FALSE(Built(L"prop_rock")->toFind);
    EXPECT_FALSE(Built(L"prop_rock")->grouped);
    EXPECT_FALSE(Built(L"item_cup")->toFind);
    // The permanent jewel takes one of two; the draw takes the same entry again.
    EXPECT_TRUE(Built(L"jewel_red")->toFind);
    EXPECT_TRUE(Built(L"jewel_red")->IsVisible());
    // These are the two vases. The jewel is also to be found but is not part of this count.
    EXPECT_EQ(script->itemsLeft, 2);
    EXPECT_EQ(LoggedSinceMark(L"cannot draw"), 0);
}

TEST_F(SceneBuildTest, RestoringDrawsNothingAndHidesCoinsAndJewels) {
    AddLevel({{L"phuket", 1}});
    HogScreenRecord& screen = AddScreen(kPhuket);
    AddObject(screen, L"item_cup");
    AddObject(screen, L"jewel_red", L"jewel");
    AddObject(screen, L"coin_1", L"coin");
    AddObject(screen, L"item_x", L"", L"item_x");
    AddObject(screen, L"djb_piece", L"djb", L"djb1");
    SearchSetRecord& set = AddSet(screen, 1, 1, 1, {{L"item_cup", 1}, {L"jewel_red"}, {L"coin_1"}});
    set.exclusions = {L"item_x"};
    // With true the build asks for nothing, not even the permanent item_cup, and leaves
    // hasDragonFly unset although djb1 belongs to set 1. Ordinary objects stay on show without
    // being finds.
    script->BuildLocationScene(true);
    EXPECT_EQ(script->itemsLeft, 0);
    EXPECT_EQ(CountToFind(), 0);
    EXPECT_FALSE(script->levelItems[0]->hasDragonFly);
    EXPECT_FALSE(Built(L"jewel_red")->IsVisible());
    EXPECT_FALSE(Built(L"coin_1")->IsVisible());
    EXPECT_TRUE(Built(L"item_cup")->IsVisible());
    EXPECT_TRUE(Built(L"item_x")->excluded);  // the exclusions still apply

    // Built anew, the same set asks for its finds.
    script->BuildLocationScene(false);
    EXPECT_EQ(script->itemsLeft, 2);  // the cup and the board piece
    EXPECT_TRUE(script->levelItems[0]->hasDragonFly);
    EXPECT_TRUE(Built(L"jewel_red")->IsVisible());
    // The coin is a find again, yet itemsLeft above is two, because coins are not counted in it.
    EXPECT_TRUE(Built(L"coin_1")->toFind);
}

TEST_F(SceneBuildTest, ASetThatDoesNotExistLogsAndAsksForNothing) {
    // Set numbers start at 1 and the screen gets two sets, so 0 and -1 lie below the range and 3
    // is the first number above it.
    for (int set : {0, -1, 3}) {
        script->levels.clear();
        script->hogScreens.clear();
        AddLevel({{L"phuket", set}});
        HogScreenRecord& screen = AddScreen(kPhuket);
        AddObject(screen, L"item_cup");
        AddObject(screen, L"coin_1", L"coin");
        // The permanent entries would give finds at once if the build fell back to either existing
        // set.
        AddSet(screen, 1, 0, 1, {{L"item_cup", 1}, {L"coin_1", 1}});
        AddSet(screen, 1, 0, 1, {{L"item_cup", 1}});
        MarkLog();
        script->BuildLocationScene(false);
        EXPECT_EQ(LoggedSinceMark(L"location: phuket  set: " + std::to_wstring(set) +
                                  L" does not exist - please check xml file"),
                  1)
            << set;
        EXPECT_EQ(script->itemsLeft, 0) << set;
        // The objects are still built when the set is missing; the coin is present but hidden.
        EXPECT_FALSE(Built(L"coin_1")->IsVisible()) << set;
    }
}

// The names collected up to a location decide which adventure objects are built there. Location 0
// knows adv_rope; location 1 knows adv_rope, adv_hook and adv_well, so the rope may stand in both.
// An object not yet named, or not named at all like adv_other, is left out of the scene, not just
// left unasked.
TEST_F(SceneBuildTest, AdventureObjectsKeptByTheLevelsOrder) {
    LevelEntry& level = AddLevel({{L"phuket", 1}, {L"chineseJunk", 1}});
    level.locations[0].advItem = L"adv_rope";
    level.locations[1].advItem = L"adv_hook";
    level.locations[1].advTarget = L"adv_well";
    level.locations[1].advTargetId = 7;
    level.locations[1].advTargetPos = ts::Point(60, 70);
    HogScreenRecord& first = AddScreen(kPhuket);
    AddObject(first, L"adv_rope", L"adv_item");
    AddObject(first, L"adv_hook", L"adv_item");   // a later location's item
    AddObject(first, L"adv_well", L"adv_target");  // named only later
    AddSet(first, 0, 0, 0, {});
    HogScreenRecord& second = AddScreen(kJunk);
    AddObject(second, L"adv_rope", L"adv_item");
    AddObject(second, L"adv_hook", L"adv_item");
    AddObject(second, L"adv_well", L"adv_target");
    AddObject(second, L"adv_other", L"adv_item");
    AddSet(second, 0, 0, 0, {});
    script->BuildLocationScene(false);
    ASSERT_EQ(script->levelItems.size(), 2u);
    EXPECT_NE(Built(L"adv_rope", 0), nullptr);
    EXPECT_EQ(Built(L"adv_hook", 0), nullptr);
    EXPECT_EQ(Built(L"adv_well", 0), nullptr);
    EXPECT_NE(Built(L"adv_rope", 1), nullptr);
    EXPECT_NE(Built(L"adv_hook", 1), nullptr);
    ASSERT_NE(Built(L"adv_well", 1), nullptr);
    EXPECT_EQ(Built(L"adv_other", 1), nullptr);
    // The listed items are finds; the target is not.
    EXPECT_TRUE(Built(L"adv_rope", 0)->toFind);
    EXPECT_FALSE(Built(L"adv_well", 1)->toFind);
    // One rope in the first location, then a rope and a hook in the second. The sets ask for
    // nothing, so the count comes from the adventure objects alone.
    EXPECT_EQ(script->itemsLeft, 3);
    // The list holds names, not objects: adv_rope appears once although it was built twice.
    EXPECT_EQ(script->advItemNames, (std::vector<std::wstring>{L"adv_rope", L"adv_hook"}));
    EXPECT_EQ(script->advTargetName, L"adv_well");
    EXPECT_EQ(script->requiredObjectId, 7);
    EXPECT_EQ(script->advTargetPos, ts::Point(60, 70));
}

TEST_F(SceneBuildTest, ShardsTotalIsTheLocationCountAtMostSix) {
    // The cases stand above, below and at the limit of six.
    struct Case {
        int locations, shards;
    } const cases[] = {{8, 6}, {3, 3}, {6, 6}};
    for (const Case& c : cases) {
        script->levels.clear();
        std::vector<std::pair<std::wstring, int>> locations;
        for (int i = 0; i < c.locations; ++i) locations.push_back({L"phuket", 1});
        AddLevel(locations);
        // hogScreens is not cleared between rounds, so the screen from the first round serves the
        // later ones. The locations all name the same screen and set, and each still gets its own
        // level item.
        if (script->hogScreens.empty()) AddSet(AddScreen(kPhuket), 0, 0, 0, {});
        script->BuildLocationScene(false);
        EXPECT_EQ(script->shardsTotal, c.shards) << c.locations;
        EXPECT_EQ(script->levelItems.size(), static_cast<size_t>(c.locations));
    }
}

// A draw that kept trying until its count was met would never return here. Each kind has to give
// up once its usable entries are spent, keeping what it did find.
TEST_F(SceneBuildTest, DrawsThatCannotMeetTheirCountsStillEnd) {
    AddLevel({{L"phuket", 1}});
    HogScreenRecord& screen = AddScreen(kPhuket);
    AddObject(screen, L"item_cup");
    AddObject(screen, L"coin_1", L"coin");
    // Entries whose objects are not in the scene, and more coins than stand.
    AddSet(screen, 4, 2, 3,
           {{L"item_cup"}, {L"item_gone"}, {L"item_lost"}, {L"item_away"}, {L"coin_1"}, {L"coin_2"},
            {L"jewel_none"}});
    MarkLog();
    script->BuildLocationScene(false);
    EXPECT_EQ(script->itemsLeft, 1);
    EXPECT_TRUE(Built(L"item_cup")->toFind);
    EXPECT_TRUE(Built(L"coin_1")->toFind);
    // Objects fall short by three, jewels by two and coins by two, and five entries have no
    // object. Three lines fit one report for each kind of draw, not one for each missing find.
    EXPECT_EQ(LoggedSinceMark(L"location: phuket  cannot draw"), 3);
}

// In these four-character names the last character is also the fourth, so this test cannot tell
// the two rules apart; the longer names in the next test can.
TEST_F(SceneBuildTest, BoardPiecesBelongToTheSetOfTheirLastDigit) {
    AddLevel({{L"phuket", 2}});
    HogScreenRecord& screen = AddScreen(kPhuket);
    AddObject(screen, L"piece_a", L"djb", L"djb1");
    AddObject(screen, L"piece_b", L"djb", L"djb2");
    AddObject(screen, L"piece_c", L"djb", L"dj2");  // too short for any set
    AddSet(screen, 0, 0, 0, {});
    // The level asks for set 2, so a second set must exist; otherwise the build would take the
    // path for a missing set.
    AddSet(screen, 0, 0, 0, {});
    script->BuildLocationScene(false);
    EXPECT_TRUE(script->levelItems[0]->hasDragonFly);
    // Only piece_b counts: piece_a belongs to set 1 and piece_c to none.
    EXPECT_EQ(script->itemsLeft, 1);
    EXPECT_EQ(Built(L"piece_b")->boardPieceSet, 2);
    EXPECT_TRUE(Built(L"piece_b")->isBoardPiece);
    EXPECT_EQ(Built(L"piece_c")->boardPieceSet, 0);
}

TEST_F(SceneBuildTest, AVisitAsksForTheBoardPieceWhoseFourthCharacterIsItsSet) {
    struct Case {
        const wchar_t* name;
        int set;
        bool asked;
    };
    const Case cases[] = {
        {L"djb2_ride_1", 2, true},   // the fourth character names the set
        {L"djb1_ride_2", 2, false},  // a last digit of the set is not enough
        {L"djb1", 1, true},
        {L"djb", 1, false},          // too short for any set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << ts::ToNarrow(c.name) << " in set " << c.set);
        script->levels.clear();
        // This runs before hogScreens is cleared, so the last scene is taken down while the
        // records it was built from still exist.
        script->BuildLocationScene(false);  // no level: only takes the last build down
        script->hogScreens.clear();
        AddLevel({{L"phuket", c.set}});
        HogScreenRecord& screen = AddScreen(kPhuket);
        AddObject(screen, L"piece", L"djb", c.name);
        AddSet(screen, 0, 0, 0, {});
        // Both set numbers used in the cases exist, so a piece that is not asked for is refused
        // because of its name, not because of a missing set.
        AddSet(screen, 0, 0, 0, {});
        script->BuildLocationScene(false);
        ASSERT_EQ(script->levelItems.size(), 1u);
        EXPECT_EQ(script->levelItems[0]->hasDragonFly, c.asked);
        EXPECT_EQ(script->itemsLeft, c.asked ? 1 : 0);
    }
}

// A cue refers to its object by index. The scene built here has no objects, so a cue that survived
// would name an object 0 that does not exist; in a fuller scene it would reach an unrelated one.
TEST_F(SceneBuildTest, ANewBuildDropsTheLastBuildsWaitingAnimationCues) {
    AddLevel({{L"phuket", 1}});
    AddSet(AddScreen(kPhuket), 0, 0, 0, {});
    // A cue of the last scene's object 0, still counting down.
    script->animCueDelays.push_back(MinGameScript::AnimCueDelay{500, 0, 0});
    script->BuildLocationScene(false);
    EXPECT_TRUE(script->animCueDelays.empty());
}

TEST_F(SceneBuildTest, ANewBuildReplacesTheLastOne) {
    // No screen is added for nowhere, so it is skipped and vladivostok, third in the list, becomes
    // level item 1. The 95 is in seconds and comes out as a timeLeft of 95000 ms.
    LevelEntry& level = AddLevel({{L"phuket", 1}, {L"nowhere", 1}, {L"vladivostok", 1}}, 95);
    level.boardUnlockAnimPos = ts::Point(31, 32);
    HogScreenRecord& screen = AddScreen(kPhuket);
    AddObject(screen, L"item_cup");
    AddObject(screen, L"theLogo", L"logo");
    AddSet(screen, 1, 0, 0, {{L"item_cup"}});
    AddSet(AddScreen(kVladivostok), 0, 0, 0, {});
    AddScreen(kJunk);  // not in the level
    script->logoItem = std::make_unique<Actor>();
    script->sunstoneReveal = std::make_unique<Actor>();
    script->inventoryText2 = std::make_unique<TextBlock>();
    AdvItemRecord cup;
    cup.item = L"item_cup";
    AdvItemRecord rope;
    rope.item = L"adv_rope";
    // The inventory holds plain pointers to the locals above. item_cup is in it first and last, so
    // removing it has to cope with a duplicate, and adv_rope is the one entry left for the text to
    // count.
    script->inventory = {&cup, &rope, &cup};
    script->flights.push_back(std::make_unique<Item>());

    script->BuildLocationScene(false);
    ASSERT_EQ(script->levelItems.size(), 2u);
    EXPECT_EQ(script->levelItems[1]->locationId, kVladivostok);
    EXPECT_EQ(script->levelItems[0]->music, L"Music_5006");
    EXPECT_EQ(script->sceneItems.size(), 1u);  // the logo is no item
    EXPECT_EQ(script->logoLocationId, kPhuket);
    EXPECT_EQ(script->logoItem->GetPriority(), 14000);
    EXPECT_EQ(script->sunstoneReveal->GetPosition(), ts::Point(31, 32));
    EXPECT_EQ(script->timeLeft, 95000);
    EXPECT_EQ(script->inventoryText2->GetText(), L"1");
    EXPECT_EQ(script->inventory, (std::vector<AdvItemRecord*>{&rope}));
    EXPECT_TRUE(script->flights.empty());
    EXPECT_EQ(script->sceneResources, (std::vector<std::wstring>{L"item_cup"}));

    // Run again on unchanged data, the build must give the same counts: two locations and one
    // object, not four and two.
    script->BuildLocationScene(false);
    EXPECT_EQ(script->levelItems.size(), 2u);
    EXPECT_EQ(script->sceneItems.size(), 1u);
    EXPECT_EQ(script->itemsLeft, 1);
    // cup and rope are destroyed when the test body ends, before the fixture is torn down, so the
    // pointers to them have to leave the inventory here.
    script->inventory.clear();
}

}  // namespace
