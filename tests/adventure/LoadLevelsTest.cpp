// The level load: the first load of a run reads the data files and makes
// the run's HUD actors, every load resets the per-game state; the hint
// buttons, the resume of a saved game and the search scene's in-play test.
#include <gtest/gtest.h>

#include <string>

#include "adventure/app/MinGame.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

using adventuretest::AdventureTest;

// Exercises LoadLevels on a small set of data files, then the pieces around it. The first load
// fills the level, screen and tip lists and creates the interface actors; a second load must keep
// those objects and reset only the state of the game. SetUp writes the files and connects the
// script to a MinGame, which receives the loading step. The tests after the fixture's own use the
// plain AdventureTest, filling in by hand the few script fields that each method reads.
class LoadLevelsTest : public AdventureTest {
protected:
    // The base SetUp runs first because it provides the script and data folder used here.
    void SetUp() override {
        AdventureTest::SetUp();
        // The numbers come back in later checks: level 1's 65 becomes the clock text, and the
        // spawn delays 400, 50 and 70 are what the tips' countdowns return to.
        WriteScript("xml/scripts/levels.xml",
                    "<?xml version='1.0'?><data><levels><level number='1' time='65'>"
                    "<location name='phuket' set='1'/><location name='chineseJunk' set='2'/></level>"
                    "<level number='2' time='240'><location name='vladivostok' set='1'/></level></levels>"
                    "<tooltips><tooltip spawn_in='search' spawn_delay='400'/><tooltip spawn_in='gui'/>"
                    "<tooltip spawn_in='adv' spawn_delay='50'/><tooltip spawn_in='map' spawn_delay='70'/>"
                    "<tooltip spawn_in='upgrade'/><tooltip spawn_in='timer'/></tooltips></data>");
        // Only one search screen and one scrolling screen get a file. The load still has to make
        // the full lists, so a missing screen file must not stop it.
        WriteScript("xml/scripts/HOG_Screens/phuket.xml",
                    "<hogResources><hogSound music='Music_2'/><hogitems><hogitem/></hogitems></hogResources>");
        WriteScript("xml/scripts/SS_Screens/sky_1.xml",
                    "<hogResources><SSSSound music='Scrolling_Screen2'/><set_1/></hogResources>");
        DefineImage("gui_dark_numbers", 55, 4, 4);
        script->game = &game;
        // A value no real level has, so that finding 1 after the load proves the load set it.
        script->currentLevel = -13;
    }
    // The game is a member of this class and is destroyed before the base class's members, so the
    // script's pointer to it is cleared before the base tears anything down.
    void TearDown() override {
        script->game = nullptr;
        AdventureTest::TearDown();
    }

    MinGame game;
};

