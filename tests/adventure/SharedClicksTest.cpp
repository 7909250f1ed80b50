// The shared click steps of the in-game screens through the click handler:
// the tooltip's dismissal, its done button and check box, the panel's tabs
// and picking up, swapping and dropping an inventory entry.
#include <gtest/gtest.h>

#include "adventure/content/GameCyclers.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "shell/ApplicationWin32.h"
#include "shell/InputEvent.h"
#include "shell/InputQueue.h"
#include "tests/adventure/support/InventoryFixture.h"

namespace {

// Drives the script's event handler with synthetic clicks and checks what they do to the tooltip,
// the inventory panel and the held entry. A click carries only a button id, while the pointer
// position is set separately, because some outcomes depend on where the pointer rests and not on
// which id arrives. A test normally enters a state, opens a tip or lays out the panel, places the
// pointer, clicks, and then reads the script's fields. Time moves only through the fake clock, so
// slide-ins and delays end when a test lets them.
class SharedClicksTest : public inventorytest::InventoryTest {
protected:
    // The base fixture has to be set up first, since everything here hangs on its script and scene
    // node. The script owns the held-object actor; the scene node is handed just the raw pointer.
    void SetUp() override {
        InventoryTest::SetUp();
        DefineImage("checkBox", 4, 16, 16);
        MakeCoinMeter();
        script->CreateToolTip();
        tip.text = L"a tip";
        tip.arrowPos = L"left_top";
        tip.position = ts::Point(300, 200);
        script->heldObjectActor = std::make_unique<Actor>();
        script->sceneNode->AddChild(script->heldObjectActor.get());
        // Something to find and time left: the scene is in play.
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        script->sceneItems.back()->toFind = true;
        script->timeLeft = 600000;
    }
    // Goes straight to the handler without hit testing, so the id need not match what lies under
    // the pointer.
    void Click(int id) {
        InputEvent click;
        click.type = 24;
        click.SetInt(17, id);
        script->HandleEvent(click);
    }
    // Posts a motion to move the queue's pointer, then empties the queue and discards the events,
    // so the script is not sent the motion itself.
    static void PointAt(const ts::Point& p) {
        InputQueue* queue = ts::ApplicationWin32::GetInstance()->GetInputQueue();
        queue->PostMotion(p.x, p.y);
        InputEvent drained;
        while (queue->TakeFirst(drained)) {
        }
    }
    // A tip laid out and shown; `settled` waits for its slide-in to end.
    void OpenTip(bool settled) {
        script->LayoutToolTip(tip);
        script->ShowToolTip(true, true, true, true, true, true);
        if (settled) Run(500);
    }
    // Reads the check box's current screen rectangle, so call it after the tip has been laid out
    // and has stopped sliding.
    ts::Point CheckBoxCentre() const {
        const ts::Rect r = script->toolTipPart6->GetScreenRect();
        return ts::Point(r.x + r.width / 2, r.y + r.height / 2);
    }

