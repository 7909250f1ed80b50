// The coin meter: three coins become a hint through the delay, tooltip and
// part-animation chain, on the fixture's hand clock.
#include <gtest/gtest.h>

#include "adventure/content/Flights.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/flow/GameFlowNames.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

enum class Tip { None, First, Full };

struct AwardCase {
    const char* what;
    int state;
    bool toolTips;
    bool tip1Shown;
    bool tip0Shown;
    int hints;
    int capacity;
    // Expected.
    Tip tip;
    bool partAnimations;
    bool partsHidden;
};

const AwardCase kAwardCases[] = {
    {"search scene, first award shows tip 1", State::kSearchScene, true, false, false, 0, 3, Tip::First, false, false},
    {"board, first award shows tip 1", State::kBoardPlay, true, false, false, 0, 3, Tip::First, false, false},
    {"tip 1 shown, store has room: animations", State::kSearchScene, true, true, false, 1, 3, Tip::None, true, false},
    {"tip 1 shown, store full: tip 0", State::kSearchScene, true, true, false, 3, 3, Tip::Full, false, false},
    {"tip 1 shown, one below capacity: animations", State::kBoardPlay, true, true, false, 2, 3, Tip::None, true, false},
    {"both tips shown, store full: animations", State::kSearchScene, true, true, true, 3, 3, Tip::None, true, false},
    {"tooltips off, store full: animations", State::kSearchScene, false, false, false, 3, 3, Tip::None, true, false},
    {"tooltips off, first award: animations", State::kBoardPlay, false, false, false, 0, 3, Tip::None, true, false},
    {"other state: parts hidden, nothing starts", State::kPlayerList, true, false, false, 0, 3, Tip::None, false, true},
    {"hint tally state: parts hidden", State::kPauseMenu, true, false, false, 0, 3, Tip::None, false, true},
};

class CoinAward : public EffectsTest, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(CoinAward, LastDelayCyclerDecides) {
    const AwardCase& c = GetParam();
    SCOPED_TRACE(c.what);
    MakeCoinMeter();
    MakeGuiTips();
    script->guiTips->flags[0] = c.tip1Shown;
    script->guiTips->flags[1] = c.tip0Shown;
    script->toolTipsEnabled = c.toolTips;
    script->hints = c.hints;
    script->hintCapacity = c.capacity;
    DefineFonts({"WayfarerFont", "HideTipsFont"});
    script->CreateToolTip();
    Enter(c.state);

    for (Actor* part : {script->coinAnim1.get(), script->coinAnim2.get()}) script->ShowCoinPartWithDelay(part, false);
    script->ShowCoinPartWithDelay(script->coinAnim3.get(), true);
    EXPECT_TRUE(script->coinAnim3->IsVisible());
    Run(220);

    EXPECT_EQ(script->coinAnim3->IsVisible(), !c.partsHidden);
    EXPECT_EQ(script->coinAnim1->IsVisible(), !c.partsHidden);
    EXPECT_EQ(CountModifiers<myCoinDelayCycler>(script->coinAnim3.get()), 0);
    const int animations = CountModifiers<myCoinAnimCycler>(script->coinAnim1.get()) +
                           CountModifiers<myCoinAnimCycler>(script->coinAnim2.get()) +
                           CountModifiers<myCoinAnimCycler>(script->coinAnim3.get());
    EXPECT_EQ(animations, c.partAnimations ? 3 : 0);
    if (c.partAnimations) {
        EXPECT_FALSE(FindModifierOf<myCoinAnimCycler>(script->coinAnim2.get())->GivesHint());
        EXPECT_TRUE(FindModifierOf<myCoinAnimCycler>(script->coinAnim3.get())->GivesHint());
    }
    EXPECT_EQ(script->coinAnimPendingA, c.tip == Tip::First);
    EXPECT_EQ(script->coinAnimPendingB, c.tip == Tip::Full);
    EXPECT_EQ(script->tipVisible, c.tip != Tip::None);
    EXPECT_EQ(script->tipSuppressed, c.tip != Tip::None);
    EXPECT_EQ(SoundCount("Pop-up_dialog"), c.tip != Tip::None ? 1 : 0);
    if (c.tip == Tip::First) {
        EXPECT_TRUE(script->guiTips->flags[0]);
        EXPECT_EQ(script->toolTipPart3->GetText(), L"first award");
    }
    if (c.tip == Tip::Full) {
        EXPECT_TRUE(script->guiTips->flags[1]);
        EXPECT_EQ(script->toolTipPart3->GetText(), L"store full");
    }