TEST_F(LoadLevelsTest, FirstLoadReadsTheFilesAndMakesTheRunsActors) {
    // The main menu's script item leaves its parent with its children.
    script->sceneNode->AddChild(&script->mainMenuScriptItem);
    // Lives on the stack, so the load must really detach it; the checks below look at the link
    // from both sides, parent and child.
    Item menuChild;
    script->mainMenuScriptItem.AddChild(&menuChild);
    script->LoadLevels();
    EXPECT_EQ(script->mainMenuScriptItem.GetParent(), nullptr);
    EXPECT_TRUE(script->mainMenuScriptItem.GetChildren().empty());
    EXPECT_EQ(menuChild.GetParent(), nullptr);
    EXPECT_EQ(game.GetLoadingStep(), 100);
    ASSERT_EQ(script->levels.size(), 2u);
    EXPECT_EQ(script->levels[0]->locations.size(), 2u);
    ASSERT_EQ(script->hogScreens.size(), 19u);
    // Location ids follow the list order from 5001 on, so the 19 screens run from 5001 to 5019.
    // Inserting a screen in the middle would shift every id after it.
    for (size_t i = 0; i < 19; ++i) EXPECT_EQ(script->hogScreens[i]->locationId, 5001 + static_cast<int>(i));
    // Index 5, location 5006, is the screen that reads phuket.xml, the only one given content
    // here.
    EXPECT_EQ(script->hogScreens[5]->music, L"Music_2");
    EXPECT_EQ(script->hogScreens[5]->items.size(), 1u);
    ASSERT_EQ(script->scrollingScreens.size(), 3u);
    EXPECT_EQ(script->scrollingScreens[0]->name, L"boat");
    EXPECT_EQ(script->scrollingScreens[1]->name, L"airship");
    EXPECT_EQ(script->scrollingScreens[2]->name, L"train");
    // The airship screen takes its data from sky_1.xml, so the screen's name and its file's name
    // differ.
    EXPECT_EQ(script->scrollingScreens[1]->music, L"Scrolling_Screen2");

    struct Coin {
        // A reference, because a unique_ptr cannot be copied into the table.
        const std::unique_ptr<Actor>& actor;
        ts::Point position;
        int priority;
    } const coins[] = {
        {script->coinAnim1, {-21, 111}, 23000}, {script->coinAnim2, {18, 111}, 23000},
        {script->coinAnim3, {60, 111}, 23000},  {script->coinPulse1, {1, 137}, 22500},
        {script->coinPulse2, {42, 137}, 22500}, {script->coinPulse3, {83, 137}, 22500},
        {script->coinIcon1, {20, 154}, 22000},  {script->coinIcon2, {59, 154}, 22000},
    };
    // The priorities order the coin actors: the animations at 23000 cover the pulses at 22500,
    // which cover the icons at 22000. All of them start hidden.
    for (const Coin& coin : coins) {
        ASSERT_TRUE(coin.actor);
        EXPECT_EQ(coin.actor->GetPosition(), coin.position);
        EXPECT_EQ(coin.actor->GetPriority(), coin.priority);
        EXPECT_FALSE(coin.actor->IsVisible());
        EXPECT_EQ(coin.actor->GetParent(), script->sceneNode.get());
    }
    EXPECT_EQ(script->hintButtons.size(), 10u);
    ASSERT_TRUE(script->dragonfly);
    // The dragonfly waits at negative coordinates, up and to the left of the origin.
    EXPECT_EQ(script->dragonfly->GetPosition(), ts::Point(-300, -300));
    EXPECT_EQ(script->dragonfly->GetPriority(), 25000);
    EXPECT_TRUE(script->scoreDisplay && script->jewelCounter && script->toolTipBack && script->clockDigit1);
    EXPECT_EQ(script->mapSlots.size(), static_cast<size_t>(MinGameScript::kMapSlotCount));

    EXPECT_EQ(script->currentLevel, 1);
    EXPECT_TRUE(script->isNewGame);
    EXPECT_TRUE(script->launchJournalFirstTime);
    // The opening movie is only requested: it is read from the delayed state, so the change is
    // still pending when the load returns.
    EXPECT_EQ(script->GetDelayedState(), State::kOpeningMovie);
    EXPECT_EQ(script->hudReady, 15);
    EXPECT_EQ(script->dragonflyTimer, 30000);
    EXPECT_EQ(script->pieceStep, -1);
    EXPECT_EQ(script->advFoundTimer, -1);
}

TEST_F(LoadLevelsTest, FirstLoadLeavesTheGamesInterfaceHiddenForTheScreenThatComesNext) {
    script->LoadLevels();
    // Collected after the load, because the load creates these actors and the pointers taken
    // earlier would be null.
    Item* hud[] = {script->freezeButton.get(), script->clockBack.get(),   script->clockFront.get(),
                   script->clockDigit1.get(),  script->clockDigit4.get(), script->scoreDisplay.get(),
                   script->jewelCounter.get()};
    for (Item* item : hud) {
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->IsVisible());
    }
}

