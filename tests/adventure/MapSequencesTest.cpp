// The map's sunstone sequence, the first-visit intro with the promotion
// pop-up, and the level change's counters and clock.
#include <gtest/gtest.h>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "scene/Scaler.h"
#include "shell/Thread.h"
#include "tests/adventure/support/MapFixture.h"

namespace {

using adventuretest::MapTest;

// Plays the map's timed sequences by hand: a test enters one state after another with Enter and
// reads, through Delayed, which state the script has put off and by how much. The sunstone tests
// go from the map entry over the slots and the scroll back to a map whose spokes are buttons.
// MapIntroTest builds on the same set-up and starts where a new game has just entered its first
// map. The last two tests check what the level change resets, deletes and replaces.
class MapSequencesTest : public MapTest {
protected:
    // One clue at kTaj keeps the level going; with nothing left anywhere, entering the map would
    // go to the board and build no map. The other locations of the layout have no records, which
    // the checks on index 1 rely on.
    void SetUp() override {
        MapTest::SetUp();
        DefineImage("map_slot_brackets", 6);
        DefineImage("map_behind_jewel_glow", 1);
        DefineImage("map_sunstone_topglitter", 4);
        script->CreateMapSlots();
        script->sunstoneGlow = std::make_unique<Actor>();
        script->sunstoneSfx = std::make_unique<Actor>();
        script->mapRevealShade = std::make_unique<Actor>();
        AddRecord(kTaj, 1);
    }
    // The map of a level just completed, entered with the sunstone due.
    void EnterAfterLevel(int level) {
        script->currentLevel = level;
        script->sunstonePending = true;
        Enter(State::kMap);
    }
};

TEST_F(MapSequencesTest, TheSunstoneSequenceStartsAfterACompletedLevel) {
    EnterAfterLevel(2);
    EXPECT_FALSE(script->sunstonePending);
    EXPECT_TRUE(script->skipRunningSequence);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kSunstoneFlies);
    EXPECT_EQ(delay, 2500);
    EXPECT_EQ(script->mapItems[0]->GetPosition(), ts::Point(-300, -300));
    EXPECT_TRUE(script->sunstoneGlow->IsVisible());
    EXPECT_EQ(script->mapRevealShade->GetAlpha(), 150);
    EXPECT_FALSE(script->mapRevealItems[0]->IsVisible()) << "the won glow waits for the sunstone";

    // Level 1 never plays it.
    script->CancelDelayedState();
    EnterAfterLevel(1);
    // The answer -1 means that nothing is delayed. The cancel above is needed because
    // kSunstoneFlies from level 2 could still be waiting and would be taken for level 1's.
    EXPECT_EQ(Delayed(), -1);
}

TEST_F(MapSequencesTest, SlotsLightOneAfterAnotherWithNoStateBetween) {
    struct Case {
        int level;
        int slots;
    };
    // The level in a case is the current one, and one slot fewer lights up: level 2 gives 1 slot,
    // level 6 gives 5.
    for (const Case c : {Case{2, 1}, Case{6, 5}}) {
        SCOPED_TRACE(c.level);
        EnterAfterLevel(c.level);
        Enter(State::kSunstoneSlotFrame);
        EXPECT_EQ(script->mapRevealIndex, 0);
        int delay = 0;
        EXPECT_EQ(Delayed(&delay), State::kSunstoneSlotLights);
        int lit = 0;
        for (;;) {
            Enter(State::kSunstoneSlotLights);
            ++lit;
            EXPECT_TRUE(script->mapSlotGlitters[size_t(lit - 1)]->Item::IsVisible());  // shown at alpha 0
            EXPECT_EQ(Requested(), State::kSunstoneNextSlot);
            Enter(State::kSunstoneNextSlot);
            // The call in this condition also writes the delay, so after the break it holds the
            // wait before the scroll, the 1500 checked below the loop.
            if (Delayed(&delay) == State::kSunstoneMapScroll) break;
            EXPECT_EQ(script->GetState(), 0);
            EXPECT_EQ(script->GetNextState(), 0);
            EXPECT_EQ(Delayed(&delay), State::kSunstoneSlotLights);
            // The wait gets shorter as the level goes up. Level 6 waits (32 - 6) * 20 = 520 before
            // each of its four further slots; level 2 has a single slot and leaves the loop before
            // this check.
            EXPECT_EQ(delay, (32 - c.level) * 20);
            ASSERT_LT(lit, 25);
        }
        EXPECT_EQ(lit, c.slots);
        EXPECT_EQ(delay, 1500);
        script->CancelDelayedState();
    }
}