    // The chain runs out: the hint is paid only when the animations ran, and
    // a tip holds the award (no hint) until the player closes it.
    Run(1000);
    const int expectedHints = c.partAnimations ? std::min(c.hints + 1, c.capacity) : c.hints;
    EXPECT_EQ(script->hints, expectedHints);
    if (c.partAnimations) {
        EXPECT_FALSE(script->coinAnim3->IsVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CoinAward, ::testing::ValuesIn(kAwardCases));

TEST_F(EffectsTest, AnOpenTipOrARunningPopInLetsTheAwardGoStraightToTheAnimations) {
    MakeCoinMeter();
    MakeGuiTips();
    script->hintCapacity = 3;
    Enter(State::kSearchScene);
    for (int which = 0; which < 3; ++which) {
        script->tutorialTipBusy = which == 0;
        script->tipVisible = which == 1;
        script->tipSuppressed = which == 2;
        script->ShowCoinPartWithDelay(script->coinAnim3.get(), true);
        Run(220);
        EXPECT_FALSE(script->coinAnimPendingA) << which;
        EXPECT_EQ(CountModifiers<myCoinAnimCycler>(script->coinAnim3.get()), 1) << which;
        script->coinAnim3->StopModifiers();
    }
}

struct HintCase {
    int state;
    int hints;
    int capacity;
    int hintsAfter;
    int tokens;
    int youreSpecial;
};

TEST_F(EffectsTest, TheLastCoinAnimationPaysAHintOrFiveHundredPoints) {
    const HintCase cases[] = {
        {State::kSearchScene, 0, 3, 1, 0, 1}, {State::kBoardPlay, 2, 3, 3, 0, 0}, {State::kPauseMenu, 1, 3, 2, 0, 0},
        {State::kSearchScene, 3, 3, 3, 3, 1}, {State::kBoardPlay, 3, 3, 3, 3, 0}, {State::kPlayerList, 0, 3, 0, 0, 0},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.state * 100 + c.hints);
        MakeCoinMeter();
        script->hints = c.hints;
        script->hintCapacity = c.capacity;
        script->awards[MinGameScript::kAwardYoureSpecial] = 0;
        script->flights.clear();
        sounds.clear();
        Enter(c.state);
        script->coinAnim3->SetVisible(true);
        script->coinAnim3->AddModifier(new myCoinAnimCycler(6 * 67, L"", 1, script.get(), 1),
                                       static_cast<TimeShift*>(nullptr));
        Run(480);
        EXPECT_FALSE(script->coinAnim3->IsVisible());
        EXPECT_EQ(script->hints, c.hintsAfter);
        EXPECT_EQ(script->awards[MinGameScript::kAwardYoureSpecial], c.youreSpecial);
        EXPECT_EQ(SoundCount("Fly_to"), c.tokens);
        int tokens = 0, points = 0;
        for (const auto& item : script->flights)
            if (auto* flight = FindModifierOf<MyScoreMoveTo>(item.get())) {
                ++tokens;
                points += flight->GetAmount();
                EXPECT_EQ(flight->GetDestination(), ts::Point(35, 460));
            }
        EXPECT_EQ(tokens, c.tokens);
        EXPECT_EQ(points, c.tokens ? 500 : 0);
    }
}

// On the board a hint that finds the store full becomes three score tokens.
// They are no coins of the board's purse: their landing leaves the coin
// counter alone, so the board's next coins count from one again (a counter
// below zero would pick no flight of the three).
TEST_F(EffectsTest, AHintsPointsOnTheBoardTakeNoCoinFromThePurse) {
    struct PurseCase {
        const char* what;
        int coinsBefore;  // coins of a new board coin event already counted
        bool nextToScore; // the next coin's flight: to the score, or to its slot
    };
    // The first coin of an event reserves a hint, which the full store
    // refuses; a second coin reserves none and flies to its slot.
    const PurseCase cases[] = {{"an empty purse", 0, true}, {"a coin of the next event counted", 1, false}};
    for (const PurseCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakeCoinMeter();
        script->hints = 3;
        script->hintCapacity = 3;
        script->coins = c.coinsBefore;
        script->boardScore = 0;
        script->flights.clear();
        sounds.clear();
        Enter(State::kBoardPlay);
        script->coinAnim3->SetVisible(true);
        script->coinAnim3->AddModifier(new myCoinAnimCycler(6 * 67, L"", 1, script.get(), 1),
                                       static_cast<TimeShift*>(nullptr));
        Run(480);
        ASSERT_EQ(SoundCount("Fly_to"), 3) << "the surplus hint flies as three tokens";
        Run(1500);  // the tokens land
        EXPECT_EQ(script->coins, c.coinsBefore);
        EXPECT_EQ(script->boardScore, 500) << "the points are the board's";
        EXPECT_EQ(script->hints, 3);

        // The board's next coin is the first (or the second) of the purse
        // and flies to its own slot.
        script->flights.clear();
        script->OnBoardCoinEvent(400, 300);
        EXPECT_EQ(script->coins, c.coinsBefore + 1);
        ASSERT_FALSE(script->flights.empty());
        const Item* next = script->flights.back().get();
        if (c.nextToScore)
            EXPECT_NE(FindModifierOf<MyScoreMoveTo>(next), nullptr);
        else
            EXPECT_NE(FindModifierOf<MyKXCoinMoveTo>(next), nullptr);
    }
}

}  // namespace
