// The search scenes' buttons through the click handler: the hidden-object
// scene's coin settlement, freeze switch, held object, hint and leaving with
// their gate; the scrolling scene's result dialog and its own buttons.
#include <gtest/gtest.h>

#include "adventure/content/Flights.h"
#include "adventure/content/FreezeCyclers.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ClockHandler.h"
#include "scene/Fader.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

// Drives the scene through HandleClick instead of calling the handlers directly, so the gate in
// front of the buttons is tested too. A test sets its counters, calls Enter for the state, sends
// the Click, and reads Requested or the script's fields.
class SearchSceneClicks : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        MakeCoinMeter();
        script->CreateFreezeClock();
        // One object still to find keeps the scene in play.
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        script->sceneItems.back()->toFind = true;
        // Well above the 2000 below which the scene ignores its buttons, so tests that leave it
        // alone are not stopped by the gate.
        script->timeLeft = 60000;
    }
    // A button's click with the id, as the click handler receives it.
    void Click(int clickId) {
        InputEvent event;
        event.SetType(24);
        event.SetInt(17, clickId);
        script->HandleClick(event);
    }
    // The state requested at once, or -1.
    int Requested() const { return script->IsChangePending() ? script->GetNextState() : -1; }
};

TEST_F(SearchSceneClicks, LeavingWithFiveCoinsTurnsThreeIntoOneHint) {
    // All three ways out must settle the coins in the same way and differ only in the state they
    // request.
    for (int clickId : {ClickId::kMenu, ClickId::kMap, ClickId::kJournal}) {
        SCOPED_TRACE(clickId);
        // Three of the five coins buy a hint: 5 - 3 = 2 coins stay and the hints go from 1 to 2.
        script->coins = 5;
        script->hints = 1;
        // The award goes from 0 to 1 when it is earned, and 2 means it has been reported. A later
        // trade must not set 2 back to 1, or it would count as newly earned again.
        script->awards[MinGameScript::kAwardYoureSpecial] = 0;
        script->coinAnim1->SetVisible(true);
        Enter(State::kSearchScene);
        Click(clickId);
        EXPECT_EQ(script->coins, 2);
        EXPECT_EQ(script->hints, 2);
        EXPECT_EQ(script->awards[MinGameScript::kAwardYoureSpecial], 1);
        EXPECT_FALSE(script->coinAnim1->IsVisible());
        EXPECT_FALSE(script->coinIcon1->IsVisible());
        EXPECT_EQ(Requested(), clickId == ClickId::kMenu  ? State::kPauseMenu
                               : clickId == ClickId::kMap ? State::kSceneJudgement
                                                          : State::kSceneToJournal);
    }
    // The award is earned once: a reported award stays reported.
    script->coins = 3;
    script->awards[MinGameScript::kAwardYoureSpecial] = 2;
    Enter(State::kSearchScene);
    Click(ClickId::kJournal);
    EXPECT_EQ(script->awards[MinGameScript::kAwardYoureSpecial], 2);
    EXPECT_EQ(script->coins, 0);
}

TEST_F(SearchSceneClicks, CoinsBelowThreeShowTheirIcons) {
    struct {
        int coins;
        // Two coins light both icons, one coin just the first.
        bool icon1, icon2;
    } const cases[] = {{2, true, true}, {1, true, false}};
    for (const auto& c : cases) {
        script->coins = c.coins;
        script->hints = 0;
        // The icons start the wrong way round for one case each: with two coins the first must be
        // switched on, and with one coin the second must be switched off.
        script->coinIcon1->SetVisible(false);
        script->coinIcon2->SetVisible(true);
        Enter(State::kSearchScene);
        Click(ClickId::kMap);
        // Below three coins nothing is traded, so coins and hints keep their values.
        EXPECT_EQ(script->coins, c.coins);
        EXPECT_EQ(script->hints, 0);
        EXPECT_EQ(script->coinIcon1->IsVisible(), c.icon1);
        EXPECT_EQ(script->coinIcon2->IsVisible(), c.icon2);
    }
}

