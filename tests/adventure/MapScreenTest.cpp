// The world map screen (state 136): the shortcut to the board, which
// locations stay on the map and how they show, centring, the sunstone glows,
// the reveal after a scrolling screen and the location just left.
#include <gtest/gtest.h>

#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameFaders.h"
#include "adventure/flow/GameFlowNames.h"
#include "tests/adventure/support/MapFixture.h"

namespace {

using adventuretest::MapTest;

TEST_F(MapTest, ALevelWithNothingLeftGoesToItsBoardAndBuildsNoMap) {
    script->itemsLeft = 0;
    AddRecord(kTaj, 0, 3);
    Enter(State::kMap);
    EXPECT_EQ(Requested(), State::kEnterBoard);
    EXPECT_TRUE(script->mapLocItems.empty());
    EXPECT_TRUE(script->mapItems.empty());
    EXPECT_FALSE(script->mapReady);

    // A dragonfly still to catch, or an adventure target still to use,
    // keeps the level going.
    script->MakeStateCurrent(0);
    script->levelItems.back()->hasDragonFly = true;
    Enter(State::kMap);
    EXPECT_NE(Requested(), State::kEnterBoard);
    EXPECT_EQ(script->mapLocItems.size(), 3u);
    EXPECT_TRUE(script->mapReady);
}

TEST_F(MapTest, TheLayoutGivesEveryLocationItsSixObjectsWithTheirAttributes) {
    AddRecord(kTaj, 1);
    Enter(State::kMap);
    ASSERT_EQ(script->mapLocItems.size(), 3u);
    for (auto* list : {&script->mapItems}) EXPECT_EQ(list->size(), 3u);
    EXPECT_EQ(script->mapArrows.size(), 3u);
    EXPECT_EQ(script->mapSpokes.size(), 3u);
    EXPECT_EQ(script->mapShardsLeft.size(), 3u);
    EXPECT_EQ(script->mapCluesLeft.size(), 3u);
    const MapItem& marker = *script->mapItems[1];
    EXPECT_EQ(script->mapLocItems[1]->locationName, L"monkeyRuinsCity");
    EXPECT_EQ(marker.hiddenObjectMapPoint, ts::Point(500, 400));
    EXPECT_EQ(marker.scrollingSceneMapPoint, ts::Point(450, 350));
    EXPECT_EQ(marker.textA, L"hog_icon");
    EXPECT_EQ(marker.hogClickId, 2040);
    EXPECT_EQ(marker.value, 2041);
    EXPECT_EQ(marker.priority, 720);
    EXPECT_EQ(script->mapSpokes[1]->GetPriority(), 720);
    EXPECT_EQ(script->mapShardsLeft[1]->GetPriority(), 721);
    EXPECT_EQ(script->mapShardsLeft[1]->offset, ts::Point(4, 4));
    EXPECT_EQ(script->mapCluesLeft[1]->offset, ts::Point(400, 20));
    EXPECT_EQ(script->mapArrows[1]->GetPriority(), 730);
    ASSERT_NE(script->mapGears, nullptr);
    EXPECT_EQ(script->mapGears->GetPriority(), 10000);
    ASSERT_NE(script->mapOverlay, nullptr);
    EXPECT_EQ(script->mapOverlay->GetPosition(), ts::Point(126, 0));
    ASSERT_NE(script->mapItem6, nullptr);
    EXPECT_EQ(script->mapItem6->GetPosition(), ts::Point(20, 10));

    // A second visit builds the lists afresh rather than adding to them.
    Enter(State::kMap);
    EXPECT_EQ(script->mapLocItems.size(), 3u);
    EXPECT_EQ(script->mapCluesLeft.size(), 3u);
}

TEST_F(MapTest, OnlyLocationsWithSomethingLeftStayOnTheMap) {
    struct Case {
        const char* what;
        int clues;
        bool dragonfly;
        bool target;     // the adventure target lies there, its item found
        bool lastLeft;   // the player has just left it
        bool shown;
        const wchar_t* counter;
        bool wrench;
    };
    const Case cases[] = {
        {"two clues", 2, false, false, false, true, L"2", false},
        // A place shown with nothing left to find counts 0 in its badge.
        {"the adventure target only", 0, false, true, false, true, L"0", true},
        {"a dragonfly counts one", 1, true, false, false, true, L"2", false},
        {"nothing left", 0, false, false, false, false, L"", false},
        {"nothing left, just left", 0, false, false, true, true, L"0", false},
        // A place just left with work still there stays as it is: its
        // door (the object in hand), a find or its dragonfly.
        {"the adventure target only, just left", 0, false, true, true, true, L"0", true},
        {"a clue, just left", 1, false, false, true, true, L"1", false},
        {"a dragonfly, just left", 0, true, false, true, true, L"1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script->levelItems.clear();
        script->inventory.clear();
        LevelItemsRecord& record = AddRecord(kTaj, c.clues, 1);
        record.hasDragonFly = c.dragonfly;
        script->advTargetName = c.target ? L"adv_target" : L"";
        script->advItemFinished = false;
        if (c.target) {
            AddItem(record, L"adv_target");
            static AdvItemRecord found;
            found.id = 7;
            script->requiredObjectId = 7;
            script->inventory.push_back(&found);
        }
        AddRecord(kShangri, 1);  // another active location, so the map is built
        script->selectedMapLocation = c.lastLeft ? 0 : -1;
        Enter(State::kMap);
        ASSERT_EQ(script->mapLocItems.size(), 3u);
        EXPECT_EQ(script->advItemFound, c.target);
        const MapItem& marker = *script->mapItems[0];
        EXPECT_EQ(script->mapCluesLeft[0]->GetText(), c.counter);
        EXPECT_EQ(script->mapCluesLeft[0]->IsVisible(), *c.counter != L'\0') << "a badge's text shows with it";
        EXPECT_EQ(script->mapShardsLeft[0]->IsVisible(), c.wrench);
        const bool workLeft = c.clues > 0 || c.dragonfly || c.target;
        if (c.lastLeft && workLeft) {
            EXPECT_TRUE(script->mapLocItems[0]->shown);
            EXPECT_TRUE(marker.IsVisible());
            EXPECT_TRUE(script->mapSpokes[0]->IsVisible());
            EXPECT_EQ(ModifierOf<MapLocFader>(&marker), nullptr) << "a place with work left fades out";
            EXPECT_TRUE(script->mapSpokes[0]->GetModifiers().empty());
            EXPECT_EQ(script->selectedMapLocation, -1);
        } else if (c.lastLeft) {
            // The location just left fades out and takes no presses any more.
            EXPECT_FALSE(script->mapLocItems[0]->shown);
            EXPECT_NE(ModifierOf<MapLocFader>(&marker), nullptr);
            EXPECT_EQ(script->selectedMapLocation, -1);
            // Until then the activity keeps it on the map.
            script->selectedMapLocation = 0;
            script->DeleteMapLocations();
            script->BuildMapLayout();
            script->ApplyMapLocationActivity();
            ASSERT_EQ(script->mapLocItems.size(), 3u);
            EXPECT_TRUE(script->mapLocItems[0]->shown);
            EXPECT_TRUE(script->mapItems[0]->IsVisible());
            EXPECT_TRUE(script->mapSpokes[0]->IsVisible());
            EXPECT_FALSE(script->mapShardsLeft[0]->IsVisible());
            EXPECT_EQ(script->nextLocation, 2) << "the location just left is not the next one";
        } else {
            EXPECT_EQ(marker.IsVisible(), c.shown);
            EXPECT_EQ(script->mapSpokes[0]->IsVisible(), c.shown);
            EXPECT_EQ(script->mapLocItems[0]->shown, c.shown);
        }
        // The location without records stays hidden.
        EXPECT_FALSE(script->mapLocItems[1]->shown);
    }
}

TEST_F(MapTest, TheMapCentresOnceALevelOnTheFirstActiveLocation) {
    AddRecord(kTaj, 0, 2);      // nothing left: not the one
    AddRecord(kMonkey, 1);
    script->mapFirstPassDone = false;
    Enter(State::kMap);
    EXPECT_EQ(ts::Point(script->mapPositionX, script->mapPositionY), ts::Point(400 - 500, 300 - 400));
    EXPECT_TRUE(script->mapFirstPassDone);
    EXPECT_EQ(script->nextLocation, 1);

    // Its scrolling screen still to visit: the scrolling-screen point, and
    // the vehicle's icon.
    script->levelItems.back()->isScrollingLocked = L"train";
    script->mapFirstPassDone = false;
    Enter(State::kMap);
    EXPECT_EQ(ts::Point(script->mapPositionX, script->mapPositionY), ts::Point(400 - 450, 300 - 350));
    EXPECT_EQ(script->mapLocItems[1]->scrollingSceneName, L"train");
    EXPECT_EQ(script->mapItems[1]->GetAnim()->GetCels(), 3);

    // Already centred in this level: the offset stays.
    script->mapPositionX = 12;
    script->mapPositionY = 34;
    Enter(State::kMap);
    EXPECT_EQ(ts::Point(script->mapPositionX, script->mapPositionY), ts::Point(12, 34));
}

TEST_F(MapTest, OneSunstoneGlowPerCompletedLevelInARow) {
    DefineImage("map_sunstone_glow_09", 3);
    DefineImage("map_sunstone_glow_10", 5);
    AddRecord(kTaj, 1);
    Enter(State::kMap);
    EXPECT_TRUE(script->mapRevealItems.empty()) << "level 1 has none";

    script->currentLevel = 11;
    Enter(State::kMap);
    ASSERT_EQ(script->mapRevealItems.size(), 10u);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(script->mapRevealItems[size_t(n - 1)]->GetPosition(), ts::Point(31 * n + 138, 23)) << n;
    ASSERT_NE(script->mapRevealItems[8]->GetAnim(), nullptr);
    EXPECT_EQ(script->mapRevealItems[8]->GetAnim()->GetCels(), 3);
    ASSERT_NE(script->mapRevealItems[9]->GetAnim(), nullptr);
    EXPECT_EQ(script->mapRevealItems[9]->GetAnim()->GetCels(), 5);

    // A saved game past the bar's slots: no more glows than slots.
    script->currentLevel = 40;
    Enter(State::kMap);
    EXPECT_EQ(script->mapRevealItems.size(), size_t(MinGameScript::kMapSlotCount));
}

TEST_F(MapTest, ACompletedScrollingScreenRevealsItsLocation) {
    LevelItemsRecord& record = AddRecord(kMonkey, 1);
    record.isScrollingLocked = L"train";
    script->mapRevealPending = true;
    script->chosenScrollingLocation = 1;
    script->mapPositionX = -100;
    script->mapPositionY = -50;
    Enter(State::kMap);
    EXPECT_FALSE(script->mapRevealPending);
    EXPECT_TRUE(record.scrollingVisited);
    EXPECT_TRUE(script->mapLocItems[1]->scrollingSceneName.empty());
    const MapItem& marker = *script->mapItems[1];
    EXPECT_EQ(marker.GetAnim()->GetCels(), 2);  // the search-scene icon
    EXPECT_EQ(marker.GetPosition(), ts::Point(-100 + 500, -50 + 400));
    EXPECT_TRUE(script->mapReveal->IsVisible());
    EXPECT_EQ(script->mapReveal->GetPosition(), marker.GetPosition());
    EXPECT_NE(ModifierOf<mapRevealCycler>(script->mapReveal.get()), nullptr);
    EXPECT_NE(ModifierOf<Fader>(&marker), nullptr);

    // A reveal of a location the map does not have changes nothing.
    script->mapRevealPending = true;
    script->chosenScrollingLocation = 9;
    Enter(State::kMap);
    EXPECT_FALSE(script->mapRevealPending);
}

TEST_F(MapTest, TheLocationJustLeftScrollsTheMapOnToTheNextActiveOne) {
    AddRecord(kTaj, 0, 2);  // all found there
    AddRecord(kShangri, 1);
    script->selectedMapLocation = 0;
    Enter(State::kMap);
    auto* fader = ModifierOf<MapLocFader>(script->mapItems[0].get());
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->GetMapPoint(), ts::Point(900, 700));

    // No other active location: back to its own point.
    script->levelItems.pop_back();
    script->selectedMapLocation = 0;
    Enter(State::kMap);
    fader = ModifierOf<MapLocFader>(script->mapItems[0].get());
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->GetMapPoint(), ts::Point(100, 100));
}