TEST_F(LoadLevelsTest, SecondLoadReadsNothingAndResetsTheGame) {
    script->LoadLevels();
    // The addresses are kept so that the second load can be shown to reuse the same objects and
    // not build equal ones in their place.
    MyButton* firstHint = script->hintButtons[0].get();
    Actor* coin = script->coinAnim1.get();
    Actor* digit = script->clockDigit1.get();

    // A game played for a while.
    script->coins = 2;
    script->jewels = 40;
    script->levelJewels = 3;
    script->totalScore = 9000;
    script->levelScore = 800;
    script->searchScreenScore = 70;
    script->totalScoreToCount = 12;
    script->wrongClicks = 4;
    // Each field gets a value that differs from the one expected after the reset. A field the
    // reset leaves out therefore shows up as a failure and cannot pass by chance.
    script->currentLevel = 3;
    script->mapDragging = true;
    script->mapPositionX = -400;
    script->mapPositionY = -300;
    script->mapDragLastX = 5;
    script->mapMinX = 0;
    // The countdowns are put near or at their end, at 3, 0 and 1, as if the tips had been waiting
    // for some time.
    script->hogTips->tips[0].delayLeft = 3;
    script->hogTips->index = 1;
    script->hogTips->flags[0] = script->hogTips->flags[1] = true;
    script->guiTips->flags[2] = true;
    script->advTips->flags[2] = true;
    script->advTips->tips[0].delayLeft = 0;
    script->mapTips->tips[0].delayLeft = 1;
    script->mapTips->index = 1;
    script->timerTip->shown = true;
    script->timeLeft = 1;  // the scene build gives the level's 65 s
    script->freezeActive = true;
    script->marketingShown = true;  // the first map showed the pop-up

    script->LoadLevels();
    EXPECT_EQ(game.GetLoadingStep(), 100);
    // Unchanged counts here and unchanged addresses below show that the second load neither adds
    // to the lists nor replaces the actors.
    EXPECT_EQ(script->levels.size(), 2u);
    EXPECT_EQ(script->hogScreens.size(), 19u);
    EXPECT_EQ(script->scrollingScreens.size(), 3u);
    EXPECT_EQ(script->hintButtons.size(), 10u);
    EXPECT_EQ(script->hintButtons[0].get(), firstHint);
    EXPECT_EQ(script->coinAnim1.get(), coin);
    EXPECT_EQ(script->clockDigit1.get(), digit);

    EXPECT_EQ(script->coins, 0);
    EXPECT_EQ(script->jewels, 0);
    EXPECT_EQ(script->levelJewels, 0);
    EXPECT_EQ(script->totalScore, 0);
    EXPECT_EQ(script->levelScore, 0);
    EXPECT_EQ(script->searchScreenScore, 0);
    EXPECT_EQ(script->totalScoreToCount, 0);
    EXPECT_EQ(script->wrongClicks, 0);
    EXPECT_EQ(script->currentLevel, 1);
    EXPECT_FALSE(script->mapDragging);
    EXPECT_EQ(script->mapPositionX, 0);
    EXPECT_EQ(script->mapPositionY, 0);
    EXPECT_EQ(script->mapDragLastX, 0);
    // The drag limits are set by the load too, not only the map's position: the 0 written above is
    // back to -1562.
    EXPECT_EQ(script->mapMinX, -1562);
    EXPECT_EQ(script->mapMinY, -1452);
    EXPECT_EQ(script->mapMaxX, 180);
    EXPECT_EQ(script->mapMaxY, 160);
    // Each countdown is refilled from its own tip's spawn delay: 3 goes back to 400, 0 to 50 and 1
    // to 70. The index and flags return to their start as well, so the tips can be shown again in
    // the new game.
    EXPECT_EQ(script->hogTips->tips[0].delayLeft, 400);
    EXPECT_EQ(script->hogTips->index, 0);
    EXPECT_FALSE(script->hogTips->flags[0] || script->hogTips->flags[1]);
    EXPECT_FALSE(script->guiTips->flags[2]);
    EXPECT_FALSE(script->advTips->flags[2]);
    EXPECT_EQ(script->advTips->tips[0].delayLeft, 50);
    EXPECT_EQ(script->mapTips->tips[0].delayLeft, 70);
    EXPECT_EQ(script->mapTips->index, 0);
    EXPECT_FALSE(script->timerTip->shown);
    EXPECT_FALSE(script->freezeActive);
    EXPECT_FALSE(script->marketingShown);

    // The clock shows the time left: 1 min 05 s.
    EXPECT_EQ(script->clockText2, L"0105");
    EXPECT_EQ(script->clockText1, L"0105");
    // The digits' cels run backwards in steps of five, so a digit d shows cel 50 - 5 * d. For 0105
    // that gives 50 for 0, 45 for 1, 50 for 0 and 25 for 5.
    EXPECT_EQ(script->clockDigit1->GetCel(), 50);
    EXPECT_EQ(script->clockDigit2->GetCel(), 45);
    EXPECT_EQ(script->clockDigit3->GetCel(), 50);
    EXPECT_EQ(script->clockDigit4->GetCel(), 25);
}