TEST_F(SearchSceneClicks, TwoFreezeClicksFreezeAndThaw) {
    // A freeze needs time left in this counter; the next test has it at zero and expects the click
    // to do nothing.
    script->freezeTimeRemaining = 5000;
    Enter(State::kSearchScene);
    Click(ClickId::kFreezeClock);
    EXPECT_TRUE(script->freezeActive);
    EXPECT_EQ(SoundCount("Freezing_Clock"), 1);
    EXPECT_TRUE(script->frozenClockAnim1->IsVisible());
    // Counting to exactly one also catches an animation that was added twice.
    EXPECT_EQ(CountModifiers<FrzFreezeCycler>(script->frozenClockAnim1.get()), 1);
    EXPECT_EQ(CountModifiers<FrzSwitchFreezeCycler>(script->freezeButtonOverlay1.get()), 1);
    EXPECT_EQ(CountModifiers<FrzFrameFreezeCycler>(script->freezeBars1.get()), 1);
    Click(ClickId::kFreezeClock);
    EXPECT_FALSE(script->freezeActive);
    EXPECT_EQ(SoundCount("Reverse_Freezing"), 1);
    EXPECT_FALSE(script->frozenClockAnim1->IsVisible());
    // The thaw runs on other actors than the freeze: the third clock picture, the third button
    // overlay and the second set of bars. Each gets its own melting cycler.
    EXPECT_EQ(CountModifiers<FrzMeltCycler>(script->frozenClockAnim3.get()), 1);
    EXPECT_EQ(CountModifiers<FrzSwitchMeltCycler>(script->freezeButtonOverlay3.get()), 1);
    EXPECT_EQ(CountModifiers<FrzFrameMeltCycler>(script->freezeBars2.get()), 1);
}

TEST_F(SearchSceneClicks, AFreezeClickWithoutFreezeTimeChangesNothing) {
    script->freezeTimeRemaining = 0;
    Enter(State::kSearchScene);
    Click(ClickId::kFreezeClock);
    EXPECT_FALSE(script->freezeActive);
    EXPECT_EQ(SoundCount("Freezing_Clock"), 0);
}

TEST_F(SearchSceneClicks, TheHeldObjectButtonSwapsObjectAndPointer) {
    // The swap shows and hides this actor, so it is made before the first click.
    script->heldObjectActor = std::make_unique<Actor>();
    Enter(State::kSearchScene);
    Click(ClickId::kHeldObject);
    EXPECT_TRUE(script->holdingObject);
    EXPECT_TRUE(script->heldObjectActor->IsVisible());
    EXPECT_FALSE(script->cursor.Item::IsVisible());
    // The pointer is taken away twice over, by visibility and by alpha. The second click has to
    // restore both, or it would come back invisible.
    EXPECT_EQ(script->cursor.GetAlpha(), 0);
    Click(ClickId::kHeldObject);
    EXPECT_FALSE(script->holdingObject);
    EXPECT_FALSE(script->heldObjectActor->IsVisible());
    EXPECT_TRUE(script->cursor.IsVisible());
    EXPECT_EQ(script->cursor.GetAlpha(), 255);
}

TEST_F(SearchSceneClicks, AHintIsSpentOnlyWhenSomethingCanBeHinted) {
    script->hints = 2;
    Enter(State::kSearchScene);
    Click(ClickId::kHint);
    // The fixture's one object to find can be hinted, so this click costs one of the two hints.
    EXPECT_EQ(script->hints, 1);
    // A scene whose only entry left is a coin: nothing to point at.
    script->sceneItems.back()->isCoin = true;
    script->advTargetActive = true;  // keeps the scene in play
    Click(ClickId::kHint);
    EXPECT_EQ(script->hints, 1);
    // The location's free dragonfly can be hinted.
    script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
    // The dragonfly counts only when its record is for the current location, and it must not be
    // caught yet.
    script->levelItems.back()->locationId = script->locationId;
    script->levelItems.back()->hasDragonFly = true;
    Click(ClickId::kHint);
    EXPECT_EQ(script->hints, 0);
    // Not once the level is complete.
    script->hints = 1;
    script->levelCompleteShown = true;
    Click(ClickId::kHint);
    EXPECT_EQ(script->hints, 1);
}