TEST_F(MapSequencesTest, ALevelPastTheSlotBarLightsOnlyTheSlotsThatExist) {
    EnterAfterLevel(30);
    for (int state : {State::kSunstoneFlies, State::kSunstoneGlowLights, State::kSunstoneSlotFrame}) Enter(state);
    int lit = 0;
    int delay = 0;
    do {
        Enter(State::kSunstoneSlotLights);
        Enter(State::kSunstoneNextSlot);
        // Counted before the loop asks what is delayed, so the last slot is included. By the rule
        // of one slot fewer than the level, level 30 would ask for 29.
        ++lit;
        ASSERT_LT(lit, 40);
    } while (Delayed(&delay) != State::kSunstoneMapScroll);
    EXPECT_EQ(lit, MinGameScript::kMapSlotCount);
}

// Measured from (400, 300), the targets lie 0, about 58 and 600 away. The first two count as 100
// and give 100 * 1.8 * 1.5 + 1400 = 1670; the third gives 3020. The third distance is not taken
// from the second target, which would make it about 572.
TEST_F(MapSequencesTest, TheWaitForTheScrollGrowsWithItsDistance) {
    struct Case {
        ts::Point target;
        int delay;
    };
    Enter(State::kMap);
    // d is at least 100; 1.8 is the default timeTakenMultiplier.
    for (const Case c : {Case{{400, 300}, int(100 * 1.8 * 1.5 + 1400)}, Case{{430, 250}, int(100 * 1.8 * 1.5 + 1400)},
                         Case{{1000, 300}, int(600 * 1.8 * 1.5 + 1400)}}) {
        script->sunstoneTarget = c.target;
        Enter(State::kSunstoneMapScroll);
        int delay = 0;
        EXPECT_EQ(Delayed(&delay), State::kSunstoneSitesAppear);
        EXPECT_EQ(delay, c.delay) << c.target.x;
        // The new offset is stored on entry, before the scroll has run. It brings the target to x
        // 400 on the screen: a target at 1000 gives -600.
        EXPECT_EQ(script->mapPositionX, 400 - c.target.x);
    }
}

TEST_F(MapSequencesTest, TheSequenceEndsWithTheMapCurrentAndItsSpokesReady) {
    EnterAfterLevel(2);
    Enter(State::kSunstoneMapScroll);
    Enter(State::kSunstoneSitesAppear);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kSunstoneSequenceEnd);
    EXPECT_EQ(delay, 1900);
    EXPECT_TRUE(script->mapItems[0]->Item::IsVisible());
    EXPECT_EQ(script->mapItems[0]->GetAlpha(), 0);
    EXPECT_FALSE(script->mapItems[1]->Item::IsVisible()) << "an inactive location stays hidden";
    Enter(State::kSunstoneSequenceEnd);
    // The map becomes current with no change pending, so it is not entered a second time; an entry
    // would build its lists afresh.
    EXPECT_EQ(script->GetState(), State::kMap);
    EXPECT_EQ(script->GetNextState(), State::kMap);
    EXPECT_FALSE(script->IsChangePending());
    EXPECT_FALSE(script->skipRunningSequence);
    EXPECT_EQ(script->mapSpokes[0]->value, 1);
    EXPECT_TRUE(script->mapCluesLeft[0]->IsVisible());
    EXPECT_FALSE(script->mapCluesLeft[1]->IsVisible()) << "an inactive location's counter";
}

class MapIntroTest : public MapSequencesTest {
protected:
    void SetUp() override {
        MapSequencesTest::SetUp();
        script->promoPopupLogo = std::make_unique<Actor>();
        script->promoPopupBack = std::make_unique<Actor>();
        script->promoPopupText = std::make_unique<TextBlock>();
        script->promoPopupButton = std::make_unique<MyButton>();
        script->marketingText = L"Visit us";
        script->isNewGame = true;
        Enter(State::kMap);
    }
    // Puts the present day inside or outside the promotion without touching the clock: 2000 to
    // 2200 contains it, 2000 to 2001 is over.
    void SetPromotion(bool active) {
        // Day, month, year, hour, minute, second.
        script->marketingStart = {1, 1, 2000, 0, 0, 0};
        script->marketingEnd = active ? std::array<int, 6>{1, 1, 2200, 0, 0, 0} : std::array<int, 6>{1, 1, 2001, 0, 0, 0};
    }
};

