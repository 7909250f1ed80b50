// The pause a lost focus opens holds the display's picture until the focus
// comes back; a pause the player opened, or a lost focus that pauses
// nothing, holds nothing.
#include <gtest/gtest.h>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

class HeldPauseTest : public adventuretest::AdventureTest {
protected:
    void EnterState(int state) {
        script->SetState(state, 0);
        script->Update();
        ASSERT_EQ(script->GetState(), state);
    }
    // The script's frame, then whether the display holds its picture.
    bool HeldAfterFrame() {
        script->Update();
        return ts::ApplicationWin32::GetInstance()->GetDisplayDX().IsHeldInBackground();
    }
    void TearDown() override {
        ts::ApplicationWin32::GetInstance()->GetDisplayDX().SetHeldInBackground(false);
        adventuretest::AdventureTest::TearDown();
    }
};

TEST_F(HeldPauseTest, APauseByALostFocusHoldsThePictureUntilTheFocusIsBack) {
    EnterState(State::kSearchScene);
    script->timeLeft = 5000;
    script->OnDeactivate();
    ASSERT_EQ(script->GetNextState(), State::kPauseMenu);
    script->Update();  // the pause menu is entered
    ASSERT_EQ(script->GetState(), State::kPauseMenu);
    EXPECT_TRUE(HeldAfterFrame());
    EXPECT_TRUE(HeldAfterFrame()) << "held on every frame of the pause";
    script->OnActivate();
    EXPECT_FALSE(HeldAfterFrame()) << "the focus is back";
}

TEST_F(HeldPauseTest, NoHoldWithoutAPauseByTheLostFocus) {
    // The player's own pause, in the foreground.
    EnterState(State::kPauseMenu);
    EXPECT_FALSE(HeldAfterFrame());
    // The map pauses nothing when the focus goes: it goes on being drawn.
    EnterState(State::kMap);
    script->OnDeactivate();
    EXPECT_TRUE(script->pausedByDeactivation);
    EXPECT_FALSE(HeldAfterFrame());
}

}  // namespace