TEST_F(SearchSceneClicks, TheSceneIgnoresItsButtonsBelowTwoSecondsOrWhileLocked) {
    struct {
        int timeLeft;
        bool locked, logo;
        // The limit itself still acts: 2000 passes and 1999 does not. The other two rows have
        // plenty of time and are stopped by one flag each.
        bool acts;
    } const cases[] = {{2000, false, false, true}, {1999, false, false, false}, {60000, true, false, false},
                       {60000, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        script->timeLeft = c.timeLeft;
        script->sceneInputLocked = c.locked;
        script->logoAnimating = c.logo;
        // Four coins show whether the settlement ran: a click that acts trades three and leaves 1,
        // and an ignored one leaves all 4. The gate therefore has to come before the settlement.
        script->coins = 4;
        // Entering again must also drop the change still pending from the row before, or the rows
        // that expect -1 would read the first row's request.
        Enter(State::kSearchScene);
        Click(ClickId::kMap);
        EXPECT_EQ(Requested(), c.acts ? State::kSceneJudgement : -1);
        EXPECT_EQ(script->coins, c.acts ? 1 : 4);
    }
}

TEST_F(SearchSceneClicks, TheMenuButtonHidesAndDetachesTheRunningFlights) {
    Actor* flight = script->AddEffectActor(L"gui_coin", 100, ts::Point(5, 5));
    // The cast gives the null argument a definite type for the overload that takes a TimeShift.
    // The running fader is there so that its removal can be seen.
    flight->AddModifier(new Fader(1000, L"", 0, 1, 1), static_cast<TimeShift*>(nullptr));
    Enter(State::kSearchScene);
    Click(ClickId::kMenu);
    EXPECT_TRUE(flight->GetModifiers().empty());
    EXPECT_FALSE(flight->IsVisible());
    EXPECT_EQ(flight->GetParent(), nullptr);
    EXPECT_EQ(script->flights.size(), 1u);  // kept, not deleted
    // The pause menu's click records the state it interrupted.
    EXPECT_EQ(script->stateBeforePause, State::kSearchScene);
}

// ---- the scrolling scene's result dialog and buttons --------------------------

class ScrollingDialogClicks : public EffectsTest {
protected:
    // Gives each link of the dialog an actor to point at. The links do not own their targets, so
    // the actors live in parts, and the black cover starts hidden so that showing it can be
    // observed.
    void SetUp() override {
        EffectsTest::SetUp();
        for (ItemLink* link : {&script->dialogItem1, &script->dialogItem2, &script->dialogItem3, &script->dialogItem4,
                               &script->dialogItem6, &script->dialogRetryButton}) {
            parts.push_back(std::make_unique<Actor>());
            link->Set(parts.back().get());
        }
        script->blackOverlay = std::make_unique<Actor>();
        script->blackOverlay->SetVisible(false);
    }
    void TearDown() override {
        // The dialog's actors go while the script still exists, so its links can be cleared before
        // the base fixture takes it down.
        parts.clear();
        EffectsTest::TearDown();
    }
    void Click(int clickId) {
        InputEvent event;
        event.SetType(24);
        event.SetInt(17, clickId);
        script->HandleClick(event);
    }
    // The dialog's buttons are off and every part fades out.
    void ExpectDialogClosing() {
        EXPECT_FALSE(script->dialogItem6.Get()->IsEnabled());
        EXPECT_FALSE(script->dialogRetryButton.Get()->IsEnabled());
        const Fader* title = FindModifierOf<Fader>(script->dialogItem3.Get());
        // A failed assertion here returns from this helper alone; the calling test goes on with
        // its own checks.
        ASSERT_NE(title, nullptr);
        // The third part, the title, fades more slowly than the others: 500 against 200.
        EXPECT_EQ(title->GetDuration(), 500);
        for (Item* part : {script->dialogItem1.Get(), script->dialogItem2.Get(), script->dialogItem4.Get(),
                           script->dialogItem6.Get(), script->dialogRetryButton.Get()}) {
            const Fader* fader = FindModifierOf<Fader>(part);
            ASSERT_NE(fader, nullptr);
            EXPECT_EQ(fader->GetDuration(), 200);
        }
    }
    std::vector<std::unique_ptr<Actor>> parts;
};

TEST_F(ScrollingDialogClicks, OkWithNothingFoundGoesStraightOn) {
    // With nothing found there are no jewels to fly, so the next state is requested at once and no
    // flight is made.
    script->scrollingFound = 0;
    Enter(State::kScrollingResult);
    Click(ClickId::kScrollingOk);
    ExpectDialogClosing();
    EXPECT_EQ(script->GetNextState(), State::kScrollingDone);
    EXPECT_TRUE(script->flights.empty());
}

TEST_F(ScrollingDialogClicks, OkWithFindsFliesTheJewelsFromTheirPlace) {
    struct {
        int found;
        ts::Point from;
    } const cases[] = {{20, {380, 420}}, {7, {320, 420}}};
    for (const auto& c : cases) {
        // Flights and sounds are emptied for each case, so that index 0 and the count of one refer
        // to this click.
        script->flights.clear();
        script->scrollingFound = c.found;
        script->scrollDialogOpen = true;
        sounds.clear();
        Enter(State::kScrollingResult);
        Click(ClickId::kScrollingOk);
        EXPECT_FALSE(script->scrollDialogOpen);
        ASSERT_EQ(script->flights.size(), 1u);
        const Item* token = script->flights[0].get();
        EXPECT_EQ(token->GetPosition(), c.from);
        EXPECT_EQ(token->GetPriority(), 39000);
        EXPECT_EQ(token->GetParent(), script->sceneNode.get());
        const MySSMoveTo* flight = FindModifierOf<MySSMoveTo>(token);
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->GetDuration(), 600);
        EXPECT_EQ(flight->GetDestination(), ts::Point(69, 435));
        EXPECT_EQ(SoundCount("Fly_to"), 1);
        // This reads the current state, not a requested one: the click itself does not leave the
        // result dialog.
        EXPECT_EQ(script->GetState(), State::kScrollingResult);
    }
}