TEST_F(MapIntroTest, TheIntroZoomsFromTheOverviewOntoTheMap) {
    script->mapPositionX = -120;
    script->mapPositionY = -80;
    Enter(State::kIntroPause);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kIntroZoom);
    EXPECT_EQ(delay, 1200);
    Enter(State::kIntroZoom);
    EXPECT_EQ(Delayed(&delay), State::kIntroSitesAppear);
    EXPECT_EQ(delay, 5000);
    auto* zoom = ModifierOf<Scaler>(script->mapActor.get());
    ASSERT_NE(zoom, nullptr);
    EXPECT_DOUBLE_EQ(zoom->GetEndScaleX(), 1.0);
    Enter(State::kIntroSitesAppear);
    EXPECT_EQ(Delayed(&delay), State::kIntroEnd);
    EXPECT_EQ(delay, 1800);
}

// The pop-up needs four things at once: not shown before, the page loaded, a date in the period
// and the promotion not switched off. Each case that stays closed breaks just one of them.
TEST_F(MapIntroTest, ThePopUpShowsOnceAfterThePageLoadedInThePromotion) {
    struct Case {
        const char* what;
        bool shownBefore;
        bool pageLoaded;
        bool active;
        bool opens;
        bool disabled = false;
    };
    const Case cases[] = {
        {"all set", false, true, true, true},
        {"shown already", true, true, true, false},
        {"page not loaded", false, false, true, false},
        {"out of the period", false, true, false, false},
        // Its logo never shows: the pop-up would point at nothing.
        {"the promotion switched off", false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script->marketingShown = c.shownBefore;
        script->marketingDisabled = c.disabled;
        script->SetPageLoaded(c.pageLoaded);
        SetPromotion(c.active);
        // One script serves all the cases, so what an earlier case opened has to be put back
        // before the next.
        script->promoPopupOpen = false;
        script->promoPopupLogo->SetVisible(false);
        Enter(State::kIntroEnd);
        EXPECT_EQ(script->GetState(), State::kMap);
        EXPECT_FALSE(script->skipRunningSequence);
        EXPECT_EQ(script->promoPopupOpen, c.opens);
        EXPECT_EQ(script->promoPopupLogo->Item::IsVisible(), c.opens);  // shown at alpha 0, fading in
        if (c.opens) {
            EXPECT_TRUE(script->marketingShown);
            // The response page has not been closed: the scenes' logo waits.
            EXPECT_FALSE(script->marketingHasBeenFound);
            EXPECT_EQ(script->promoPopupText->GetText(), L"Visit us");
            EXPECT_TRUE(script->promoPopupButton->IsEnabled());
        }
    }
    // Once shown, a second intro shows nothing.
    script->marketingDisabled = false;
    script->promoPopupOpen = false;
    // Cleared by hand because the loop's opened pop-up has set it. The second kIntroEnd below
    // finds it set once more and opens nothing, though the page and the period still fit.
    script->marketingShown = false;
    script->SetPageLoaded(true);
    SetPromotion(true);
    Enter(State::kIntroEnd);
    EXPECT_TRUE(script->promoPopupOpen);
    script->promoPopupOpen = false;
    Enter(State::kIntroEnd);
    EXPECT_FALSE(script->promoPopupOpen);
}

TEST_F(MapIntroTest, AfterThePopUpTheSceneAtTheLogosLocationStillShowsItsLogo) {
    script->SetPageLoaded(true);
    SetPromotion(true);
    Enter(State::kIntroEnd);
    ASSERT_TRUE(script->promoPopupOpen);
    script->promoPopupOpen = false;  // its OK button

    // The player then goes into the scene whose file holds the logo.
    script->logoItem = std::make_unique<Actor>();
    script->logoLocationId = script->locationId = 5006;
    script->marketingDisabled = false;
    script->MakeStateCurrent(State::kSearchScene);
    script->EnterSearchSceneState(State::kSearchScene);
    EXPECT_EQ(script->logoItem->GetParent(), script->sceneNode.get());
    EXPECT_TRUE(script->logoItem->Item::IsVisible());
    EXPECT_TRUE(script->logoItem->IsEnabled());
    script->sceneNode->RemoveChild(script->logoItem.get());
}

TEST_F(MapSequencesTest, TheNextLevelStartsWithItsCountersAndClock) {
    DefineImage("clock_digits", 60, 2, 2);
    for (auto* digit : {&script->clockDigit1, &script->clockDigit2, &script->clockDigit3, &script->clockDigit4}) {
        *digit = std::make_unique<Actor>();
        (*digit)->SetAnimByName(L"clock_digits", -1, -1);
    }
    script->levelJewels = 9;
    script->levelScore = 900;
    script->hintCapacity = 4;
    script->wrongClicks = 2;
    script->freezeTimeLevel = 2;
    script->timeLeft = 480000;
    Enter(State::kLevelReady);
    EXPECT_EQ(script->levelJewels, 0);
    EXPECT_EQ(script->levelScore, 0);
    EXPECT_EQ(script->hints, 3);
    EXPECT_EQ(script->wrongClicks, 0);
    EXPECT_EQ(script->freezeTimeRemaining, 120000);
    EXPECT_TRUE(script->sunstonePending);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kJournal);
    EXPECT_EQ(delay, 50);
    EXPECT_EQ(script->clockText1, L"0800");
    EXPECT_EQ(script->clockText2, L"0800");
    // The first three digits fit the cel (10 - digit) * 5: 0 is cel 50 and 8 is cel 10, and in the
    // second time below 9 is cel 5 and 4 is cel 30. The last digit shows its 0 at cel 0 instead.
    EXPECT_EQ(script->clockDigit1->GetCel(), 50);
    EXPECT_EQ(script->clockDigit2->GetCel(), 10);
    EXPECT_EQ(script->clockDigit3->GetCel(), 50);
    EXPECT_EQ(script->clockDigit4->GetCel(), 0);

    // 9:47: 4, 9 ... and a units 0 of the seconds.
    script->timeLeft = (9 * 60 + 40) * 1000 + 999;
    // The time is 580999, which is 9:40 and 999 thousandths. The rest is dropped, not rounded, or
    // the text would read 0941.
    Enter(State::kLevelReady);
    EXPECT_EQ(script->clockText1, L"0940");
    EXPECT_EQ(script->clockDigit2->GetCel(), 5);
    EXPECT_EQ(script->clockDigit3->GetCel(), 30);
    EXPECT_EQ(script->clockDigit4->GetCel(), 0);
}

