// The freeze clock: its actors and digits, the freeze sequence and its
// ends, and the melt that StartClockMelt starts once per freeze.
#include <gtest/gtest.h>

#include "adventure/content/FreezeCyclers.h"
#include "adventure/flow/GameFlowNames.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;
// Length of one full freeze in milliseconds, at 67 ms for each cel. The tests run the clock by
// this value plus 40 ms, so that the last cel has passed and the end of the sequence has taken
// effect before they look.
constexpr int kFreezeMs = effectstest::kFreezeCels * 67;

// One clock reading: timeLeft in milliseconds, the four-character minutes and seconds text it
// gives, and the cel each digit actor rests on, from left to right.
struct DigitCase {
    int timeLeft;
    const wchar_t* text;
    int cels[4];
};

TEST_F(EffectsTest, CreateFreezeClockShowsTheTimeOnTheRollingDigits) {
    // A digit d rests on cel 50 - 5 * d, so 1 2 3 4 gives 45, 40, 35, 30. Zero has two resting
    // places: cel 50 in the tens places and cel 0 in the units places, which is why 1000 gives 45,
    // 0, 50, 0. The extra 999 ms in the first case must be dropped, not rounded up to 12:35.
    const DigitCase cases[] = {
        {(12 * 60 + 34) * 1000 + 999, L"1234", {45, 40, 35, 30}},
        {10 * 60 * 1000, L"1000", {45, 0, 50, 0}},
        {0, L"0000", {50, 0, 50, 0}},
        {59 * 60 * 1000 + 59 * 1000, L"5959", {25, 5, 25, 5}},
    };
    for (const DigitCase& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        script->timeLeft = c.timeLeft;
        // All four flags start true so that finding them false below proves the build itself
        // cleared them.
        script->clockDigitRolling = {true, true, true, true};
        script->CreateFreezeClock();
        EXPECT_EQ(script->clockText1, c.text);
        EXPECT_EQ(script->clockText2, c.text);
        const Actor* digits[4] = {script->clockDigit1.get(), script->clockDigit2.get(), script->clockDigit3.get(),
                                  script->clockDigit4.get()};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(digits[i]->GetCel(), c.cels[i]) << i;
            EXPECT_FALSE(script->clockDigitRolling[size_t(i)]);
        }
    }
    // The last build is what the scene node holds: 7 clock and 8 ice actors.
    EXPECT_EQ(script->sceneNode->GetChildren().size(), 15u);
    EXPECT_EQ(script->clockDigit4->GetPosition(), ts::Point(104, 28));
    EXPECT_EQ(script->freezeButton->GetClickID(), ClickId::kFreezeClock);
    EXPECT_EQ(script->freezeButton->GetMouseDownClickSound(), L"Click_1");
    EXPECT_EQ(script->freezeButton->GetPriority(), 5800);
    EXPECT_TRUE(script->clockFront->IsVisible());
    for (const Actor* ice : {script->frozenClockAnim1.get(), script->freezeBars2.get(),
                             script->freezeButtonOverlay3.get()})
        EXPECT_FALSE(ice->IsVisible());
    EXPECT_EQ(script->freezeButtonOverlay2->GetPosition(), ts::Point(28, 0));
    EXPECT_EQ(script->frozenClockAnim3->GetPriority(), 6250);
}

