// The road through a level on the real loop and the sample game folder: a
// new player starts a game and reaches level 1's journal; her scene is then
// won (the test marks it so) with two coins left, which fly to the score;
// the jewel board follows, played by the scripted stand-in board built
// beside the test: it reports its empty board, takes the attempt's
// parameters, starts play, pays coins, is won and left; the sunstone reveal
// leads to the tally, whose finish click counts it out; the shop's button
// leads to the level change and level 2's journal; leaving it for the map
// writes the save with the level and the summed score, the board's points
// included.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "host/FrameworkGameAbi.h"
#include "shell/ApplicationWin32.h"
#include "shell/InputEvent.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/support/FakeBoard.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/FrontBuffer.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

class RoadRunGame : public e2etest::GuardedGame {
public:
    RoadRunGame() : GuardedGame(12000) {}
};

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;
using adventuretest::FakeBoard;

class RoadEndToEndTest : public e2etest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        ASSERT_TRUE(fs::exists(FakeBoard::Path())) << "no board beside the test: " << FakeBoard::Path();
    }
    void TearDown() override {
        board_.Detach();
        GameFolderTest::TearDown();
    }

    // The codes and values of the user events pushed into the board.
    using UserEvent = FakeBoard::UserEvent;
    std::vector<UserEvent> UserEvents() const { return board_.UserEvents(); }

    FakeBoard board_;
};

// The ids of the journal's pages of the levels reached that lie beyond
// the spread the journal opened at (a page's level is the number after "E").
std::vector<std::wstring> PagesAheadOfTheSpread(const MinGameScript& s) {
    std::vector<std::wstring> ahead;
    for (size_t i = size_t(std::max(s.journalPage, 0)) + 1; i < s.journalEntries.size(); ++i) {
        const std::wstring& id = s.journalEntries[i] ? s.journalEntries[i]->id : std::wstring();
        if (id.size() > 1 && std::wcstol(id.c_str() + 1, nullptr, 10) <= s.currentLevel) ahead.push_back(id);
    }
    return ahead;
}