// A rebuild without a full load has to finish the progress as well: the step starts at 40, in the
// middle, and must end at 100.
TEST_F(LoadLevelsTest, RebuildLocationEndsTheLoadingSteps) {
    game.SetLoadingStep(40);
    script->RebuildLocation();
    EXPECT_EQ(game.GetLoadingStep(), 100);
}

TEST_F(AdventureTest, HintButtonsInTwoRowsHiddenAndDisabled) {
    script->CreateHintButtons();
    // Five buttons to a row, 24 apart, with the second row 21 lower. Button i sits at x = 18 + 24
    // * (i % 5) and y = 85 + 21 * (i / 5), so button 7 is at 66,106.
    const ts::Point positions[] = {{18, 85}, {42, 85}, {66, 85}, {90, 85}, {114, 85},
                                   {18, 106}, {42, 106}, {66, 106}, {90, 106}, {114, 106}};
    ASSERT_EQ(script->hintButtons.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const MyButton& button = *script->hintButtons[i];
        EXPECT_EQ(button.GetPosition(), positions[i]) << i;
        EXPECT_FALSE(button.IsVisible());
        EXPECT_FALSE(button.IsEnabled());
        // All ten share one click id, so the id alone does not tell which of them was clicked.
        EXPECT_EQ(button.GetClickID(), ClickId::kHint);
        EXPECT_EQ(button.GetPriority(), 25000);
        EXPECT_EQ(button.GetParent(), script->sceneNode.get());
    }
}

// The saved state is not always the one resumed. A search scene or scrolling screen goes back to
// the map, and board play goes through entering the board. The map, journal, score tally and
// upgrade shop are requested as saved.
TEST_F(AdventureTest, ResumedGamesCoinsAndState) {
    struct Case {
        // These four are the inputs of a case; the remaining fields are what is expected after the
        // resume.
        int coins, hints, capacity, savedState;
        bool icon1, icon2;
        // Three or more coins are cashed in and the count drops to 0. With 3 coins and 1 of 3
        // hints, the hints become 2. With 4 coins and all 3 hints held, the hints stay at 3 and
        // 500 points are added to the scores instead. Both cases also raise the special award to
        // 1. One or two coins are kept and light as many icons.
        int coinsAfter, hintsAfter, searchScore, total, requested, special;
    } const cases[] = {
        {1, 0, 3, State::kMap, true, false, 1, 0, 0, 0, State::kMap, 0},
        {2, 0, 3, State::kSearchScene, true, true, 2, 0, 0, 0, State::kMap, 0},
        {3, 1, 3, State::kJournal, false, false, 0, 2, 0, 0, State::kJournal, 1},
        {4, 3, 3, State::kScoreTally, false, false, 0, 3, 500, 500, State::kScoreTally, 1},
        {0, 0, 3, State::kBoardPlay, false, false, 0, 0, 0, 0, State::kEnterBoard, 0},
        {0, 0, 3, State::kUpgradeShop, false, false, 0, 0, 0, 0, State::kUpgradeShop, 0},
        {0, 0, 3, State::kScrollingScreen, false, false, 0, 0, 0, 0, State::kMap, 0},
    };
    // The icons are normally made by the full load, which does not run here, so the test supplies
    // them.
    script->coinIcon1 = std::make_unique<Actor>();
    script->coinIcon2 = std::make_unique<Actor>();
    for (const Case& c : cases) {
        // The same two icons serve every case, so they are hidden again to keep the two lit by the
        // second case from showing in the third.
        script->coinIcon1->SetVisible(false);
        script->coinIcon2->SetVisible(false);
        script->coins = c.coins;
        script->hints = c.hints;
        script->hintCapacity = c.capacity;
        // The scores and awards are cleared for each case, or the 500 points of the fourth would
        // carry over into those after it.
        script->searchScreenScore = 0;
        script->totalScore = 0;
        script->levelScore = 0;
        script->awards = {};
        script->ResumeSavedGame(c.savedState);
        EXPECT_EQ(script->coinIcon1->IsVisible(), c.icon1) << c.coins;
        EXPECT_EQ(script->coinIcon2->IsVisible(), c.icon2) << c.coins;
        EXPECT_EQ(script->coins, c.coinsAfter) << c.coins;
        EXPECT_EQ(script->hints, c.hintsAfter) << c.coins;
        EXPECT_EQ(script->searchScreenScore, c.searchScore) << c.coins;
        EXPECT_EQ(script->totalScore, c.total) << c.coins;
        EXPECT_EQ(script->levelScore, c.total) << c.coins;
        EXPECT_EQ(script->awards[MinGameScript::kAwardYoureSpecial], c.special) << c.coins;
        // The state is read as a delayed request, since resuming does not enter it at once. The
        // message prints the saved state, because several cases share the same coin count.
        EXPECT_EQ(script->GetDelayedState(), c.requested) << c.savedState;
    }
}