TEST_F(MapTest, AnOrdinaryVisitTurnsEverySpokeIntoAButtonKeepingItsCentre) {
    AddRecord(kTaj, 1);
    Enter(State::kMap);
    const SpokeNode& spoke = *script->mapSpokes[0];
    EXPECT_EQ(spoke.value, 1);
    EXPECT_EQ(spoke.GetWidth(), 20);
    EXPECT_EQ(spoke.GetHeight(), 12);
    EXPECT_EQ(script->mapActor->GetScaleX(), 1.0);
    EXPECT_TRUE(script->mapReady);
    EXPECT_EQ(Requested(), -1);
}

TEST_F(MapTest, TheFirstMapOfAGameStartsTheZoomFromTheOverview) {
    AddRecord(kTaj, 1);
    script->isNewGame = true;
    Enter(State::kMap);
    EXPECT_FALSE(script->isNewGame);
    EXPECT_DOUBLE_EQ(script->mapActor->GetScaleX(), 0.27);
    EXPECT_EQ(script->mapActor->GetPosition(), ts::Point(-690, -730));
    EXPECT_EQ(script->GetState(), 0);
    EXPECT_EQ(Requested(), State::kIntroPause);
    EXPECT_FALSE(script->mapItems[0]->IsVisible());
    EXPECT_FALSE(script->mapSpokes[0]->IsVisible());
    EXPECT_EQ(script->mapSpokes[0]->value, 0) << "the spokes become buttons after the intro";
}

}  // namespace
