// A board's points count for the deal that is won: a deal left from the
// pause menu for the main menu gives its points back before the leaving
// writes the save (the score, the save and the high score then agree with
// the tally of the board played again), as a deal whose clock ran out
// does; leaving any other paused screen keeps the score as it stands.
#include <gtest/gtest.h>

#include <memory>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/TextBlock.h"
#include "tests/adventure/support/EffectsFixture.h"
#include "tests/adventure/support/MenuFixture.h"

namespace {

class BoardAttemptPoints : public effectstest::EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        script->playerDialogItem1 = std::make_unique<TextBlock>();
        script->playerName = L"Ann";
    }
};

TEST_F(BoardAttemptPoints, ALeftDealGivesItsPointsBackAndOtherScreensKeepTheScore) {
    constexpr int kBefore = 5000, kLevelBefore = 1200, kDeal = 431;
    struct Case {
        int paused;
        int total, level, board;
    } cases[] = {
        {State::kBoardPlay, kBefore, kLevelBefore, 0},
        {State::kSearchScene, kBefore + kDeal, kLevelBefore + kDeal, kDeal},
        {State::kMap, kBefore + kDeal, kLevelBefore + kDeal, kDeal},
        {State::kScrollingScreen, kBefore + kDeal, kLevelBefore + kDeal, kDeal},
    };
    for (const Case& c : cases) {
        script->totalScore = kBefore;
        script->levelScore = kLevelBefore;
        script->boardScore = 0;
        // The deal's coins, as the board reports them.
        script->AddScore(kDeal);
        script->boardScore += kDeal;
        script->stateBeforePause = c.paused;
        adventuretest::ClickInState(*script, State::kPauseMenu, ClickId::kPauseMainMenu);
        EXPECT_EQ(script->totalScore, c.total) << c.paused;
        EXPECT_EQ(script->levelScore, c.level) << c.paused;
        EXPECT_EQ(script->boardScore, c.board) << c.paused;
    }
}

// The window closed on a board: the deal is dealt again at the next start,
// so the save takes its points back as leaving by the menu does; a close
// elsewhere saves the score as it stands.
TEST_F(BoardAttemptPoints, AWindowClosedOnADealSavesTheScoreWithoutIt) {
    constexpr int kBefore = 5000, kDeal = 431;
    struct Case {
        int state;
        int total;
    } cases[] = {
        {State::kBoardPlay, kBefore},
        {State::kEnterBoard, kBefore},
        {State::kBoardAttempt, kBefore},
        {State::kSearchScene, kBefore + kDeal},
    };
    for (const Case& c : cases) {
        script->totalScore = kBefore;
        script->boardScore = 0;
        script->AddScore(kDeal);
        script->boardScore += kDeal;
        script->MakeStateCurrent(c.state);
        script->SaveIfPlaying();
        EXPECT_EQ(script->totalScore, c.total) << c.state;
        EXPECT_EQ(script->boardScore, c.total == kBefore ? 0 : kDeal) << c.state;
    }
}

}  // namespace
