// Entering a hidden-object scene's outcomes: the judgement's awards and its
// way on, the coin tooltip, the coins flown to the score, the scene's
// release (the completion banner included), the clock and the counters of
// the level restart after a time-out, and the ways between the map, the
// journal and the main menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adventure/content/Flights.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/StateEntrySupport.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

class SceneOutcomeStatesTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The image has to be defined before SetAnimByName looks it up by name. The cover starts
        // hidden, so that a cover found shown later was shown by the state under test.
        DefineImage("blackImage", 1, 800, 600);
        script->blackOverlay = std::make_unique<Actor>();
        script->blackOverlay->SetAnimByName(L"blackImage", -1, -1);
        script->blackOverlay->SetVisible(false);
        script->sceneNode->AddChild(script->blackOverlay.get());
        // A level that is not complete unless a test says so.
        script->itemsLeft = 1;
    }
    // Entry leaves its way on in one of two places: Requested holds a state asked for at once,
    // Delayed one that waits for a time in milliseconds. Both give -1 when nothing is pending,
    // which the tests use to prove that a state is waiting.
    void Enter(int state) { adventuretest::EnterStateNow(*script, state); }
    int Requested() const { return adventuretest::RequestedState(*script); }
    int Delayed(int* delay = nullptr) const { return adventuretest::DelayedState(*script, delay); }
    // The cover shown and fading in from alpha 0.
    void ExpectCoverFadingIn() const {
        // Shown (the actor counts as hidden at alpha 0).
        ASSERT_TRUE(script->blackOverlay->Item::IsVisible());
        // Alpha is still 0 only because no frame has run since the entry; call this straight after
        // Enter, before any Frame or Run.
        EXPECT_EQ(script->blackOverlay->GetAlpha(), 0);
        EXPECT_GE(CountModifiers<Fader>(script->blackOverlay.get()), 1);
    }
    // The gui tip set with the coin tip at index 2.
    void MakeCoinTipSet() {
        // The coin tip lands at index 2 only because it is appended straight after the tips that
        // MakeGuiTips makes. The state looks at that index, and flags[2] records that it has been
        // shown.
        MakeGuiTips();
        ToolTipRecord tip;
        tip.text = L"coins become points";
        tip.arrowPos = L"left_top";
        tip.position = ts::Point(40, 90);
        script->guiTips->tips.push_back(tip);
    }
};

// Each row sets every input and every award afresh, as the script is shared by all rows. An award
// of 0 is not earned yet, 1 is earned, and a value already above 0 is left alone, as the last row
// shows with 2 staying 2. A hint used costs only the eagle eye award, and a time penalty only the
// on target award.
TEST_F(SceneOutcomeStatesTest, JudgementEarnsTheSceneAwardsUnlessBlockedOrAlreadyEarned) {
    struct Case {
        bool eagleBlocked, targetBlocked, hintUsed, penaltyTaken;
        int journeyBefore, eagleBefore, targetBefore;
        int journey, eagle, target;
    } const cases[] = {
        {false, false, false, false, 0, 0, 0, 1, 1, 1},
        {true, false, false, false, 0, 0, 0, 1, 0, 1},   // eagle eye blocked
        {false, true, false, false, 0, 0, 0, 1, 1, 0},   // on target blocked
        {true, true, false, false, 0, 0, 0, 1, 0, 0},    // nothing to find at the start
        {false, false, true, false, 0, 0, 0, 1, 0, 1},   // a hint used in the level
        {false, false, false, true, 0, 0, 0, 1, 1, 0},   // a time penalty taken
        {false, false, false, false, 2, 1, 2, 2, 1, 2},  // earned or reported stay as they are
    };
    for (const Case& c : cases) {
        script->levelCompleteShown = true;
        script->eagleEyeBlocked = c.eagleBlocked;
        script->onTargetBlocked = c.targetBlocked;
        script->hintUsed = c.hintUsed;
        script->timePenaltyTaken = c.penaltyTaken;
        script->awards[MinGameScript::kAwardTheJourneyBegins] = c.journeyBefore;
        script->awards[MinGameScript::kAwardEagleEye] = c.eagleBefore;
        script->awards[MinGameScript::kAwardOnTarget] = c.targetBefore;
        Enter(State::kSceneJudgement);
        EXPECT_EQ(script->awards[MinGameScript::kAwardTheJourneyBegins], c.journey);
        EXPECT_EQ(script->awards[MinGameScript::kAwardEagleEye], c.eagle);
        EXPECT_EQ(script->awards[MinGameScript::kAwardOnTarget], c.target);
        // Puts the script back into state 0 between the rows, so that each judgement is entered
        // from the same place.
        script->MakeStateCurrent(0);
    }
}

