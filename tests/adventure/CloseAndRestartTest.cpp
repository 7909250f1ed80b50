// A close of the window at a given moment, then a start that reads what the
// close wrote: the purse, the hints and the score come back as the player
// left them, however often she closes and starts again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "platform/win32/Win32Time.h"
#include "shell/ApplicationWin32.h"
#include "shell/DisplayNotice.h"
#include "tests/adventure/support/SceneDataFixture.h"

namespace {

// What start-up leaves in the level before the run's first level load.
constexpr int kBeforeFirstLoad = -13;

class CloseAndRestartTest : public adventuretest::SceneDataTest {
protected:
    void SetUp() override {
        SceneDataTest::SetUp();
        WriteTwoLevelsOfOnePlace();
        script->game = &game;
        script->playerName = L"Ann";
    }
    void TearDown() override {
        script->game = nullptr;
        SceneDataTest::TearDown();
    }
    void WriteSave(const std::string& keys) { Write("user/Saved Games/Ann.xml", "<KXN2>" + keys + "</KXN2>"); }
    // The next start: the game as a new run holds it, then the level load
    // that continues the save.
    void StartAgain() {
        script->coins = script->hints = script->totalScore = script->levelScore = 0;
        script->timeLeft = script->freezeTimeRemaining = 0;
        script->dealStartCoins = script->dealStartHints = 0;
        script->levels.clear();
        script->currentLevel = kBeforeFirstLoad;
        script->LoadLevels();
    }
    // The state the game asked for, entered as the frame would.
    int GoOn() {
        const int next = script->GetDelayedState();
        script->MakeStateCurrent(next);
        script->EnterState();
        return next;
    }
    MinGame game;
};

// A game saved on a board resumes through the board's opening; a close
// there, before any deal began, keeps the purse and the hints as they are,
// whatever the deal before (another board, another run) began with.
TEST_F(CloseAndRestartTest, AClosedWhileTheBoardOpensKeepsThePurseAndTheHints) {
    struct Case {
        const char* what;
        int earlierDealCoins, earlierDealHints;
    } const cases[] = {
        {"first board of the run", 0, 0},
        {"after a deal of another board", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSave(IntKeyXml("_currentLevel", 1) + IntKeyXml("_hintsLevel", 3) + IntKeyXml("_coinNum", 2) +
                  IntKeyXml("_currentHints", 2) + IntKeyXml("_totalScore", 3000) +
                  IntKeyXml("_loadedGameState", State::kBoardPlay));
        StartAgain();
        script->dealStartCoins = c.earlierDealCoins;
        script->dealStartHints = c.earlierDealHints;
        ASSERT_EQ(script->GetDelayedState(), State::kEnterBoard);
        // The board opens (no board host here: the state is made current)
        // and the window is closed.
        script->MakeStateCurrent(State::kEnterBoard);
        script->SaveIfPlaying();
        for (int round = 0; round < 2; ++round) {
            StartAgain();
            EXPECT_EQ(script->coins, 2) << round;
            EXPECT_EQ(script->hints, 2) << round;
            EXPECT_EQ(script->totalScore, 3000) << round;
            script->MakeStateCurrent(State::kEnterBoard);
            script->SaveIfPlaying();
        }
    }
}

// A close mid-board: the next start deals the board again (the close gave
// back what the deal had paid) and says so over the picture at its first
// deal; a deal dealt again later in the run says nothing, nor does a board
// that was not resumed.
TEST_F(CloseAndRestartTest, ABoardResumedFromASaveStartsOverAndSaysSo) {
    const ts::DisplayNotice& notice = ts::ApplicationWin32::GetInstance()->GetDisplayDX().GetNotice();
    // Told on the side panel's card, as the board's other notes are, never
    // in a band over the picture.
    auto told = [&] {
        // The frame after the state's entry shows what is to be told.
        script->ShowPendingNotice();
        EXPECT_FALSE(notice.IsShown(GetTickCount()) && !notice.Lines().empty()) << "a band over the picture";
        return script->boardNoticeShown && script->boardNoticeBack && script->boardNoticeBack->Item::IsVisible() &&
               script->boardNoticeBack->GetParent() == script->sceneNode.get();
    };
    auto hideCard = [&] {
        script->MakeStateCurrent(State::kMap);
        script->UpdateBoardNotice(0);
    };
    WriteSave(IntKeyXml("_currentLevel", 1) + IntKeyXml("_coinNum", 1) + IntKeyXml("_totalScore", 3000) +
              IntKeyXml("_loadedGameState", State::kEnterBoard));
    StartAgain();
    // The board opened on its own, not from a save: its deal tells nothing.
    ts::ApplicationWin32::GetInstance()->GetDisplayDX().ShowNotice(L"");
    script->MakeStateCurrent(State::kBoardAttempt);
    script->EnterState();
    EXPECT_FALSE(told());
    // The deal pays, and the window is closed on it.
    script->MakeStateCurrent(State::kBoardPlay);
    script->OnBoardCoinEvent(400, 300);
    script->AddScore(250);
    script->boardScore += 250;
    script->SaveIfPlaying();

    StartAgain();
    ASSERT_EQ(script->GetDelayedState(), State::kEnterBoard);
    EXPECT_EQ(script->totalScore, 3000);
    EXPECT_EQ(script->coins, 1);
    script->MakeStateCurrent(State::kEnterBoard);
    EXPECT_FALSE(told()) << "before the deal";
    script->MakeStateCurrent(State::kBoardAttempt);
    script->EnterState();
    ASSERT_TRUE(told());
    EXPECT_NE(script->boardNoticeText->GetText().find(L"starts over"), std::wstring::npos);
    // Its clock ran out: the deal dealt again says nothing.
    hideCard();
    script->MakeStateCurrent(State::kBoardAttempt);
    script->EnterState();
    EXPECT_FALSE(told());
}

// The tally books the level's bonuses into the score; a close on the tally,
// as it leaves, or in the shop that follows gives at every next start the
// score the tally showed.
TEST_F(CloseAndRestartTest, AClosedTallyGivesTheScoreItShowedAtEveryStart) {
    constexpr int kBefore = 7169, kTimeLeftMs = 404000;
    struct Case {
        const char* what;
        int closedIn;  // the screen of the close
    } const cases[] = {
        {"on the tally", State::kScoreTally},
        {"as the tally fades out", State::kLeaveTally},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSave(IntKeyXml("_currentLevel", 1) + IntKeyXml("_totalScore", kBefore) +
                  IntKeyXml("_timeLeft", kTimeLeftMs) + IntKeyXml("_loadedGameState", State::kScoreTally));
        StartAgain();
        ASSERT_EQ(script->levels.size(), 2u);
        ASSERT_EQ(GoOn(), State::kScoreTally);
        // The clock's bonus (and the hints') booked once, as the tally shows.
        const int kTallied = script->totalScore;
        ASSERT_GE(kTallied, kBefore + kTimeLeftMs / 1000);
        script->MakeStateCurrent(c.closedIn);
        script->SaveIfPlaying();
        for (int round = 0; round < 3; ++round) {
            StartAgain();
            // The game goes on to the screens after the tally, the shop
            // last; the score is the tally's at each.
            int state = -1;
            for (int step = 0; step < 4 && state != State::kUpgradeShop; ++step) {
                state = GoOn();
                EXPECT_EQ(script->totalScore, kTallied) << round << " in state " << state;
            }
            ASSERT_EQ(state, State::kUpgradeShop) << round;
            EXPECT_EQ(script->currentLevel, 1);
            script->SaveIfPlaying();
        }
    }
}

}  // namespace