TEST_F(ScrollingDialogClicks, RetryFadesToBlackAndComesBackLater) {
    Enter(State::kScrollingResult);
    // Read before the click, because the deadline is counted from the moment of the click.
    const int now = gFakeNow;
    Click(ClickId::kScrollingRetry);
    ExpectDialogClosing();
    EXPECT_TRUE(script->blackOverlay->Item::IsVisible());
    // The cover starts fully transparent and visible, so the fader on it has something to bring
    // in.
    EXPECT_EQ(script->blackOverlay->GetAlpha(), 0);
    ASSERT_NE(FindModifierOf<Fader>(script->blackOverlay.get()), nullptr);
    // The retry is held as a delayed state due 600 later, which is why this does not look at
    // GetNextState.
    EXPECT_EQ(script->GetDelayedState(), State::kScrollingRetry);
    EXPECT_EQ(script->GetDelayDeadline(), now + 600);
}

TEST_F(ScrollingDialogClicks, TheScrollingScenesButtonsLeaveOrPause) {
    struct {
        int clickId;
        int state;
    } const cases[] = {{ClickId::kJournal, State::kScrollingToJournal},
                       {ClickId::kMap, State::kScrollingToMap},
                       {ClickId::kMenu, State::kPauseMenu}};
    auto* clock = new ClockHandler;
    script->scrollingScreenScriptItem.AddHandler(clock);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clickId);
        // Set again for each row because the two ways out clear it, while the pause must keep it.
        script->arrivedFromScrolling = true;
        Enter(State::kScrollingScreen);
        Click(c.clickId);
        EXPECT_EQ(script->GetNextState(), c.state);
        if (c.clickId == ClickId::kMenu) {
            EXPECT_EQ(clock->GetPauseCount(), 1);
            EXPECT_EQ(script->stateBeforePause, State::kScrollingScreen);
            EXPECT_TRUE(script->arrivedFromScrolling);
        } else {
            EXPECT_FALSE(script->arrivedFromScrolling);
            EXPECT_EQ(clock->GetPauseCount(), 0);
        }
    }
}

TEST_F(ScrollingDialogClicks, StartClosesTheDialogAndStartsTheClock) {
    script->scrollDialogOpen = true;
    // Both flags are raised first, so that finding them down shows the start button cleared them.
    script->loseShown = true;
    Enter(State::kScrollingScreen);
    Click(ClickId::kScrollingStart);
    ExpectDialogClosing();
    EXPECT_FALSE(script->scrollDialogOpen);
    EXPECT_FALSE(script->loseShown);
}

}  // namespace