TEST_F(SceneOutcomeStatesTest, JudgementOfALostOrUnfinishedSceneEarnsNothing) {
    script->levelCompleteShown = false;
    Enter(State::kSceneJudgement);
    EXPECT_EQ(script->awards[MinGameScript::kAwardTheJourneyBegins], 0);
    EXPECT_EQ(script->awards[MinGameScript::kAwardEagleEye], 0);
}

TEST_F(SceneOutcomeStatesTest, AnUnfinishedLevelFadesToTheMapAndAFinishedOneOffersTheCoins) {
    // The fixture's itemsLeft of 1 makes the level unfinished: the cover fades in and the teardown
    // follows after 600 ms. With itemsLeft at 0 the same state asks for the coin tooltip at once
    // instead.
    Enter(State::kSceneJudgement);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kSceneTeardown);
    EXPECT_EQ(delay, 600);
    ExpectCoverFadingIn();

    script->MakeStateCurrent(0);
    script->itemsLeft = 0;
    Enter(State::kSceneJudgement);
    EXPECT_EQ(Requested(), State::kCoinToolTip);
}

// Adds one condition at a time and meets it before adding the next, so each change of the answer
// has a single cause. A level without an adventure target or a dragonfly is not held up by them,
// which is why an empty list is enough at the start.
TEST_F(SceneOutcomeStatesTest, LevelCompleteNeedsTheListTheAdventureTaskAndEveryDragonfly) {
    script->itemsLeft = 0;
    EXPECT_TRUE(script->IsLevelComplete());
    script->advTargetName = L"adv_target";
    EXPECT_FALSE(script->IsLevelComplete());
    script->advItemFinished = true;
    EXPECT_TRUE(script->IsLevelComplete());
    auto record = std::make_unique<LevelItemsRecord>();
    record->hasDragonFly = true;
    script->levelItems.push_back(std::move(record));
    EXPECT_FALSE(script->IsLevelComplete());
    script->levelItems.back()->dragonFlyFound = true;
    EXPECT_TRUE(script->IsLevelComplete());
    // With the task done and the dragonfly found, one object left on the list is still enough to
    // make the level incomplete.
    script->itemsLeft = 1;
    EXPECT_FALSE(script->IsLevelComplete());
}

TEST_F(SceneOutcomeStatesTest, TheCoinTooltipShowsOnceAndItsDoneButtonGoesOn) {
    script->CreateToolTip();
    MakeCoinTipSet();
    script->coins = 2;
    Enter(State::kCoinToolTip);
    EXPECT_TRUE(script->guiTips->flags[2]);
    EXPECT_TRUE(script->tipVisible);
    EXPECT_EQ(script->toolTipPart3->GetText(), L"coins become points");
    // Neither a requested nor a delayed state: while the tip is up the scene waits for the player,
    // and only the done button's event moves it on, 250 ms later.
    EXPECT_EQ(Requested(), -1);
    EXPECT_EQ(Delayed(), -1);

    InputEvent done;
    done.SetType(24);
    // The event carries the id of the clicked button in w1, and that is what tells the script
    // which button it was.
    done.w1 = ClickId::kToolTipDone;
    script->HandleEvent(done);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kCoinFlights);
    EXPECT_EQ(delay, 250);
}

