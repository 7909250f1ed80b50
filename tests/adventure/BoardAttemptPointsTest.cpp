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
    constexpr int kCoinsAtDeal = 7, kDealCoins = 3;
    struct Case {
        int paused;
        int total, level, board, coins;
    } cases[] = {
        // The save resumes on a new deal: its coins go back with its points.
        {State::kBoardPlay, kBefore, kLevelBefore, 0, kCoinsAtDeal},
        {State::kSearchScene, kBefore + kDeal, kLevelBefore + kDeal, kDeal, kCoinsAtDeal + kDealCoins},
        {State::kMap, kBefore + kDeal, kLevelBefore + kDeal, kDeal, kCoinsAtDeal + kDealCoins},
        {State::kScrollingScreen, kBefore + kDeal, kLevelBefore + kDeal, kDeal, kCoinsAtDeal + kDealCoins},
    };
    for (const Case& c : cases) {
        script->totalScore = kBefore;
        script->levelScore = kLevelBefore;
        script->boardScore = 0;
        script->dealStartCoins = kCoinsAtDeal;
        script->coins = kCoinsAtDeal + kDealCoins;
        // The deal's coins, as the board reports them.
        script->AddScore(kDeal);
        script->boardScore += kDeal;
        script->stateBeforePause = c.paused;
        adventuretest::ClickInState(*script, State::kPauseMenu, ClickId::kPauseMainMenu);
        EXPECT_EQ(script->totalScore, c.total) << c.paused;
        EXPECT_EQ(script->levelScore, c.level) << c.paused;
        EXPECT_EQ(script->boardScore, c.board) << c.paused;
        EXPECT_EQ(script->coins, c.coins) << c.paused;
    }
}

// The window closed on a deal: the deal is dealt again at the next start,
// so the save takes its points back as leaving by the menu does; a close
// elsewhere (the board still opening too) saves the score as it stands.
TEST_F(BoardAttemptPoints, AWindowClosedOnADealSavesTheScoreWithoutIt) {
    constexpr int kBefore = 5000, kDeal = 431;
    struct Case {
        int state;
        int total;
    } cases[] = {
        {State::kBoardPlay, kBefore},
        // The board opening: no deal has begun, nothing is given back.
        {State::kEnterBoard, kBefore + kDeal},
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

// The deal's coins go back with it: the next start deals the board again
// and its coins come again, so the save keeps the purse and the hints as
// they were when the deal began: the hints no higher than then, so a hint
// used on the deal stays used.
TEST_F(BoardAttemptPoints, AWindowClosedOnADealGivesBackItsCoinsAndTheirHint) {
    struct Case {
        const char* what;
        int coinsBefore, hintsBefore;
        int boardCoins;  // coins the board reports during the deal
        int hintsUsed;
        int coinsSaved, hintsSaved;
    } const cases[] = {
        {"no coin", 0, 1, 0, 0, 0, 1},
        {"one coin and its reserved hint", 0, 1, 1, 0, 0, 1},
        {"two coins", 0, 1, 2, 0, 0, 1},
        {"two coins left from before the deal", 2, 0, 0, 0, 2, 0},
        {"a hint used", 0, 2, 0, 1, 0, 1},
        {"a coin and a hint used", 0, 2, 1, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script->hintCapacity = 3;
        script->coins = c.coinsBefore;
        script->hints = c.hintsBefore;
        script->boardScore = 0;
        // The deal begins (its entry with no board host), then the board
        // plays and reports its coins.
        script->MakeStateCurrent(State::kBoardAttempt);
        script->EnterState();
        script->MakeStateCurrent(State::kBoardPlay);
        for (int k = 0; k < c.boardCoins; ++k) script->OnBoardCoinEvent(400, 300);
        script->hints -= c.hintsUsed;
        ASSERT_EQ(script->coins, c.coinsBefore + c.boardCoins);
        script->SaveIfPlaying();
        EXPECT_EQ(script->coins, c.coinsSaved);
        EXPECT_EQ(script->hints, c.hintsSaved);
    }
}

}  // namespace