    ToolTipRecord tip;
};

TEST_F(SharedClicksTest, AClickOnTheCheckBoxKeepsTheTipAndAnyOtherClickClosesIt) {
    Enter(State::kSearchScene);
    // The tip must be settled here, because a click during the slide-in would leave it open
    // whatever the pointer was over.
    OpenTip(true);
    ASSERT_FALSE(script->tipSuppressed);
    PointAt(CheckBoxCentre());
    Click(ClickId::kToolTipCheckBox);
    EXPECT_TRUE(script->tutorialTipBusy);
    EXPECT_FALSE(script->toolTipsEnabled);  // the box's own click toggled the option
    PointAt(ts::Point(700, 550));
    Click(ClickId::kInventoryTab1);
    EXPECT_FALSE(script->tutorialTipBusy);
    // The flag drops at once, while the fader checked next is still attached and fading the
    // picture.
    EXPECT_FALSE(script->tipVisible);
    EXPECT_EQ(CountModifiers<Fader>(script->toolTipBack.get()), 1);
    // The tip kept the input: the click from behind it only closed it.
    EXPECT_NE(script->inventoryTab, 1);
}

TEST_F(SharedClicksTest, AClickDuringTheSlideInOrOutsideTheInGameScreensKeepsTheTip) {
    Enter(State::kSearchScene);
    OpenTip(false);
    PointAt(ts::Point(700, 550));
    Click(ClickId::kInventoryTab1);
    EXPECT_TRUE(script->tutorialTipBusy);
    // Lets the slide-in finish, so that the second refusal can come only from the state and not
    // from the movement.
    Run(500);
    Enter(State::kCoinToolTip);  // not an in-game screen
    Click(ClickId::kInventoryTab1);
    EXPECT_TRUE(script->tutorialTipBusy);
}

TEST_F(SharedClicksTest, ClosingTheAdventureTipRevealsTheTabThatMatters) {
    const struct {
        bool listed, target;
        // An active target decides for tab 2 whether or not an item is listed. Without a target, a
        // listed item gives tab 1, and with neither the result is tab 0.
        int tab;
    } cases[] = {{true, true, 2}, {false, true, 2}, {true, false, 1}, {false, false, 0}};
    for (const auto& c : cases) {
        Enter(State::kSearchScene);
        // Each round sets these fields again, because closing the tip in the round before cleared
        // advTipShowing and moved advFoundStep from 2 to 3.
        script->sceneItems.back()->toFind = c.listed;
        script->advTargetActive = c.target;
        script->advItemFinished = false;
        script->advTipShowing = true;
        script->advFoundStep = 2;
        script->inventoryTab = 2;
        OpenTip(true);
        PointAt(ts::Point(700, 550));
        Click(ClickId::kHostLink);
        EXPECT_FALSE(script->advTipShowing);
        EXPECT_EQ(script->advFoundStep, 3);
        EXPECT_EQ(script->advFoundTimer, 800);
        EXPECT_EQ(script->inventoryTab, c.tab);
        EXPECT_EQ(script->previousInventoryTab, c.tab);  // the panel was laid out
    }
}

TEST_F(SharedClicksTest, TheDoneButtonClosesTheTipAndPlaysWhatWaitedForIt) {
    Enter(State::kSearchScene);
    // Left unsettled on purpose: unlike an ordinary click, the done button works during the
    // slide-in.
    OpenTip(false);
    script->coinAnimPendingA = true;
    script->advTipShowing = true;
    script->advFoundStep = 2;
    Click(ClickId::kToolTipDone);
    EXPECT_FALSE(script->tutorialTipBusy);
    EXPECT_FALSE(script->coinAnimPendingA);
    // An assertion that stops the test, because the next line dereferences the modifier it finds.
    ASSERT_EQ(CountModifiers<myCoinAnimCycler>(script->coinAnim1.get()), 1);
    EXPECT_FALSE(FindModifierOf<myCoinAnimCycler>(script->coinAnim1.get())->GivesHint());
    EXPECT_TRUE(FindModifierOf<myCoinAnimCycler>(script->coinAnim3.get())->GivesHint());
    EXPECT_EQ(FindModifierOf<myCoinAnimCycler>(script->coinAnim3.get())->GetDuration(),
              effectstest::kCoinPartCels * 67);
    // An item is still to find, so this is the tab of the listed-without-target row in the test
    // above.
    EXPECT_EQ(script->inventoryTab, 1);
    EXPECT_EQ(script->advFoundStep, 3);
    EXPECT_FALSE(script->advTipShowing);
}

// In this state the done button closes the tip but leaves the pending coin animation alone. It
// asks for the next state 250 after the current fake time instead of starting the animation.
TEST_F(SharedClicksTest, TheDoneButtonOnTheWayOutOfASceneGoesOnTo187) {
    Enter(State::kCoinToolTip);
    OpenTip(false);
    script->coinAnimPendingA = true;
    Click(ClickId::kToolTipDone);
    EXPECT_FALSE(script->tutorialTipBusy);
    EXPECT_EQ(script->GetDelayedState(), State::kCoinFlights);
    EXPECT_EQ(script->GetDelayDeadline(), gFakeNow + 250);
    EXPECT_TRUE(script->coinAnimPendingA);
    script->CancelDelayedState();
}

// The current player comes from the text of playerDialogItem1, matched with a profile's name;
// setting playerName alone is not enough. The option goes off, on, off, on over the four clicks,
// and the profile follows from the second one. The box shows "checkBox" while the option is off
// and "checkBoxEmpty" while it is on.
TEST_F(SharedClicksTest, TheCheckBoxChangesAProfileOnlyWithACurrentPlayer) {
    Enter(State::kMap);
    script->playerName = L"Ann";
    script->profiles.push_back(std::make_unique<PlayerProfile>());
    script->profiles.back()->name = L"Ann";
    script->profiles.back()->toolTipsOn = true;
    // The member takes ownership through reset; the raw pointer is kept to change the text later.
    auto* current = new TextBlock();
    script->playerDialogItem1.reset(current);
    OpenTip(true);
    PointAt(CheckBoxCentre());
    Click(ClickId::kToolTipCheckBox);  // no player chosen: the option only
    EXPECT_FALSE(script->toolTipsEnabled);
    EXPECT_TRUE(script->profiles.back()->toolTipsOn);
    EXPECT_EQ(script->toolTipPart6->GetAnim()->GetId(), L"checkBox");
    current->SetText(L"Ann");
    Click(ClickId::kToolTipCheckBox);
    EXPECT_TRUE(script->toolTipsEnabled);
    Click(ClickId::kToolTipCheckBox);
    EXPECT_FALSE(script->profiles.back()->toolTipsOn);
    Click(ClickId::kToolTipCheckBox);
    EXPECT_TRUE(script->profiles.back()->toolTipsOn);
    EXPECT_EQ(script->toolTipPart6->GetAnim()->GetId(), L"checkBoxEmpty");
}

// A closed tip fades out in place: its check box and done button, still
// under the pointer where they stood, take no more clicks.
TEST_F(SharedClicksTest, AClosedTipsButtonsTakeNoClicks) {
    struct Case {
        int state;
        int button;
    };
    for (const Case c : {Case{State::kSearchScene, ClickId::kToolTipCheckBox}, Case{State::kMap, ClickId::kToolTipCheckBox},
                         Case{State::kCoinToolTip, ClickId::kToolTipDone}}) {
        Enter(c.state);
        script->toolTipsEnabled = true;
        OpenTip(true);
        PointAt(ts::Point(700, 550));
        Click(ClickId::kToolTipDone);
        ASSERT_FALSE(script->tutorialTipBusy) << c.state;
        // Closing with the done button may have scheduled a state change, as it does in
        // kCoinToolTip. It is cancelled so that the deadline check below sees only the second
        // click.
        script->CancelDelayedState();
        PointAt(CheckBoxCentre());
        Click(c.button);
        EXPECT_TRUE(script->toolTipsEnabled) << c.state << ": the option is unchanged";
        EXPECT_EQ(script->toolTipPart6->GetAnim() ? script->toolTipPart6->GetAnim()->GetId() : L"", L"checkBoxEmpty")
            << c.state;
        EXPECT_LE(script->GetDelayDeadline(), 0) << c.state << ": nothing is asked for";
    }
}

// The entry is inventoryTop plus the slot number minus one: with top 1, slot 2 gives entry 2 (id
// 12) and slot 1 gives entry 1 (id 11).
TEST_F(SharedClicksTest, EntriesArePickedUpSwappedAndDroppedFromTheirSlots) {
    Carry(4);
    Enter(State::kSearchScene);
    script->inventoryTab = 2;
    script->inventoryTop = 1;
    script->ShowInventory();
    Click(ClickId::kInventorySlot2);  // slot 2: entry 2 (id 12)
    EXPECT_TRUE(script->holdingObject);
    EXPECT_EQ(script->heldObjectId, 12);
    EXPECT_EQ(AnimOf(script->heldObjectActor.get()), L"cursor_2");
    EXPECT_TRUE(script->heldObjectActor->Item::IsVisible());
    // The held object stands in for the cursor, which is both hidden and set to alpha 0; dropping
    // must undo both.
    EXPECT_FALSE(script->cursor.Item::IsVisible());
    EXPECT_EQ(script->cursor.GetAlpha(), 0);
    EXPECT_FALSE(script->inventorySlot2->Item::IsVisible());

    Click(ClickId::kInventorySlot1);  // another entry: swapped
    EXPECT_EQ(script->heldObjectId, 11);
    EXPECT_EQ(AnimOf(script->heldObjectActor.get()), L"cursor_1");

    Click(ClickId::kInventorySlot1);  // the same one: dropped
    EXPECT_FALSE(script->holdingObject);
    EXPECT_EQ(script->heldObjectId, -1);
    EXPECT_FALSE(script->heldObjectActor->Item::IsVisible());
    EXPECT_TRUE(script->cursor.Item::IsVisible());
    EXPECT_EQ(script->cursor.GetAlpha(), 255);
    // The panel is laid out again before the slot is read, since its visibility is set from what
    // is held.
    script->ShowInventory();
    EXPECT_TRUE(script->inventorySlot1->Item::IsVisible());

    // A slot past the end picks nothing up.
    Carry(1);
    script->inventoryTop = 0;
    // With top 0, slot 3 asks for entry 2, but only one entry is carried.
    Click(ClickId::kInventorySlot3);
    EXPECT_FALSE(script->holdingObject);
    // Out of play (too little time left) nothing is picked up.
    script->timeLeft = 1000;
    // Slot 1 does hold an entry, so the refusal comes from the time left alone.
    Click(ClickId::kInventorySlot1);
    EXPECT_FALSE(script->holdingObject);
}

}  // namespace