// Each row fails exactly one condition for the tip and keeps the other three, so every condition
// is shown to be enough by itself to skip it.
TEST_F(SceneOutcomeStatesTest, WithoutTheCoinTooltipTheCoinsFlyAfter50Ms) {
    struct Case {
        const char* why;
        int coins;
        bool alreadyShown, tipsOn, tipExists;
    } const cases[] = {
        {"already shown", 2, true, true, true},
        {"no coins", 0, false, true, true},
        {"tips off", 2, false, false, true},
        {"no such tip", 2, false, true, false},
    };
    script->CreateToolTip();
    for (const Case& c : cases) {
        // The row without the tip gets the plain set, which has nothing at index 2, although its
        // flag there can still be written below.
        if (c.tipExists)
            MakeCoinTipSet();
        else
            MakeGuiTips();
        script->guiTips->flags[2] = c.alreadyShown;
        script->coins = c.coins;
        script->toolTipsEnabled = c.tipsOn;
        // Lowered before each entry, so that the check after it tells whether this row's entry
        // showed the tip.
        script->tipVisible = false;
        Enter(State::kCoinToolTip);
        int delay = 0;
        EXPECT_EQ(Delayed(&delay), State::kCoinFlights) << c.why;
        EXPECT_EQ(delay, 50) << c.why;
        EXPECT_FALSE(script->tipVisible) << c.why;
        script->MakeStateCurrent(0);
    }
}

TEST_F(SceneOutcomeStatesTest, NoCoinsFadeToTheSceneEnd) {
    // With no coins there is no landing to wait for, so the entry itself starts the fade and the
    // 600 ms wait that a landing would otherwise start.
    script->coins = 0;
    Enter(State::kCoinFlights);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kSceneTeardown);
    EXPECT_EQ(delay, 600);
    ExpectCoverFadingIn();
    EXPECT_EQ(SoundCount("Fly_to"), 0);
}

TEST_F(SceneOutcomeStatesTest, FiveCoinsFlyAsThreeWorth75AndTheFirstLandingEndsTheScene) {
    MakeCoinMeter();
    script->coinIcon1->SetVisible(true);
    script->coinIcon2->SetVisible(true);
    // The flights are capped at three: five coins still bring 3 x 25 = 75 points, and the count
    // drops to 0 on entry, before anything has landed.
    script->coins = 5;
    script->totalScore = 1000;
    Enter(State::kCoinFlights);
    EXPECT_EQ(script->coins, 0);
    EXPECT_FALSE(script->coinIcon1->Item::IsVisible());
    EXPECT_FALSE(script->coinIcon2->Item::IsVisible());
    EXPECT_EQ(SoundCount("Fly_to"), 3);
    std::vector<ts::Point> starts;
    int lastFlights = 0;
    for (const std::unique_ptr<Item>& flight : script->flights) {
        // The list may hold empty entries and flights of other kinds; the priority 39000 picks out
        // the coins.
        if (!flight || flight->GetPriority() != 39000) continue;
        starts.push_back(flight->GetPosition());
        auto* move = FindModifierOf<MyScoreMoveTo>(flight.get());
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->GetAmount(), 25);
        ++lastFlights;
    }
    // One start per coin, compared in the order of the flights list, so a change in the launch
    // order fails here too.
    EXPECT_EQ(starts, (std::vector<ts::Point>{{24, 159}, {65, 159}, {105, 159}}));
    EXPECT_EQ(lastFlights, 3);
    EXPECT_EQ(Delayed(), -1);

    // The first flight's landing (the one with the last-flight flag) asks
    // for the scene's end 600 ms later; the three together bring 75.
    int delay = -1;
    // Looks after every 10 ms frame, for at most 1400 ms, because the delay must be read in the
    // frame in which it is set to be seen as the full 600. The state is compared first, so delay
    // stays at -1, and the loop goes on, until the teardown is pending.
    for (int t = 0; t < 1400 && delay < 0; t += 10) {
        Frame(10);
        if (Delayed() == State::kSceneTeardown) Delayed(&delay);
    }
    EXPECT_EQ(delay, 600);
    // The scene's end is asked for at the first landing, with other coins still on their way.
    // Another 100 ms lets them arrive before the totals are compared: 1000 + 75 = 1075.
    Run(100, 10);
    EXPECT_EQ(script->totalScore, 1075);
    EXPECT_EQ(script->searchScreenScore, 75);
}