TEST_F(RoadEndToEndTest, AWonSceneTheBoardTheTallyTheShopAndTheNextLevel) {
    auto* game = new RoadRunGame();
    int scoreBeforeScene = -1, expectedScore = -1;
    constexpr int kBoardCoins = 400;
    bool boardUnavailable = true;
    std::vector<UserEvent> attemptSent;
    std::wstring nameOnBoard;
    int boardScoreAtReveal = -1, scriptLeftAtReveal = -1;
    int levelAfterShop = -1;
    // The journal opens at the last spread of the pages reached: a page of
    // the level beyond it would tell of what is still to come.
    std::vector<std::wstring> level1PagesAhead{L"(not seen)"}, level2PagesAhead{L"(not seen)"};
    e2etest::StepRunner run(e2etest::Then(e2etest::NewPlayerAnnPlays(), {
        // Level 1's journal: the scene is taken as won from here, with two
        // coins in the purse and the tips off.
        // (once it has turned by itself from its front spread to the level's).
        {"level 1's journal",
         [](MinGameScript& s) {
             return InState(s, State::kJournal) && s.currentLevel == 1 && s.journalPage >= 2 && s.journalTurnTimer < 0;
         },
         [&](MinGameScript& s) {
             level1PagesAhead = PagesAheadOfTheSpread(s);
             s.levelCompleteShown = true;
             s.itemsLeft = 0;
             s.advItemFinished = true;
             for (auto& record : s.levelItems)
                 if (record) record->dragonFlyFound = true;
             s.coins = 2;
             s.toolTipsEnabled = false;
             scoreBeforeScene = s.totalScore;
             s.SetState(State::kSceneJudgement, 0);
         }},
        // The first board: the host has opened the board library and waits
        // for its first report, the empty board left, which starts the
        // attempt; the attempt's request to play starts play.
        {"the board",
         [&](MinGameScript& s) { return InState(s, State::kEnterBoard) && s.GetBoardHost() && board_.Attach(); },
         [&](MinGameScript&) {
             board_.Script(0, kHostEventBoardGone);
             board_.Script(kHostUserPlayBoard, kHostEventPlayStarts);
         }},
        // Play: coins on the board, the win, the board left.
        {"the board's play", [](MinGameScript& s) { return InState(s, State::kBoardPlay); },
         [&](MinGameScript&) {
             attemptSent = UserEvents();
             nameOnBoard = board_.PlayerName();
             board_.Script(0, kHostEventCoins, kBoardCoins);
             board_.Script(0, kHostEventFirstOutcome);
             board_.Script(0, kHostEventBoardGone);
         }},
        {"the reveal", [](MinGameScript& s) { return InState(s, State::kRevealStart); },
         [&](MinGameScript& s) {
             boardUnavailable = s.boardUnavailable;
             boardScoreAtReveal = s.boardScore;
             scriptLeftAtReveal = board_.ScriptLeft();
             expectedScore = scoreBeforeScene + 2 * 25 + kBoardCoins + 500 * s.hints + s.TallyTimeSeconds() +
                             3 * s.freezeTimeRemaining / 1000;
         }},
        // The tally's finish click (its button shows once the count has
        // ended; the click finishes the count at once).
        {"the tally", [](MinGameScript& s) { return InState(s, State::kScoreTally); },
         [](MinGameScript& s) {
             InputEvent click;
             click.SetType(24);
             click.w1 = ClickId::kFinishTally;
             s.HandleEvent(click);
         }},
        {"the shop",
         [](MinGameScript& s) { return InState(s, State::kUpgradeShop) && FindButton(&s, ClickId::kShopContinue); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kShopContinue); }},
        {"level 2's journal",
         [](MinGameScript& s) {
             return InState(s, State::kJournal) && s.currentLevel == 2 && s.journalPage >= 2 && s.journalTurnTimer < 0;
         },
         [&](MinGameScript& s) {
             levelAfterShop = s.currentLevel;
             level2PagesAhead = PagesAheadOfTheSpread(s);
             s.SetState(State::kJournalToMap, 0);
         }},
        {"the map", [](MinGameScript& s) { return InState(s, State::kMap); },
         [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }},
    }));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_FALSE(boardUnavailable);
    EXPECT_EQ(boardScoreAtReveal, kBoardCoins);
    // The attempt: the player's name, the tips choice, level 1's board, the
    // volumes, the upgrade level, in that order.
    std::vector<int> codes;
    for (const UserEvent& e : attemptSent) codes.push_back(e.code);
    EXPECT_EQ(codes, (std::vector<int>{8, 9, 1, 5, 3}));
    if (attemptSent.size() > 2) {
        EXPECT_EQ(attemptSent[2], (UserEvent{1, 1, 1}));
    }
    EXPECT_EQ(nameOnBoard, L"Ann");
    EXPECT_EQ(scriptLeftAtReveal, 0);
    EXPECT_EQ(levelAfterShop, 2);
    EXPECT_EQ(level1PagesAhead, std::vector<std::wstring>{}) << "level 1's first journal shows pages of what is to come";
    EXPECT_EQ(level2PagesAhead, std::vector<std::wstring>{});
    for (int state :
         {State::kSceneJudgement, State::kCoinToolTip, State::kCoinFlights, State::kSceneTeardown, State::kEnterBoard,
          State::kBoardAttempt, State::kBoardPlay, State::kRevealStart, State::kRevealEnd, State::kScoreTally,
          State::kLeaveTally, State::kAfterTally, State::kUpgradeShop, State::kLeaveShop, State::kLevelChange})
        EXPECT_NE(std::find(run.statesSeen.begin(), run.statesSeen.end(), state), run.statesSeen.end()) << state;
    const std::string save = e2etest::ReadWholeFile(saved_ / "Ann.xml");
    EXPECT_NE(save.find("<_currentLevel data=\"2\""), std::string::npos) << save.substr(0, 400);
    EXPECT_NE(save.find("<_totalScore data=\"" + std::to_string(expectedScore) + "\""), std::string::npos)
        << expectedScore << " " << save.substr(0, 800);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
