// A lost focus in the search scene, then the player back: the object in
// hand goes back into the inventory strip, and the hint that three coins
// became is ready on its button, both at once and after the pause.
#include <gtest/gtest.h>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ClockHandler.h"
#include "tests/adventure/support/EffectsFixture.h"
#include "tests/adventure/support/InventoryFixture.h"

namespace {

class LostFocusTest : public inventorytest::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        for (const char* id : {"gui_hint", "gui_hint_single_image", "gui_hint_empty_single_image"}) DefineImage(id);
        script->CreateHintButtons();
        script->heldObjectActor = std::make_unique<Actor>();
        script->sceneNode->AddChild(script->heldObjectActor.get());
        MakeCoinMeter();
        // One object still to find, so a hint would help.
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        script->sceneItems.back()->toFind = true;
        script->hintCapacity = 3;
        script->hints = 0;
        script->RefreshHintButton(true);
        Enter(State::kSearchScene);
        Carry(2);
        script->inventoryTab = 2;
        script->ShowInventory();
    }
    bool HintReady(size_t i) const {
        MyButton* button = script->hintButtons.at(i).get();
        return button->Item::IsVisible() && button->IsEnabled();
    }
};

TEST_F(LostFocusTest, TheHeldObjectGoesBackToTheStripAndTheNewHintIsReadyThroughThePause) {
    script->coins = 4;
    script->ClickInventoryEntry(ClickId::kInventorySlot1);
    ASSERT_TRUE(script->holdingObject);
    ASSERT_FALSE(script->inventorySlot1->Item::IsVisible()) << "picked up: its slot is empty";
    ASSERT_FALSE(HintReady(0));

    script->OnDeactivate();
    EXPECT_FALSE(script->holdingObject);
    EXPECT_FALSE(script->heldObjectActor->Item::IsVisible());
    EXPECT_TRUE(script->inventorySlot1->Item::IsVisible()) << "the dropped object is back in the strip";
    EXPECT_EQ(AnimOf(script->inventorySlot1.get()), L"gui_0");
    EXPECT_EQ(script->coins, 1);
    EXPECT_EQ(script->hints, 1);
    EXPECT_TRUE(HintReady(0)) << "the hint the coins became can be used";
    EXPECT_FALSE(HintReady(1));
    ASSERT_EQ(script->GetNextState(), State::kPauseMenu);

    Frame(20);  // the pause menu
    ASSERT_EQ(script->GetState(), State::kPauseMenu);
    script->OnActivate();
    Frame(20);
    script->ResumeFromPause();
    ASSERT_EQ(script->GetState(), State::kSearchScene);
    Frame(20);
    EXPECT_TRUE(script->inventorySlot1->Item::IsVisible());
    EXPECT_TRUE(script->inventorySlot2->Item::IsVisible());
    EXPECT_TRUE(HintReady(0)) << "still ready after the pause";

    // Picked up again after the pause: the strip works as before.
    script->ClickInventoryEntry(ClickId::kInventorySlot2);
    EXPECT_TRUE(script->holdingObject);
    EXPECT_EQ(script->heldObjectId, 11);
    EXPECT_FALSE(script->inventorySlot2->Item::IsVisible());
}

TEST_F(LostFocusTest, ALostFocusWithTooLittleTimeStillDropsTheObjectButMakesNoHint) {
    script->timeLeft = 900;
    script->coins = 3;
    script->ClickInventoryEntry(ClickId::kInventorySlot2);
    script->OnDeactivate();
    EXPECT_TRUE(script->inventorySlot2->Item::IsVisible());
    EXPECT_EQ(script->hints, 0);
    EXPECT_FALSE(HintReady(0));
    EXPECT_NE(script->GetNextState(), State::kPauseMenu);
}

}  // namespace

namespace {

// A lost focus during a ride: the ride's clock stands while the pause menu
// is up, the game's own clock runs on, and both run after the resume.
class RideLostFocusTest : public effectstest::EffectsTest {};

TEST_F(RideLostFocusTest, TheRidesClockStandsThroughThePauseAndTheGameClockRunsOn) {
    script->scrollingScreenScriptItem.AddHandler(new ClockHandler());
    Enter(State::kScrollingScreen);
    Frame(20);
    const int rideBefore = script->scrollingScreenScriptItem.GetTime();
    const int gameBefore = root->GetTime();

    script->OnDeactivate();
    ASSERT_EQ(script->GetNextState(), State::kPauseMenu);
    Run(1000);
    ASSERT_EQ(script->GetState(), State::kPauseMenu);
    EXPECT_GE(root->GetTime() - gameBefore, 1000) << "the game's clock runs on under the pause menu";
    EXPECT_LE(script->scrollingScreenScriptItem.GetTime() - rideBefore, 20) << "the ride stands";

    script->OnActivate();
    script->ResumeFromPause();
    ASSERT_EQ(script->GetState(), State::kScrollingScreen);
    const int rideResumed = script->scrollingScreenScriptItem.GetTime();
    const int gameResumed = root->GetTime();
    Run(500);
    EXPECT_GE(script->scrollingScreenScriptItem.GetTime() - rideResumed, 480) << "the ride runs again";
    EXPECT_GE(root->GetTime() - gameResumed, 480);
}

}  // namespace