// The window closed while the coins fly: the save books their points as
// their landing would, once, whether one has landed or none.
TEST_F(SceneOutcomeStatesTest, AWindowClosedWhileTheCoinsFlyKeepsTheirPoints) {
    struct Case {
        int msBeforeClose;
        // Stays at three or fewer, so that the cap on flights does not come in and the points are
        // simply 25 for each coin: 2 give 50, 3 give 75 and 1 gives 25.
        int heldCoins;
    } const cases[] = {{0, 2}, {300, 3}, {900, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msBeforeClose);
        MakeCoinMeter();
        script->playerName = L"Ann";
        script->coins = c.heldCoins;
        // Both scores start afresh in each row, since the save and the landings add to them.
        script->totalScore = 1000;
        script->searchScreenScore = 0;
        Enter(State::kCoinFlights);
        Run(c.msBeforeClose, 10);
        script->SaveIfPlaying();
        const int points = 25 * c.heldCoins;
        EXPECT_EQ(script->totalScore, 1000 + points);
        EXPECT_EQ(script->searchScreenScore, points);
        // Nothing left in the air pays again.
        Run(1500, 10);
        EXPECT_EQ(script->totalScore, 1000 + points);
        // Drops what is left of this row's flights, so that the next row begins with none.
        script->flights.clear();
    }
}

TEST_F(SceneOutcomeStatesTest, EveryTeardownReleasesTheCompletionBannerAndTheSceneItems) {
    for (int state : {State::kSceneTeardown, State::kSceneToJournalTeardown, State::kSceneTimeOutTeardown,
                      State::kSearchSceneToBoard}) {
        // Made anew in every round because the teardown destroys it. The out-of-time text is
        // treated differently: it is only taken off the scene node and the object itself lives on.
        script->levelCompleteText = std::make_unique<Actor>();
        script->sceneNode->AddChild(script->levelCompleteText.get());
        script->outOfTimeText = std::make_unique<Actor>();
        script->sceneNode->AddChild(script->outOfTimeText.get());
        // The two items differ in the found flag, which decides what the teardown restores. The
        // found one keeps its alpha of 0 and so stays gone, while the other goes from alpha 40
        // back to 255 and loses its collected flag.
        auto found = std::make_unique<HOGItem>();
        found->found = true;
        found->SetAlpha(0);
        auto left = std::make_unique<HOGItem>();
        left->collected = true;
        left->SetAlpha(40);
        left->SetScale(0.5);
        script->sceneNode->AddChild(found.get());
        script->sceneNode->AddChild(left.get());
        // Taken before the unique pointers are moved away. They stay valid after the teardown
        // because it keeps both items in sceneItems and only detaches them from the scene node.
        HOGItem* foundItem = found.get();
        HOGItem* leftItem = left.get();
        // Destroys the items of the previous round, which that round's teardown had already
        // detached from the scene node.
        script->sceneItems.clear();
        script->sceneItems.push_back(std::move(found));
        script->sceneItems.push_back(std::move(left));
        sounds.clear();

        Enter(state);
        EXPECT_EQ(script->levelCompleteText, nullptr) << state;
        ASSERT_NE(script->outOfTimeText, nullptr) << state;
        EXPECT_EQ(script->outOfTimeText->GetParent(), nullptr) << state;
        EXPECT_EQ(foundItem->GetParent(), nullptr) << state;
        EXPECT_EQ(leftItem->GetParent(), nullptr) << state;
        EXPECT_EQ(foundItem->GetAlpha(), 0) << state;
        EXPECT_EQ(leftItem->GetAlpha(), 255) << state;
        EXPECT_FALSE(leftItem->collected) << state;
        EXPECT_EQ(script->sceneItems.size(), 2u) << state;
        EXPECT_EQ(SoundCount("Stop Environments"), 1) << state;
        script->MakeStateCurrent(0);
    }
}