// A scene is in play while enough time is left and at least one thing remains to be done: an item
// to find, an open adventure target or a dragonfly not yet found at this location.
TEST_F(AdventureTest, SceneInPlay) {
    struct Case {
        const char* name;
        // The limit is inclusive: 2000 still counts as in play and 1999 does not. The case at 1999
        // has an item, a target and a dragonfly all open, which shows that time overrules the
        // three of them.
        int timeLeft;
        // The item counts only if it is to be found and is not a coin, found or collected; each of
        // these is switched on its own in one case. The adventure target counts while it is active
        // and not finished.
        bool toFind, coin, found, collected, advTarget, advFinished;
        int dragonflyLocation;  // 0: no record
        bool dragonflyFound;
        bool inPlay;
    } const cases[] = {
        {"ItemsLeftAt1999", 1999, true, false, false, false, true, false, 7, false, false},
        {"ItemLeftAt2000", 2000, true, false, false, false, false, false, 0, false, true},
        {"OnlyACoin", 5000, true, true, false, false, false, false, 0, false, false},
        {"ItemFound", 5000, true, false, true, false, false, false, 0, false, false},
        {"ItemCollected", 5000, true, false, false, true, false, false, 0, false, false},
        {"NotAFind", 5000, false, false, false, false, false, false, 0, false, false},
        {"AdventureTargetOpen", 5000, false, false, false, false, true, false, 0, false, true},
        {"AdventureTargetDone", 5000, false, false, false, false, true, true, 0, false, false},
        {"DragonflyHere", 5000, false, false, false, false, false, false, 7, false, true},
        {"DragonflyFound", 5000, false, false, false, false, false, false, 7, true, false},
        {"DragonflyElsewhere", 5000, false, false, false, false, false, false, 8, false, false},
    };
    for (const Case& c : cases) {
        // Both lists are emptied so that each case sees only its own item and dragonfly record.
        script->sceneItems.clear();
        script->levelItems.clear();
        auto item = std::make_unique<HOGItem>();
        item->toFind = c.toFind;
        item->isCoin = c.coin;
        item->found = c.found;
        item->collected = c.collected;
        script->sceneItems.push_back(std::move(item));
        script->timeLeft = c.timeLeft;
        script->advTargetActive = c.advTarget;
        script->advItemFinished = c.advFinished;
        // The scene's location is 7 in every case, so a record for 7 is here and the one for 8 is
        // elsewhere and must be ignored.
        script->locationId = 7;
        // With 0 no record is added, so the check also runs on an empty list.
        if (c.dragonflyLocation) {
            auto record = std::make_unique<LevelItemsRecord>();
            record->locationId = c.dragonflyLocation;
            record->hasDragonFly = true;
            record->dragonFlyFound = c.dragonflyFound;
            script->levelItems.push_back(std::move(record));
        }
        EXPECT_EQ(script->IsSceneInPlay(), c.inPlay) << c.name;
    }
}

}  // namespace