// Follows a whole cycle: the freeze cyclers run once, hand over to looping actors, and the melt
// then takes those down.
TEST_F(EffectsTest, FreezingEndsOnTheLoopingClockAndSwitch) {
    script->CreateFreezeClock();
    script->StartClockFreeze();
    EXPECT_TRUE(script->freezeActive);
    EXPECT_EQ(SoundCount("Freezing_Clock"), 1);
    EXPECT_TRUE(script->freezeButtonOverlay1->IsVisible());
    EXPECT_EQ(CountModifiers<FrzSwitchFreezeCycler>(script->freezeButtonOverlay1.get()), 1);
    EXPECT_EQ(CountModifiers<FrzFreezeCycler>(script->frozenClockAnim1.get()), 1);
    EXPECT_EQ(CountModifiers<FrzFrameFreezeCycler>(script->freezeBars1.get()), 1);
    EXPECT_EQ(FindModifierOf<FrzFreezeCycler>(script->frozenClockAnim1.get())->GetDuration(), kFreezeMs);
    // The freezing actors give way to the looping ones here, but freezeBars1 has no looping
    // partner and stays visible on its last cel.
    Run(kFreezeMs + 40);
    EXPECT_FALSE(script->freezeButtonOverlay1->IsVisible());
    EXPECT_EQ(script->freezeButtonOverlay1->GetCel(), 0);
    EXPECT_TRUE(script->freezeButtonOverlay3->IsVisible());
    EXPECT_FALSE(script->frozenClockAnim1->IsVisible());
    EXPECT_TRUE(script->frozenClockAnim2->IsVisible());
    EXPECT_TRUE(script->freezeButtonOverlay2->IsVisible());
    EXPECT_TRUE(script->freezeBars1->IsVisible());
    EXPECT_EQ(script->freezeBars1->GetCel(), effectstest::kFreezeCels - 1);
    // The frozen loops keep going.
    Run(10 * kFreezeMs);
    // Still exactly one modifier after ten more freeze lengths: the loop has neither run out nor
    // piled up a second copy.
    EXPECT_EQ(script->frozenClockAnim2->GetModifiers().size(), 1u);
    EXPECT_EQ(script->freezeButtonOverlay2->GetModifiers().size(), 1u);

    script->StartClockMelt();
    EXPECT_FALSE(script->freezeActive);
    // Checked before any time runs, so the melt call itself must strip the loop and hide its
    // actor.
    EXPECT_TRUE(script->frozenClockAnim2->GetModifiers().empty());
    EXPECT_FALSE(script->frozenClockAnim2->IsVisible());
    EXPECT_EQ(CountModifiers<FrzSwitchMeltCycler>(script->freezeButtonOverlay3.get()), 1);
    Run(kFreezeMs + 40);
    EXPECT_FALSE(script->freezeButtonOverlay3->IsVisible());
    EXPECT_FALSE(script->frozenClockAnim3->IsVisible());
    EXPECT_TRUE(script->freezeBars2->IsVisible());
    EXPECT_EQ(script->freezeBars2->GetCel(), effectstest::kFreezeCels - 1);
    EXPECT_FALSE(script->freezeBars1->IsVisible());
}

TEST_F(EffectsTest, MeltingWhileFreezingRunsNoFreezeEnd) {
    script->CreateFreezeClock();
    script->StartClockFreeze();
    Run(100);
    script->StartClockMelt();
    // Long enough for both the interrupted freeze and the melt to have run out, so a leftover end
    // would have shown by now.
    Run(3 * kFreezeMs);
    // A freeze end after the melt would show the frozen loops and overlay 3.
    EXPECT_FALSE(script->frozenClockAnim2->IsVisible());
    EXPECT_TRUE(script->frozenClockAnim2->GetModifiers().empty());
    EXPECT_FALSE(script->freezeButtonOverlay2->IsVisible());
    EXPECT_FALSE(script->freezeButtonOverlay3->IsVisible());
    EXPECT_FALSE(script->frozenClockAnim1->IsVisible());
    EXPECT_FALSE(script->freezeButtonOverlay1->IsVisible());
    EXPECT_FALSE(script->freezeBars1->IsVisible());
    // A completed freeze leaves these bars on their last cel; an interrupted one must rewind them.
    EXPECT_EQ(script->freezeBars1->GetCel(), 0);
}

TEST_F(EffectsTest, ASecondClockMeltStartsNoSecondMelt) {
    script->CreateFreezeClock();
    // Not frozen: nothing.
    script->StartClockMelt();
    EXPECT_FALSE(script->freezeButtonOverlay3->IsVisible());
    EXPECT_TRUE(script->freezeButtonOverlay3->GetModifiers().empty());

    script->StartClockFreeze();
    Run(kFreezeMs + 40);
    script->StartClockMelt();
    Run(100);
    // The pointer and the cel are kept to tell a melt left alone from one replaced by a fresh
    // cycler, which the modifier count alone would not reveal.
    const Modifier* melting = script->freezeButtonOverlay3->GetModifiers().at(0);
    const int cel = script->frozenClockAnim3->GetCel();
    script->StartClockMelt();
    ASSERT_EQ(script->freezeButtonOverlay3->GetModifiers().size(), 1u);
    EXPECT_EQ(script->freezeButtonOverlay3->GetModifiers()[0], melting);
    // No time runs between the two readings, so any difference could only come from the second
    // call.
    EXPECT_EQ(script->frozenClockAnim3->GetCel(), cel);
    EXPECT_TRUE(script->freezeButtonOverlay3->IsVisible());
}

}  // namespace