TEST_F(SceneOutcomeStatesTest, TheWaysOutOfTheSceneGoOn) {
    struct Case {
        int state;
        bool complete;
        // A delay of 0 stands for a state requested at once, which is read through Requested; any
        // other value is the wait in milliseconds, read through Delayed.
        int next, delay;
    } const cases[] = {
        {State::kSearchSceneStop, false, State::kSceneJudgement, 600},
        {State::kSceneTeardown, false, State::kMap, 0},
        {State::kSceneTeardown, true, State::kEnterBoard, 0},
        {State::kSceneToJournal, false, State::kSceneToJournalTeardown, 600},
        {State::kSceneToJournalTeardown, false, State::kJournal, 0},
        {State::kSceneTimeOut, false, State::kSceneTimeOutTeardown, 600},
        {State::kSceneTimeOutTeardown, false, State::kLevelRestart, 50},
        {State::kSearchSceneToBoard, false, State::kEnterBoard, 600},
        {State::kMapToMainMenu, false, State::kMainMenuFromMap, 100},
        {State::kLeaveJournalForMap, false, State::kMap, 600},
        {State::kMapToJournal, false, State::kMapToJournalStop, 600},
        {State::kMapToJournalStop, false, State::kMapToJournalTeardown, 0},
        {State::kMapToJournalTeardown, false, State::kJournal, 600},
        {State::kMenuToCredits, false, State::kCredits, 600},
        {State::kMenuCreditsWait, false, State::kMenuToCredits, 600},
    };
    for (const Case& c : cases) {
        // Matters for kSceneTeardown, which stands in the table twice: an unfinished level goes to
        // the map and a finished one to the board.
        script->itemsLeft = c.complete ? 0 : 1;
        // Set to a real choice before each entry, so that the -1 checked below for three of the
        // states is their doing and not a leftover.
        script->selectedMapLocation = 3;
        Enter(c.state);
        int delay = -1;
        const int next = c.delay == 0 ? Requested() : Delayed(&delay);
        EXPECT_EQ(next, c.next) << c.state;
        if (c.delay > 0) {
            EXPECT_EQ(delay, c.delay) << c.state;
        }
        if (c.state == State::kSearchSceneStop || c.state == State::kSceneToJournalTeardown ||
            c.state == State::kSearchSceneToBoard) {
            EXPECT_EQ(script->selectedMapLocation, -1) << c.state;
        }
        script->MakeStateCurrent(0);
    }
}

TEST_F(SceneOutcomeStatesTest, TimeOutStopsTheCoinMeterAndTheAdventureSequence) {
    MakeCoinMeter();
    // The animation is put in mid-fade and the sequence in mid-step, so that the time-out has
    // something to stop. Hiding the coin is not enough: its Fader must go too, and both the step
    // and the timer must return to -1.
    script->coinAnim2->SetVisible(true);
    script->coinAnim2->AddModifier(new Fader(500, std::wstring(), 0, 1, 1), static_cast<TimeShift*>(nullptr));
    script->advFoundStep = 3;
    script->advFoundTimer = 200;
    Enter(State::kSceneTimeOut);
    EXPECT_FALSE(script->coinAnim2->Item::IsVisible());
    EXPECT_EQ(CountModifiers<Fader>(script->coinAnim2.get()), 0);
    EXPECT_EQ(script->advFoundStep, -1);
    EXPECT_EQ(script->advFoundTimer, -1);
    ExpectCoverFadingIn();
}

class LevelRestartTest : public SceneOutcomeStatesTest {
protected:
    void SetUp() override {
        SceneOutcomeStatesTest::SetUp();
        // The restart writes to the clock's texts and digits, so they must exist before any test
        // here enters kLevelRestart.
        script->CreateFreezeClock();
    }
    std::vector<int> DigitCels() const {
        return {script->clockDigit1->GetCel(), script->clockDigit2->GetCel(), script->clockDigit3->GetCel(),
                script->clockDigit4->GetCel()};
    }
};

// The time becomes minutes and seconds, two digits each: 65000 ms is 65 s, so 1 minute 5 seconds,
// "0105". In these rows a digit d above 0 shows cel 50 - 5 x d, so 1 gives 45 and 5 gives 25. A
// zero depends on its place: it is cel 50 in the tens of minutes or seconds, but cel 0 in the
// units.
TEST_F(LevelRestartTest, TheClockShowsTheTimeLeft) {
    struct Case {
        int timeLeft;
        const wchar_t* text;
        std::vector<int> cels;
    } const cases[] = {
        {65000, L"0105", {50, 45, 50, 25}},
        {0, L"0000", {50, 0, 50, 0}},
        {605000, L"1005", {45, 0, 50, 25}},
    };
    for (const Case& c : cases) {
        script->timeLeft = c.timeLeft;
        Enter(State::kLevelRestart);
        EXPECT_EQ(script->clockText1, c.text);
        EXPECT_EQ(script->clockText2, c.text);
        EXPECT_EQ(DigitCels(), c.cels) << c.timeLeft;
        script->MakeStateCurrent(0);
    }
}