TEST_F(MapSequencesTest, TheLevelChangeDeletesTheShopAndReplacesAFinishedThread) {
    for (auto& icon : script->upgradeIcons) {
        icon = std::make_unique<Actor>();
        script->sceneNode->AddChild(icon.get());
    }
    for (auto& upgrade : script->upgrades) {
        upgrade.shopItemA = std::make_unique<Item>();
        upgrade.shopItemB = std::make_unique<Item>();
        // One static block serves as the text of all the upgrades, so it outlives the loop. The
        // level change may only clear this pointer; deleting it would free an object that was
        // never allocated with new.
        static TextBlock levelText;
        upgrade.levelText = &levelText;
    }
    script->sceneNode->AddChild(&script->upgradeScriptItem);
    script->loadingLogo = std::make_unique<Actor>();
    Enter(State::kLevelChange);
    // The loading thread is stopped first, so that it does not run alongside the checks. The
    // thread object itself stays, as the check on levelToLevelLoadingThread shows, and the second
    // level change meets it.
    script->StopLoadingThreads();
    for (auto& icon : script->upgradeIcons) EXPECT_EQ(icon, nullptr);
    for (auto& upgrade : script->upgrades) {
        EXPECT_EQ(upgrade.shopItemA, nullptr);
        EXPECT_EQ(upgrade.shopItemB, nullptr);
        EXPECT_EQ(upgrade.levelText, nullptr);
    }
    EXPECT_EQ(script->upgradeScriptItem.GetParent(), nullptr);
    EXPECT_EQ(script->loadingLogo->GetAlpha(), 0);
    ts::Thread* first = script->levelToLevelLoadingThread.get();
    ASSERT_NE(first, nullptr);

    // The next level change joins the finished thread before replacing it.
    Enter(State::kLevelChange);
    script->StopLoadingThreads();
    EXPECT_NE(script->levelToLevelLoadingThread.get(), nullptr);
}

}  // namespace