TEST_F(LevelRestartTest, WhatTheLevelGaveIsTakenBack) {
    script->jewels = 50;
    // The level's share is kept apart from the running total, and the restart subtracts it: 50 -
    // 20 = 30 jewels, and 1000 - 300 = 700 points. levelScore here equals the search score and the
    // board score together, 250 + 50, so those two are only zeroed and not subtracted a second
    // time.
    script->levelJewels = 20;
    script->coins = 2;
    script->totalScore = 1000;
    script->levelScore = 300;
    script->searchScreenScore = 250;
    script->boardScore = 50;
    script->hintCapacity = 4;
    // Starts at 0 to show that hints are refilled and not just kept; a capacity of 4 gives 3. In
    // the same way the freeze time of 5 is filled up again, to 120000 at level 2.
    script->hints = 0;
    script->freezeTimeLevel = 2;
    script->freezeTimeRemaining = 5;
    script->freezeActive = true;
    script->sceneInputLocked = true;
    script->loseShown = true;
    script->shardsFound = 4;
    script->timeLeft = 1000;
    Enter(State::kLevelRestart);
    EXPECT_EQ(script->jewels, 30);
    EXPECT_EQ(script->levelJewels, 0);
    EXPECT_EQ(script->coins, 0);
    EXPECT_EQ(script->totalScore, 700);
    EXPECT_EQ(script->levelScore, 0);
    EXPECT_EQ(script->searchScreenScore, 0);
    EXPECT_EQ(script->boardScore, 0);
    EXPECT_EQ(script->hints, 3);
    EXPECT_EQ(script->freezeTimeRemaining, 120000);
    EXPECT_FALSE(script->freezeActive);
    EXPECT_FALSE(script->sceneInputLocked);
    EXPECT_FALSE(script->loseShown);
    EXPECT_EQ(script->shardsFound, 0);
    EXPECT_EQ(script->shardsTotal, 6);
    EXPECT_EQ(script->hudReady, 15);
    int delay = 0;
    EXPECT_EQ(Delayed(&delay), State::kJournal);
    EXPECT_EQ(delay, 50);
}

// The inventory is rebuilt from the levels before the current one, not by undoing single steps.
// Levels 1 and 2 gave a1, a2 and a3, and a1 was spent in level 1, which leaves a2 and a3. So a2
// comes back although level 3 had used it, and a4 goes because level 3 gave it.
TEST_F(LevelRestartTest, TheAdventureItemsAreThoseOfTheEarlierLevels) {
    const struct {
        int id;
        const wchar_t* name;
    } items[] = {{1, L"a1"}, {2, L"a2"}, {3, L"a3"}, {4, L"a4"}};
    for (const auto& i : items) {
        auto record = std::make_unique<AdvItemRecord>();
        record->id = i.id;
        record->item = i.name;
        script->adventureItems.push_back(std::move(record));
    }
    auto level = [](std::vector<std::pair<const wchar_t*, int>> locations) {
        auto entry = std::make_unique<LevelEntry>();
        for (const auto& [item, target] : locations) {
            LevelRecord location;
            location.advItem = item;
            // Holds the id of the adventure item that is used up at this location: 1 in level 1
            // spends a1, and 2 in level 3 spends a2.
            location.advTargetId = target;
            entry->locations.push_back(location);
        }
        return entry;
    };
    // Level 1 gives a1 (used at its target 1) and a2; level 2 gives a3; the
    // current level 3 gives a4.
    script->levels.push_back(level({{L"a1", 1}, {L"a2", -666}}));
    script->levels.push_back(level({{L"a3", -666}, {L"", -666}}));
    script->levels.push_back(level({{L"a4", 2}}));
    // Counted from 1, so 3 means the last of the three entries above, and only the two before it
    // count as finished.
    script->currentLevel = 3;
    // During level 3: a4 picked up, a2 used.
    script->inventory = {script->adventureItems[2].get(), script->adventureItems[3].get()};
    Enter(State::kLevelRestart);
    std::vector<int> ids;
    // Ids are compared instead of pointers to make a failure readable; the order counts as well,
    // and follows the levels that gave the items.
    for (const AdvItemRecord* record : script->inventory) ids.push_back(record->id);
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
}

}  // namespace
